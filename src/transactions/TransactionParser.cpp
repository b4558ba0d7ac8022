#include "transactions/TransactionParser.h"

#include "mapping/CSVConfig.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/StatedPeriod.h"
#include "transactions/SummaryRows.h"
#include "transactions/TransactionRowParser.h"
#include "transactions/TransactionWords.h"
#include "transactions/TypeColumnSides.h"

#include <algorithm>
#include <memory>

namespace {

// Lines between two looks at the stop request.
constexpr qsizetype kStopCheckLines = 1024;
// Rows looked at for how the amounts are written.
constexpr qsizetype kNumberStyleRows = 200;

qsizetype firstDataLine(const TCSVConfig &config)
{
    const qsizetype headerLines = config.CHasHeader ? 1 : 0;
    return config.StartLine > 1 ? config.StartLine + headerLines - 1 : headerLines;
}

} // namespace

qsizetype TableLine(const TCSVConfig &config)
{
    return config.StartLine > 1 ? config.StartLine - 1 : 0;
}

namespace {

bool allCellsEmpty(const QStringList &cells)
{
    for (const QString &cell : cells)
        if (!cell.isEmpty())
            return false;
    return true;
}

bool isTotalLine(const QStringList &cells)
{
    return cells.join(u'\n').toUpper().contains(TransactionWords::TotalMark);
}

bool isSummaryLine(const QString &line)
{
    const QString upper = line.toUpper();
    return std::any_of(TransactionWords::SummaryMarks.cbegin(), TransactionWords::SummaryMarks.cend(),
                       [&](const QString &mark) { return upper.contains(mark); });
}

// Footers come last: drops the dateless rows at the end of this source that
// are its totals or balances (a dateless row before a dated one is a pending
// transaction and stays).
void dropTrailingSummaries(QList<TParsedTransaction *> &transactions, qsizetype firstAdded,
                           QList<qsizetype> &addedLines, const QStringList &lines)
{
    while (transactions.size() > firstAdded && transactions.last()->Date() == 0 &&
           isSummaryLine(lines.at(addedLines.last()))) {
        delete transactions.takeLast();
        addedLines.removeLast();
    }
}

// The texts a type column uses for debits and credits, as first seen, and
// its distinct values while they are few.
struct TTypeTexts
{
    QString debit;
    QString credit;
    QStringList values; // upper-cased; more than a pair holds stops the count

    void remember(const TParsedTransaction &t)
    {
        if (t.TransType().isEmpty())
            return;
        if (t.TransactionType() == 1 && debit.isEmpty())
            debit = t.TransType();
        else if (t.TransactionType() == 2 && credit.isEmpty())
            credit = t.TransType();
        if (values.size() <= 2 && !values.contains(t.TransType(), Qt::CaseInsensitive))
            values.append(t.TransType().toUpper());
    }
    // A type column that only ever names credits: the unmarked rows are the debits.
    bool onlyCredits() const { return debit.isEmpty() && !credit.isEmpty(); }
    // The known letter pair the values form, debit first; null when none.
    const std::array<QString, 2> *flagPair() const { return KnownFlagPair(values); }
};

// Amounts marked DR and CR both read as negative. A file that marks both
// kinds tells money out from money in by the mark, so CR is money in; a
// file marking only one kind leaves the overall sign to the unmarked rows.
struct TAmountMarks
{
    bool debit = false;
    QList<qsizetype> credits; // the transactions marked CR

    void remember(TAmountMark mark, qsizetype transaction)
    {
        if (mark == TAmountMark::Debit)
            debit = true;
        else if (mark == TAmountMark::Credit)
            credits.append(transaction);
    }

    // Rows from index on were dropped.
    void forgetFrom(qsizetype index)
    {
        credits.removeIf([index](qsizetype i) { return i >= index; });
    }

