/*
 * Tests the translation editor, the language menu of the main window and the sending of language
 * files to a local HTTP service. init() points all folders at a temporary directory, resets
 * translator and window texts, starts in German and installs TAnsweringDialogs, which records
 * every message with its flags and answers Yes/No questions from a queue. The editor runs modally,
 * so whenEditorShows queues a zero-delay call that drives it from inside its modal loop. Saved
 * files land in makerFolder(), and submissions are checked by pulling multipart parts out of the
 * request body.
 */
#include "WindowTestSupport.h"

#include "services/TranslationGrid.h"
#include "services/WindowTexts.h"
#include "services/app3.h"
#include "services/desktop.h"
#include "gui/SelfTranslateForm.h"
#include "services/settings_helper.h"
#include "services/translator.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Yes/No questions take their answers from a queue (No when it is empty).
class TAnsweringDialogs : public TWindowTestDialogs
{
public:
    // Consumed front first, one per Yes/No question; tests queue them before the action that asks.
    QList<int> answers;
    QList<uint16_t> flags; // of every message, beside TWindowTestDialogs::messages

    int messageBox(QWidget *parent, const QString &text, uint16_t f, const QString &caption) override
    {
        // The base class records the message text first, so messages and flags stay index for
        // index.
        TWindowTestDialogs::messageBox(parent, text, f, caption);
        flags << f;
        if (!(f & MB_YESNO))
            return IDOK;
        // Messages without MB_YESNO are answered IDOK and use up no queued answer.
        return answers.isEmpty() ? IDNO : answers.takeFirst();
    }
};

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which fail the startsWith and contains checks that
    // follow.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of the multipart part named field.
QByteArray partNamed(const QByteArray &body, const QByteArray &field)
{
    // Finds the part's Content-Disposition header, skips to the blank line ending the part's
    // headers, and takes the bytes up to the next boundary line. A missing part returns a marker
    // text naming it, so a failing QCOMPARE shows which part was absent.
    const qsizetype at = body.indexOf(QByteArray("Content-Disposition: form-data; name=\"" + field + '"'));
    if (at < 0)
        return "(no part " + field + ')';
    const qsizetype bytesAt = body.indexOf("\r\n\r\n", at) + 4;
    return body.mid(bytesAt, body.indexOf("\r\n--", bytesAt) - bytesAt);
}

void select(QComboBox *box, const QString &code)
{
    // Matches the item data, the language code, not the shown text; a missing code stops the run
    // with its name.
    const int index = box->findData(code);
    if (index < 0)
        qFatal("no language %s", qPrintable(code));
    box->setCurrentIndex(index);
}

int rowOfKey(QAbstractItemModel *grid, const QString &key)
{
    // Assumes the grid is a TTranslationGridModel and searches its rows by key name; -1 means no
    // such key.
    const auto *model = static_cast<TTranslationGridModel *>(grid);
    for (qsizetype i = 0; i < model->Rows().size(); ++i)
        if (model->Rows()[i].name == key)
            return int(i);
    return -1;
}

QString cell(QAbstractItemModel *grid, int row, int column)
{
    return grid->index(row, column).data().toString();
}

// Runs drive on the translation editor once it shows modally; a drive that
// failed half-way leaves it open, so it is closed then.
void whenEditorShows(QObject *context, const std::function<void(TfmSelfTranslate *)> &drive)
{
    // Queued with zero delay before the action opens the editor, so it runs once the modal loop
    // starts. A failing QVERIFY inside drive only returns from the lambda, leaving the editor open
    // and the modal call blocked, hence the closing done(Rejected).
    QTimer::singleShot(0, context, [drive] {
        auto *editor = qobject_cast<TfmSelfTranslate *>(QApplication::activeModalWidget());
        if (!editor)
            qFatal("the translation editor is not showing");
        drive(editor);
        if (editor->isVisible())
            editor->done(QDialog::Rejected);
    });
}

QAction *action(TfmMain &window, const char *name)
{
    auto *found = window.findChild<QAction *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no action %s", name);
    return found;
}

} // namespace

class TestTranslationEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FConfig;
    TAnsweringDialogs *FDialogs = nullptr;

    // Every saved or user-made .lng file is read from or written to this folder under the
    // temporary config directory.
    QString makerFolder() const { return FConfig->path() + u"/Tallyworks/"_s; }

    // The language entries of the menu as it opens now, "caption" or
    // "[x] caption" for the checked one.
    static QStringList openLanguageMenu(TfmMain &window)
    {
        // Sends aboutToShow first because the menu is rebuilt on each opening; only checkable
        // entries, the languages, are listed, not the fixed commands.
        auto *menu = window.findChild<QMenu *>(u"mnLanguage"_s);
        Q_EMIT menu->aboutToShow();
        QStringList entries;
        for (QAction *entry : menu->actions())
            if (entry->isCheckable())
                entries << (entry->isChecked() ? u"[x] "_s : QString()) + entry->text();
        return entries;
    }

    static QAction *languageEntry(TfmMain &window, const QString &code)
    {
        // Matches the entry's data, its language code, rather than its caption.
        for (QAction *entry : window.findChild<QMenu *>(u"mnLanguage"_s)->actions())
            if (entry->data().toString() == code)
                return entry;
        qFatal("no menu entry for %s", qPrintable(code));
    }

private Q_SLOTS:
    void init()
    {
        FConfig = std::make_unique<QTemporaryDir>();
        UseTestFolders(FConfig->path());
        InitAppInfo();
        InitSettingsStorage(u"Quirlon"_s);
        ResetTranslator();
        ResetWindowTexts();
        // The translator is created with the company storage folder as its path, and German
        // becomes the starting language of every test.
        TranslatorWithPath(CompanyStorage().StorageFolder()).SetLanguage(u"de"_s);
        // Ownership moves to SetWindowDialogs; FDialogs keeps a plain pointer for queuing answers
        // and reading messages.
        auto dialogs = std::make_unique<TAnsweringDialogs>();
        FDialogs = dialogs.get();
        SetWindowDialogs(std::move(dialogs));
    }

    void cleanup()
    {
        SetWindowDialogs(nullptr);
        ResetTranslator();
        ResetSettingsStorage();
    }

    // A new Austrian German starts from German: both columns show the German
    // text; an edit survives a change of the base; Save writes de-at.lng
    // into the maker folder and the window switches to it.
    void createNewTranslationSavesAndSwitches()
    {
        TfmMain window;
        bool driven = false;
        whenEditorShows(this, [&](TfmSelfTranslate *editor) {
            control<QRadioButton>(editor, "rbCreateNewTranslation")->click();
            QVERIFY(control<QComboBox>(editor, "cbLanguageLocale")->isVisibleTo(editor));
            select(control<QComboBox>(editor, "cbLanguageLocale"), u"de-at"_s);
            select(control<QComboBox>(editor, "cbExistingLanguageLocale"), u"de"_s);
            QAbstractItemModel *grid = control<QTableView>(editor, "listTranslation")->model();
            // Key 10003 is the row used throughout: Durchsuchen in German, Browse in English, as
            // the checks below show.
            const int browse = rowOfKey(grid, u"10003"_s);
            QVERIFY(browse >= 0);
            QCOMPARE(cell(grid, browse, 0), u"Durchsuchen"_s);
            QCOMPARE(cell(grid, browse, 1), u"Durchsuchen"_s);
            // An edit in column 1, the translation column, must mark the editor as having unsaved
            // changes.
            QVERIFY(grid->setData(grid->index(browse, 1), u"Suchen"_s));
            QVERIFY(editor->Dirty());

            // Changing the base to English leaves both the base column and the edited translation
            // for this row as they were.
            select(control<QComboBox>(editor, "cbExistingLanguageLocale"), u"en"_s);
            QCOMPARE(cell(grid, browse, 0), u"Durchsuchen"_s);
            QCOMPARE(cell(grid, browse, 1), u"Suchen"_s);
            QCOMPARE(editor->TargetLanguage(), u"de-at"_s);
            control<QPushButton>(editor, "btSave")->click();
            driven = true;
        });
        action(window, "acAddEditTranslation")->trigger();
        QVERIFY(driven);

        const QByteArray saved = readBytes(makerFolder() + u"de-at.lng"_s);
        // The saved file starts with a UTF-8 byte order mark and the [credits] section, uses CRLF
        // line ends, and holds unedited German texts such as key 10015.
        QVERIFY(saved.startsWith("\xEF\xBB\xBF[credits]\r\n"));
        QVERIFY(saved.contains("\r\n[TfmMain]\r\n"));
        QVERIFY(saved.contains("\r\n10003=Suchen\r\n"));
        QVERIFY(saved.contains("\r\n10015=Buchungen\r\n"));
        // The offer to send found no queued answer and was answered No, so nothing was sent and no
        // other message appeared.
        QCOMPARE(FDialogs->messages.size(), 1); // the offer to send, answered No
        QCOMPARE(Translator().Language(), u"de-at"_s);
        QCOMPARE(Translator().GetTranslationType(), tlftFile);
        QCOMPARE(AppStorage().ReadString(u"language"_s, QString()), u"de-at"_s);
        QVERIFY(openLanguageMenu(window).contains(u"[x] de - Deutsch (Österreich)"_s));
        QVERIFY(action(window, "acSubmitTranslation")->isEnabled());
    }

    // Editing German shows every German text beside the English one, in the
    // dialog's German texts; Save sends the file on Yes to the product
    // page's address, which is a setting.
    void editExistingTranslationSavesAndSends()
    {
        TestHttpServer server;
        server.Serve(u"/products/quirlon/lib/translate.php"_s, {"Danke!"});
        // The submission address is this setting plus /lib/translate.php, which the request path
        // check below confirms.
        AppStorage().WriteString(u"UrlHome"_s, server.Url(u"/products/quirlon"_s));
        // Answers Yes to the offer to send after Save.
        FDialogs->answers << IDYES;
        TfmMain window;
        whenEditorShows(this, [&](TfmSelfTranslate *editor) {
            QCOMPARE(editor->windowTitle(), u"Selbst übersetzen! (Vielen Dank im Voraus!)"_s);
            auto *list = control<QTableView>(editor, "listTranslation");
            QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), u"Übersetzung"_s);
            control<QRadioButton>(editor, "rbEditExistingTranslation")->click();
            QVERIFY(!control<QComboBox>(editor, "cbLanguageLocale")->isVisibleTo(editor));
            select(control<QComboBox>(editor, "cbExistingLanguageLocale"), u"de"_s);
            QAbstractItemModel *grid = list->model();
            const int browse = rowOfKey(grid, u"10003"_s);
            QCOMPARE(cell(grid, browse, 0), u"Browse"_s);
            QCOMPARE(cell(grid, browse, 1), u"Durchsuchen"_s);
            // Row 0 is the [credits] entry; its translation cell must not be editable.
            QVERIFY(!(grid->flags(grid->index(0, 1)) & Qt::ItemIsEditable)); // [credits]
            QVERIFY(grid->setData(grid->index(browse, 1), u"Datei suchen"_s));
            control<QPushButton>(editor, "btSave")->click();
        });
        action(window, "acAddEditTranslation")->trigger();

        const QString file = makerFolder() + u"de.lng"_s;
        QVERIFY(readBytes(file).contains("\r\n10003=Datei suchen\r\n"));
        QCOMPARE(Translator().Language(), u"de"_s);
        QCOMPARE(Translator().GetTranslationType(), tlftFile);
        // Saving the language already in use must leave the language setting unwritten.
        QVERIFY2(!AppStorage().ValueStored(u"language"_s), "the language did not change");
        QCOMPARE(server.Requests().size(), 1);
        const TestHttpServer::Request &request = server.Requests().first();
        QCOMPARE(request.path, u"/products/quirlon/lib/translate.php"_s);
        QCOMPARE(partNamed(request.body, "type"), QByteArray("Quirlon"));
        QCOMPARE(partNamed(request.body, "version"), TheApp().Version.toUtf8());
        QCOMPARE(partNamed(request.body, "language"), QByteArray("de"));
        QCOMPARE(partNamed(request.body, "file"), readBytes(file));
        QCOMPARE(FDialogs->messages.size(), 2);
        // The second message shows the service's reply after a German lead-in; the first was the
        // offer to send.
        QCOMPARE(FDialogs->messages[1], u"Antwort erhalten:\nDanke!"_s);
    }

    // A save the disk refuses says so, then asks for another place.
    void refusedSaveOffersAnotherPlace()
    {
        // A folder with the file's name makes the save fail, leading to an error and then a save
        // dialog.
        QVERIFY(QDir().mkpath(makerFolder() + u"fr-be.lng"_s)); // a folder in the file's way
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath(u"mine.lng"_s);
        FDialogs->saveAnswers << chosen;
        whenEditorShows(this, [](TfmSelfTranslate *editor) {
            control<QRadioButton>(editor, "rbCreateNewTranslation")->click();
            select(control<QComboBox>(editor, "cbLanguageLocale"), u"fr-be"_s);
            select(control<QComboBox>(editor, "cbExistingLanguageLocale"), u"fr"_s);
            control<QPushButton>(editor, "btSave")->click();
        });
        // Calls the editor's static entry directly; the returned code is the language of the saved
        // translation, fr-be, even though the file went elsewhere.
        const QString result = TfmSelfTranslate::ShowSelfTranslate(u"de"_s, u"Quirlon"_s, u"1"_s, u"https://x/"_s);
        QCOMPARE(result, u"fr-be"_s);
        QVERIFY(FDialogs->messages.size() >= 1);
        QVERIFY2(FDialogs->messages[0].startsWith(u"Die Sprachdatei konnte nicht gespeichert werden"_s),
                 qPrintable(FDialogs->messages[0]));
        QVERIFY(FDialogs->flags[0] & MB_ICONERROR);
        // The save dialog is proposed the path that failed, and the queued answer sends the file
        // to the other folder instead.
        QCOMPARE(FDialogs->lastSaveProposal, makerFolder() + u"fr-be.lng"_s);
        QVERIFY(readBytes(chosen).contains("[TfmMain]\r\n10003=Parcourir\r\n"));
    }

    // Closing with edits asks; No keeps the dialog and the edits, Yes drops
    // them. Without edits it closes at once.
    void cancelWithUnsavedEditsAsksFirst()
    {
        {
            // With no edits a reject closes at once and asks nothing.
            TfmSelfTranslate editor;
            editor.show();
            editor.reject();
            QVERIFY(!editor.isVisible());
            QVERIFY(FDialogs->messages.isEmpty());
        }
        TfmSelfTranslate editor;
        editor.show();
        QAbstractItemModel *grid = control<QTableView>(&editor, "listTranslation")->model();
        const int browse = rowOfKey(grid, u"10003"_s);
        QVERIFY(browse >= 0);
        QVERIFY(grid->setData(grid->index(browse, 1), u"Suchen"_s));
        // The first reject is answered No and keeps the dialog and the edit; the second is
        // answered Yes and drops them.
        FDialogs->answers << IDNO << IDYES;
        editor.reject();
        QVERIFY(editor.isVisible());
        QCOMPARE(cell(grid, browse, 1), u"Suchen"_s);
        QCOMPARE(FDialogs->messages.size(), 1);
        QVERIFY(FDialogs->flags[0] & MB_YESNO);
        editor.reject();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        // Dropping the edits writes no .lng file to the maker folder.
        QVERIFY(QDir(makerFolder()).entryList({u"*.lng"_s}).isEmpty());

        whenEditorShows(this, [](TfmSelfTranslate *shown) { shown->reject(); });
        // A rejected editor returns the current language, de, unchanged.
        QCOMPARE(TfmSelfTranslate::ShowSelfTranslate(u"de"_s, u"Quirlon"_s, u"1"_s, u"https://x/"_s), u"de"_s);
    }

    // The current language picks the base; without a translation English does.
    void baseIsTheCurrentLanguageElseEnglish_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("base");
        // Built-in languages, with or without a country part, are their own base; default and an
        // unknown code fall back to English.
        QTest::newRow("built-in language") << u"uk"_s << u"uk"_s;
        QTest::newRow("built-in language-country pair") << u"en-ca"_s << u"en-ca"_s;
        QTest::newRow("no translation yet") << u"default"_s << u"en"_s;
        QTest::newRow("a code without a file") << u"xx-yy"_s << u"en"_s;
    }

    void baseIsTheCurrentLanguageElseEnglish()
    {
        QFETCH(QString, current);
        QFETCH(QString, base);
        Translator().SetLanguage(current);
        TfmSelfTranslate editor;
        QCOMPARE(editor.BaseLanguage(), base);
        // The grid must hold rows whatever base was chosen.
        QVERIFY(control<QTableView>(&editor, "listTranslation")->model()->rowCount() > 0);
    }

    void failedSubmissionNamesTheSupportAddress()
    {
        TestHttpServer server;
        // The service answers with status 500, so SendLanguageFile returns false after one
        // request.
        server.Serve(u"/lib/translate.php"_s, {"broken", 500});
        const QString file = makerFolder() + u"de.lng"_s;
        QVERIFY(writeBytes(file, "[TfmMain]\r\n10003=Suchen\r\n"));
        QVERIFY(!TfmSelfTranslate::SendLanguageFile(u"de"_s, file, u"Quirlon"_s, u"1"_s, server.Url(u"/"_s)));
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(FDialogs->messages.size(), 1);
        QVERIFY2(FDialogs->messages[0].contains(TheApp().SupportEmail), qPrintable(FDialogs->messages[0]));
        // The support address must not be empty, or the contains check above would always pass.
        QVERIFY(!TheApp().SupportEmail.isEmpty());
        QVERIFY(FDialogs->flags[0] & MB_ICONINFORMATION);
    }

    // The service's answer is meant as a line of thanks: a longer one is
    // shown cut, and one beyond the bound is not read at all.
    void longAnswersAreCutAndHugeOnesRefused()
    {
        TestHttpServer server;
        // The long reply is 2000 characters; the huge one is 60 << 20 bytes, 60 MiB.
        server.Serve(u"/long/lib/translate.php"_s, {QByteArray(2000, 'a')});
        server.Serve(u"/huge/lib/translate.php"_s, {QByteArray(60 << 20, 'h')});
        const QString file = makerFolder() + u"de.lng"_s;
        QVERIFY(writeBytes(file, "[TfmMain]\r\n10003=Suchen\r\n"));

        QVERIFY(TfmSelfTranslate::SendLanguageFile(u"de"_s, file, u"Quirlon"_s, u"1"_s, server.Url(u"/long/"_s)));
        QCOMPARE(FDialogs->messages.size(), 1);
        // Only the first 500 characters of the long reply are shown, followed by an ellipsis.
        QVERIFY2(FDialogs->messages[0].endsWith(u'\n' + QString(500, u'a') + u'\u2026'), qPrintable(FDialogs->messages[0]));

        // The huge reply counts as a failure; the message names the support address and shows none
        // of the reply's bytes.
        QVERIFY(!TfmSelfTranslate::SendLanguageFile(u"de"_s, file, u"Quirlon"_s, u"1"_s, server.Url(u"/huge/"_s)));
        QCOMPARE(FDialogs->messages.size(), 2);
        QVERIFY2(FDialogs->messages[1].contains(TheApp().SupportEmail), qPrintable(FDialogs->messages[1]));
        QVERIFY(!FDialogs->messages[1].contains(u"hhh"_s));
    }

    // Each opening lists every available language once, after the fixed
    // commands, the current one checked.
    void languageMenuIsRebuiltAtEveryOpening()
    {
        TfmMain window;
        const QStringList first = openLanguageMenu(window);
        const QStringList second = openLanguageMenu(window);
        // Two openings give the same list, so each rebuild replaces the entries instead of adding
        // to them.
        QCOMPARE(second, first);
        // Turning the list into a set keeps its size, so no language appears twice.
        QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), first.size());
        QCOMPARE(first.filter(u"[x] "_s), QStringList{u"[x] de - Deutsch"_s});
        for (const char16_t *caption : {u"en - English", u"en - English (Canada)", u"uk - українська", u"pl - polski"})
            QVERIFY2(first.contains(QString::fromUtf16(caption)), qPrintable(first.join(u", "_s)));
        // The tick is removed before sorting, since the [x] prefix would move the checked entry
        // out of case-insensitive order.
        QStringList sorted = first;
        for (QString &entry : sorted)
            entry.remove(u"[x] "_s);
        QStringList expected = sorted;
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(sorted, expected);
        const QList<QAction *> actions = window.findChild<QMenu *>(u"mnLanguage"_s)->actions();
        QCOMPARE(actions[0], action(window, "acAddEditTranslation"));
        QCOMPARE(actions[1], action(window, "acSubmitTranslation"));
        // The menu holds the two fixed commands, one separator and one action per language.
        QCOMPARE(actions.size(), first.size() + 3); // and one separator

        // A language file the user adds to the maker folder appears at the next opening.
        writeBytes(makerFolder() + u"fr-be.lng"_s, "[TfmMain]\r\n10003=Parcourir\r\n");
        QVERIFY(openLanguageMenu(window).contains(u"fr - français (Belgique)"_s));
    }

    // A first start on a locale without a translation keeps the "default"
    // language: the window shows its English texts, and the menu says so.
    void languageMenuTicksEnglishWhenNoTranslationIsChosen()
    {
        ResetTranslator();
        // Reset so that no stored setting picks a language and the translator starts in default.
        TranslatorWithPath(CompanyStorage().StorageFolder()).SetLanguage(u"default"_s);
        TfmMain window;
        QCOMPARE(Translator().Language(), u"default"_s);
        QCOMPARE(openLanguageMenu(window).filter(u"[x] "_s), QStringList{u"[x] en - English"_s});
    }

    // Picking a language sets it and stores it; picking the current one
    // changes and stores nothing.
    void choosingALanguageSetsAndStoresIt()
    {
        TfmMain window;
        openLanguageMenu(window);
        // Choosing German, already current, must store nothing; choosing Ukrainian then changes
        // and stores the language.
        languageEntry(window, u"de"_s)->trigger();
        QVERIFY(!AppStorage().ValueStored(u"language"_s));
        languageEntry(window, u"uk"_s)->trigger();
        QCOMPARE(Translator().Language(), u"uk"_s);
        QCOMPARE(AppStorage().ReadString(u"language"_s, QString()), u"uk"_s);
        QVERIFY(openLanguageMenu(window).contains(u"[x] uk - українська"_s));
    }

    // Only a translation from a file can be submitted; the user is asked
    // before it is sent.
    void submitIsOfferedForAFileTranslationOnly()
    {
        TestHttpServer server;
        server.Serve(u"/products/quirlon/lib/translate.php"_s, {"ok"});
        AppStorage().WriteString(u"UrlHome"_s, server.Url(u"/products/quirlon"_s));
        TfmMain window;
        QAction *submit = action(window, "acSubmitTranslation");
        openLanguageMenu(window);
        // German is running from its built-in texts here, so Submit is disabled.
        QVERIFY(!submit->isEnabled());

        // Once a de.lng file is in the maker folder, the next opening enables Submit.
        QVERIFY(writeBytes(makerFolder() + u"de.lng"_s, "[TfmMain]\r\n10003=Suchen\r\n"));
        openLanguageMenu(window);
        QVERIFY(submit->isEnabled());
        // The first trigger is answered No and sends nothing; the second, answered Yes, sends the
        // file as written.
        FDialogs->answers << IDNO << IDYES;
        submit->trigger();
        QVERIFY(server.Requests().isEmpty());
        submit->trigger();
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(partNamed(server.Requests().first().body, "language"), QByteArray("de"));
        QCOMPARE(partNamed(server.Requests().first().body, "file"), QByteArray("[TfmMain]\r\n10003=Suchen\r\n"));
    }
};

QTEST_MAIN(TestTranslationEditor)
#include "TranslationEditor_test.moc"
