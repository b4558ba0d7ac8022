/*
 * Checks that the main window and its dialogs change language together and show outside text as
 * plain text. Each test starts in a fresh temporary settings folder with the translator and the
 * main-window texts reset to English. It also installs test dialogs that record messages, opened
 * links and About calls instead of showing them, and cleanup undoes all of this in reverse order.
 * Helpers read the captions the tests compare: the File menu, the Source tab, the Debit column
 * header, the About command, Browse and the hint line. Expected translations come either from the
 * data table or from the language files read by a separate translator instance.
 */
#include "WindowTestSupport.h"

#include "gui/CSVMapperForm.h"
#include "services/WindowTexts.h"
#include "services/WindowTranslation.h"
#include "services/Clock.h"
#include "services/app3.h"
#include "gui/FirstNoticeForm.h"
#include "services/desktop.h"
#include "gui/AboutForm.h"
#include "gui/SelfTranslateForm.h"
#include "gui/SelfUpdateForm.h"
#include "services/settings_helper.h"
#include "services/translator.h"
#include "services/translator_file.h"
#include "transactions/ParsedTransactionView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Column index in the review table (lvImport) whose header reads "Debit" in English and "Soll" in
// German, as the tests below assert.
constexpr int kDebitColumn = 7;

// The text of one main-window key in a language's file, read as the
// translator reads it.
QString fileText(const QString &language, uint16_t key)
{
    // A reader of its own, so the expected text comes from the language file alone and not from
    // the shared Translator() under test.
    TTessalyTranslator reader(QStringLiteral("QuirlonTest"));
    reader.SetLanguage(language);
    // Scans the main-window section in file order; the first line whose parsed key matches wins,
    // so a duplicate key later in the file is ignored.
    const QStringList lines = reader.GetTranslateStrings(MainWindowSectionName());
    for (const QString &line : lines) {
        const TLanguageEntry entry = ParseLanguageEntry(line);
        if (entry.key == key)
            return entry.text;
    }
    // A key missing from the file gives an empty string, so the caller's comparison then expects
    // an empty caption.
    return {};
}

QString menuTitle(QWidget *window, const char *name)
{
    return control<QMenu>(window, name)->title();
}

QString tabText(QWidget *window, const char *tabs, const char *page)
{
    auto *pages = control<QTabWidget>(window, tabs);
    // Looks the tab up by the page widget's index, so the text follows the page even if the tabs
    // are reordered.
    return pages->tabText(pages->indexOf(control<QWidget>(window, page)));
}

QString reviewHeader(QWidget *window, int column)
{
    // Read from the model rather than from the header view, so it shows what the model reports
    // after a language switch.
    return control<QTableView>(window, "lvImport")->model()->headerData(column, Qt::Horizontal).toString();
}

// The captions a language shows in each place the test reads.
struct TCaptions
{
    QString fileMenu;
    QString sourceTab;
    QString debitColumn;
    QString aboutCommand;
    QString browse;
    // The help-hint label's text, which the tests set through SetHint before reading it.
    QString hint;
};

TCaptions captionsOf(QWidget *window)
{
    // Braced initialisation follows the field order of TCaptions: menu, tab, column, About,
    // Browse, hint.
    return {menuTitle(window, "mnFile"),
            tabText(window, "pcMain", "tsSource"),
            reviewHeader(window, kDebitColumn),
            control<QAction>(window, "acAbout")->text(),
            control<QPushButton>(window, "btBrowse")->text(),
            control<QLabel>(window, "laHelpHint")->text()};
}

} // namespace

class TestWindowLanguages : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FConfig;
    // Points at the dialogs whose ownership moved to SetWindowDialogs; it stays valid until
    // cleanup installs nullptr.
    TWindowTestDialogs *FDialogs = nullptr;

