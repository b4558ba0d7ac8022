#pragma once

#include "app/ImportSession.h"
#include "app/LoadResult.h"
#include "app/WindowSettings.h"
#include "gui/MainWindowLoad.h"
#include "services/translator.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class TIssueGroupsModel;
class TLinesListModel;
class TOffsetRulesView;
class TReviewTableModel;
class TSourceTableModel;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class TParsedAccount;
class QProgressBar;
class QPushButton;
class QTableView;
namespace Ui {
class TfmMain;
}

// The main window: the file bar, the input options on the left, the review
// list, the issues and the source on tabs, and the help line. It shows what
// its session holds; loads run on a worker thread (TLoadRunner) while the
// window stays usable for Cancel. Its texts come from the "TfmMain" section
// of the current language; a language switch re-translates it while open.
class TfmMain : public QMainWindow, public ITranslatable
{
    Q_OBJECT

public:
    // Reads the settings, fills the options and, when commandLine names
    // files (and a profile before them), loads them.
    explicit TfmMain(const QStringList &commandLine = {}, QWidget *parent = nullptr);
    ~TfmMain() override;

    TImportSession &session() { return FSession; }
    bool busy() const { return FRunner.busy(); }
    // Shows a help text; with AsIs unchanged and without the Help button.
    QString SetHint(const QString &s, bool AsIs = false);

    // File commands (buttons and menus).
    void Browse();
    void LoadFiles(const QStringList &files, bool clearFirst);
    void PasteFromClipboard();
    void Convert();
    void ReviewMapping();
    void ReloadCSVFile();

