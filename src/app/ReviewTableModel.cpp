/*
 * Serves the session's review rows to Qt views without copying them: each cell, check state,
 * alignment and tooltip is read from the session when a view asks for it, and edits, sorting and
 * sign changes go back through the session. Every method that changes the rows then sends one
 * dataChanged over the rows it touched, or layout signals when sorting. Between beginSessionChange
 * and endSessionChange the flag FChanging makes the model report no rows and ignore all edits.
 * This lets the session's rows be replaced without any view reading them halfway.
 */
#include "app/ReviewTableModel.h"

#include "app/ImportSession.h"
#include "app/ConvertedRows.h"
#include "app/ReviewRows.h"
#include "services/WindowTexts.h"

#include <algorithm>
#include <utility>

TReviewTableModel::TReviewTableModel(TImportSession &session, QObject *parent)
    : QAbstractTableModel(parent), FSession(session)
{
    // The column texts are built on first use: here, on the window's thread,
    // before a load on another thread could ask for them too.
    IsReviewColumnRightAligned(0);
}

int TReviewTableModel::rowCount(const QModelIndex &parent) const
{
    // While a session change is open the model claims zero rows, so checkIndex in data and setData
    // rejects every index.
    return parent.isValid() || FChanging ? 0 : static_cast<int>(std::as_const(FSession).ReviewRows().size());
}

int TReviewTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ReviewColumnCount();
}

