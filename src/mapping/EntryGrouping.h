#pragma once

#include <QList>
#include <QStringList>

// Which column groups the lines of a journal-line file into entries. Files
// often carry a per-line id beside the entry number, both named alike; the
// entry number is the one whose groups are balanced entries.

// Money columns by position, -1 when absent: a signed amount, or money in
// and money out.
struct TMoneyColumns
{
    qsizetype Amount = -1;
    qsizetype In = -1;
    qsizetype Out = -1;
};

// True when the rows grouped by entryColumn and dateColumn (which may be -1)
// form balanced entries: money in equals money out in every group. The group
// of the last row is not judged, as it may go on past the rows given; with
// no other group the answer is false.
bool GroupsBalance(const QList<QStringList> &rows, qsizetype entryColumn, qsizetype dateColumn,
                   const TMoneyColumns &money);

// The first of candidates whose groups balance; the first candidate when
// none does (or when there is only one).
qsizetype BalancedEntryColumn(const QList<QStringList> &rows, const QList<qsizetype> &candidates,
                              qsizetype dateColumn, const TMoneyColumns &money);
