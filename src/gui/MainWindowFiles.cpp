// The main window's file commands and the loads they start: Browse, Enter in
// the file name box, Paste, drop, re-parse, Review Mapping and Convert.
#include "app/IssueGroupsModel.h"
#include "app/LinesListModel.h"
#include "app/ReviewTableModel.h"
#include "app/SourceTableModel.h"
#include "gui/MainWindow.h"
#include "gui/MainWindowDialogs.h"
#include "journal/JournalSummary.h"
#include "journal/QBJParser.h"
#include "gui/CSVMapperForm.h"
#include "services/WindowTexts.h"
#include "services/desktop.h"
#include "services/settings_helper.h"
#include "transactions/DateHelper.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>

namespace {

QString openFilter()
{
    // The first filter lists the file kinds in both letter cases. The second matches every file
    // under a translated label.
    return QStringLiteral("(CSV,TXT,Excel Files) (*.csv *.CSV *.txt *.TXT *.xls* *.XLS* *.htm* *.HTM* *.tab *.TAB);;") +
           WindowText(txAllFiles) + QStringLiteral(" (*)");
}

const QString kSaveFilter = QStringLiteral("(*.qbj) (*.qbj *.QBJ)");

// "Field Separator": Auto Detect leaves the separator to detection (or the profile).
QChar chosenSeparator(const Ui::TfmMain &ui)
{
    if (ui.rbSeparatorComma->isChecked())
        return u',';
    if (ui.rbSeparatorSemicolon->isChecked())
        return u';';
    if (ui.rbSeparatorTab->isChecked())
        return u'\t';
    // A null QChar stands for Auto Detect.
    return {};
}

} // namespace

void TfmMain::Browse()
{
    if (busy())
        return;
    // A folder remembered from an earlier open wins. Otherwise the box's text is used when its
    // folder exists, and the home folder is used when it does not.
    QString folder = FOpenFolder;
    QString fileName = FOpenFileName;
    const QString box = fileNameBoxText();
    if (folder.isEmpty()) {
        const QFileInfo boxFile(box);
        folder = !box.isEmpty() && boxFile.absoluteDir().exists() ? boxFile.absolutePath() : QDir::homePath();
        // The file name is taken from the box whenever the box is not empty, even if its folder
        // was not found.
        if (!box.isEmpty())
            fileName = boxFile.fileName();
    }
    const QStringList files = WindowDialogs().openFileNames(this, WindowText(txOpenDialogTitle), folder, fileName,
                                                           openFilter());
    if (!files.isEmpty())
        LoadFiles(files, true);
}

void TfmMain::LoadFiles(const QStringList &files, bool clearFirst)
{
    if (files.isEmpty())
        return;
    // The box names the file while it loads; at the end it names the file
    // whose lines are shown, which is the earlier one after a cancel or
    // when no file could be read.
    FNextWorkIsNewSource = true;
    ui->edFileName->setText(QDir::toNativeSeparators(QFileInfo(files.last()).absoluteFilePath()));
    // The next Browse opens in the folder of the last file named, with no file preselected.
    FOpenFolder = QFileInfo(files.last()).absolutePath();
    FOpenFileName.clear();
    // Tells workEnded to put the session's FileNameBox into the box once no work is queued.
    FShowLoadedFileName = true;
    QStringList paths;
    // Paths are made absolute here, so the work does not depend on the current directory while it
    // runs.
    for (const QString &file : files)
        paths << QFileInfo(file).absoluteFilePath();
    runWork([paths, clearFirst](TImportSession &session) { return session.LoadSourceFiles(paths, clearFirst); });
}

void TfmMain::fileNameEntered()
{
    const QString file = fileNameBoxText();
    // A file is loaded at once. A folder becomes the dialog's start. Anything else opens the
    // dialog at its usual start.
    if (QFileInfo(file).isFile()) {
        LoadFiles({file}, true);
        return;
    }
    if (QFileInfo(file).isDir()) { // the dialog opens inside the folder typed
        FOpenFolder = QFileInfo(file).absoluteFilePath();
        FOpenFileName.clear();
    }
    Browse();
}

void TfmMain::reloadFromDisk()
{
    const QString file = fileNameBoxText();
    // A box that no longer names an existing file does nothing.
    if (QFileInfo(file).isFile())
        LoadFiles({file}, true);
}

