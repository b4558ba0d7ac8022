#pragma once

#include <QString>
#include <QStringList>

class TParsedTransaction;

// What the transaction review list shows: headers, cell texts, right-aligned
// columns, and the date and number formats of the screen (view set) and of
// exported text (output set). Process-wide state; the current formats are
// switched per row.
class TParsedTransactionView
{
public:
    // The 17 header texts in column order, taken from the column-name texts
    // on the first call and kept.
    static const QStringList &Header();
    // The same columns named by their built-in English texts, whatever the
    // language: a column's key for settings and layout rules.
    static const QStringList &HeaderKeys();
    // Header texts of right-aligned columns; built on the first call and kept.
    static const QStringList &RightColumns();
    // Both lists again from the column-name texts, now: a language switch
    // renames the columns of the open review list.
    static void RebuildHeader();

    // Clears row, selects the output or view formats and appends every
    // column's cell text.
    static QStringList &Row(const TParsedTransaction &t, bool output, QStringList &row);
    static QStringList Row(const TParsedTransaction &t, bool output);
    // Cell text of column n; empty outside the columns.
    static QString ColumnValue(const TParsedTransaction &t, int n);

    // The words the yes/no columns ("Is adjustment?", "Billable?") show;
    // "yes" and "no" until a translation gives others.
    static void SetViewYesNo(const QString &yes, const QString &no);

    // Current formats := the output set when output is true, else the view set.
    static void SetFormats(bool output);

    // Store one format of a set; the current formats change at the next
    // SetFormats.
    static void SetViewDateFormat(const QString &s);
    static void SetViewAmountFormat(const QString &s);
    static void SetViewPriceFormat(const QString &s);
    static void SetViewQuantityFormat(const QString &s);
    static void SetOutputDateFormat(const QString &s);
    static void SetOutputAmountFormat(const QString &s);
    static void SetOutputPriceFormat(const QString &s);
    static void SetOutputQuantityFormat(const QString &s);

    // Program-start state: default formats, view set current, headers built
    // again on next use (tests).
    static void Reset();
};
