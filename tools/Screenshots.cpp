// Opens the main window on real files and saves a PNG of each tab, the
// column mapper, the first-run notice, the update dialog, the translation
// editor and the Language menu, the offset accounts of a statement with the
// Rules tab, the main window at laptop sizes (1280x720, 1366x768) with a
// statement and its grouped issues, and the main window, the mapper, the
// About box and the notice in German, Russian and Polish; run by
// scripts/screenshots.sh
// under Xvfb. Usage: quirlon_screenshots OUTPUT_FOLDER FILE...
#include "gui/MainWindow.h"
#include "gui/MainWindowDialogs.h"
#include "gui/CSVMapperForm.h"
#include "gui/OffsetRuleForm.h"
#include "app/ReviewRows.h"
#include "services/app3.h"
#include "services/settings_helper.h"
#include "gui/FirstNoticeForm.h"
#include "gui/ForgetConversionsForm.h"
#include "services/desktop.h"
#include "gui/AboutForm.h"
#include "gui/SelfTranslateForm.h"
#include "services/translator.h"
#include "gui/SelfUpdateForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

// The output folder, set once in main from the first argument before any picture is taken; save
// joins each picture's name onto it.
QString gOutput;

// Runs a local event loop for 300 ms so pending layout, paint and queued events are handled before
// a grab; the window keeps processing events meanwhile, unlike a plain sleep.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

// Settles first, then grabs the widget into a pixmap and writes NAME.png into gOutput, e.g.
// "laptop-1280x720-main" becomes gOutput/laptop-1280x720-main.png. A failed write is only reported
// on stderr; the run goes on and main still returns 0.
void save(QWidget *widget, const QString &name)
{
    settle();
    const QString path = QDir(gOutput).filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path))
        QTextStream(stderr) << "could not save " << path << '\n';
    else
        QTextStream(stdout) << path << '\n';
}

// Answers the window's dialogs without blocking; photographs the notice.
class TScreenshotDialogs : public TWindowDialogs
{
public:
    // An empty list, as if the dialog was cancelled, so nothing waits for a user.
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    // Logs the text and answers IDOK so an unattended run never stops on a message box.
    int messageBox(QWidget *, const QString &text, uint16_t, const QString &) override
    {
        QTextStream(stderr) << "message: " << text << '\n';
        return IDOK;
    }
    void shellOpen(const QString &) override {}
    // The notice is shown without a modal loop, photographed, and destroyed when this returns, so
    // the caller continues at once.
    void showFirstNotice(QWidget *mainWindow) override
    {
        TConverterFirstNotice notice(mainWindow);
        notice.show();
        save(&notice, QStringLiteral("first-run-notice"));
    }
};

