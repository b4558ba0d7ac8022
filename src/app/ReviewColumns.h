#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TImportSession;
struct TReviewRow;

// Which columns of the review list show, and in which order. The model keeps
// the transaction table's columns as they are; the list shows them through
// this layout. Columns are named by their keys (their built-in English
// captions, TParsedTransactionView::HeaderKeys()), so a rule or a stored
// choice holds in every language and for columns added later.

// What the user chose in the header's menu, by column key. A column in
// neither list follows the rules below.
struct TReviewColumnChoices
{
    QStringList Shown;
    QStringList Hidden;

    // The user shows or hides one column; the opposite choice goes.
    void Choose(const QString &key, bool shown);
    friend bool operator==(const TReviewColumnChoices &, const TReviewColumnChoices &) = default;
};

struct TReviewColumnLayout
{
    QList<int> Order;   // model columns in the order shown, every column once
    QList<bool> Hidden; // per model column
};

// Columns only a journal fills (entry numbers, accounts, adjustment and
// billable marks, classes, parent accounts): hidden while no row fills them,
// as the offset account column is while no row has one.
bool IsJournalOnlyColumn(const QString &key);

// Per model column, whether any row fills it. Only the journal-only columns
// are looked at (a yes/no column is filled by a "yes"); the others count as
// filled. One pass, each column left alone once a row fills it.
QList<bool> ReviewColumnsInUse(const QList<TReviewRow> &rows, const QStringList &keys);
// The same for the session's review list and its columns (ReviewColumnKeys),
// with the offset account column in use where the rows have offset accounts.
QList<bool> ReviewColumnsInUse(const TImportSession &session);

// The layout of the list:
// - a statement (rows without accounts of their own) leads with the row
//   number and its tick, the date, the payee, the memo and the money columns;
//   a journal keeps the table's order;
// - an offset account column stands right after the money columns;
// - journal-only columns hide while empty, and a statement's account columns
//   (which only show the number it was given) hide too;
// - what the user chose in the header's menu wins over all of this.
TReviewColumnLayout DecideReviewColumns(const QStringList &keys, const QList<bool> &inUse, bool statement,
                                        const TReviewColumnChoices &choices);

// The widest a column starts: no column pushes the others out of a view of
// viewWidth pixels. Never less than the caption needs (headerWidth).
int StartingColumnWidth(int contentWidth, int headerWidth, int viewWidth);
// Starting widths narrowed so that the row fits the view where it can: the
// widest column gives way first, none below its least width (its header, or a
// fifth of the view), so the amounts after a long text stay in sight.
QList<int> FitColumnWidths(QList<int> widths, const QList<int> &headerWidths, int viewWidth);