void TfmMain::PasteFromClipboard()
{
    if (busy())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard only gives a notice, and no work starts.
    if (text.isEmpty()) {
        ShowMessageBox(WindowText(txClipboardEmpty), MB_ICONINFORMATION);
        return;
    }
    // Clipboard text has no file, so the box is emptied.
    ui->edFileName->clear();
    FShowLoadedFileName = true;
    FNextWorkIsNewSource = true;
    runWork([text](TImportSession &session) {
        TLoadResult result = session.LoadClipboardText(text);
        if (result.Outcome == TLoadOutcome::Failed) {
            // A failed parse reports the clipboard message in place of the one the session gave.
            result.Message = WindowText(txClipboardUnparsed);
            result.MessageFlags = MB_ICONERROR;
        }
        return QList<TLoadResult>{result};
    });
}

void TfmMain::ReloadCSVFile()
{
    // With no lines loaded and no work running there is nothing to parse again.
    if (FSession.SourceLines().isEmpty() && !busy())
        return;
    runWork([](TImportSession &session) { return QList<TLoadResult>{session.ReloadCSVFile()}; });
}

void TfmMain::ReviewMapping()
{
    if (busy() || FSession.SourceLines().isEmpty())
        return;
    // The session takes the boxes' options first, so the mapping dialog sees what the window
    // shows.
    syncOptions();
    QString name = FSession.CurrentProfileName();
    if (name.isEmpty())
        name = FSession.NextMappingName();
    TCSVConfig config = FSession.conf();
    // The dialog edits a copy of the configuration and the name. A cancel or an empty name leaves
    // the session as it was.
    if (!TfmCSVMapper::DoCSVMapping(FSession.SourceLines(), config, name, this) || name.isEmpty())
        return;
    // The profile remembers the statement's choices as the boxes show them.
    StoreStatementChoices(FSession.EffectiveStatementChoices(), config);
    // Saving and parsing again run as work. On failure the parse result is reported as failed with
    // the save error, and the current profile name is stored only on success.
    runWork([name, config](TImportSession &session) {
        QString error;
        TLoadResult reparse;
        if (!session.SaveReviewedMapping(name, config, error, &reparse)) {
            reparse.Outcome = TLoadOutcome::Failed;
            reparse.Message = WindowText(txProfileNotSaved).arg(error);
            reparse.MessageFlags = MB_ICONERROR;
            return QList<TLoadResult>{reparse};
        }
        AppStorage().WriteString(QStringLiteral("CurrentProfile"), name);
        return QList<TLoadResult>{reparse};
    });
}

void TfmMain::Convert()
{
    if (busy())
        return;
    const QList<TParsedTransaction *> list = FSession.PrepareTransactionList();
    // With no transactions nothing is asked or written.
    if (list.isEmpty())
        return;
    if (!FSession.IsReady()) {
        // Two texts, as a language file holds no line break.
        ShowMessageBox(WindowText(txNotReady) + QStringLiteral("\r\n") + WindowText(txNotReadyAdvice), MB_ICONERROR);
        return;
    }
    const QString box = fileNameBoxText();
    // With no save folder yet, the folder of the box's file is used, and otherwise the home
    // folder.
    if (FSaveFolder.isEmpty() && !box.isEmpty())
        FSaveFolder = QFileInfo(box).absolutePath();
    const QString proposal = QDir(FSaveFolder.isEmpty() ? QDir::homePath() : FSaveFolder)
                                 .filePath(ProposeOutputFileName(box));
    const QString answer = WindowDialogs().saveFileName(this, WindowText(txSaveDialogTitle), proposal, kSaveFilter);
    if (answer.isEmpty())
        return;
    const QString chosen = ForceJournalExtension(answer);
    // mayWrite is given both the dialog's answer and the name after ForceJournalExtension.
    if (!mayWrite(answer, chosen))
        return;
    FSaveFolder = QFileInfo(chosen).absolutePath();
    FSavePath = chosen;
    // The wait cursor covers only the write; it is restored before any message or shell call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = SaveJournalFile(chosen, list);
    QApplication::restoreOverrideCursor();
    if (written)
        recordConversion(chosen);
    if (written && FOpenAfterSave)
        WindowDialogs().shellOpen(chosen);
    if (written)
        showConverted(chosen, list);
    else
        ShowMessageBox(WindowText(txJournalNotWritten).arg(QDir::toNativeSeparators(chosen)), MB_ICONERROR);
    // The account mapping is remembered whether or not the journal was written.
    FSession.MemorizeAccountMapping();
}

