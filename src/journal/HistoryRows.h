#pragma once

#include "journal/ConversionHistory.h"

#include <QList>

class TParsedTransaction;

// How rows are told apart. A statement row by its date, amount and
// description; a journal line (a file converted without a statement
// account) by its date, amount and entry number, as its description is
// often empty or repeated on every line of an entry.
enum class THistoryRowKind { Statement, JournalLine };

// Upper and lower case, blanks and line breaks as the bank happened to
// write them do not tell two rows apart.
QString NormalizedDescription(const QString &payee, const QString &memo);

// The history's key of each row, in the order given (the load order, so
// the k-th of identical rows of a day is always the same one).
QList<THistoryRow> HistoryRowsOf(const QList<const TParsedTransaction *> &rows, THistoryRowKind kind);
// The same a row at a time, for rows that are not all at hand at once: each
// row's key, then the occurrences counted over the keys in that order.
THistoryRow HistoryRowOf(const TParsedTransaction &row, THistoryRowKind kind);
void CountOccurrences(QList<THistoryRow> &keys);
