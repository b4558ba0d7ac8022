#include "mapping/ColumnEvidence.h"

#include "source/LineSplitter.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/TransactionRowParser.h"

#include <algorithm>

namespace {

// Enough rows to see past a few odd ones; the rest of a large file adds
// nothing to the verdict.
constexpr qsizetype kEvidenceRows = 200;

bool isValueOf(const QString &cell, TValueKind kind)
{
    if (kind == TValueKind::Date)
        return TDateHelper::IsDate(cell);
    return IsAmount(CleanAmountText(cell));
}

// A minus, parentheses or a debit suffix written in the cell.
bool isWrittenNegative(const QString &cell)
{
    double value = 0;
    return TryParseAmount(cell, value, false) && value < 0;
}

QString cellAt(const QStringList &cells, qsizetype column)
{
    return column < cells.size() ? cells[column].trimmed() : QString();
}

} // namespace

QList<QStringList> EvidenceRows(const QStringList &lines, qsizetype firstDataLine, QChar separator,
                                qsizetype columnCount)
{
    QList<QStringList> rows;
    QStringList cells;
    for (qsizetype i = firstDataLine; i < lines.size() && rows.size() < kEvidenceRows; ++i) {
        SplitDelimitedLine(lines[i], cells, separator);
        if (cells.size() * 2 >= columnCount)
            rows.append(cells);
    }
    return rows;
}

bool HoldsAnyValue(const QList<QStringList> &rows, qsizetype column)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QStringList &cells) { return !cellAt(cells, column).isEmpty(); });
}

bool HoldsOnlyUnsignedValues(const QList<QStringList> &rows, qsizetype column)
{
    bool any = false;
    for (const QStringList &cells : rows) {
        const QString cell = cellAt(cells, column);
        if (cell.isEmpty())
            continue;
        if (isWrittenNegative(cell))
            return false;
        any = true;
    }
    return any;
}

bool SignsAgreeWithIndicator(const QList<QStringList> &rows, qsizetype amountColumn, qsizetype typeColumn)
{
    int signedRows = 0;
    int agree = 0;
    int disagree = 0;
    for (const QStringList &cells : rows) {
        const QString amount = cellAt(cells, amountColumn);
        const QString type = cellAt(cells, typeColumn);
        if (amount.isEmpty() || type.isEmpty() || !isWrittenNegative(amount))
            continue;
        ++signedRows;
        if (IsDebitTypeText(type))
            ++agree;
        else if (IsCreditTypeText(type))
            ++disagree;
    }
    return signedRows > 0 && agree >= disagree;
}

bool HoldsValuesOf(const QList<QStringList> &rows, qsizetype column, TValueKind kind)
{
    if (rows.isEmpty())
        return true;
    int filled = 0;
    int matching = 0;
    for (const QStringList &cells : rows) {
        if (column >= cells.size())
            continue;
        const QString cell = cells[column].trimmed();
        if (cell.isEmpty())
            continue;
        ++filled;
        if (isValueOf(cell, kind))
            ++matching;
    }
    return matching > 0 && matching * 2 > filled;
}