    void creditsToMoneyIn(QList<TParsedTransaction *> &transactions) const
    {
        if (!debit)
            return;
        for (qsizetype i : credits)
            if (i < transactions.size())
                transactions.at(i)->SetAmount(-transactions.at(i)->Amount());
    }
};

void reverseUnmarkedSigns(QList<TParsedTransaction *> &transactions, qsizetype firstAdded)
{
    for (qsizetype i = firstAdded; i < transactions.size(); ++i) {
        TParsedTransaction *t = transactions.at(i);
        if (t->TransType().isEmpty())
            t->SetAmount(-t->Amount());
    }
}

// The file proved another day-month order: read its dates again with it.
// Rows of files loaded before keep the order their own file proved.
void rereadDates(QList<TParsedTransaction *> *transactions, qsizetype firstAdded, const QDate &periodEnd)
{
    TDateHelper::SetConfirmedAsPreferredDateFormat();
    if (!transactions)
        return;
    TDateRunReader dates(TDateHelper::GetCurrentDateFormat());
    dates.setPeriodEnd(periodEnd);
    for (qsizetype i = firstAdded; i < transactions->size(); ++i) {
        TParsedTransaction *t = transactions->at(i);
        double date = 0;
        if (dates.read(t->RawDate(), date))
            t->SetDate(date);
    }
}

// A date cell that holds digits but no date the calendar has
// ("2024-02-30", "1900-01-01") is named; one without any digit ("",
// "Pending") is a row that has no date yet. Run once the dates are final.
void noteUnreadableDates(const QList<TParsedTransaction *> &transactions, qsizetype firstAdded,
                         const QString &dateColumn)
{
    for (qsizetype i = firstAdded; i < transactions.size(); ++i) {
        TParsedTransaction *t = transactions.at(i);
        const QString &text = t->RawDate();
        if (t->Date() == 0 && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
            t->AddReadFault(UnreadableCellIssue(TransactionWords::UnreadableDate, text, dateColumn));
    }
}

} // namespace

int ParseTransactions(QStringList &lines, const TCSVConfig &config, QStringList *header,
                      const QString &fileName, const TParseRowCallback &rowCallback,
                      const TParseHeaderCallback &headerCallback, QList<TParsedTransaction *> *transactions,
                      const TParseStopCallback &stop)
{
    const TDateDotRuleScope dateDotRule;
    TDateHelper::ConsiderDotAsSeparator(true);
    DropLeadingBlankLines(lines);

    QStringList ownHeader;
    QStringList &names = header ? *header : ownHeader;
    BuildColumnNames(lines, names, config);
    if (headerCallback)
        headerCallback(names);

    TRowParser parser(names, config, fileName);
    const QList<TRowSide> sides = parser.sides();
    const qsizetype firstAdded = transactions ? transactions->size() : 0;
    const qsizetype lastLine = lines.size() - 1;
    const qsizetype first = firstDataLine(config);
    // A year set other than this one is the user's word for such dates.
    const bool yearChosen = TDateHelper::GetYearIfMissing() != TDateHelper::GetCurrentYear();
    const QDate periodEnd = yearChosen ? QDate() : StatedPeriod(lines, TableLine(config)).End;
    parser.setPeriodEnd(periodEnd);
    TTypeTexts typeTexts;
    TAmountMarks amountMarks;
    TStatementSections sections(config, lines, first, firstAdded);
    TNeutralRows neutralRows(names);
    QStringList cells;
    QList<qsizetype> addedLines; // the line of each added row
    int added = 0;
    bool decimalComma = false;
    for (qsizetype i = first; i <= lastLine; ++i) {
        if (stop && i % kStopCheckLines == 0 && stop())
            return added;
        const QString &line = lines.at(i);
        if (!line.contains(config.CFieldSeparator))
            continue;
        SplitDelimitedLine(line, cells, config.CFieldSeparator);
        while (cells.size() < names.size())
            cells.append(QString());
        if (allCellsEmpty(cells))
            continue;
        if (i == lastLine && first > 1 && isTotalLine(cells))
            break;
        if (rowCallback)
            rowCallback(int(i), names, fileName, config, cells);
        if (!decimalComma && i < first + kNumberStyleRows)
            decimalComma = parser.writesDecimalComma(cells);
        if (!transactions)
            continue;
        if (sections.isRepeatedHeader(cells)) {
            sections.close(*transactions, addedLines, firstAdded);
            amountMarks.forgetFrom(transactions->size());
            neutralRows.forgetFrom(transactions->size());
            continue;
        }

        for (const TRowSide side : sides) {
            auto t = std::make_unique<TParsedTransaction>();
            if (!parser.fill(cells, *t, side) || sections.opensWithBalance(cells, transactions->size()))
                continue;
            typeTexts.remember(*t);
            neutralRows.remember(*t, transactions->size(), cells);
            amountMarks.remember(parser.signedAmountMark(cells, *t), transactions->size());
            transactions->append(t.release());
            transactions->last()->SetRow(int(transactions->size()));
            addedLines.append(i);
            ++added;
        }
    }

    if (transactions) {
        sections.close(*transactions, addedLines, firstAdded);
        dropTrailingSummaries(*transactions, firstAdded, addedLines, lines);
        added = int(addedLines.size());
        amountMarks.creditsToMoneyIn(*transactions);
        neutralRows.apply(*transactions);
    }
    if (transactions && typeTexts.flagPair())
        ApplyFlagPair(*typeTexts.flagPair(), *transactions, firstAdded);
    else if (transactions && typeTexts.onlyCredits())
        reverseUnmarkedSigns(*transactions, firstAdded);
    if (decimalComma)
        TDateHelper::LeanDayFirst();
    if (TDateHelper::RescanNeeded())
        rereadDates(transactions, firstAdded, periodEnd);
    if (transactions && !config.DateField.isEmpty())
        noteUnreadableDates(*transactions, firstAdded, config.DateField);
    return added;
}

bool ParseTransactionRow(int rowIndex, const QStringList &header, const QStringList &cells,
                         TParsedTransaction &transaction, const QString &fileName, const TCSVConfig &config)
{
    Q_UNUSED(rowIndex);
    return TRowParser(header, config, fileName).fill(cells, transaction);
}
