/*
 * Lists lines fetched through a source function on every call, without keeping a copy of them. A
 * depth counter of change brackets hides all rows from the first begin until the outermost end.
 */
#include "app/LinesListModel.h"

#include "app/ImportSession.h"

TLinesListModel::TLinesListModel(TLinesSource lines, QObject *parent)
    : QAbstractListModel(parent), FLines(std::move(lines))
{
}

int TLinesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || FChanging ? 0 : static_cast<int>(FLines().size());
}

QVariant TLinesListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || FChanging || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return FLines().at(index.row());
}

void TLinesListModel::beginSessionChange()
{
    // Begin, begin, end, end resets the model only at the first begin and at the last end; an end
    // without a begin is ignored.
    if (FChangeDepth++ > 0)
        return;
    beginResetModel();
    FChanging = true;
    endResetModel();
}

void TLinesListModel::endSessionChange()
{
    if (FChangeDepth == 0 || --FChangeDepth > 0)
        return;
    beginResetModel();
    FChanging = false;
    endResetModel();
}

TLinesListModel *NewRawLinesModel(const TImportSession &session, QObject *parent)
{
    // The lambda holds the session by reference, so the session must outlive the model.
    return new TLinesListModel([&session]() -> const QStringList & { return session.SourceLines(); }, parent);
}