// The dialog asked about the name it returned; a name the extension changed
// is asked about here, before an existing file of that name is replaced.
bool TfmMain::mayWrite(const QString &chosen, const QString &forced)
{
    // The dialog's own question stood when the extension was left unchanged. A changed name needs
    // asking only when a file of that name exists, and only Yes allows the write.
    if (forced == chosen || !QFileInfo::exists(forced))
        return true;
    return ShowMessageBox(WindowText(txReplaceFile).arg(QDir::toNativeSeparators(forced)),
                          MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TfmMain::showConverted(const QString &fileName, const QList<TParsedTransaction *> &list)
{
    const TJournalSummary summary = SummarizeJournal(list);
    FConvertedFolder = QFileInfo(fileName).absolutePath();
    // The label shows the file name, the entry count and the formatted total from
    // SummarizeJournal.
    FConvertedLabel->setText(WindowText(txConverted).arg(QFileInfo(fileName).fileName(),
                                                         QString::number(summary.Entries),
                                                         FormatJournalTotal(summary.TotalCents)));
    FConvertedLabel->setToolTip(QDir::toNativeSeparators(fileName));
    FConvertedLabel->show();
    // The translated text is HTML-escaped, so characters in it cannot break the link markup around
    // it.
    FOpenFolderLink->setText(QStringLiteral("<a href=\"folder\">") + WindowText(txOpenFolder).toHtmlEscaped() +
                             QStringLiteral("</a>"));
    FOpenFolderLink->show();
}

// ---- running work ------------------------------------------------------------

void TfmMain::runWork(TLoadRunner::TWork work)
{
    FRunner.run(std::move(work));
}

void TfmMain::syncOptions()
{
    TInputOptions &options = FSession.Options;
    // Copies every input box into the session's options. It runs before each work and before the
    // mapping dialog.
    options.InputDateFormat = ChoiceValue(ui->cbInputDateFormat);
    options.NoBodyDetection = ui->ckNoBodyDetection->isChecked();
    options.Encoding = ChoiceValue(ui->InputEncoding);
    options.FieldSeparator = chosenSeparator(*ui);
    options.SwitchPayeeMemo = ui->SwitchPayeeMemo->isChecked();
    FSession.SelectProfileIndex(ui->cbProfiles->currentIndex());
    // The year box is set on TDateHelper itself and not on the session.
    TDateHelper::SetYearIfMissing(ui->edYear->value());
}

void TfmMain::workStarting()
{
    // std::exchange reads the flag and clears it, so only work that a command marked counts as a
    // new source.
    FWorkIsNewSource = std::exchange(FNextWorkIsNewSource, false);
    // The models let go of the session first: disabling the inputs may end
    // the editing of a focused box, whose handlers then find the window
    // busy and the models changing.
    FReviewModel->beginSessionChange();
    FSourceModel->beginSessionChange();
    FIssuesModel->beginSessionChange();
    FRawModel->beginSessionChange();
    setBusy(true);
    // The new-source step runs after the models have begun their change and the window is busy.
    if (FWorkIsNewSource)
        beginNewSource();
    FConvertedLabel->hide();
    FOpenFolderLink->hide();
    FBookedToLabel->hide(); // the rows it spoke of are being replaced
    syncOptions();
}

void TfmMain::showProgress(const TLoadProgress &progress)
{
    // A Total of zero or less shows a moving bar with no range.
    if (progress.Total > 0) {
        // The bar counts in thousands so a billion rows still fit an int.
        const int scale = progress.Total > 1000000 ? 1000 : 1;
        // With 2,500,000 rows the scale is 1000, so the range is 0 to 2500, and 1,200,000 rows
        // done gives 1200.
        FProgressBar->setRange(0, int(progress.Total / scale));
        FProgressBar->setValue(int(progress.Done / scale));
    } else {
        FProgressBar->setRange(0, 0);
    }
    // While parsing with a known total the bar reads rows read of total; every other stage shows
    // its name.
    FProgressBar->setFormat(progress.Stage == TLoadStage::Parsing && progress.Total > 0
                                ? WindowText(txRowsRead).arg(progress.Done).arg(progress.Total)
                                : LoadStageName(progress.Stage));
    if (!progress.Text.isEmpty())
        SetHint(progress.Text, true);
}

void TfmMain::setBusy(bool busy)
{
    const QList<QWidget *> inputs = {ui->paFileBar, ui->gbMapping,   ui->gbInputDates, ui->gbInput, ui->gbAccounts,
                                     ui->lvImport,  ui->paSelection, ui->btSave,       ui->ShowDates};
    // The same inputs are toggled both ways, so busy and idle always show the same set.
    for (QWidget *input : inputs)
        input->setEnabled(!busy);
    for (QAction *action : {ui->acLoad, ui->acSave, ui->acPaste, ui->acSelectAll, ui->acCheck, ui->acUncheck,
                            ui->acAmountSign})
        action->setEnabled(!busy);
    FProgressBar->setVisible(busy);
    FCancelButton->setVisible(busy);
    // The bar is reset to a moving, loading state either way, ready for the next work.
    FProgressBar->setRange(0, 0);
    FProgressBar->setFormat(WindowText(txLoading));
    if (busy) {
        FRowCountLabel->setText(WindowText(txLoading));
        // The cursor is pushed when busy and popped when not, so calls must alternate true and
        // false to keep the cursor stack even.
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void TfmMain::workEnded(const QList<TLoadResult> &results)
{
    // The models end their change in the reverse order of workStarting.
    FRawModel->endSessionChange();
    FIssuesModel->endSessionChange();
    FSourceModel->endSessionChange();
    FReviewModel->endSessionChange();
    const bool cancelled =
        std::any_of(results.begin(), results.end(), [](const TLoadResult &result) { return result.cancelled(); });
    if (!cancelled) { // new rows come in load order; after a cancel the order shown before is back
        // Blocking the header's signals keeps the new sort indicator from starting a sort of its
        // own.
        const QSignalBlocker block(ui->lvImport->horizontalHeader());
        ui->lvImport->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    }
    setBusy(false);
    // The box names the loaded file only once no further work is queued, and only after a load
    // that asked for it.
    if (FShowLoadedFileName && !FRunner.pending()) {
        FShowLoadedFileName = false;
        ui->edFileName->setText(QDir::toNativeSeparators(FSession.FileNameBox));
    }
    // While the window closes nothing more is shown and no box waits for an answer.
    if (FClosing)
        return; // nothing more to show, and no box to answer
    applyPendingTranslation();
    updateProfileBox();
    applyTexts();
    ui->btReviewMapping->setEnabled(!FSession.LoadList().isEmpty());
    SetHint(QString());
    for (const TLoadResult &result : results) {
        if (!result.ProfileProblem.isEmpty())
            ShowMessageBox(WindowText(txProfileUnreadable).arg(result.DroppedProfile, result.ProfileProblem),
                           MB_ICONINFORMATION);
        if (!result.Message.isEmpty())
            ShowMessageBox(WindowMessage(result.Message), result.MessageFlags);
    }
    // After a load with results that was not cancelled, the transactions page shows when review
    // rows exist, and the raw source view shows when none do.
    if (!results.isEmpty() && !cancelled) {
        const bool found = !FSession.ReviewRows().isEmpty();
        ui->pcMain->setCurrentWidget(found ? ui->tsTransactions : ui->tsSource);
        ui->pcSource->setCurrentWidget(found ? ui->tsTableView : ui->tsRawView);
    }
    // After a cancel the rows shown before are back, in the columns they had.
    if (cancelled)
        ui->sbMain->showMessage(WindowText(txLoadCancelled), 10000);
    else
        FitColumnsToView(ui->CSVView);
    // Passing !cancelled means columns are looked at again and fitted only after a finished load.
    // After a cancel they keep their earlier sizes.
    applyReviewColumns(!cancelled);
    updateSelectionPanel();
    updateRowCount();
    showMappedAccounts();
    // A new source ends with endNewSource. Any other work shows the profile choices again, and
    // either way the flag is cleared.
    if (std::exchange(FWorkIsNewSource, false))
        endNewSource(results);
    else
        showProfileChoices();
    showStatementState();
    markConvertedRows();
    Q_EMIT workFinished();
}
