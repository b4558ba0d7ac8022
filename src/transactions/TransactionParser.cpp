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

} // namespace

TSourceEnd::TSourceEnd() = default;
TSourceEnd::~TSourceEnd() = default;
TSourceEnd::TSourceEnd(TSourceEnd &&) noexcept = default;
TSourceEnd &TSourceEnd::operator=(TSourceEnd &&) noexcept = default;

// A date that was read stays one when the dates are read again: only a row
// read without one can end without one.
bool TSourceEnd::changes(uint8_t marks) const
{
    return (FCreditsToMoneyIn && (marks & RowMarkedCredit)) || (!FNeutralDebits.isEmpty() && (marks & RowNeutral))
        || FFlagPair || FReverseUnmarked || FDates || (!FDateColumn.isEmpty() && (marks & RowUndated));
}

// In this order: amounts marked DR and CR both read as negative, so a file
// that marks both kinds makes CR money in (a file marking only one kind
// leaves the overall sign to the unmarked rows); a type that names neither
// side takes the one its category's typed rows take; a letter pair or a
// type column naming only credits sets the side of the other rows; a file
// that proved another day-month order has its dates read again with it
// (rows of files loaded before keep the order their own file proved); and a
// date cell that holds digits but no date the calendar has ("2024-02-30",
// "1900-01-01") is named, where one without any digit ("", "Pending") is a
// row that has no date yet.
bool TSourceEnd::apply(TParsedTransaction &t, qsizetype index, uint8_t marks)
{
    bool changed = false;
    if (FCreditsToMoneyIn && (marks & RowMarkedCredit)) {
        t.SetAmount(-t.Amount());
        changed = true;
    }
    if ((marks & RowNeutral) && std::binary_search(FNeutralDebits.cbegin(), FNeutralDebits.cend(), index)) {
        TakeDebitSide(t);
        changed = true;
    }
    if (FFlagPair) {
        changed = TakeFlagPairSide(*FFlagPair, t) || changed;
    } else if (FReverseUnmarked && t.TransType().isEmpty()) {
        t.SetAmount(-t.Amount());
        changed = true;
    }
    double date = 0;
    if (FDates && FDates->read(t.RawDate(), date)) {
        t.SetDate(date);
        changed = true;
    }
    const QString &text = t.RawDate();
    if (!FDateColumn.isEmpty() && t.Date() == 0
        && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); })) {
        t.AddReadFault(UnreadableCellIssue(TransactionWords::UnreadableDate, text, FDateColumn));
        changed = true;
    }
    return changed;
}

struct TSourceRowReader::TState
{
    TState(QStringList &lines, const TCSVConfig &config, QStringList *header, const QString &fileName,
           TReadRows *rows)
        : lines(lines), config(config), names(header ? *header : ownNames), fileName(fileName), rows(rows)
    {
    }

    const TDateDotRuleScope dateDotRule;
    QStringList &lines;
    const TCSVConfig &config;
    QStringList ownNames;
    QStringList &names;
    QString fileName;
    TReadRows *rows;
    std::unique_ptr<TRowParser> parser;
    std::unique_ptr<TStatementSections> sections;
    std::unique_ptr<TNeutralRows> neutralRows;
    QList<TRowSide> sides;
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype firstAdded = 0;
    QDate periodEnd;
    TTypeTexts typeTexts;
    bool markedDebit = false;
    bool decimalComma = false;
    QStringList cells;
    QList<qsizetype> addedLines; // the line of each row added
    qsizetype settledRow = -1;   // a row that stays for good (settledLine)
    qsizetype examinedRow = -1;  // rows up to here were looked at for one

    void dropLast()
    {
        rows->dropLast();
        addedLines.removeLast();
        neutralRows->forgetFrom(rows->size());
        examinedRow = std::min(examinedRow, addedLines.size() - 1);
    }

    void close() { sections->close(addedLines, [this] { dropLast(); }); }
};

TSourceRowReader::TSourceRowReader(QStringList &lines, const TCSVConfig &config, QStringList *header,
                                   const QString &fileName, const TParseHeaderCallback &headerCallback,
                                   TReadRows *rows)
    : FState(std::make_unique<TState>(lines, config, header, fileName, rows))
{
    TState &s = *FState;
    TDateHelper::ConsiderDotAsSeparator(true);
    DropLeadingBlankLines(lines);
    BuildColumnNames(lines, s.names, config);
    if (headerCallback)
        headerCallback(s.names);
    s.parser = std::make_unique<TRowParser>(s.names, config, fileName);
    s.sides = s.parser->sides();
    s.firstAdded = rows ? rows->size() : 0;
    s.last = lines.size() - 1;
    s.first = firstDataLine(config);
    // A year set other than this one is the user's word for such dates.
    const bool yearChosen = TDateHelper::GetYearIfMissing() != TDateHelper::GetCurrentYear();
    s.periodEnd = yearChosen ? QDate() : StatedPeriod(lines, TableLine(config)).End;
    s.parser->setPeriodEnd(s.periodEnd);
    s.sections = std::make_unique<TStatementSections>(config, lines, s.first);
    s.neutralRows = std::make_unique<TNeutralRows>(s.names);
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

bool TSourceRowReader::read(qsizetype i, const TParseRowCallback &rowCallback)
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
    if (!s.decimalComma && i < s.first + kNumberStyleRows)
        s.decimalComma = s.parser->writesDecimalComma(s.cells);
    if (!s.rows)
        return true;
    if (s.sections->isRepeatedHeader(s.cells)) {
        s.close();
        return true;
    }
    for (const TRowSide side : std::as_const(s.sides)) {
        auto t = std::make_unique<TParsedTransaction>();
        if (!s.parser->fill(s.cells, *t, side) || s.sections->opensWithBalance(s.cells, s.addedLines.size()))
            continue;
        s.typeTexts.remember(*t);
        uint8_t marks = 0;
        if (s.neutralRows->remember(*t, s.rows->size(), s.cells))
            marks |= TSourceEnd::RowNeutral;
        const TAmountMark mark = s.parser->signedAmountMark(s.cells, *t);
        s.markedDebit = s.markedDebit || mark == TAmountMark::Debit;
        if (mark == TAmountMark::Credit)
            marks |= TSourceEnd::RowMarkedCredit;
        if (t->Date() == 0) {
            marks |= TSourceEnd::RowUndated;
            // Footers come last: a dateless row that is a total or balance
            // is dropped when no dated row follows it.
            if (isSummaryLine(line))
                marks |= TSourceEnd::RowSummary;
        }
        s.rows->add(std::move(t), marks);
        s.addedLines.append(i);
    }
    return true;
}

