/*
 * Recognises statement rows that are not transactions: balance and total rows, and a repeat of the
 * header row. A row counts as a summary when one of its trimmed, upper-cased cells is a summary
 * word followed by no letter, or starts with a summary phrase. TStatementSections takes its header
 * cells from the line just before the first data line. It remembers which of the source's added
 * rows the current section starts at. When the section ends, close trims the summary rows at its
 * end through the caller's dropLast, then starts the next section after the rows that remain.
 */
#include "transactions/SummaryRows.h"

#include "mapping/CSVConfig.h"
#include "source/LineSplitter.h"
#include "transactions/TransactionWords.h"

#include <algorithm>

namespace {

// "SALDO 31.12.2019", "TOTAL:": the word, then no letter.
bool isLabelledFigure(const QString &cell, const QString &word)
{
    if (!cell.startsWith(word))
        return false;
    // With a summary word W, "W: 12" passes because its rest holds no letter, while "WS" fails.
    const QStringView rest = QStringView(cell).sliced(word.size());
    return std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
}

bool isSummaryCell(const QString &cell)
{
    if (cell.isEmpty())
        return false;
    // A word must be followed by no letter, but a phrase may be followed by anything.
    const QString upper = cell.toUpper();
    return std::any_of(TransactionWords::SummaryCellWords.cbegin(), TransactionWords::SummaryCellWords.cend(),
                       [&](const QString &word) { return isLabelledFigure(upper, word); })
        || std::any_of(TransactionWords::SummaryCellPhrases.cbegin(), TransactionWords::SummaryCellPhrases.cend(),
                       [&](const QString &phrase) { return upper.startsWith(phrase); });
}

} // namespace

bool IsSummaryRow(const QStringList &cells)
{
    // One summary cell anywhere in the row is enough to mark the whole row.
    return std::any_of(cells.begin(), cells.end(), [](const QString &cell) { return isSummaryCell(cell.trimmed()); });
}

bool RepeatsHeader(const QStringList &cells, const QStringList &headerCells)
{
    // Cells past the header's width must all be blank, so a longer row with extra data is never a
    // repeat.
    if (headerCells.isEmpty() || cells.size() < headerCells.size())
        return false;
    for (qsizetype i = headerCells.size(); i < cells.size(); ++i)
        if (!cells[i].trimmed().isEmpty())
            return false;
    // An all-blank header matched by a blank row does not count: at least one header cell must
    // have a name.
    bool named = false;
    for (qsizetype i = 0; i < headerCells.size(); ++i) {
        if (cells[i].trimmed().compare(headerCells[i].trimmed(), Qt::CaseInsensitive) != 0)
            return false;
        named = named || !headerCells[i].trimmed().isEmpty();
    }
    return named;
}

TStatementSections::TStatementSections(const TCSVConfig &config, const QStringList &lines, qsizetype first)
    : FActive(config.EntryField.isEmpty() && config.CreditAccountField.isEmpty()), FLines(lines),
      FSeparator(config.CFieldSeparator)
{
    // With first at 0 there is no line above the data, so the header cells stay empty and no row
    // repeats them.
    if (config.CHasHeader && first > 0)
        SplitDelimitedLine(lines.at(first - 1), FHeaderCells, FSeparator);
}

bool TStatementSections::isRepeatedHeader(const QStringList &cells) const
{
    return RepeatsHeader(cells, FHeaderCells);
}

bool TStatementSections::opensWithBalance(const QStringList &cells, qsizetype added) const
{
    // Only the row that would be the first of its section can be an opening balance.
    return FActive && added == FSectionFirst && IsSummaryRow(cells);
}

bool TStatementSections::isClosingRow(const QStringList &cells) const
{
    return FActive && IsSummaryRow(cells);
}

void TStatementSections::close(const QList<qsizetype> &addedLines, const std::function<void()> &dropLast)
{
    QStringList cells;
    // The loop relies on dropLast removing the last entry of addedLines, the list it was given.
    // Otherwise the loop never ends. Rows before FSectionFirst are never dropped.
    while (FActive && addedLines.size() > FSectionFirst) {
        SplitDelimitedLine(FLines.at(addedLines.last()), cells, FSeparator);
        if (!IsSummaryRow(cells))
            break;
        dropLast();
    }
    // This runs even when inactive, so firstRow always points past the rows added so far.
    FSectionFirst = addedLines.size();
}