// Waits for workFinished or 120 s, whichever comes first. The busy check matters: if the work
// ended before this call the signal has already gone, and exec would sit out the full timeout.
// Nothing runs the event loop between connect and exec, so a finish cannot slip between them.
void waitForLoad(TfmMain &window)
{
    QEventLoop loop;
    QObject::connect(&window, &TfmMain::workFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (window.busy())
        loop.exec();
}

// The prefix keeps everything before the last dot, e.g. "bank.2024.csv" gives "bank.2024-". Row 1
// is selected only for the transactions picture and cleared afterwards so later pictures show no
// selection.
void photographFile(TfmMain &window, const QString &file)
{
    const QString prefix = QFileInfo(file).completeBaseName() + u'-';
    window.LoadFiles({file}, true);
    waitForLoad(window);
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pcMain"));
    auto *source = window.findChild<QTabWidget *>(QStringLiteral("pcSource"));
    auto *list = window.findChild<QTableView *>(QStringLiteral("lvImport"));
    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsTransactions")));
    list->selectRow(1);
    save(&window, prefix + QStringLiteral("transactions"));
    list->clearSelection();
    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsIssues")));
    save(&window, prefix + QStringLiteral("issues"));
    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsSource")));
    source->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsTableView")));
    save(&window, prefix + QStringLiteral("source-table"));
    source->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsRawView")));
    save(&window, prefix + QStringLiteral("source-raw"));
    tabs->setCurrentIndex(0);
    // The mapper is built from the loaded session's source lines and configuration and shown
    // without its modal loop; it lives on the stack and is gone when the function returns.
    TfmCSVMapper mapper(window.session().SourceLines(), window.session().conf(), QStringLiteral("Mapping1"), &window);
    mapper.show();
    save(&mapper, prefix + QStringLiteral("mapper"));
}

// The main window at laptop sizes with a statement loaded, on the
// Transactions tab and on the grouped Issues tab.
void photographLaptop(TfmMain &window, const QString &statement)
{
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pcMain"));
    // The statement is loaded again after each resize, so each size gets its own load before its
    // two pictures.
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
        window.resize(size);
        window.LoadFiles({statement}, true);
        waitForLoad(window);
        const QString prefix = QStringLiteral("laptop-%1x%2-").arg(size.width()).arg(size.height());
        tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsTransactions")));
        save(&window, prefix + QStringLiteral("main"));
        tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsIssues")));
        save(&window, prefix + QStringLiteral("issues"));
    }
    // Back to the first tab and the 1200x720 size main starts with, so later pictures begin from
    // the same state.
    tabs->setCurrentIndex(0);
    window.resize(1200, 720);
}

// The main window with a row selected, the mapper, the About box and the
// first-run notice in another language.
void photographLanguage(TfmMain &window, const QString &language)
{
    // The language is switched before any picture and set back to English at the end, so each next
    // language, and the steps after, start from English.
    Translator().SetLanguage(language);
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pcMain"));
    auto *list = window.findChild<QTableView *>(QStringLiteral("lvImport"));
    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsTransactions")));
    list->selectRow(1);
    window.SetHint(QStringLiteral("ckNoBodyDetection"));
    save(&window, language + QStringLiteral("-main"));
    list->clearSelection();
    TfmCSVMapper mapper(window.session().SourceLines(), window.session().conf(), QStringLiteral("Mapping1"), &window);
    mapper.show();
    save(&mapper, language + QStringLiteral("-mapper"));
    TfmAbout about(QStringLiteral("Quirlon"), TheApp().Version, TheApp().ProductURL, 2008, &window);
    about.show();
    save(&about, language + QStringLiteral("-about"));
    TConverterFirstNotice notice(&window);
    notice.show();
    save(&notice, language + QStringLiteral("-first-run-notice"));
    Translator().SetLanguage(QStringLiteral("en"));
}