    // A pass of the translator. While a load runs, the texts wait for its
    // end: the load's thread reads the review list's header.
    void Translate(uint16_t iKey, const QString &value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override;

Q_SIGNALS:
    // A load, re-parse or rebuild has ended and the window shows its result.
    void workFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Creation steps.
    void applyTexts();
    void fillOptionBoxes();
    void connectControls();
    void applySettings(const TWindowSettings &settings);
    void updateProfileBox();
    void firstIdle();
    void startTranslation(const QString &storedLanguage);
    void applyPendingTranslation();
    void connectHelpMenu();

    // Loading.
    void runWork(TLoadRunner::TWork work);
    void syncOptions();
    void workStarting();
    void showProgress(const TLoadProgress &progress);
    void workEnded(const QList<TLoadResult> &results);
    void setBusy(bool busy);
    void reloadFromDisk();
    void fileNameEntered();

    // Review list.
    void connectReviewList();
    // Columns (MainWindowColumns.cpp): the layout the engine decides, the
    // header's menu, widths that leave the view readable.
    void connectReviewColumns();
    void applyReviewColumns(bool rowsChanged);
    void rebuildColumnsMenu();
    void chooseReviewColumn(int column, bool shown);
    QList<int> selectedReviewRows() const;
    void updateSelectionPanel();
    void updateRowCount();
    void showDatesChanged();

    // Account mapping and the statement's choices.
    void fillAccountBoxes();
    void applyAccountTexts();
    void connectAccountBoxes();
    TStatementChoices boxChoices() const;
    void statementChoicesChanged();
    // After a load: the choices a newly used profile carries go into the boxes.
    void showProfileChoices();
    void recheckIssues();
    void showMappedAccounts();
    // Statements and the statement account (MainWindowStatement.cpp): a new
    // file's own choices, the prompt, the account boxes a journal needs,
    // where rows are booked.
    bool statementRows() const;
    void showStatementState();
    void beginNewSource();
    void endNewSource(const QList<TLoadResult> &results);
    void showChoicesInBoxes(const TStatementChoices &choices);

    // The Issues tab (MainWindowIssues.cpp): a group's click does what it advises.
    void connectIssues();
    void issueClicked(const QModelIndex &index);
    void selectReviewRows(const TIssueGroup &group);
    void focusBox(QWidget *box);

    // Convert's file name and its answer in the status bar.
    bool mayWrite(const QString &chosen, const QString &forced);
    void showConverted(const QString &fileName, const QList<TParsedTransaction *> &list);
    // The translated texts of the choice boxes; their values stay.
    void applyChoiceTexts();
    QGroupBox *newAccountBox(TParsedAccount *account, int index);

    // The conversion history (MainWindowHistory.cpp): the File menu's
    // commands, the marks of rows converted before, the record of a journal.
    void connectHistory();
    void applyHistoryTexts();
    void markConvertedRows();
    void recordConversion(const QString &output);
    void forgetConversions();
    void historySettingChanged();
    // Offset accounts: the review list's column and the Rules tab
    // (MainWindowOffsets.cpp).
    void connectOffsetAccounts();
    void applyOffsetTexts();
    void offerOffsetRule(int row);
    void offsetRulesChanged();
    void closeOffsetEditors();

    // The Language menu (MainWindowLanguage.cpp).
    void connectLanguageMenu();
    void applyLanguageMenuTexts();
    void rebuildLanguageMenu();
    void chooseLanguage(const QString &code);
    void addEditTranslation();
    void submitTranslation();

    QString fileNameBoxText() const;
    void writeSettings();
    // Closing or quitting: the running work is cancelled and waited for, no
    // later work starts, and the settings are written, all once.
    void shutDown();

    std::unique_ptr<Ui::TfmMain> ui;
    TImportSession FSession;
    TLoadRunner FRunner;
    TReviewTableModel *FReviewModel = nullptr;
    TSourceTableModel *FSourceModel = nullptr;
    TIssueGroupsModel *FIssuesModel = nullptr;
    TLinesListModel *FRawModel = nullptr;
    TOffsetRulesView *FRulesView = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QPushButton *FCancelButton = nullptr;
    QLabel *FRowCountLabel = nullptr;
    QLabel *FConvertedLabel = nullptr; // what the last Convert wrote
    QLabel *FOpenFolderLink = nullptr; // and a link to its folder
    QLabel *FBookedToLabel = nullptr;  // the account the rows are booked to
    QMenu *FColumnsMenu = nullptr;     // the review list header's menu
    QString FConvertedFolder;
    QList<bool> FColumnsInUse; // per review column, whether the rows fill it
    TWindowSettings FSettings; // as read at creation; the close writes it back changed
    QString FHintURL;
    QString FHintName; // the control whose hint the help line shows
    QList<QPair<uint16_t, QString>> FPendingTexts;
    bool FTranslationPending = false;
    QString FOpenFolder;
    QString FOpenFileName;
    QString FSaveFolder;
    QString FSavePath;
    bool FOpenAfterSave = false;
    bool FFirstTime = false;
    bool FFirstTimeRun = false;
    bool FReparseOnChange = true; // off while the window fills its boxes
    bool FShowLoadedFileName = false; // a load's end puts its file name in the box
    bool FClosing = false;
    TStatementChoices FProfileChoices; // the last profile's, as shown in the boxes
    // A new source starts from its own profile's choices: set by the
    // commands that load one, taken by the work when it starts.
    bool FNextWorkIsNewSource = false;
    bool FWorkIsNewSource = false;
    TStatementChoices FChoicesBeforeLoad; // put back when the new source did not replace the rows
    QStringList FCommandLineFiles;
    QList<QAction *> FLanguageEntries; // rebuilt at every opening of the menu
    QString FHistoryKey; // the account the marks were looked up for
};

// Rows one text line high, fixed, for the report-style tables.
void CompactRows(QTableView *table);
// Columns as wide as what they show, none wider than its share of the view
// (a long memo does not push the amounts out of sight).
void FitColumnsToView(QTableView *table);
// The choice boxes show translated texts; their items' values are the words
// the settings and the engine use ("D/M/Y", "[auto]").
QString ChoiceValue(const QComboBox *box);
void SelectChoice(QComboBox *box, const QString &value);

// The windowed start: creates the main window with the command line's files,
// shows it and runs the event loop until it closes.
int RunMainWindow(const QStringList &arguments);
