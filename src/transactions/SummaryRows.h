#pragma once

#include <QList>
#include <QStringList>

#include <functional>

struct TCSVConfig;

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
    // first: the first data line.
    TStatementSections(const TCSVConfig &config, const QStringList &lines, qsizetype first);

    // True when the row is the header again: the section before it ends.
    bool isRepeatedHeader(const QStringList &cells) const;
    // True when the row, about to be the source's row added (counted from
    // 0), opens its section with a balance.
    bool opensWithBalance(const QStringList &cells, qsizetype added) const;
    // True when a row of these cells would go if its section ended after it.
    bool isClosingRow(const QStringList &cells) const;
    // The source's row (counted from 0) the current section starts with.
    qsizetype firstRow() const { return FSectionFirst; }
    // Drops the balance and total rows the section ends with (addedLines: the
    // line of each row the source added; dropLast drops its last row and
    // line); the next section starts after them.
    void close(const QList<qsizetype> &addedLines, const std::function<void()> &dropLast);

private:
    bool FActive;
    const QStringList &FLines;
    QChar FSeparator;
    QStringList FHeaderCells;
    qsizetype FSectionFirst = 0;
};
