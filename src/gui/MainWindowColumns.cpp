// The review list's columns: the order and visibility the engine decides
// (ReviewColumns.h), the header's menu that shows or hides any column, and
// starting widths that keep every column in reach.
#include "app/ReviewColumns.h"
#include "app/ReviewRows.h"
#include "app/ReviewTableModel.h"
#include "gui/MainWindow.h"
#include "services/WindowTexts.h"
#include "ui_MainWindow.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

// Sets up the header's right-click menu. The menu is built empty here and filled again each time
// it opens, so its ticks and order always match the header at that moment.
void TfmMain::connectReviewColumns()
{
    QHeaderView *header = ui->lvImport->horizontalHeader();
    FColumnsMenu = new QMenu(this);
    FColumnsMenu->setObjectName(QStringLiteral("mnReviewColumns"));
    connect(FColumnsMenu, &QMenu::aboutToShow, this, &TfmMain::rebuildColumnsMenu);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &at) {
        // While work runs the menu does not open. The point arrives in viewport coordinates, so it
        // is mapped from the viewport to place the popup under the pointer.
        if (!busy())
            FColumnsMenu->popup(header->viewport()->mapToGlobal(at));
    });
}

// rowsChanged: a load or re-parse ended, so which columns are filled is
// looked at again and every column is sized anew.
void TfmMain::applyReviewColumns(bool rowsChanged)
{
    const QStringList &keys = ReviewColumnKeys();
    QHeaderView *header = ui->lvImport->horizontalHeader();
    // Which columns hold data is only worked out again after rows change; a choice from the menu
    // reuses the set found at the last load.
    if (rowsChanged)
        FColumnsInUse = ReviewColumnsInUse(std::as_const(FSession));
    const TReviewColumnLayout layout = DecideReviewColumns(keys, FColumnsInUse, statementRows(),
                                                           FSettings.ReviewColumns);
    // Only columns that exist both in the header and in the key list are touched, so an entry of
    // the layout beyond either is skipped.
    const int columns = std::min(header->count(), int(keys.size()));
    int visual = 0;
    // Order lists logical columns in the wanted order, and each is moved to the next visual slot.
    // For Order {2, 0, 1}, column 2 goes to slot 0, then column 0 to slot 1, and column 1 is left
    // at slot 2. A skipped column does not use up a slot.
    for (const int column : layout.Order) {
        if (column >= columns)
            continue;
        header->moveSection(header->visualIndex(column), visual++);
    }
    for (int column = 0; column < columns; ++column) {
        const bool wasHidden = header->isSectionHidden(column);
        header->setSectionHidden(column, layout.Hidden[column]);
        // A column the menu has just revealed is sized to its contents and then to a starting
        // width. Columns that were already showing keep the width the user gave them, and after a
        // load every column is sized by FitColumnsToView instead.
        if (!rowsChanged && wasHidden && !layout.Hidden[column]) {
            ui->lvImport->resizeColumnToContents(column);
            header->resizeSection(column, StartingColumnWidth(header->sectionSize(column),
                                                              header->sectionSizeHint(column),
                                                              ui->lvImport->viewport()->width()));
        }
    }
    if (rowsChanged)
        FitColumnsToView(ui->lvImport);
}

// Sizes every shown column to its contents, turns each size into a starting width from that size,
// the header's hint and the view's width, and lets FitColumnWidths adjust the whole set against
// the view width. Hidden columns keep their size.
void FitColumnsToView(QTableView *table)
{
    table->resizeColumnsToContents();
    QHeaderView *header = table->horizontalHeader();
    const int view = table->viewport()->width();
    QList<int> shown;
    QList<int> widths;
    QList<int> headerWidths;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // shown, headerWidths and widths grow together, so entry i of each belongs to the same
        // column.
        shown << column;
        headerWidths << header->sectionSizeHint(column);
        widths << StartingColumnWidth(header->sectionSize(column), headerWidths.last(), view);
    }
    widths = FitColumnWidths(widths, headerWidths, view);
    // The fitted widths are applied by position, pairing each with the shown column at the same
    // index.
    for (qsizetype i = 0; i < shown.size(); ++i)
        header->resizeSection(shown[i], widths[i]);
}

// One entry per column in the order shown, ticked while it shows, then a
// way back to what the rules show.
void TfmMain::rebuildColumnsMenu()
{
    // Clearing first drops the entries of the last opening, which would otherwise pile up since
    // the menu is filled anew each time it shows.
    FColumnsMenu->clear();
    QHeaderView *header = ui->lvImport->horizontalHeader();
    // Walking visual positions lists the entries left to right as the header shows them;
    // logicalIndex gives the model column behind each position.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        QAction *entry = FColumnsMenu->addAction(FReviewModel->headerData(column, Qt::Horizontal).toString());
        entry->setCheckable(true);
        entry->setChecked(!header->isSectionHidden(column));
        entry->setData(column);
        // The lambda keeps the logical column, and triggered passes the entry's new tick state, so
        // a tick shows the column and an untick hides it.
        connect(entry, &QAction::triggered, this, [this, column](bool shown) { chooseReviewColumn(column, shown); });
    }
    FColumnsMenu->addSeparator();
    QAction *usual = FColumnsMenu->addAction(WindowText(txUsualColumns));
    usual->setObjectName(QStringLiteral("acUsualColumns"));
    connect(usual, &QAction::triggered, this, [this] {
        // Emptying the stored choices leaves the engine's rules alone to decide. The columns in
        // use are not worked out again, and only columns that come back are resized.
        FSettings.ReviewColumns = {};
        applyReviewColumns(false);
    });
}

void TfmMain::chooseReviewColumn(int column, bool shown)
{
    const QStringList &keys = ReviewColumnKeys();
    // A column outside the key list is ignored.
    if (column < 0 || column >= keys.size())
        return;
    // The choice is stored under the column's key and not its index.
    FSettings.ReviewColumns.Choose(keys[column], shown);
    applyReviewColumns(false);
}
