// The Issues tab: a click on a group does what the group advises, selecting
// its rows in the review list or putting the cursor in the box that fixes it.
#include "app/IssueGroupsModel.h"
#include "app/ReviewTableModel.h"
#include "gui/MainWindow.h"
#include "ui_MainWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>

void TfmMain::connectIssues()
{
    connect(ui->meIssues, &QListView::clicked, this, &TfmMain::issueClicked);
    connect(ui->meIssues, &QListView::activated, this, &TfmMain::issueClicked);
}

void TfmMain::issueClicked(const QModelIndex &index)
{
    const TIssueGroup *group = index.isValid() && !busy() ? FIssuesModel->group(index.row()) : nullptr;
    if (!group)
        return;
    switch (group->Advice) {
    case TIssueAdvice::TypeStatementAccount:
        focusBox(ui->edStatementAccount);
        return;
    case TIssueAdvice::ChooseStatementType:
        focusBox(ui->cbStatementType);
        return;
    case TIssueAdvice::ChoosePayeeNames:
        focusBox(ui->cbNameType);
        return;
    case TIssueAdvice::ChooseAccountType:
        // The first account whose type is still open, else the first account.
        for (QComboBox *type : ui->paMappedAccounts->findChildren<QComboBox *>()) {
            if (type->objectName().startsWith(QStringLiteral("cbAccountType")) && type->currentIndex() <= 0) {
                focusBox(type);
                return;
            }
        }
        if (auto *first = ui->paMappedAccounts->findChild<QComboBox *>(QStringLiteral("cbAccountType0")))
            focusBox(first);
        return;
    case TIssueAdvice::SeeSource:
        ui->pcMain->setCurrentWidget(ui->tsSource);
        ui->pcSource->setCurrentWidget(ui->tsRawView);
        return;
    default:
        selectReviewRows(*group);
        return;
    }
}

// The group's rows by their number (the Row # column), wherever a sort put
// them; neighbours in the list become one range of the selection.
void TfmMain::selectReviewRows(const TIssueGroup &group)
{
    if (group.Rows.isEmpty())
        return;
    const QList<TReviewRow> &rows = std::as_const(FSession).ReviewRows();
    QItemSelection selection;
    const int lastColumn = FReviewModel->columnCount() - 1;
    int first = -1;
    for (int position = 0; position <= rows.size(); ++position) {
        const bool take = position < rows.size() && rows[position].Transaction
                          && group.HasRow(rows[position].Transaction->Row());
        if (take && first < 0)
            first = position;
        if (!take && first >= 0) {
            selection.select(FReviewModel->index(first, 0), FReviewModel->index(position - 1, lastColumn));
            first = -1;
        }
    }
    if (selection.isEmpty())
        return;
    ui->pcMain->setCurrentWidget(ui->tsTransactions);
    ui->lvImport->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    ui->lvImport->scrollTo(selection.first().topLeft(), QAbstractItemView::PositionAtTop);
    ui->lvImport->setFocus();
}

// The box shows, scrolled into the left column's view, with the cursor in it.
void TfmMain::focusBox(QWidget *box)
{
    if (!box || !box->isEnabled())
        return;
    ui->saInput->ensureWidgetVisible(box);
    box->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
}