QVariant TReviewTableModel::data(const QModelIndex &index, int role) const
{
    if (FChanging || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The offset column's display text and alignment come from the shared paths below; only its
    // edit, source and tooltip roles are answered by offsetData.
    if (index.column() == ReviewOffsetColumn() && role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return offsetData(index.row(), role);
    switch (role) {
    case Qt::DisplayRole:
        return FSession.CellText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() != 0)
            return {};
        return std::as_const(FSession).ReviewRows().at(index.row()).Checked ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return IsReviewColumnRightAligned(index.column()) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                          : int(Qt::AlignLeft | Qt::AlignVCenter);
    case ConvertedRole:
        return std::as_const(FSession).ReviewRows().at(index.row()).ConvertedIn >= 0;
    case Qt::ToolTipRole: {
        const int converted = std::as_const(FSession).ReviewRows().at(index.row()).ConvertedIn;
        if (converted < 0)
            return {};
        return ConvertedText(FSession.History.Conversions.at(converted));
    }
    default:
        return {};
    }
}

QVariant TReviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers get nothing here, and neither do sections past the column count.
    if (orientation != Qt::Horizontal || section < 0 || section >= ReviewColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return ReviewColumnCaption(section);
    if (role == Qt::TextAlignmentRole)
        return IsReviewColumnRightAligned(section) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TReviewTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    // The offset column only becomes editable once the session has offset accounts; otherwise a
    // view opens no editor there.
    if (index.column() == ReviewOffsetColumn() && FSession.HasOffsetAccounts())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TReviewTableModel::offsetData(int row, int role) const
{
    if (!FSession.HasOffsetAccounts())
        return {};
    switch (role) {
    case Qt::EditRole:
        return FSession.OffsetAccountOf(row).Name;
    case OffsetSourceRole:
        return int(FSession.OffsetOriginOf(row).Source);
    case Qt::ToolTipRole: {
        const TAccountAndType account = FSession.OffsetAccountOf(row);
        // An account with no type of its own shows the rule-by-side text in place of a type name.
        const QString type = account.Type.isEmpty() ? WindowText(txRuleBySide) : account.Type;
        return QString(OffsetOriginText(FSession.OffsetOriginOf(row)) + u'\n' + WindowText(txOffsetType) + u' ' + type);
    }
    default:
        return {};
    }
}

bool TReviewTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (FChanging || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    if (role == Qt::EditRole && index.column() == ReviewOffsetColumn()) {
        if (!FSession.HasOffsetAccounts())
            return false;
        const TAccountAndType typed = SplitOffsetAccount(value.toString());
        // "Name" with no ":Type" takes the type the session already knows for that name. An empty
        // name still goes to SetOffsetAccount, which hands the row back to the rules, but emits no
        // offsetAccountSet.
        const QString type = typed.Type.isEmpty() ? FSession.KnownOffsetType(typed.Name) : typed.Type;
        FSession.SetOffsetAccount(index.row(), typed.Name, type);
        rowsChanged({index.row()});
        if (!typed.Name.isEmpty())
            Q_EMIT offsetAccountSet(index.row());
        return true;
    }
    if (role != Qt::CheckStateRole)
        return false;
    // Views send the state as an int, code often as the enum: both read as int.
    setRowsChecked({index.row()}, value.toInt() == Qt::Checked);
    return true;
}

void TReviewTableModel::sort(int column, Qt::SortOrder order)
{
    if (FChanging)
        return;
    // Qt needs layoutAboutToBeChanged before the persistent indexes are read and changed.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes (the selection) follow their transactions.
    const QModelIndexList before = persistentIndexList();
    // Each persistent index is pinned to its transaction pointer, not its row number. After the
    // sort, the pointer-to-row map finds that transaction's new row, and the column stays the
    // same.
    QList<const TParsedTransaction *> owners;
    owners.reserve(before.size());
    for (const QModelIndex &index : before)
        owners << std::as_const(FSession).ReviewRows().at(index.row()).Transaction;
    FSession.SortReviewRows(column, order);
    if (!before.isEmpty()) {
        QHash<const TParsedTransaction *, int> rowOf;
        rowOf.reserve(std::as_const(FSession).ReviewRows().size());
        for (int i = 0; i < std::as_const(FSession).ReviewRows().size(); ++i)
            rowOf.insert(std::as_const(FSession).ReviewRows().at(i).Transaction, i);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after << createIndex(rowOf.value(owners.at(i)), before.at(i).column());
        changePersistentIndexList(before, after);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TReviewTableModel::setRowsChecked(const QList<int> &rows, bool checked)
{
    if (FChanging)
        return;
    FSession.SetRowsChecked(rows, checked);
    rowsChanged(rows);
}

void TReviewTableModel::changeSign(const QList<int> &rows)
{
    if (FChanging)
        return;
    FSession.ChangeSign(rows);
    rowsChanged(rows);
}

void TReviewTableModel::negateRow(int row)
{
    if (FChanging)
        return;
    FSession.NegateRow(row);
    rowsChanged({row});
}

void TReviewTableModel::refreshCells()
{
    // The guard avoids building index(-1, …) on an empty or hidden model.
    if (!FChanging && rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString OffsetOriginText(const TOffsetOrigin &origin)
{
    switch (origin.Source) {
    case TOffsetSource::Default: return WindowText(txOffsetByDefault);
    case TOffsetSource::Category: return WindowText(txOffsetByCategory);
    // Rule is stored from zero and shown from one, so Rule 1 reads as "Rule 2" with its pattern
    // filled in.
    case TOffsetSource::PayeeRule: return WindowText(txOffsetByPayeeRule).arg(origin.Rule + 1).arg(origin.Pattern);
    case TOffsetSource::MemoRule: return WindowText(txOffsetByMemoRule).arg(origin.Rule + 1).arg(origin.Pattern);
    case TOffsetSource::CategoryRule:
        return WindowText(txOffsetByCategoryRule).arg(origin.Rule + 1).arg(origin.Pattern);
    case TOffsetSource::User: return WindowText(txOffsetByUser);
    }
    // A source value outside the listed cases gives an empty text.
    return {};
}

void TReviewTableModel::beginSessionChange()
{
    // Only the first of nested begins resets the model. For begin, begin, end, end, views see one
    // reset going in and one coming out.
    if (FChangeDepth++ > 0)
        return;
    beginResetModel();
    // FChanging is set inside the reset bracket, so views that refetch after endResetModel already
    // find zero rows.
    FChanging = true;
    endResetModel();
}

void TReviewTableModel::endSessionChange()
{
    // An end with no open begin is ignored, so the depth never drops below zero.
    if (FChangeDepth == 0 || --FChangeDepth > 0)
        return;
    beginResetModel();
    FChanging = false;
    endResetModel();
}

// One signal over the span of the rows touched: a view repaints only what it
// shows of it.
void TReviewTableModel::rowsChanged(const QList<int> &rows)
{
    // Rows outside 0..count-1 are skipped. For rows {7, 3, 12} with 10 rows, the signal spans rows
    // 3 to 7. An empty or entirely out-of-range list emits nothing.
    const int count = rowCount();
    int first = count;
    int last = -1;
    for (int row : rows)
        if (row >= 0 && row < count) {
            first = std::min(first, row);
            last = std::max(last, row);
        }
    if (last >= first)
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void TReviewTableModel::refreshHeader()
{
    // Covers every column, for new captions and alignments.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}
