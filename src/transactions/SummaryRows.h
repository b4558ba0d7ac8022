#pragma once

#include <QList>
#include <QStringList>

struct TCSVConfig;
class TParsedTransaction;

// Rows of a statement that are not transactions: its opening and closing
// balances, totals and carried-forward lines, and its header repeated.

// True when a cell of the row is a balance or total label: one of the
// summary words alone or before figures only ("Saldo", "Total: 12"), or a
// cell opening with a summary phrase ("Opening balance as of ...").
bool IsSummaryRow(const QStringList &cells);

// True when the row repeats the header cells (case and blanks aside); an
// empty header repeats nowhere.
bool RepeatsHeader(const QStringList &cells, const QStringList &headerCells);

// A statement's sections (a second one repeats the header) each may open
// with a balance row and close with balance and total rows, dated or not.
// Journal lines are left alone: there an opening balance is an entry.
class TStatementSections
{
public:
    // first: the first data line; firstAdded: the first transaction of this source.
    TStatementSections(const TCSVConfig &config, const QStringList &lines, qsizetype first, qsizetype firstAdded);

    // True when the row is the header again: the section before it ends.
    bool isRepeatedHeader(const QStringList &cells) const;
    // True when the row, about to be added at index added, opens its section
    // with a balance.
    bool opensWithBalance(const QStringList &cells, qsizetype added) const;
    // Drops the balance and total rows the section ends with (addedLines: the
    // line of each added row); the next section starts after them.
    void close(QList<TParsedTransaction *> &transactions, QList<qsizetype> &addedLines, qsizetype firstAdded);

private:
    bool FActive;
    const QStringList &FLines;
    QChar FSeparator;
    QStringList FHeaderCells;
    qsizetype FSectionFirst; // the first transaction of the current section
};
