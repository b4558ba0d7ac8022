#include "transactions/TransactionParser.h"

#include "mapping/CSVConfig.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/TransactionRowParser.h"
#include "transactions/TransactionWords.h"

#include <algorithm>
#include <memory>

namespace {

// Lines between two looks at the stop request.
constexpr qsizetype kStopCheckLines = 1024;

qsizetype firstDataLine(const TCSVConfig &config)
{
    const qsizetype headerLines = config.CHasHeader ? 1 : 0;
    return config.StartLine > 1 ? config.StartLine + headerLines - 1 : headerLines;
}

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

// The texts a type column uses for debits and credits, as first seen.
struct TTypeTexts
{
    QString debit;
    QString credit;

    void remember(const TParsedTransaction &t)
    {
        if (t.TransType().isEmpty())
            return;
        if (t.TransactionType() == 1 && debit.isEmpty())
            debit = t.TransType();
        else if (t.TransactionType() == 2 && credit.isEmpty())
            credit = t.TransType();
    }
    // A type column that only ever names credits: the unmarked rows are the debits.
    bool onlyCredits() const { return debit.isEmpty() && !credit.isEmpty(); }
};

} // namespace

// Amounts marked DR and CR both read as negative. A file that marks both
// kinds tells money out from money in by the mark, so CR is money in; a
// file marking only one kind leaves the overall sign to the unmarked rows.
// A type column that only ever names credits makes the unmarked rows the
// debits. A file that proved another day-month order has its dates read
// again with it; rows of files loaded before keep the order their own file
// proved.
TSourceEnd::TSourceEnd() = default;
TSourceEnd::~TSourceEnd() = default;
TSourceEnd::TSourceEnd(TSourceEnd &&) noexcept = default;
TSourceEnd &TSourceEnd::operator=(TSourceEnd &&) noexcept = default;

bool TSourceEnd::apply(TParsedTransaction &t, uint8_t marks)
{
    bool changed = false;
    if (FCreditsToMoneyIn && (marks & RowMarkedCredit)) {
        t.SetAmount(-t.Amount());
        changed = true;
    }
    if (FReverseUnmarked && t.TransType().isEmpty()) {
        t.SetAmount(-t.Amount());
        changed = true;
    }
    double date = 0;
    if (FDates && FDates->read(t.RawDate(), date)) {
        t.SetDate(date);
        changed = true;
    }
    // A date cell that holds digits but no date the calendar has
    // ("2024-02-30", "1900-01-01") is named; one without any digit ("",
    // "Pending") is a row that has no date yet. Once the dates are final.
    const QString &text = t.RawDate();
    if (!FDateColumn.isEmpty() && t.Date() == 0
        && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); })) {
        t.AddReadFault(UnreadableCellIssue(TransactionWords::UnreadableDate, text, FDateColumn));
        changed = true;
    }
    return changed;
}

// A date that was read stays one when the dates are read again: only a row
// read without one can end without one.
bool TSourceEnd::changes(uint8_t marks) const
{
    return (FCreditsToMoneyIn && (marks & RowMarkedCredit)) || FReverseUnmarked || FDates
        || (!FDateColumn.isEmpty() && (marks & RowUndated));
}

struct TSourceRowReader::TState
{
    TState(QStringList &lines, const TCSVConfig &config, QStringList *header, const QString &fileName)
        : lines(lines), config(config), names(header ? *header : ownNames), fileName(fileName)
    {
    }

    const TDateDotRuleScope dateDotRule;
    QStringList &lines;
    const TCSVConfig &config;
    QStringList ownNames;
    QStringList &names;
    QString fileName;
    std::unique_ptr<TRowParser> parser;
    QList<TRowSide> sides;
    qsizetype first = 0;
    qsizetype last = 0;
    TTypeTexts typeTexts;
    bool markedDebit = false;
    QStringList cells;
};

TSourceRowReader::TSourceRowReader(QStringList &lines, const TCSVConfig &config, QStringList *header,
                                   const QString &fileName, const TParseHeaderCallback &headerCallback)
    : FState(std::make_unique<TState>(lines, config, header, fileName))
{
    TState &s = *FState;
    TDateHelper::ConsiderDotAsSeparator(true);
    DropLeadingBlankLines(lines);
    BuildColumnNames(lines, s.names, config);
    if (headerCallback)
        headerCallback(s.names);
    s.parser = std::make_unique<TRowParser>(s.names, config, fileName);
    s.sides = s.parser->sides();
    s.first = firstDataLine(config);
    s.last = lines.size() - 1;
}

