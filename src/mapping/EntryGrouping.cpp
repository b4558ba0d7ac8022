/*
 * Decides which candidate column groups journal lines into balanced entries. It sums each group's
 * money in whole cents and requires every judged group to net to zero.
 */
#include "mapping/EntryGrouping.h"

#include "mapping/ColumnEvidence.h"
#include "transactions/AmountHelper.h"

#include <QHash>

namespace {

qint64 cents(const QStringList &cells, qsizetype column)
{
    double value = 0;
    if (column < 0 || !TryParseAmount(CleanAmountText(EvidenceCell(cells, column)), value, false))
        return 0;
    // Whole cents keep the zero test exact: 12.34 becomes 1234. An absent column or an unparsable
    // cell counts as 0.
    return qRound64(value * 100);
}

// Money in minus money out of one row, in cents.
qint64 rowBalance(const QStringList &cells, const TMoneyColumns &money)
{
    return cents(cells, money.Amount) + cents(cells, money.In) - cents(cells, money.Out);
}

} // namespace

bool GroupsBalance(const QList<QStringList> &rows, qsizetype entryColumn, qsizetype dateColumn,
                   const TMoneyColumns &money)
{
    if (rows.isEmpty())
        return false;
    QHash<QString, qint64> groups;
    QString key;
    for (const QStringList &cells : rows) {
        // The unit separator keeps entry and date apart in the key. A dateColumn of -1 adds an
        // empty date.
        key = EvidenceCell(cells, entryColumn) + u'\x1f' + EvidenceCell(cells, dateColumn);
        groups[key] += rowBalance(cells, money);
    }
    // key still holds the last row's key, so that group is dropped wherever its rows fall. With
    // entry 1 (+50, -50) followed by entry 2 (+30) last, only entry 1 is judged, and the answer is
    // true.
    groups.remove(key);
    if (groups.isEmpty())
        return false;
    for (const qint64 balance : std::as_const(groups))
        if (balance != 0)
            return false;
    return true;
}

qsizetype BalancedEntryColumn(const QList<QStringList> &rows, const QList<qsizetype> &candidates,
                              qsizetype dateColumn, const TMoneyColumns &money)
{
    // Zero candidates give -1 and one gives itself, with no summing.
    if (candidates.size() < 2)
        return candidates.value(0, -1);
    for (const qsizetype column : candidates)
        if (GroupsBalance(rows, column, dateColumn, money))
            return column;
    return candidates.first();
}
