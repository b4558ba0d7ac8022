#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TCSVConfig;
class TDetectionTrace;

// The text columns of a statement: which carry the payee, which the memo,
// and which hold something else.

// What the cells of a column hold, as far as words are concerned.
enum class TTextContent {
    Text,        // text that varies from row to row
    Constant,    // the same text in every row
    Empty,       // nothing in any row
    Dates,       // dates
    Numbers,     // amounts, balances and other numbers
    Identifiers, // references, account and card numbers, times: no words
    Codes,       // short codes (currencies, countries, "DV", "GT")
    Directions,  // debit/credit words
};

// The kind of the column's cells in rows (the cells of the first data rows).
TTextContent TextContentOf(const QList<QStringList> &rows, qsizetype column);

// After the other fields are mapped: the columns left over (and the memo
// columns found so far) become the payee and memo columns by their names in
// the keyword tables and, where the names do not decide, by their content.
// With a trace, says why each of those columns was taken or left.
void MatchTextColumns(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace = nullptr);

// The columns holding varying text when conf reads none of its columns as
// memo or payee; empty otherwise. Their words would be lost.
QStringList UnreadTextColumns(const QStringList &lines, const TCSVConfig &conf);

// %1: the quoted column names, %2: the file name.
inline const QString MsgTextColumnsUnread = QStringLiteral(
    "No column of %2 is read as the memo or the payee, so the words of %1 do not reach the journal; "
    "assign them with Review Mapping.");
