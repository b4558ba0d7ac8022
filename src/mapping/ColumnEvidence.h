#pragma once

#include <QList>
#include <QStringList>

// What the data cells of a column hold, checked before a header name is
// trusted: a column named "Credit" that holds only "DEBIT"/"CREDIT", or a
// date column that is empty in every row, is not what its name says.
enum class TValueKind { Date, Money };

// The cells of the first data rows (bounded, so detection stays linear).
// Lines with fewer than half of columnCount cells (notes, disclaimers) are
// no data rows.
QList<QStringList> EvidenceRows(const QStringList &lines, qsizetype firstDataLine, QChar separator,
                                qsizetype columnCount);
// One cell of an evidence row, trimmed; empty past the row's end.
QString EvidenceCell(const QStringList &cells, qsizetype column);

// True when at least one non-empty cell of column holds a value of kind,
// and such cells are most of the non-empty ones; true without rows (a
// header alone has only its names).
bool HoldsValuesOf(const QList<QStringList> &rows, qsizetype column, TValueKind kind);

// True when some cell of column is not empty.
bool HoldsAnyValue(const QList<QStringList> &rows, qsizetype column);

// True when column has values and none is written with a minus or in
// parentheses.
bool HoldsOnlyUnsignedValues(const QList<QStringList> &rows, qsizetype column);

// True when minus signs are written in amountColumn and they do not mostly
// fall on rows that typeColumn marks as money in: the amounts are signed
// already and the indicator only repeats them (or uses words not known).
bool SignsAgreeWithIndicator(const QList<QStringList> &rows, qsizetype amountColumn, qsizetype typeColumn);

// Columns that are running balances by arithmetic: in every row one holds
// the other plus a third column's amount (the balance before and after the
// row). Only a few numeric columns are compared, so wide files cost nothing.
QList<qsizetype> RunningBalanceColumns(const QList<QStringList> &rows, qsizetype columnCount);
