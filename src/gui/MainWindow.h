#pragma once

#include "app/ImportSession.h"
#include "app/LoadResult.h"
#include "app/WindowSettings.h"
#include "gui/MainWindowLoad.h"
#include "services/translator.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class TLinesListModel;
class TReviewTableModel;
class TSourceTableModel;
class QGroupBox;
class QLabel;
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
    QGroupBox *newAccountBox(TParsedAccount *account, int index);

    // The conversion history (MainWindowHistory.cpp): the File menu's
    // commands, the marks of rows converted before, the record of a journal.
    void connectHistory();
    void applyHistoryTexts();
    void markConvertedRows();
    void recordConversion(const QString &output);
    void forgetConversions();
    void historySettingChanged();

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
    TLinesListModel *FIssuesModel = nullptr;
    TLinesListModel *FRawModel = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QPushButton *FCancelButton = nullptr;
    QLabel *FRowCountLabel = nullptr;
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
    QStringList FCommandLineFiles;
    QList<QAction *> FLanguageEntries; // rebuilt at every opening of the menu
    QString FHistoryKey; // the account the marks were looked up for
};

// Rows one text line high, fixed, for the report-style tables.
void CompactRows(QTableView *table);

// The windowed start: creates the main window with the command line's files,
// shows it and runs the event loop until it closes.
int RunMainWindow(const QStringList &arguments);