// A long load in progress: the status bar's progress and Cancel.
void photographLoading(TfmMain &window, const QString &folder)
{
    // Writes 300000 rows into the scratch folder; the second date part cycles 01 to 28, e.g. row
    // 30 gives "01/03/2024,Payee 30,-30.25". If the file cannot be created the step is skipped
    // silently.
    QFile file(QDir(folder).filePath(QStringLiteral("generated-300000-rows.csv")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("Date,Description,Amount\r\n");
    for (int i = 0; i < 300000; ++i)
        file.write("01/" + QByteArray::number(i % 28 + 1).rightJustified(2, '0') + "/2024,Payee " +
                   QByteArray::number(i % 977) + ",-" + QByteArray::number(i % 5000) + ".25\r\n");
    file.close();
    window.LoadFiles({file.fileName()}, true);
    // Photographed right after LoadFiles and before waiting, so the picture catches the load while
    // it runs; waitForLoad then lets it end before the next step.
    save(&window, QStringLiteral("loading"));
    waitForLoad(window);
}

// The update offer, once as offered and once in the middle of a download.
void photographUpdate(QWidget *mainWindow)
{
    // A fixed offer, so the dialog is photographed without any update check.
    const TUpdateOffer offer{QStringLiteral("3.4.10.0"),
                             QStringLiteral("Faster workbook reading and signed updates."),
                             QStringLiteral("https://quirlon.example.com/download"), true};
    // The dialog gets a callback that only returns false; ProgressStatus then sets the shown
    // progress to 42 directly for the second picture.
    TfmSelfUpdate dialog(offer, [](auto, auto, auto) { return false; }, mainWindow);
    dialog.show();
    save(&dialog, QStringLiteral("update"));
    dialog.ProgressStatus(42);
    save(&dialog, QStringLiteral("update-downloading"));
}

// The translation editor creating a new translation in English, editing one
// in German, and the Language menu as it opens.
void photographTranslation(QWidget *mainWindow)
{
    Translator().SetLanguage(QStringLiteral("en"));
    {
        TfmSelfTranslate editor(mainWindow);
        editor.findChild<QRadioButton *>(QStringLiteral("rbCreateNewTranslation"))->click();
        auto *target = editor.findChild<QComboBox *>(QStringLiteral("cbLanguageLocale"));
        // The new translation's target is picked by its data key, with the existing "de"
        // translation as its base.
        target->setCurrentIndex(target->findData(QStringLiteral("de-at")));
        auto *base = editor.findChild<QComboBox *>(QStringLiteral("cbExistingLanguageLocale"));
        base->setCurrentIndex(base->findData(QStringLiteral("de")));
        editor.show();
        save(&editor, QStringLiteral("translation-editor"));
    }
    Translator().SetLanguage(QStringLiteral("de"));
    {
        TfmSelfTranslate editor(mainWindow);
        editor.findChild<QRadioButton *>(QStringLiteral("rbEditExistingTranslation"))->click();
        editor.show();
        save(&editor, QStringLiteral("translation-editor-de"));
    }
    auto *menu = mainWindow->findChild<QMenu *>(QStringLiteral("mnLanguage"));
    // popup, unlike exec, returns at once, so save can settle and grab the open menu; it is hidden
    // afterwards.
    menu->popup(mainWindow->mapToGlobal(QPoint(120, 30)));
    save(menu, QStringLiteral("language-menu"));
    menu->hide();
    Translator().SetLanguage(QStringLiteral("en"));
}

// The File menu with the history's commands, and "Forget conversions...".
void photographHistory(QWidget *mainWindow)
{
    auto *menu = mainWindow->findChild<QMenu *>(QStringLiteral("mnFile"));
    menu->popup(mainWindow->mapToGlobal(QPoint(10, 30)));
    save(menu, QStringLiteral("file-menu"));
    menu->hide();
    // The dialog is built from a fixed list of two history entries rather than from any stored
    // history.
    TfmForgetConversions dialog({{{QStringLiteral("Checking"), QStringLiteral("1200")}, 3, 412},
                                 {THistoryAccount::JournalLines(), 1, 96}},
                                mainWindow);
    dialog.show();
    save(&dialog, QStringLiteral("forget-conversions"));
}

// A statement with payees and memos whose rows get their offset accounts
// from rules: the review list scrolled to its Offset account column, the
// offer of a rule after an edit, and the Rules tab, at laptop sizes.
void photographOffsets(TfmMain &window, const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("statement-with-payees.csv")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("Date,Payee,Booking text,Purpose,Amount\r\n"
               "01/02/2024,ACME MART,Card payment,Groceries,-54.20\r\n"
               "01/03/2024,City Utilities,Direct debit,Electricity January,-61.00\r\n"
               "01/05/2024,Employer Ltd,Credit transfer,Salary January,2100.00\r\n"
               "01/08/2024,Fuel Station 7,Card payment,,-40.00\r\n"
               "01/09/2024,ACME MART,Card payment,Groceries,-23.75\r\n"
               "01/15/2024,J Smith,Credit transfer,Rent share,450.00\r\n");
    file.close();
    TImportSession &session = window.session();
    // The rules are put straight into the session before loading, so the rows get their offset
    // accounts from them as they are read.
    session.PayeeCategoryMapping.Rows = {{QStringLiteral("*ACME*"), QStringLiteral("Groceries:Expense")},
                                         {QStringLiteral("*Utilities*"), QStringLiteral("Utilities:Expense")},
                                         {QStringLiteral("*Salary*"), QStringLiteral("Salaries:Income")}};
    window.LoadFiles({file.fileName()}, true);
    waitForLoad(window);
    auto *account = window.findChild<QLineEdit *>(QStringLiteral("edStatementAccount"));
    // setText alone does not emit editingFinished, so the signal is emitted by hand for the window
    // to take the account as entered.
    account->setText(QStringLiteral("Checking"));
    Q_EMIT account->editingFinished();
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pcMain"));
    auto *list = window.findChild<QTableView *>(QStringLiteral("lvImport"));
    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsTransactions")));
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
        window.resize(size);
        list->resizeColumnsToContents();
        // Scrolled fully right so the Offset account column, sized to its contents, is in view;
        // row 3 is the fuel station row, which no rule matches.
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        list->selectRow(3);
        save(&window, QStringLiteral("offset-accounts-%1x%2").arg(size.width()).arg(size.height()));
        list->clearSelection();
    }
    // The rule offer is built directly with the fuel station payee as pattern, rather than through
    // an edit in the list.
    TfmOffsetRule offer(QStringLiteral("*Fuel Station 7*"), QStringLiteral("Car"), QStringLiteral("Expense"), &window);
    offer.show();
    save(&offer, QStringLiteral("offset-rule-offer"));
    offer.hide();
    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsRules")));
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
        window.resize(size);
        save(&window, QStringLiteral("rules-%1x%2").arg(size.width()).arg(size.height()));
    }
    // Back to the first tab and 1200x720, as after the laptop pictures.
    tabs->setCurrentIndex(0);
    window.resize(1200, 720);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    // Both variables are set before QApplication exists, so settings and data go to the temporary
    // folder, which is removed when main returns.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); // a first start: the notice shows
    qputenv("XDG_DATA_HOME", QString(config.path() + QStringLiteral("/share")).toLocal8Bit());
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(quirlon); // the resources live in a static library
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quirlon.svg")));
    QCoreApplication::setApplicationName(QStringLiteral("Quirlon"));
    InitAppInfo();
    InitSettingsStorage(QStringLiteral("Quirlon"));
    AppStorage().WriteString(QStringLiteral("InstallationReportURL"), {}); // screenshots install nothing
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // At least an output folder and one file are needed; the first file is used again for the
    // laptop and language pictures.
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: quirlon_screenshots OUTPUT_FOLDER FILE...\n";
        return 1;
    }
    gOutput = arguments.first();
    QDir().mkpath(gOutput);
    // Installed before the window is built, so every dialog the window opens from here on goes
    // through TScreenshotDialogs.
    SetWindowDialogs(std::make_unique<TScreenshotDialogs>());
    SetTranslatorAppName(QStringLiteral("Quirlon"));
    Translator().SetLanguage(QStringLiteral("en"));
    TfmMain window;
    window.resize(1200, 720);
    window.show();
    settle();
    for (const QString &file : arguments.mid(1))
        photographFile(window, file);
    photographLaptop(window, arguments.at(1));
    // After the laptop step the languages work on the first file's rows, with the window back at
    // 1200x720.
    window.LoadFiles({arguments.at(1)}, true);
    waitForLoad(window);
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("ru"), QStringLiteral("pl")})
        photographLanguage(window, language);
    // The offsets and loading steps load their own generated files into the scratch folder and
    // replace the shown statement, so they follow the steps that need the first file.
    photographOffsets(window, config.path());
    photographLoading(window, config.path());
    photographUpdate(&window);
    photographTranslation(&window);
    photographHistory(&window);
    window.close();
    return 0;
}