TSourceRowReader::~TSourceRowReader() = default;

qsizetype TSourceRowReader::firstLine() const
{
    return FState->first;
}

qsizetype TSourceRowReader::lastLine() const
{
    return FState->last;
}

bool TSourceRowReader::read(qsizetype i, const TParseRowCallback &rowCallback, std::vector<TReadRow> *rows)
{
    TState &s = *FState;
    const QString &line = s.lines.at(i);
    if (!line.contains(s.config.CFieldSeparator))
        return true;
    SplitDelimitedLine(line, s.cells, s.config.CFieldSeparator);
    while (s.cells.size() < s.names.size())
        s.cells.append(QString());
    if (allCellsEmpty(s.cells))
        return true;
    if (i == s.last && s.first > 1 && isTotalLine(s.cells))
        return false;
    if (rowCallback)
        rowCallback(int(i), s.names, s.fileName, s.config, s.cells);
    if (!rows)
        return true;
    for (const TRowSide side : std::as_const(s.sides)) {
        auto t = std::make_unique<TParsedTransaction>();
        if (!s.parser->fill(s.cells, *t, side))
            continue;
        s.typeTexts.remember(*t);
        uint8_t marks = 0;
        const TAmountMark mark = s.parser->signedAmountMark(s.cells, *t);
        s.markedDebit = s.markedDebit || mark == TAmountMark::Debit;
        if (mark == TAmountMark::Credit)
            marks |= TSourceEnd::RowMarkedCredit;
        // Footers come last: a dateless row that is a total or balance
        // is dropped when no dated row follows it.
        if (t->Date() == 0 && isSummaryLine(line))
            marks |= TSourceEnd::RowSummary;
        if (t->Date() == 0)
            marks |= TSourceEnd::RowUndated;
        rows->push_back({std::move(t), marks});
    }
    return true;
}

TSourceEnd TSourceRowReader::finish(bool rows)
{
    TSourceEnd end;
    end.FCreditsToMoneyIn = rows && FState->markedDebit;
    end.FReverseUnmarked = rows && FState->typeTexts.onlyCredits();
    if (TDateHelper::RescanNeeded()) {
        TDateHelper::SetConfirmedAsPreferredDateFormat();
        if (rows)
            end.FDates = std::make_unique<TDateRunReader>(TDateHelper::GetCurrentDateFormat());
    }
    if (rows)
        end.FDateColumn = FState->config.DateField;
    return end;
}

int ParseTransactions(QStringList &lines, const TCSVConfig &config, QStringList *header,
                      const QString &fileName, const TParseRowCallback &rowCallback,
                      const TParseHeaderCallback &headerCallback, QList<TParsedTransaction *> *transactions,
                      const TParseStopCallback &stop)
{
    TSourceRowReader reader(lines, config, header, fileName, headerCallback);
    const qsizetype firstAdded = transactions ? transactions->size() : 0;
    std::vector<TSourceRowReader::TReadRow> rows;
    std::vector<uint8_t> marks; // of each added row
    for (qsizetype i = reader.firstLine(); i <= reader.lastLine(); ++i) {
        if (stop && i % kStopCheckLines == 0 && stop())
            return int(marks.size());
        if (!reader.read(i, rowCallback, transactions ? &rows : nullptr))
            break;
        for (TSourceRowReader::TReadRow &row : rows) {
            transactions->append(row.transaction.release());
            transactions->last()->SetRow(int(transactions->size()));
            marks.push_back(row.marks);
        }
        rows.clear();
    }
    if (transactions) {
        while (!marks.empty() && (marks.back() & TSourceEnd::RowSummary)) {
            delete transactions->takeLast();
            marks.pop_back();
        }
    }
    TSourceEnd end = reader.finish(transactions != nullptr);
    if (transactions)
        for (size_t i = 0; i < marks.size(); ++i)
            if (end.changes(marks[i]))
                end.apply(*transactions->at(firstAdded + qsizetype(i)), marks[i]);
    return int(marks.size());
}

bool ParseTransactionRow(int rowIndex, const QStringList &header, const QStringList &cells,
                         TParsedTransaction &transaction, const QString &fileName, const TCSVConfig &config)
{
    Q_UNUSED(rowIndex);
    return TRowParser(header, config, fileName).fill(cells, transaction);
}
