/*
 * Shows the session's last parse as a flat table: the header names give the columns and the list
 * of source row lines gives the rows. Each row's cells are cut from its source line on demand and
 * kept for one row at a time. Session-change brackets hide every row and column and clear that
 * kept row, as the review model does.
 */
#include "app/SourceTableModel.h"

#include "app/ImportSession.h"
#include "source/LineSplitter.h"

TSourceTableModel::TSourceTableModel(TImportSession &session, QObject *parent)
    : QAbstractTableModel(parent), FSession(session)
{
}

int TSourceTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || FChanging ? 0 : static_cast<int>(FSession.SourceRowLines().size());
}

int TSourceTableModel::columnCount(const QModelIndex &parent) const
{
    // Columns also vanish during a change, since the header itself may be replaced.
    return parent.isValid() || FChanging ? 0 : static_cast<int>(FSession.SourceHeader().size());
}

QVariant TSourceTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || FChanging || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QStringList &cells = cellsOf(index.row());
    // A line with fewer fields than the header leaves the extra cells empty.
    return index.column() < cells.size() ? cells.at(index.column()) : QString();
}

QVariant TSourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || FChanging)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QStringList &header = FSession.SourceHeader();
    return section >= 0 && section < header.size() ? header.at(section) : QVariant();
}

// A view asks for a row's cells one after the other: the row is cut once.
const QStringList &TSourceTableModel::cellsOf(int row) const
{
    if (row != FCachedRow) {
        const int line = FSession.SourceRowLines().at(row);
        const QStringList &lines = FSession.SourceLines();
        // A row whose line index falls outside the source lines shows no cells at all.
        if (line >= 0 && line < lines.size())
            SplitDelimitedLine(lines.at(line), FCachedCells, FSession.conf().CFieldSeparator);
        else
            FCachedCells.clear();
        FCachedRow = row;
    }
    return FCachedCells;
}

void TSourceTableModel::beginSessionChange()
{
    if (FChangeDepth++ > 0)
        return;
    beginResetModel();
    FChanging = true;
    // The kept row belongs to the old data, so each reset forgets it; otherwise row 0 could show a
    // line from the previous source.
    FCachedRow = -1;
    endResetModel();
}

void TSourceTableModel::endSessionChange()
{
    if (FChangeDepth == 0 || --FChangeDepth > 0)
        return;
    beginResetModel();
    FChanging = false;
    FCachedRow = -1;
    endResetModel();
}
