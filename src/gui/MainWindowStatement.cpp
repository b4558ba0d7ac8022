// The statement account belongs to the file: a new source starts from its
// own profile's choices, a statement says what to type in the boxes that
// book it (its rows have no account boxes of their own), a journal shows its
// own accounts, and the status bar says where the rows are booked.
#include "app/IssueGroupsModel.h"
#include "gui/MainWindow.h"
#include "services/WindowTexts.h"
#include "ui_MainWindow.h"

#include <QFormLayout>
#include <QLabel>
#include <QScrollBar>

namespace {

// The row of the statement form (loStatement) that says what to type.
constexpr int kPromptRow = 1;

QString bookedAccountText(const TStatementChoices &choices)
{
    QString text = choices.AccountName;
    if (!choices.AccountNumber.isEmpty())
        text += (text.isEmpty() ? QStringLiteral("#") : QStringLiteral(" #")) + choices.AccountNumber;
    if (!choices.AccountType.isEmpty())
        text += QStringLiteral(" (") + choices.AccountType + u')';
    return text;
}

} // namespace

bool TfmMain::statementRows() const
{
    return !std::as_const(FSession).ReviewRows().isEmpty() && IsStatementLayout(FSession.conf());
}

void TfmMain::showStatementState()
{
    const bool rows = !std::as_const(FSession).ReviewRows().isEmpty();
    const bool statement = statementRows();
    const TStatementChoices &choices = FSession.StatementChoices;
    ui->loStatement->setRowVisible(kPromptRow, statement && !choices.HasStatementAccount());
    // A statement's rows share one account without a name, whose box would
    // only show the number it was given.
    ui->saMappedAccounts->setVisible(rows && !statement && !FSession.mappedAccounts().isEmpty());

    FBookedToLabel->setVisible(rows);
    if (choices.HasStatementAccount())
        FBookedToLabel->setText(WindowText(txBookedTo).arg(bookedAccountText(choices)));
    else if (statement)
        FBookedToLabel->setText(WindowText(txBookedToNothing));
    else
        FBookedToLabel->setText(WindowText(txBookedToFileAccounts));
}

// The work about to start loads a new source: the boxes' choices belong to
// the source shown until now, so the load checks with the new profile's.
void TfmMain::beginNewSource()
{
    FChoicesBeforeLoad = FSession.StatementChoices;
    FSession.StatementChoices = {};
    FSession.StatementChoicesComplete = false;
}

void TfmMain::endNewSource(const QList<TLoadResult> &results)
{
    const bool replaced = std::any_of(results.begin(), results.end(), [](const TLoadResult &result) {
        return result.Outcome == TLoadOutcome::Found || result.Outcome == TLoadOutcome::NothingFound;
    });
    FSession.StatementChoices = replaced ? FSession.EffectiveStatementChoices() : FChoicesBeforeLoad;
    FSession.StatementChoicesComplete = true;
    FProfileChoices = StatementChoicesFromConfig(FSession.conf());
    showChoicesInBoxes(FSession.StatementChoices);
    // A load that read nothing is undone whole, issues included.
    if (!replaced)
        return;
    ui->saInput->verticalScrollBar()->setValue(0); // a new file's options from the top
    if (statementRows() && !FSession.StatementChoices.HasStatementAccount())
        focusBox(ui->edStatementAccount);
}