private Q_SLOTS:
    void initTestCase() { InitAppInfo(); }

    void init()
    {
        // Each test gets a new folder, so settings and language files from an earlier test never
        // leak into this one.
        FConfig = std::make_unique<QTemporaryDir>();
        UseTestFolders(FConfig->path());
        ResetMainWindowTexts();
        // Both resets come before SetLanguage("en"), so every test starts from English captions
        // however the last test ended.
        ResetTranslator();
        Translator().SetLanguage(QStringLiteral("en"));
        auto dialogs = std::make_unique<TWindowTestDialogs>();
        FDialogs = dialogs.get();
        SetWindowDialogs(std::move(dialogs));
    }

    void cleanup()
    {
        // Removes the recording dialogs first, then the storage, translator and texts that init
        // set up.
        SetWindowDialogs(nullptr);
        ResetSettingsStorage();
        ResetTranslator();
        ResetMainWindowTexts();
    }

    void switchingLanguageRetranslatesTheOpenWindows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QString>("sourceTab");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("about");
        QTest::addColumn<QString>("memoLabel");
        QTest::addColumn<QString>("doNotUse");
        // An ampersand marks the menu mnemonic and is part of the compared text.
        QTest::newRow("de") << "de" << "&Datei" << "Quelle" << "Soll" << "Ü&ber" << "Vermerk" << "Nicht verwenden";
        QTest::newRow("en") << "en" << "&File" << "Source" << "Debit" << "&About" << "Memo" << "Do not use";
        // A regional English variant must show exactly the plain English captions.
        QTest::newRow("en-ca") << "en-ca" << "&File" << "Source" << "Debit" << "&About" << "Memo" << "Do not use";
        QTest::newRow("es") << "es" << "&Archivo" << "Origen" << "Debe" << "&Acerca de" << "Nota" << "No usar";
        QTest::newRow("fr") << "fr" << "&Fichier" << "Source" << "Débit" << "À &propos" << "Mémo" << "Ne pas utiliser";
        QTest::newRow("it") << "it" << "&File" << "Origine" << "Dare" << "&Informazioni" << "Nota" << "Non usare";
        QTest::newRow("pl") << "pl" << "&Plik" << "Źródło" << "Wn" << "O &programie" << "Opis" << "Nie używaj";
        QTest::newRow("pt") << "pt" << "&Arquivo" << "Origem" << "Débito" << "&Sobre" << "Nota" << "Não usar";
        QTest::newRow("ru") << "ru" << "&Файл" << "Источник" << "Дебет" << "О про&грамме" << "Примечание"
                            << "Не использовать";
        QTest::newRow("uk") << "uk" << "&Файл" << "Джерело" << "Дебет" << "Про про&граму" << "Примітка"
                            << "Не використовувати";
    }

    // The main window and an open mapper change language together, hint line
    // included; English again brings every English caption back.
    void switchingLanguageRetranslatesTheOpenWindows()
    {
        QFETCH(QString, language);
        QFETCH(QString, fileMenu);
        QFETCH(QString, sourceTab);
        QFETCH(QString, debit);
        QFETCH(QString, about);
        QFETCH(QString, memoLabel);
        QFETCH(QString, doNotUse);

        TfmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Loads a small statement and waits for the work to end, so the review table has headers
        // before any caption is read.
        QVERIFY(waitForWork(window, [&] { window.LoadFiles({smallStatementFile(FConfig->path())}, true); }));
        // Sets the hint by its key name, so the hint line has a text that the language switch must
        // replace.
        window.SetHint(QStringLiteral("ckNoBodyDetection"));
        const TCaptions english = captionsOf(&window);
        QCOMPARE(english.fileMenu, QStringLiteral("&File"));
        QCOMPARE(english.debitColumn, QStringLiteral("Debit"));
        // Built from the loaded session's lines and configuration, and parented to the window, so
        // it stays open while the language changes.
        TfmCSVMapper mapper(window.session().SourceLines(), window.session().conf(), QStringLiteral("Mapping1"), &window);
        auto *memoBox = control<QComboBox>(&mapper, "cbMemoField");
        // The memo caption is a form-layout label found through its field, not a named control.
        auto *memo = qobject_cast<QLabel *>(control<QFormLayout>(&mapper, "loFields")->labelForField(memoBox));
        QVERIFY(memo);
        auto *dateBox = control<QComboBox>(&mapper, "cbDateField");
        const QString dateColumn = dateBox->currentText();
        // Index 0 is the "do not use" entry (checked against doNotUse below), so a positive index
        // means a real source column was picked, and that pick must survive the switch.
        QVERIFY(dateBox->currentIndex() > 0);

        // Switches language with both the main window and the mapper open; neither is rebuilt.
        Translator().SetLanguage(language);
        const TCaptions translated = captionsOf(&window);
        QCOMPARE(translated.fileMenu, fileMenu);
        QCOMPARE(translated.sourceTab, sourceTab);
        QCOMPARE(translated.debitColumn, debit);
        QCOMPARE(translated.aboutCommand, about);
        // Browse and the hint are compared with the language file's own text rather than a
        // literal, so they check the wiring and not the wording.
        QCOMPARE(translated.browse, fileText(language, txBrowse));
        QCOMPARE(translated.hint, fileText(language, txHintNoBodyDetection));
        QCOMPARE(memo->text(), memoLabel);
        QCOMPARE(memoBox->itemText(0), doNotUse);
        QCOMPARE(dateBox->currentText(), dateColumn); // the source's own column name stays
        // English variants share the English hint, so only other languages must show a different
        // one.
        if (!language.startsWith(QStringLiteral("en")))
            QVERIFY2(translated.hint != english.hint, qPrintable(translated.hint));

        // Switching back must restore each English caption captured before the first switch.
        Translator().SetLanguage(QStringLiteral("en"));
        const TCaptions back = captionsOf(&window);
        QCOMPARE(back.fileMenu, english.fileMenu);
        QCOMPARE(back.sourceTab, english.sourceTab);
        QCOMPARE(back.debitColumn, english.debitColumn);
        QCOMPARE(back.aboutCommand, english.aboutCommand);
        QCOMPARE(back.browse, english.browse);
        QCOMPARE(back.hint, english.hint);
        QCOMPARE(memo->text(), QStringLiteral("Memo"));
    }

    // A switch while a load runs reaches the window once the load has ended.
    void switchDuringALoadAppliesWhenItEnds()
    {
        TfmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(waitForWork(window, [&] {
            window.LoadFiles({smallStatementFile(FConfig->path())}, true);
            // Confirms the load is still running when the language changes, so the switch really
            // happens mid-load.
            QVERIFY(window.busy());
            Translator().SetLanguage(QStringLiteral("de"));
            // While busy, the header keeps its English text; the switch is held back until the
            // load ends.
            QCOMPARE(reviewHeader(&window, kDebitColumn), QStringLiteral("Debit"));
        }));
        QCOMPARE(reviewHeader(&window, kDebitColumn), QStringLiteral("Soll"));
        QCOMPARE(menuTitle(&window, "mnHelp"), QStringLiteral("&Hilfe"));
        // More than three review rows show the load finished normally despite the switch.
        QVERIFY(window.session().ReviewRows().size() > 3);
    }

    // The interface's words follow the language; the values behind them (the
    // settings, the engine's date order) are the same in every language.
    void interfaceWordsFollowTheLanguage()
    {
        // German is set before the window is built, so the window starts out in German.
        Translator().SetLanguage(QStringLiteral("de"));
        QString iniPath;
        {
            TfmMain window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto *order = control<QComboBox>(&window, "cbInputDateFormat");
            QCOMPARE(order->itemText(1), QStringLiteral("T/M/J"));
            auto *encoding = control<QComboBox>(&window, "InputEncoding");
            QCOMPARE(encoding->itemText(0), QStringLiteral("[auto]"));
            QCOMPARE(encoding->itemText(1), QStringLiteral("Westeuropäisch (ANSI)"));
            QCOMPARE(control<QComboBox>(&window, "ShowDates")->itemText(3), QStringLiteral("TT.MM.JJJJ"));
            // Picks D/M/Y and the Western encoding through their German captions; the stored
            // values checked below are language-neutral.
            order->setCurrentIndex(1);
            encoding->setCurrentIndex(1);
            QVERIFY(waitForWork(window, [&] { window.LoadFiles({smallStatementFile(FConfig->path())}, true); }));
            QCOMPARE(window.session().Options.InputDateFormat, QStringLiteral("D/M/Y"));
            constexpr int kAdjustmentColumn = 3;
            // A yes/no cell in the review table is rendered in German too.
            QCOMPARE(control<QTableView>(&window, "lvImport")->model()->index(0, kAdjustmentColumn).data().toString(),
                     QStringLiteral("nein"));
            Translator().SetLanguage(QStringLiteral("ru"));
            QCOMPARE(encoding->itemText(0), QStringLiteral("[авто]"));
            QCOMPARE(order->itemText(1), QStringLiteral("Д/М/Г"));
            // The path is captured before the block ends; the file is read only after the window
            // has closed and been destroyed.
            iniPath = AppStorage().FileName();
            QVERIFY(window.close());
        }
        TStorage stored;
        stored.AssignFile(iniPath);
        QCOMPARE(stored.ReadString(QStringLiteral("inputdateformat"), {}), QStringLiteral("D/M/Y"));
        // The encoding chosen as "Westeuropäisch (ANSI)" is stored under its English name.
        QCOMPARE(stored.ReadString(QStringLiteral("inputencoding"), {}), QStringLiteral("Western (ANSI)"));
    }

    // The stored language wins over the one the translator started with, even
    // one without a file; the application object learns the language.
    void startsInTheStoredLanguage()
    {
        // Stored "ru" wins over English; an empty stored value gives English; "xx" has no language
        // file, yet the language becomes xx and the captions fall back to English.
        const struct
        {
            const char *stored;
            const char *language;
            const char *fileMenu;
        } cases[] = {
            {"ru", "ru", "&Файл"},
            {"", "en", "&File"},
            {"xx", "xx", "&File"},
        };
        for (const auto &c : cases) {
            // Each case resets texts, translator and storage, so the previous case's language
            // cannot carry over.
            ResetMainWindowTexts();
            ResetTranslator();
            Translator().SetLanguage(QStringLiteral("en"));
            InitSettingsStorage(QStringLiteral("Quirlon"));
            AppStorage().WriteString(QStringLiteral("language"), QString::fromLatin1(c.stored));
            TfmMain window;
            // Only constructing the window, without showing it, must apply the stored language.
            QCOMPARE(Translator().Language(), QString::fromLatin1(c.language));
            QCOMPARE(TheApp().Language, QString::fromLatin1(c.language));
            QCOMPARE(menuTitle(&window, "mnFile"), QString::fromUtf8(c.fileMenu));
            ResetSettingsStorage();
        }
    }

    // Online Help opens the help page; About shows the product, its version,
    // the first year and the product page.
    void helpMenuOpensTheHelpPageAndTheAboutBox()
    {
        TfmMain window;
        auto *help = control<QMenu>(&window, "mnHelp");
        // Separators are skipped, so the list holds only the command texts, in menu order.
        QStringList commands;
        for (QAction *action : help->actions())
            if (!action->isSeparator())
                commands << action->text();
        QCOMPARE(commands, (QStringList{QStringLiteral("&Online Help"), QStringLiteral("&Check For Updates..."),
                                        QStringLiteral("&About")}));

        control<QAction>(&window, "acOnlineHelp")->trigger();
        // The test dialogs record the opened address instead of launching a browser.
        QCOMPARE(FDialogs->opened, QStringList{TheApp().ManualURL});
        QVERIFY(TheApp().ManualURL.endsWith(QStringLiteral("/support/quirlon")));

        control<QAction>(&window, "acAbout")->trigger();
        // Each recorded About call joins product, version, product URL and first year with bars.
        QCOMPARE(FDialogs->abouts, QStringList{QStringLiteral("Quirlon|%1|%2|2008").arg(TheApp().Version,
                                                                                            TheApp().ProductURL)});
    }

    // The notice's advice, its link and buttons follow the language; English
    // is the notice as designed.
    void firstRunNoticeFollowsTheLanguage()
    {
        // A fixed date and a US English locale make the notice's example date come out as
        // 2026-Jan-05 in the expected text; both are restored at the end.
        TFixedClock clock;
        clock.today = QDate(2026, 1, 5);
        SetClock(&clock);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString english = QStringLiteral(
            "IMPORTANT! Please read below.<br><br>When converting CSV or Excel files:<br>- Check dates - inside the "
            "converter dates are always YYYY-MMM-DD like 2026-Jan-05, set expected date format if needed<br>- Look "
            "for any reported issues on the Issues tab and fix them. Use the <a "
            "href=\"https://www.tallyworks.com/downloads/qbj-sample.csv\">sample CSV file</a> as example.<br>- "
            "Transactions tab shows data after parsing, click the Review Mapping button to reassign columns<br><br>"
            "Before converting, make sure to set the following:<br>- Backup your Quickbooks company file before "
            "importing");
        TConverterFirstNotice notice(nullptr);
        auto *text = control<QLabel>(&notice, "laNotice");
        QCOMPARE(text->text(), english);

        Translator().SetLanguage(QStringLiteral("de"));
        // The German text is checked in parts: its opening, the example date and the translated
        // link sentence with the address unchanged.
        QVERIFY(text->text().startsWith(QStringLiteral("WICHTIG! Bitte lesen Sie die folgenden Hinweise.<br><br>")));
        QVERIFY(text->text().contains(QStringLiteral("etwa 2026-Jan-05;")));
        QVERIFY(text->text().contains(QStringLiteral(
            "Orientieren Sie sich an der <a href=\"https://www.tallyworks.com/downloads/qbj-sample.csv\">"
            "Beispiel-CSV-Datei</a>.")));
        QCOMPARE(control<QPushButton>(&notice, "btOpenGuide")->text(), QStringLiteral("Anleitung öffnen"));

        Translator().SetLanguage(QStringLiteral("en"));
        // Back in English, the notice must match the designed text exactly, link included.
        QCOMPARE(text->text(), english);
        QCOMPARE(control<QPushButton>(&notice, "btOpenGuide")->text(), QStringLiteral("Open guide"));
        QLocale::setDefault(QLocale::system());
        SetClock(nullptr);
    }

    // Texts from outside the program are shown as written: markup in a
    // translation or an update's version stays markup, in every label and
    // message (only the link labels are rich, and they escape what they
    // show). A text too long to lay out is left out, so the window keeps its
    // own and paints.
    void textsFromOutsideAreShownAsPlainTextAndBounded()
    {
        InitSettingsStorage(QStringLiteral("Quirlon"));
        // If taken as rich text, these tags would make text bold and load an image; the test
        // expects the raw string shown.
        const QString markup = QStringLiteral("<b>Profil</b> <img src=\"/dev/zero\">");
        QFile file(QDir(CompanyStorage().StorageFolder()).filePath(QStringLiteral("xx.lng")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes a [TfmMain] section for language xx: the profile key gets the markup and the
        // Browse key gets 500,000 characters.
        file.write("[TfmMain]\r\n" + QByteArray::number(txProfile) + '=' + markup.toUtf8() + "\r\n" +
                   QByteArray::number(txBrowse) + '=' + QByteArray(500'000, 'W') + "\r\n");
        file.close();
        AppStorage().WriteString(QStringLiteral("language"), QStringLiteral("xx"));

        TfmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(control<QLabel>(&window, "laProfile")->text(), markup);
        // The oversized translation is dropped, so Browse keeps its English caption.
        QCOMPARE(control<QPushButton>(&window, "btBrowse")->text(), QStringLiteral("Browse"));
        // A non-null grab shows the window still paints with these texts loaded.
        QVERIFY(!window.grab().isNull());

        TfmCSVMapper mapper({QStringLiteral("Date,Amount"), QStringLiteral("2024-01-02,5.00")}, TCSVConfig(),
                            QStringLiteral("Mapping1"), &window);
        // Version and description carry markup; the callback accepts every request.
        TfmSelfUpdate update({QStringLiteral("<i>9.0</i>"), QStringLiteral("<b>Faster</b>"), QStringLiteral("https://x"), true},
                             [](auto, auto, auto) { return true; });
        QCOMPARE(control<QLabel>(&update, "laVersion")->text(), QStringLiteral("New version <i>9.0</i> is available!"));
        TfmAbout about(QStringLiteral("Quirlon"), QStringLiteral("3.4-<b>origin</b>"), QStringLiteral("https://x"), 2008,
                       &window);
        TfmSelfTranslate editor;
        // Every label in each window must be plain text, or rich text that begins with a link; a
        // failure names the window, the label and its text.
        for (QWidget *shown : std::initializer_list<QWidget *>{&window, &mapper, &update, &about, &editor})
            for (QLabel *label : shown->findChildren<QLabel *>())
                QVERIFY2(label->textFormat() == Qt::PlainText ||
                             (label->textFormat() == Qt::RichText && label->text().startsWith(u"<a href=")),
                         qPrintable(shown->objectName() + u'.' + label->objectName() + u": " + label->text()));

        Qt::TextFormat shownAs = Qt::AutoText;
        // A zero-delay timer fires once the modal box's own event loop runs; it records the box's
        // text format and clicks OK so messageBox returns.
        QTimer::singleShot(0, this, [&shownAs] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownAs = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        // Uses the real dialogs, not the recording ones, so an actual message box appears.
        TWindowDialogs().messageBox(&window, markup, MB_ICONINFORMATION, QStringLiteral("Quirlon"));
        QCOMPARE(shownAs, Qt::PlainText);
    }

    // The box shows what it is given, in the current language, and its link
    // opens the product page tagged with the product and version.
    void aboutBoxShowsVersionNoticeAndLink()
    {
        Translator().SetLanguage(QStringLiteral("de"));
        // The window is built only for its side effect; without it the About box's German texts
        // would not be filled.
        TfmMain window; // the main window's pass fills the texts
        TfmAbout about(QStringLiteral("Quirlon"), QStringLiteral("3.4.3.0"),
                       QStringLiteral("https://www.tallyworks.com/products/quirlon"), 2008, &window);
        QCOMPARE(about.windowTitle(), QStringLiteral("Über"));
        QCOMPARE(control<QLabel>(&about, "laProduct")->text(), QStringLiteral("Quirlon"));
        QVERIFY(control<QLabel>(&about, "laProduct")->font().bold());
        QCOMPARE(control<QLabel>(&about, "laVersion")->text(), QStringLiteral("Version 3.4.3.0"));
        QCOMPARE(control<QLabel>(&about, "laCopyright")->text(), TfmAbout::GetCopyright(2008));
        QVERIFY(TfmAbout::GetCopyright(2008).contains(QStringLiteral("2008\u2013")));
        auto *link = control<QLabel>(&about, "laURL");
        QVERIFY(link->text().contains(QStringLiteral(">https://www.tallyworks.com/products/quirlon</a>")));
        // The link is activated with an empty string; the recorded address below is built from the
        // product URL, not from this argument.
        Q_EMIT link->linkActivated(QString());
        // The opened address tags the product and version in its query, as product-version.
        QCOMPARE(FDialogs->opened, QStringList{QStringLiteral("https://www.tallyworks.com/products/quirlon?utm_source="
                                                              "app-win&utm_campaign=about&utm_medium=Quirlon-3.4.3.0")});
        QCOMPARE(control<QPushButton>(&about, "btOk")->text(), QStringLiteral("OK"));
    }
};

// Creates the application and runs each private slot as a test, with init and cleanup around each.
QTEST_MAIN(TestWindowLanguages)
#include "WindowLanguages_test.moc"
