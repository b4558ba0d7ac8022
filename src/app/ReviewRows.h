#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <functional>

class TParsedTransaction;
struct TReviewRow;

// The review list's columns (the transaction table's columns) and the row
// operations behind its header clicks and buttons, on plain row lists.

// The transaction table's columns, then the offset account of statement
// rows, whose text the session gives (it depends on its choices).
int ReviewColumnCount();
int ReviewOffsetColumn();
QStringList ReviewHeader(); // captions in column order
// The untranslated names of the columns, in column order (the keys the
// column choices are stored by).
const QStringList &ReviewColumnKeys();
QString ReviewColumnCaption(int column);
bool IsReviewColumnRightAligned(int column);

// Cell text in the view formats (the "Show Dates:" choice); empty outside
// the transaction table's columns.
QString ReviewCellText(const TParsedTransaction &t, int column);

// Stable sort of the display order by one column: Row #, Date, Debit and
// Credit by value, the others by their text (case-insensitive).
void SortReviewRowList(QList<TReviewRow> &rows, int column, Qt::SortOrder order);
// The same by a text the caller gives each row (case-insensitive).
void SortReviewRowList(QList<TReviewRow> &rows, Qt::SortOrder order,
                       const std::function<QString(const TParsedTransaction &)> &textOf);

// The amount changes sign: in 0 / out 12.50 becomes in 12.50 / out 0.
void NegateAmount(TParsedTransaction &t);
// The same for the transaction and for each of its split parts.
void NegateWithSplitParts(TParsedTransaction &t);
