/*
 * Reads up to 200 data rows of a delimited file into cell lists and tests, one column index at a
 * time, what those cells hold: mostly dates or amounts, anything at all, only unsigned amounts,
 * minus signs that a debit/credit column does not contradict, or a running balance proven by
 * arithmetic. EvidenceRows builds the rows once, and every test takes them with a column index.
 * EvidenceCell is the shared accessor, so a row shorter than the column reads as a blank cell
 * instead of failing. No state is kept between calls.
 */
#include "mapping/ColumnEvidence.h"

#include "source/LineSplitter.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/TransactionRowParser.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Enough rows to see past a few odd ones; the rest of a large file adds
// nothing to the verdict.
constexpr qsizetype kEvidenceRows = 200;

// Any kind other than Date is judged as an amount, after CleanAmountText has prepared the text.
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
    // A cell that does not parse counts as not negative, so a word in a money column never blocks
    // HoldsOnlyUnsignedValues.
    return TryParseAmount(cell, value, false) && value < 0;
}

} // namespace

QString EvidenceCell(const QStringList &cells, qsizetype column)
{
    // A negative column, or one at or past the row's end, yields an empty string, which every
    // caller treats as a blank cell.
    return column >= 0 && column < cells.size() ? cells[column].trimmed() : QString();
}

QList<QStringList> EvidenceRows(const QStringList &lines, qsizetype firstDataLine, QChar separator,
                                qsizetype columnCount)
{
    QList<QStringList> rows;
    QStringList cells;
    // The budget counts kept rows, not lines, so dropped short lines do not use it up.
    for (qsizetype i = firstDataLine; i < lines.size() && rows.size() < kEvidenceRows; ++i) {
        SplitDelimitedLine(lines[i], cells, separator);
        // Half the columns, rounded up: with columnCount 5, a line of 3 cells is kept (6 >= 5) and
        // a line of 2 is dropped (4 < 5).
        if (cells.size() * 2 >= columnCount)
            rows.append(cells);
    }
    return rows;
}

bool HoldsAnyValue(const QList<QStringList> &rows, qsizetype column)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QStringList &cells) { return !EvidenceCell(cells, column).isEmpty(); });
}

bool HoldsOnlyUnsignedValues(const QList<QStringList> &rows, qsizetype column)
{
    bool any = false;
    for (const QStringList &cells : rows) {
        const QString cell = EvidenceCell(cells, column);
        if (cell.isEmpty())
            continue;
        if (isWrittenNegative(cell))
            return false;
        any = true;
    }
    // False when every cell is empty, so a blank column never passes as unsigned.
    return any;
}

bool SignsAgreeWithIndicator(const QList<QStringList> &rows, qsizetype amountColumn, qsizetype typeColumn)
{
    int signedRows = 0;
    int agree = 0;
    int disagree = 0;
    for (const QStringList &cells : rows) {
        const QString amount = EvidenceCell(cells, amountColumn);
        const QString type = EvidenceCell(cells, typeColumn);
        if (amount.isEmpty() || type.isEmpty() || !isWrittenNegative(amount))
            continue;
        ++signedRows;
        if (IsDebitTypeText(type))
            ++agree;
        else if (IsCreditTypeText(type))
            ++disagree;
    }
    // Indicator words that are neither debit nor credit count in signedRows but not in the vote.
    // For example, three signed rows marked DEBIT, CREDIT and X give 1 >= 1, which is true.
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
    // This is a strict majority of filled cells: 3 of 4 pass (6 > 4), while 2 of 4 fail (4 > 4 is
    // false). With no filled cell the answer is false.
    return matching > 0 && matching * 2 > filled;
}

namespace {

// More numeric columns than this and the triples are not compared.
constexpr qsizetype kMostBalanceCandidates = 12;

using TNumbers = std::vector<std::optional<double>>;

// Each column's numbers row by row; only columns numeric in every non-empty
// cell and filled in every row.
QList<QPair<qsizetype, TNumbers>> numericColumns(const QList<QStringList> &rows, qsizetype columnCount)
{
    QList<QPair<qsizetype, TNumbers>> columns;
    for (qsizetype c = 0; c < columnCount; ++c) {
        TNumbers numbers;
        bool numeric = true;
        for (const QStringList &cells : rows) {
            double value = 0;
            // One unparsable cell in any row drops the whole column. Every value pushed is
            // engaged, so addsUp and chains dereference the optionals unchecked.
            numeric = TryParseAmount(CleanAmountText(EvidenceCell(cells, c)), value, true);
            if (!numeric)
                break;
            numbers.push_back(value);
        }
        if (numeric && !rows.isEmpty())
            columns.append({c, numbers});
    }
    return columns;
}

bool addsUp(const TNumbers &before, const TNumbers &amount, const TNumbers &after)
{
    bool moved = false;
    bool differ = false;
    for (size_t i = 0; i < before.size(); ++i) {
        // Half a cent of tolerance absorbs floating-point error: 100 + -20.5 against 79.5 passes.
        if (std::fabs(*before[i] + *amount[i] - *after[i]) > 0.005)
            return false;
        moved = moved || *amount[i] != 0;
        differ = differ || *before[i] != *after[i];
    }
    // Rejects degenerate triples: an all-zero amount column, or before and after equal in every
    // row.
    return moved && differ;
}

// Each row's balance before is the previous row's balance after (or, in a
// list newest first, the next row's).
bool chains(const TNumbers &before, const TNumbers &after)
{
    bool forward = true;
    bool backward = true;
    // Forward means row i+1 starts where row i ended. Backward, for newest-first lists, means row
    // i starts where row i+1 ended. A single row has nothing to compare and chains trivially.
    for (size_t i = 0; i + 1 < before.size(); ++i) {
        forward = forward && std::fabs(*before[i + 1] - *after[i]) <= 0.005;
        backward = backward && std::fabs(*after[i + 1] - *before[i]) <= 0.005;
    }
    return forward || backward;
}

} // namespace

QList<qsizetype> RunningBalanceColumns(const QList<QStringList> &rows, qsizetype columnCount)
{
    const auto columns = numericColumns(rows, columnCount);
    // Chaining needs at least two rows, and a triple needs three numeric columns. Twelve columns
    // already give 12*11*10 = 1320 ordered triples.
    if (rows.size() < 2 || columns.size() < 3 || columns.size() > kMostBalanceCandidates)
        return {};
    // before + amount = after holds with before and amount swapped too; the
    // balances are the pair that also chains from row to row.
    QList<qsizetype> unchained;
    for (const auto &before : columns)
        for (const auto &amount : columns)
            for (const auto &after : columns) {
                if (before.first == amount.first || amount.first == after.first || before.first == after.first)
                    continue;
                if (!addsUp(before.second, amount.second, after.second))
                    continue;
                // Columns come in ascending index order, so the first chaining triple wins,
                // returned as {after, before}.
                if (chains(before.second, after.second))
                    return {after.first, before.first};
                if (unchained.isEmpty())
                    unchained = {after.first, before.first};
            }
    // Otherwise the first triple that adds up without chaining is returned, or an empty list when
    // none does.
    return unchained;
}