// A row stays for good once no close of its section can reach it (a later
// or its own row is no balance or total) and no drop of the dateless totals
// at the end can (it is not one of them): the lines before its line are
// never read again, and the source cannot end without rows. The newest rows
// are looked at for one, each row once.
qsizetype TSourceRowReader::settledLine()
{
    TState &s = *FState;
    const qsizetype from = std::max({s.settledRow, s.examinedRow, s.sections->firstRow() - 1});
    QStringList cells;
    for (qsizetype row = s.addedLines.size() - 1; row > from; --row) {
        if (s.rows->marks(s.firstAdded + row) & TSourceEnd::RowSummary)
            continue;
        SplitDelimitedLine(s.lines.at(s.addedLines.at(row)), cells, s.config.CFieldSeparator);
        if (!s.sections->isClosingRow(cells)) {
            s.settledRow = row;
            break;
        }
    }
    s.examinedRow = s.addedLines.size() - 1;
    return s.settledRow < 0 ? 0 : s.addedLines.at(s.settledRow);
}

TSourceEnd TSourceRowReader::finish()
{
    TState &s = *FState;
    TSourceEnd end;
    if (s.rows) {
        s.close();
        while (!s.addedLines.isEmpty() && (s.rows->marks(s.rows->size() - 1) & TSourceEnd::RowSummary))
            s.dropLast();
        end.FCreditsToMoneyIn = s.markedDebit;
        end.FNeutralDebits = s.neutralRows->debitRows();
        end.FFlagPair = s.typeTexts.flagPair();
        end.FReverseUnmarked = !end.FFlagPair && s.typeTexts.onlyCredits();
    }
    if (s.decimalComma)
        TDateHelper::LeanDayFirst();
    if (TDateHelper::RescanNeeded()) {
        TDateHelper::SetConfirmedAsPreferredDateFormat();
        if (s.rows) {
            end.FDates = std::make_unique<TDateRunReader>(TDateHelper::GetCurrentDateFormat());
            end.FDates->setPeriodEnd(s.periodEnd);
        }
    }
    if (s.rows)
        end.FDateColumn = s.config.DateField;
    return end;
}

namespace {

// Rows into a list of transactions, numbered by their place in it.
class TListRows : public TReadRows
{
public:
    explicit TListRows(QList<TParsedTransaction *> &transactions) : FTransactions(transactions) {}

    qsizetype size() const override { return FTransactions.size(); }
    void add(std::unique_ptr<TParsedTransaction> row, uint8_t marks) override
    {
        FTransactions.append(row.release());
        FTransactions.last()->SetRow(int(FTransactions.size()));
        FMarks.push_back(marks);
    }
    uint8_t marks(qsizetype index) const override { return FMarks.at(size_t(index - FFirst)); }
    void dropLast() override
    {
        delete FTransactions.takeLast();
        FMarks.pop_back();
    }

private:
    QList<TParsedTransaction *> &FTransactions;
    qsizetype FFirst = FTransactions.size();
    std::vector<uint8_t> FMarks; // of each row this source added
};

} // namespace

int ParseTransactions(QStringList &lines, const TCSVConfig &config, QStringList *header,
                      const QString &fileName, const TParseRowCallback &rowCallback,
                      const TParseHeaderCallback &headerCallback, QList<TParsedTransaction *> *transactions,
                      const TParseStopCallback &stop)
{
    std::unique_ptr<TListRows> rows = transactions ? std::make_unique<TListRows>(*transactions) : nullptr;
    const qsizetype firstAdded = transactions ? transactions->size() : 0;
    TSourceRowReader reader(lines, config, header, fileName, headerCallback, rows.get());
    for (qsizetype i = reader.firstLine(); i <= reader.lastLine(); ++i) {
        if (stop && i % kStopCheckLines == 0 && stop())
            return int(rows ? rows->size() - firstAdded : 0);
        if (!reader.read(i, rowCallback))
            break;
    }
    TSourceEnd end = reader.finish();
    if (!rows)
        return 0;
    for (qsizetype i = firstAdded; i < rows->size(); ++i)
        if (const uint8_t marks = rows->marks(i); end.changes(marks))
            end.apply(*transactions->at(i), i, marks);
    return int(rows->size() - firstAdded);
}

bool ParseTransactionRow(int rowIndex, const QStringList &header, const QStringList &cells,
                         TParsedTransaction &transaction, const QString &fileName, const TCSVConfig &config)
{
    Q_UNUSED(rowIndex);
    return TRowParser(header, config, fileName).fill(cells, transaction);
}
