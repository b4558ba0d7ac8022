#include "transactions/TransactionParser.h"

#include "mapping/CSVConfig.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/StatedPeriod.h"
#include "transactions/SummaryRows.h"
#include "transactions/TransactionRowParser.h"
#include "transactions/TransactionWords.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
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

// A statement's sections (a second one repeats the header) each may open
// with a balance row and close with balance and total rows, dated or not.
// Journal lines are left alone: there an opening balance is an entry.
class TSectionEnds
{
public:
    TSectionEnds(const TCSVConfig &config, const QStringList &lines, qsizetype first, qsizetype firstAdded)
        : FActive(config.EntryField.isEmpty() && config.CreditAccountField.isEmpty()), FLines(lines),
          FSeparator(config.CFieldSeparator), FSectionFirst(firstAdded)
    {
        if (config.CHasHeader && first > 0)
            SplitDelimitedLine(lines.at(first - 1), FHeaderCells, FSeparator);
    }

    // True when the row is the header again: the section before it ends.
    bool isRepeatedHeader(const QStringList &cells) const { return RepeatsHeader(cells, FHeaderCells); }
    // True when the row opens its section with a balance.
    bool opensWithBalance(const QStringList &cells, qsizetype added) const
    {
        return FActive && added == FSectionFirst && IsSummaryRow(cells);
    }
    // Drops the balance and total rows the section ends with; the next
    // section starts after them.
    void close(QList<TParsedTransaction *> &transactions, QList<qsizetype> &addedLines, qsizetype firstAdded)
    {
        QStringList cells;
        while (FActive && transactions.size() > FSectionFirst) {
            SplitDelimitedLine(FLines.at(addedLines.last()), cells, FSeparator);
            if (!IsSummaryRow(cells))
                break;
            delete transactions.takeLast();
            addedLines.removeLast();
        }
        FSectionFirst = qMax(transactions.size(), firstAdded);
    }

private:
    bool FActive;
    const QStringList &FLines;
    QChar FSeparator;
    QStringList FHeaderCells;
    qsizetype FSectionFirst; // the first transaction of the current section
};

// The texts a type column uses for debits and credits, as first seen, and
// its distinct values while they are few.
struct TTypeTexts
{
    QString debit;
    QString credit;
    QStringList values; // upper-cased; more than a pair holds stops the count
    static constexpr qsizetype kPair = 2;

    void remember(const TParsedTransaction &t)
    {
        if (t.TransType().isEmpty())
            return;
        if (t.TransactionType() == 1 && debit.isEmpty())
            debit = t.TransType();
        else if (t.TransactionType() == 2 && credit.isEmpty())
            credit = t.TransType();
        if (values.size() <= kPair) {
            const QString upper = t.TransType().toUpper();
            if (!values.contains(upper))
                values.append(upper);
        }
    }
    // A type column that only ever names credits: the unmarked rows are the debits.
    bool onlyCredits() const { return debit.isEmpty() && !credit.isEmpty(); }
    // The known pair the two values form, debit first; null when they form none.
    const std::array<QString, 2> *flagPair() const
    {
        if (values.size() != kPair)
            return nullptr;
        for (const auto &pair : TransactionWords::FlagPairs)
            if (values.contains(pair[0]) && values.contains(pair[1]))
                return &pair;
        return nullptr;
    }
};

// Rows whose type names neither side take the side every typed row of their
// category takes ("不计收支" on a closed purchase among purchases); where
// their category has no such rows they stay credits, as any other word.
class TNeutralRows
{
public:
    explicit TNeutralRows(const QStringList &names)
    {
        for (qsizetype c = 0; c < names.size() && FColumn < 0; ++c)
            if (TransactionWords::CategoryColumnNames.contains(names[c].trimmed().toUpper()))
                FColumn = c;
    }

    void remember(const TParsedTransaction &t, qsizetype index, const QStringList &cells)
    {
        if (FColumn < 0 || t.TransType().isEmpty())
            return;
        const QString category = cells.value(FColumn).trimmed();
        if (TransactionWords::NeutralTypeWords.contains(t.TransType()))
            FNeutral.append({index, category});
        else
            FSides[category] |= t.TransactionType() == 1 ? kDebit : kCredit;
    }
    // Rows from index on were dropped.
    void forgetFrom(qsizetype index)
    {
        FNeutral.removeIf([index](const auto &row) { return row.first >= index; });
    }
    void apply(QList<TParsedTransaction *> &transactions) const
    {
        for (const auto &[index, category] : FNeutral) {
            if (index >= transactions.size() || FSides.value(category) != kDebit)
                continue;
            TParsedTransaction *t = transactions.at(index);
            t->SetTransactionType(1);
            t->SetAmount(-std::fabs(t->Amount()));
        }
    }

private:
    static constexpr int kDebit = 1;
    static constexpr int kCredit = 2;
    qsizetype FColumn = -1;
    QHash<QString, int> FSides; // category: the sides its typed rows take
    QList<QPair<qsizetype, QString>> FNeutral;
};

// A type column of a known letter pair: each row takes the side the pair
// gives its letter, where the letter alone reads the other way.
void applyFlagPair(const std::array<QString, 2> &pair, QList<TParsedTransaction *> &transactions,
                   qsizetype firstAdded)
{
    for (qsizetype i = firstAdded; i < transactions.size(); ++i) {
        TParsedTransaction *t = transactions.at(i);
        const QString upper = t->TransType().toUpper();
        const int side = upper == pair[0] ? 1 : upper == pair[1] ? 2 : 0;
        if (side == 0 || side == t->TransactionType())
            continue;
        t->SetTransactionType(side);
        t->SetAmount(side == 1 ? -std::fabs(t->Amount()) : std::fabs(t->Amount()));
    }
}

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
    const QDate periodEnd = StatedPeriod(lines, TableLine(config)).End;
    parser.setPeriodEnd(periodEnd);
    TTypeTexts typeTexts;
    TAmountMarks amountMarks;
    TSectionEnds sections(config, lines, first, firstAdded);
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
        applyFlagPair(*typeTexts.flagPair(), *transactions, firstAdded);
    else if (transactions && typeTexts.onlyCredits())
        reverseUnmarkedSigns(*transactions, firstAdded);
    if (decimalComma)
        TDateHelper::LeanDayFirst();
    if (TDateHelper::RescanNeeded())
        rereadDates(transactions, firstAdded, periodEnd);
    return added;
}

bool ParseTransactionRow(int rowIndex, const QStringList &header, const QStringList &cells,
                         TParsedTransaction &transaction, const QString &fileName, const TCSVConfig &config)
{
    Q_UNUSED(rowIndex);
    return TRowParser(header, config, fileName).fill(cells, transaction);
}
