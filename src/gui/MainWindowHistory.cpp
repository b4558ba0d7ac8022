// The main window's part of the conversion history: File > "Forget
// conversions..." and the two settings beside it, the marks of rows
// converted before, and the record of each journal written.
#include "app/ConvertedRows.h"
#include "app/ReviewTableModel.h"
#include "gui/ConvertedRowDelegate.h"
#include "gui/ForgetConversionsForm.h"
#include "gui/MainWindow.h"
#include "services/WindowTexts.h"
#include "services/desktop.h"
#include "services/settings_helper.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kStatusMessageMs = 10000;

} // namespace

void TfmMain::connectHistory()
{
    // Settings are read before the actions are set, so the ticks show what was stored.
    FSession.History.ReadSettings(AppStorage());
    ui->acRememberConversions->setChecked(FSession.History.Enabled);
    ui->acHistoryJournalLines->setChecked(FSession.History.JournalLines);
    // The journal lines option can be changed only while conversions are remembered.
    ui->acHistoryJournalLines->setEnabled(FSession.History.Enabled);
    ui->lvImport->setItemDelegate(new TConvertedRowDelegate(ui->lvImport));
    connect(ui->acForgetConversions, &QAction::triggered, this, &TfmMain::forgetConversions);
    connect(ui->acRememberConversions, &QAction::toggled, this, &TfmMain::historySettingChanged);
    connect(ui->acHistoryJournalLines, &QAction::toggled, this, &TfmMain::historySettingChanged);
    // The rows converted before are those of the statement's account: a
    // new account asks again (after the boxes' own handlers took it).
    for (QLineEdit *edit : {ui->edStatementAccount, ui->edStatementNumber})
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            const TStatementChoices choices = FSession.EffectiveStatementChoices();
            // The rows are marked again only when the account key differs from the one marked
            // last, so leaving a box unchanged does nothing.
            if (THistoryAccount{choices.AccountName, choices.AccountNumber}.Key() != FHistoryKey)
                markConvertedRows();
        });
}

void TfmMain::applyHistoryTexts()
{
    ui->acForgetConversions->setText(WindowText(txMenuForgetConversions));
    ui->acRememberConversions->setText(WindowText(txMenuRememberConversions));
    ui->acHistoryJournalLines->setText(WindowText(txMenuHistoryJournalLines));
}

// After every load and change of account: rows converted before start
// unticked and marked, each with a Warning; a file converted whole is said
// at once.
void TfmMain::markConvertedRows()
{
    // Nothing is marked while work runs; workEnded calls this again once the window is idle.
    if (busy())
        return;
    const TStatementChoices choices = FSession.EffectiveStatementChoices();
    // The key is kept so the account boxes can tell whether the account changed.
    FHistoryKey = THistoryAccount{choices.AccountName, choices.AccountNumber}.Key();
    const THistoryLookup lookup = MarkConvertedRows(FSession);
    // The table, row count and issues are refreshed only when marks changed.
    if (lookup.Changed) {
        FReviewModel->refreshCells();
        updateRowCount();
        recheckIssues();
    }
    // The notice comes only when some rows are marked and the marked count reaches the size of
    // ConversionOfRow. With five entries there, five marked rows give the notice and four do not.
    if (lookup.Marked == 0 || lookup.Marked < lookup.ConversionOfRow.size())
        return;
    const THistoryConversion &latest =
        FSession.History.Conversions.at(LatestConversion(FSession, lookup.ConversionOfRow));
    // Text from the clipboard has no file name, so the notice says Clipboard.
    const QString source = QFileInfo(fileNameBoxText()).fileName();
    ShowMessageBox(WindowText(txEveryRowConverted)
                       .arg(source.isEmpty() ? QStringLiteral("Clipboard") : source, ConversionDate(latest),
                            QDir::toNativeSeparators(latest.Output)),
                   MB_ICONINFORMATION);
}

void TfmMain::recordConversion(const QString &output)
{
    QString problem;
    // The journal has already been written, so a failed record only gives a notice.
    if (!RecordConvertedRows(FSession, output, problem))
        ShowMessageBox(WindowText(txHistoryNotRecorded).arg(problem), MB_ICONINFORMATION);
}

void TfmMain::forgetConversions()
{
    if (busy())
        return;
    // A history of its own is opened on the session's path with the same timeout, and its problems
    // are reported with that path.
    TConversionHistory history(FSession.History.path(), FSession.History.BusyTimeoutMs);
    QString problem;
    const QList<THistoryAccountSummary> accounts = history.Accounts(problem);
    if (!history.IsOpen() || !problem.isEmpty()) {
        ShowMessageBox(WindowText(txHistoryUnavailable)
                           .arg(QDir::toNativeSeparators(history.Path()) + QStringLiteral(": ") + problem),
                       MB_ICONERROR);
        return;
    }
    // An empty history gives a notice instead of an empty dialog.
    if (accounts.isEmpty()) {
        ShowMessageBox(WindowText(txHistoryEmpty), MB_ICONINFORMATION);
        return;
    }
    TfmForgetConversions dialog(accounts, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!history.Forget(dialog.Chosen(), problem)) {
        ShowMessageBox(WindowText(txHistoryUnavailable)
                           .arg(QDir::toNativeSeparators(history.Path()) + QStringLiteral(": ") + problem),
                       MB_ICONERROR);
        return;
    }
    ui->sbMain->showMessage(WindowText(txConversionsForgotten).arg(dialog.ChosenText()), kStatusMessageMs);
    // The rows are marked again, so rows whose conversions were forgotten lose their marks.
    markConvertedRows();
}

void TfmMain::historySettingChanged()
{
    FSession.History.Enabled = ui->acRememberConversions->isChecked();
    FSession.History.JournalLines = ui->acHistoryJournalLines->isChecked();
    ui->acHistoryJournalLines->setEnabled(FSession.History.Enabled);
    // The settings are stored at once, and the rows are marked again under the new setting.
    FSession.History.WriteSettings(AppStorage());
    markConvertedRows();
}
