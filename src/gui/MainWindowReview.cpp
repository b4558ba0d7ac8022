// The main window's review list: check marks, sign changes, the selection
// panel, "Show Dates:" and the row count.
#include "app/ReviewTableModel.h"
#include "gui/MainWindow.h"
#include "services/WindowTexts.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransactionView.h"
#include "ui_MainWindow.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

void TfmMain::connectReviewList()
{
    auto *ui = this->ui.get();
    // Turns a model operation on a list of rows into a slot: it runs on the selected rows, does
    // nothing when none are selected or the worker holds the session, and recounts the rows
    // afterwards.
    auto onSelected = [this](void (TReviewTableModel::*operation)(const QList<int> &)) {
        return [this, operation] {
            const QList<int> rows = selectedReviewRows();
            if (rows.isEmpty() || busy())
                return;
            (FReviewModel->*operation)(rows);
            updateRowCount();
        };
    };
    // check(true) and check(false) each yield one slot; the button and the menu action of a pair
    // share the same behaviour.
    const auto check = [this](bool checked) {
        return [this, checked] {
            const QList<int> rows = selectedReviewRows();
            if (rows.isEmpty() || busy())
                return;
            FReviewModel->setRowsChecked(rows, checked);
            updateRowCount();
        };
    };
    connect(ui->btCheck, &QPushButton::clicked, this, check(true));
    connect(ui->acCheck, &QAction::triggered, this, check(true));
    connect(ui->btUncheck, &QPushButton::clicked, this, check(false));
    connect(ui->acUncheck, &QAction::triggered, this, check(false));
    connect(ui->btAmountSign, &QPushButton::clicked, this, onSelected(&TReviewTableModel::changeSign));
    connect(ui->acAmountSign, &QAction::triggered, this, onSelected(&TReviewTableModel::changeSign));
    // Selecting all goes straight to the table, so it works even while busy.
    connect(ui->acSelectAll, &QAction::triggered, ui->lvImport, &QTableView::selectAll);
    connect(ui->lvImport, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double-click on an editable cell (the offset account) edits it.
        if (index.isValid() && !busy() && !(index.flags() & Qt::ItemIsEditable))
            FReviewModel->negateRow(index.row());
    });
    connect(ui->lvImport->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfmMain::updateSelectionPanel);
    connect(FReviewModel, &QAbstractItemModel::modelReset, this, &TfmMain::updateSelectionPanel);
    // An empty role list means any role may have changed; otherwise only a check-state change can
    // alter the checked count, so other edits skip the recount.
    connect(FReviewModel, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &, const QModelIndex &,
                                                                         const QList<int> &roles) {
        if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
            updateRowCount();
    });
    connect(ui->ShowDates, &QComboBox::currentIndexChanged, this, &TfmMain::showDatesChanged);
}

// Rows come from the selection's ranges; a row picked as separate cells, say columns 0 and 3 of
// row 2, gives two ranges, so sorting and removing duplicates leave each row once, in ascending
// order.
QList<int> TfmMain::selectedReviewRows() const
{
    QList<int> rows;
    const QItemSelection selection = ui->lvImport->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TfmMain::updateSelectionPanel()
{
    ui->paSelection->setVisible(ui->lvImport->selectionModel()->hasSelection());
}

void TfmMain::updateRowCount()
{
    // While work runs the session belongs to the worker and its rows must not be read.
    if (busy())
        return;
    const auto &rows = std::as_const(FSession).ReviewRows();
    const qsizetype checked = std::count_if(rows.begin(), rows.end(), [](const TReviewRow &row) { return row.Checked; });
    // With no rows the drop hint shows; otherwise the total fills the first argument and the
    // checked count the second, so 10 rows with 4 checked give arg(10) then arg(4).
    FRowCountLabel->setText(rows.isEmpty() ? WindowText(txDropHint)
                                           : WindowText(txRowCount).arg(rows.size()).arg(checked));
}

void TfmMain::showDatesChanged()
{
    // The date format is set even while busy; only the repaint of the cells waits until the worker
    // is done.
    TParsedTransactionView::SetViewDateFormat(TDateHelper::NormalizeDateFormat(ChoiceValue(ui->ShowDates)));
    if (!busy())
        FReviewModel->refreshCells();
}
