/*
 * Offers a drop-down of "all accounts" followed by one item per history account summary, each
 * showing its conversion and row counts. The items keep FAccounts' order, so Chosen turns the box
 * index minus one back into an account and returns null for the first item. Forget accepts the
 * dialog and Cancel rejects it.
 */
#include "gui/ForgetConversionsForm.h"

#include "services/WindowTexts.h"
#include "ui_ForgetConversionsForm.h"

TfmForgetConversions::TfmForgetConversions(const QList<THistoryAccountSummary> &accounts, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmForgetConversions>()), FAccounts(accounts)
{
    ui->setupUi(this);
    setWindowTitle(WindowText(txForgetCaption));
    ui->laForgetOf->setText(WindowText(txForgetOf));
    ui->btForget->setText(WindowText(txForgetButton));
    ui->btCancel->setText(WindowText(txCancel));
    ui->cbForgetAccount->addItem(WindowText(txForgetAll));
    for (const THistoryAccountSummary &summary : accounts)
        ui->cbForgetAccount->addItem(WindowText(txForgetAccountItem)
                                         .arg(AccountText(summary.Account))
                                         .arg(summary.Conversions)
                                         .arg(summary.Rows));
    connect(ui->btForget, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmForgetConversions::~TfmForgetConversions() = default;

const THistoryAccount *TfmForgetConversions::Chosen() const
{
    const int index = ui->cbForgetAccount->currentIndex() - 1;
    // Item 0 gives -1 and so null. An empty box gives -2, which the range check also turns into
    // null.
    return index >= 0 && index < FAccounts.size() ? &FAccounts.at(index).Account : nullptr;
}

QString TfmForgetConversions::ChosenText() const
{
    const THistoryAccount *account = Chosen();
    return account ? AccountText(*account) : WindowText(txForgetAll);
}

// Journal-lines entries get a fixed text. Otherwise the name and the number are joined, as in
// "Checking #1000", or whichever one is not empty is shown.
QString TfmForgetConversions::AccountText(const THistoryAccount &account)
{
    if (account.IsJournalLines())
        return WindowText(txForgetJournalLines);
    if (account.Number.isEmpty())
        return account.Name;
    if (account.Name.isEmpty())
        return account.Number;
    return account.Name + QStringLiteral(" #") + account.Number;
}
