/*
 * Describes the review list's columns: the transaction view's columns, plus one offset account
 * column appended last. It also sorts and negates rows. Four columns sort by number through
 * valueOf, and every other column by its displayed text compared case-insensitively. Both paths go
 * through sortByKey, which takes each key once and sorts stably.
 */
#include "app/ReviewRows.h"

#include "app/ImportSession.h"
#include "transactions/ColumnNames.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/ParsedTransactionView.h"

#include <algorithm>
#include <vector>

namespace {

// Columns that compare by value, by their position in the table.
enum TValueColumn : int { RowNumberColumn = 0, DateColumn = 1, DebitColumn = 7, CreditColumn = 8 };

double valueOf(const TParsedTransaction &t, int column)
{
    switch (column) {
    case RowNumberColumn: return t.Row();
    case DateColumn: return t.Date();
    case DebitColumn: return t.AmountIn();
    case CreditColumn: return t.AmountOut();
    // Only value columns reach here, so 0 is never used as a sort key.
    default: return 0;
    }
}

bool isValueColumn(int column)
{
    return column == RowNumberColumn || column == DateColumn || column == DebitColumn || column == CreditColumn;
}

// Keys are taken once per row, so a million rows sort without a million
// texts per comparison.
template<typename Key, typename KeyOf, typename Less>
void sortByKey(QList<TReviewRow> &rows, Qt::SortOrder order, KeyOf keyOf, Less less)
{
    // Each key is paired with its row's old index; every row's Transaction is dereferenced, so
    // each row must carry one.
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keyed.emplace_back(keyOf(*rows[i].Transaction), i);
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        // Descending swaps the arguments instead of reversing the result, so equal keys keep their
        // earlier order in both directions.
        return descending ? less(b.first, a.first) : less(a.first, b.first);
    });
    QList<TReviewRow> sorted;
    sorted.reserve(rows.size());
    for (const auto &entry : keyed)
        sorted.append(rows[entry.second]);
    rows = std::move(sorted);
}

} // namespace

int ReviewColumnCount()
{
    // The offset column is appended last, so its index equals the view's header size. With 20
    // header columns it is 20, and the count is 21.
    return ReviewOffsetColumn() + 1;
}

int ReviewOffsetColumn()
{
    return static_cast<int>(TParsedTransactionView::Header().size());
}

QStringList ReviewHeader()
{
    return TParsedTransactionView::Header() + QStringList{ColumnNames().OffsetAccount};
}

const QStringList &ReviewColumnKeys()
{
    // Built once. The offset key comes from a default TColumnNames, while captions use
    // ColumnNames() and are fetched on each call.
    static const QStringList keys = TParsedTransactionView::HeaderKeys() + QStringList{TColumnNames().OffsetAccount};
    return keys;
}

QString ReviewColumnCaption(int column)
{
    if (column == ReviewOffsetColumn())
        return ColumnNames().OffsetAccount;
    return TParsedTransactionView::Header().value(column);
}

bool IsReviewColumnRightAligned(int column)
{
    // The offset column is never right-aligned; other columns are looked up by their caption in
    // RightColumns.
    return column >= 0 && column < ReviewOffsetColumn()
           && TParsedTransactionView::RightColumns().contains(TParsedTransactionView::Header().at(column));
}

QString ReviewCellText(const TParsedTransaction &t, int column)
{
    // SetFormats is set before every read, since the view's formats are shared.
    TParsedTransactionView::SetFormats(false);
    return TParsedTransactionView::ColumnValue(t, column);
}

void SortReviewRowList(QList<TReviewRow> &rows, int column, Qt::SortOrder order)
{
    // A column out of range leaves the rows unsorted.
    if (column < 0 || column >= ReviewColumnCount())
        return;
    if (isValueColumn(column)) {
        sortByKey<double>(rows, order, [column](const TParsedTransaction &t) { return valueOf(t, column); },
                          std::less<double>());
        return;
    }
    TParsedTransactionView::SetFormats(false);
    SortReviewRowList(rows, order,
                      [column](const TParsedTransaction &t) { return TParsedTransactionView::ColumnValue(t, column); });
}

void SortReviewRowList(QList<TReviewRow> &rows, Qt::SortOrder order,
                       const std::function<QString(const TParsedTransaction &)> &textOf)
{
    sortByKey<QString>(rows, order, textOf,
                       [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

void NegateAmount(TParsedTransaction &t)
{
    t.SetAmount(-t.Amount());
}

void NegateWithSplitParts(TParsedTransaction &t)
{
    NegateAmount(t);
    // Each split part flips both its amount and its split amount, while the parent flips only its
    // amount.
    for (TParsedTransaction *part : t.Split()) {
        NegateAmount(*part);
        part->SetSplitAmount(-part->SplitAmount());
    }
}
