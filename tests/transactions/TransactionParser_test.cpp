/*
 * Drives ParseTransactions and ParseTransactionRow through a fixture, checking which lines become
 * rows and how each mapped column fills a TParsedTransaction. It also checks how evidence from a
 * whole file changes single rows: type marks, date order, title years and section ends. The
 * fixture resets process-wide state and the transaction model around every test. parse appends
 * into one growing list that several files can share, previewRows passes a row callback and no
 * list, and row parses one row directly. The accounts own the transactions, so the list only
 * borrows pointers.
 */
#include "mapping/CSVConfig.h"
#include "source/TextFileReader.h"
#include "support/TestEnvironment.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/TransactionParser.h"
#include "support/SharedData.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TransactionParserTest : public ::testing::Test
{
protected:
    // Resetting before as well as after means no test sees accounts, date orders or years left
    // over from an earlier one.
    void SetUp() override { resetAll(); }
    void TearDown() override
    {
        transactions.clear(); // the accounts own them
        // Clearing first drops the borrowed pointers before the reset that follows.
        resetAll();
    }

    static void resetAll()
    {
        ResetProcessWideState();
        ResetTransactionModel();
    }

    // Each test starts from a config with every field cleared, so only the columns a test names
    // are mapped.
    static TCSVConfig clearedConfig()
    {
        TCSVConfig config;
        ClearCSVConfig(config);
        // Most test lines use commas; tests whose lines use ';' set the separator again.
        config.CFieldSeparator = u',';
        return config;
    }

    // Parses one row under header; the transaction belongs to its account.
    static TParsedTransaction *row(const QStringList &header, const QStringList &cells, const TCSVConfig &config,
                                   bool *isTransaction = nullptr)
    {
        // Allocated here. ParseTransactionRow attaches it to an account when the row maps to one,
        // and that account then owns it.
        auto *t = new TParsedTransaction();
        // Row index 0 and the file name bank.csv are fixed, which is why AccountsByLabel expects
        // bank.csv on the account.
        const bool result = ParseTransactionRow(0, header, cells, *t, u"bank.csv"_s, config);
        // Callers that care whether the row counted as a transaction pass a flag to receive the
        // parse result.
        if (isTransaction)
            *isTransaction = result;
        if (t->Account())
            return t;
        delete t; // never joined an account, so nothing else frees it
        return nullptr;
    }

    // lines is taken by value because ParseTransactions edits the list it is given;
    // HeaderListAndCallbacks sees a leading blank line removed. The copy keeps the case tables
    // intact.
    int parse(QStringList lines, const TCSVConfig &config, const QString &fileName = u"bank.csv"_s)
    {
        // There is no header out-parameter and there are no callbacks. The last argument makes
        // every new transaction land at the end of the fixture's list, across calls.
        return ParseTransactions(lines, config, nullptr, fileName, nullptr, nullptr, &transactions);
    }

    // Line indices and first cells the row callback sees in a preview parse.
    static QStringList previewRows(QStringList lines, const TCSVConfig &config)
    {
        QStringList seen;
        // Only the line index and first cell are recorded, as 'index:cell', so expectations
        // compare plain strings.
        const auto onRow = [&seen](int index, const QStringList &, const QString &, const TCSVConfig &,
                                   const QStringList &cells) {
            seen << QString::number(index) + u':' + cells.value(0);
        };
        // A null transaction list makes this a preview: rows reach the callback, but
        // PreviewParseCreatesNoTransactions shows that no account is made.
        ParseTransactions(lines, config, nullptr, u"preview.csv"_s, onRow, nullptr, nullptr);
        return seen;
    }

    // The signed amounts of the transactions read, in order.
    QList<double> amountsRead() const
    {
        QList<double> amounts;
        for (const TParsedTransaction *t : transactions)
            amounts << t->Amount();
        return amounts;
    }

    // Borrowed pointers, so clearing the list frees nothing.
    QList<TParsedTransaction *> transactions;
};

// Gives a day number from the same day zero as the parser's dates, with no time part.
double dayOf(int year, int month, int day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

double dayAt13(int year, int month, int day)
{
    // Parsed dates in these tests carry a 13:00 time, so the expected value adds 13/24, about
    // 0.5417 of a day.
    return dayOf(year, month, day) + 13.0 / 24;
}

} // namespace

TEST_F(TransactionParserTest, FirstDataLineFollowsHeaderAndStartLine)
{
    struct Case { bool hasHeader; int startLine; QStringList lines; QStringList expected; const char *rule; };
    const QStringList lines = {u"a,1"_s, u"b,2"_s, u"c,3"_s, u"d,4"_s, u"e,5"_s};
    // With a header, StartLine names the header line and data starts right after it. Without one,
    // the first data index is StartLine - 1. StartLine 0 with a header acts like 1. Indices are
    // counted after leading blank lines are dropped. Skipped lines later on keep their positions,
    // as '4:b' shows.
    const Case cases[] = {
        {true, 1, lines, {u"1:b"_s, u"2:c"_s, u"3:d"_s, u"4:e"_s}, "header on line 1: second line"},
        {true, 3, lines, {u"3:d"_s, u"4:e"_s}, "header on line 3: fourth line"},
        {false, 1, lines, {u"0:a"_s, u"1:b"_s, u"2:c"_s, u"3:d"_s, u"4:e"_s}, "no header: first line"},
        {false, 3, lines, {u"2:c"_s, u"3:d"_s, u"4:e"_s}, "no header, start line 3: third line"},
        {true, 0, lines, {u"1:b"_s, u"2:c"_s, u"3:d"_s, u"4:e"_s}, "parse as is keeps the header rule"},
        {true, 2, {u""_s, u"  "_s, u"title"_s, u"h1,h2"_s, u"x,1"_s}, {u"2:x"_s},
         "leading blank lines dropped before counting"},
        {false, 1, {u"a,1"_s, u"no separator"_s, u",,"_s, u" , "_s, u"b,2"_s}, {u"0:a"_s, u"4:b"_s},
         "lines without separator and empty rows skipped"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh config per case keeps one case's StartLine from reaching the next.
        TCSVConfig config = clearedConfig();
        config.CHasHeader = c.hasHeader;
        config.StartLine = c.startLine;
        EXPECT_EQ(previewRows(c.lines, config), c.expected);
    }
}

TEST_F(TransactionParserTest, FinalTotalLineEndsTheFileOnlyAfterALaterStart)
{
    const QStringList lines = {u"Date,Memo,Amount"_s, u"01/05/2020,Coffee,3.50"_s, u"Total:,,1234.00"_s};
    TCSVConfig config = clearedConfig();
    // When data starts right after the header, a final line reading 'Total:' still counts as a
    // row.
    EXPECT_EQ(previewRows(lines, config), (QStringList{u"1:01/05/2020"_s, u"2:Total:"_s}))
        << "first data line 1: the total is a row";

    QStringList titled = lines;
    titled.prepend(u"Statement"_s);
    // Prepending the title moves the header to index 1, so StartLine 2 starts data at index 2. The
    // same final total line is now dropped.
    config.StartLine = 2;
    EXPECT_EQ(previewRows(titled, config), (QStringList{u"2:01/05/2020"_s})) << "first data line 2: total skipped";

    // Once a row follows it, the total is no longer the last line and is read, giving three rows
    // at indices 2, 3 and 4.
    titled.append(u"01/06/2020,Tea,1.00"_s);
    EXPECT_EQ(previewRows(titled, config).size(), 3) << "a total that is not the last line is read";
}

TEST_F(TransactionParserTest, DatelessTotalsAndBalancesAfterTheLastRowAreNoRows)
{
    struct Case
    {
        const char *rule;
        QStringList tail;
        int expected;
    };
    // expected counts the kept rows other than the undated pending row in the middle, which every
    // case keeps; hence the + 1 below. A dated total at the end is dropped too. A payee name that
    // merely begins with a total word stays a row.
    const QList<Case> cases = {
        {"a total after the rows", {u",Total,1234.56"_s}, 2},
        {"an opening balance after a blank line", {u",OPENING BALANCE,389.39"_s, u" "_s}, 2},
        {"a Chinese total line", {u",合计金额,1234.56"_s}, 2},
        {"balance and total lines in a row", {u",Saldo,10.00"_s, u",Summe,20.00"_s}, 2},
        {"a pending row without a date stays", {u",Card payment pending,-4.00"_s}, 3},
        {"a dated total at the end is no row either", {u"01/07/2020,Total,1.00"_s}, 2},
        {"a payee named like a total is a row", {u"01/07/2020,Total Tankstelle,-30.00"_s}, 3},
    };
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.MemoField = u"Memo"_s;
    config.AmountField = u"Amount"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const QStringList lines = QStringList{u"Date,Memo,Amount"_s, u"01/05/2020,Coffee,-3.50"_s,
                                              u",Pending transfer,-1.00"_s, u"01/06/2020,Tea,-2.00"_s} + c.tail;
        // Clearing the list per case makes the size check count only this case's rows.
        transactions.clear();
        EXPECT_EQ(parse(lines, config), c.expected + 1);
        EXPECT_EQ(transactions.size(), c.expected + 1);
    }
}

TEST_F(TransactionParserTest, HeaderListAndCallbacks)
{
    // The first line is blank and the header's second name is empty. Amount is mapped as 'amount'
    // to prove that names match ignoring case.
    QStringList lines = {u"  "_s, u"Date,,Amount"_s, u"01/05/2020,x,3.50"_s, u"01/06/2020,y,4"_s};
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"amount"_s;

    QStringList header;
    QStringList headerSeen;
    QList<int> rowsSeen;
    // The header out-parameter is filled before any row is handed over, because the row callback
    // already compares names against it. The header callback receives the same list.
    const int added = ParseTransactions(
        lines, config, &header, u"bank.csv"_s,
        [&](int index, const QStringList &names, const QString &fileName, const TCSVConfig &, const QStringList &cells) {
            rowsSeen << index;
            EXPECT_EQ(names, header);
            EXPECT_EQ(fileName, u"bank.csv"_s);
            EXPECT_EQ(cells.size(), 3);
        },
        [&](const QStringList &names) { headerSeen = names; }, &transactions);

    EXPECT_EQ(added, 2);
    EXPECT_EQ(lines.size(), 3) << "the leading blank line is removed from the caller's lines";
    // An empty header name becomes 'Field' plus its 1-based position, here Field2.
    EXPECT_EQ(header, (QStringList{u"Date"_s, u"Field2"_s, u"Amount"_s}));
    EXPECT_EQ(headerSeen, header);
    // Indices are counted after the blank line was dropped, so the data lines sit at 1 and 2.
    EXPECT_EQ(rowsSeen, (QList<int>{1, 2}));
    ASSERT_EQ(transactions.size(), 2);
    // Row() is the 1-based position in the list: the second transaction is row 2.
    EXPECT_EQ(transactions.at(1)->Row(), 2);
    EXPECT_DOUBLE_EQ(transactions.at(1)->Amount(), 4) << "column names are matched ignoring case";
}

TEST_F(TransactionParserTest, PreviewParseCreatesNoTransactions)
{
    const QStringList seen = previewRows({u"Date,Amount"_s, u"01/05/2020,3.50"_s}, clearedConfig());
    EXPECT_EQ(seen, QStringList{u"1:01/05/2020"_s});
    // A count of 0 shows the preview created no account.
    EXPECT_EQ(AccountRegistry().Count(), 0);
}

TEST_F(TransactionParserTest, TypeColumnDecidesTheSignOfAnAmountColumn)
{
    struct Case { QString type; QString amount; double expected; int transactionType; const char *rule; };
    // transactionType is 1 for a debit, 2 for a credit and 0 with no type. A debit flag gives the
    // negative absolute value and a credit the positive one, whatever sign the cell had: CR on
    // -12.00 gives 12. Numeric codes split at 400, so 399 is a credit and 495 a debit. A value of
    // two words is judged by its first word.
    const Case cases[] = {
        {u"DR"_s, u"12.00"_s, -12, 1, "debit word"},
        {u"CR"_s, u"-12.00"_s, 12, 2, "any other text is a credit"},
        {u"495"_s, u"12.00"_s, -12, 1, "code of 400 and above is a debit"},
        {u"399"_s, u"-12.00"_s, 12, 2, "code below 400 is a credit"},
        {u"Deposit"_s, u"12.00"_s, 12, 2, "credit word"},
        {u"d\u00c9bito"_s, u"12.00"_s, -12, 1, "debit word ignoring case"},
        {u"D\u017dBITO"_s, u"12.00"_s, -12, 1, "mis-decoded debit word"},
        {u"\u501f Dr"_s, u"12.00"_s, -12, 1, "bilingual flag read by its first word"},
        {u"\u8d37 Cr"_s, u"12.00"_s, 12, 2, "bilingual credit flag"},
        {u"\u652f\u51fa"_s, u"49.74"_s, -49.74, 1, "Chinese expense"},
        {u"Soll"_s, u"3.00"_s, -3, 1, "German debit side"},
        {u"Af"_s, u"3.00"_s, -3, 1, "Dutch money out"},
        {u"O"_s, u"3.00"_s, -3, 1, "I/O: out"},
        {u"I"_s, u"-3.00"_s, 3, 2, "I/O: in"},
        {u"-"_s, u"3.00"_s, -3, 1, "+/-: minus"},
        {u"+"_s, u"-3.00"_s, 3, 2, "+/-: plus"},
        {u"Outbound"_s, u"3.00"_s, -3, 1, "inbound/outbound"},
        {u"Дебет"_s, u"3.00"_s, -3, 1, "Russian debit"},
        {u"Кредит"_s, u"-3.00"_s, 3, 2, "Russian credit"},
        {u"收"_s, u"-3.00"_s, 3, 2, "Chinese in"},
        {u"支"_s, u"3.00"_s, -3, 1, "Chinese out"},
        {u"Cargo"_s, u"3.00"_s, -3, 1, "Spanish charge"},
        {u"Dare"_s, u"3.00"_s, -3, 1, "Italian debit side"},
        {QString(), u"-5"_s, -5, 0, "no type keeps the sign"},
        {QString(), u"5"_s, 5, 0, "no type keeps the sign"},
    };
    const QStringList header = {u"Type"_s, u"Amount"_s};
    TCSVConfig config = clearedConfig();
    config.ColumnTypeField = u"Type"_s;
    config.AmountField = u"Amount"_s;
    config.AmountInField = u"Type"_s; // ignored next to an amount column
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // row returns nullptr when the row joins no account; ASSERT_NE ends the case before any
        // dereference.
        const TParsedTransaction *t = row(header, {c.type, c.amount}, config);
        ASSERT_NE(t, nullptr);
        EXPECT_DOUBLE_EQ(t->Amount(), c.expected);
        EXPECT_EQ(t->TransactionType(), c.transactionType);
        // TransType keeps the type cell as written.
        EXPECT_EQ(t->TransType(), c.type);
    }
}

TEST_F(TransactionParserTest, InAndOutColumns)
{
    struct Case { QString in; QString out; QString type; double amountIn; double amountOut; const char *rule; };
    // AmountOut holds money out as a positive number even when the cell has a minus. AmountIn
    // keeps the written sign. A cell that cannot be read leaves its field at 0.
    const Case cases[] = {
        {u"0.00"_s, u"25.00"_s, QString(), 0, 25, "out column"},
        {u""_s, u"-25.00"_s, QString(), 0, 25, "a minus in the out column repeats the direction"},
        {u"-5.00"_s, u""_s, QString(), -5, 0, "money in keeps its written sign"},
        {u"10"_s, u"abc"_s, QString(), 10, 0, "unreadable cell leaves the field"},
    };
    const QStringList header = {u"In"_s, u"Out"_s, u"Type"_s};
    TCSVConfig config = clearedConfig();
    config.AmountInField = u"In"_s;
    config.AmountOutField = u"Out"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TParsedTransaction *t = row(header, {c.in, c.out, c.type}, config);
        EXPECT_DOUBLE_EQ(t->AmountIn(), c.amountIn);
        EXPECT_DOUBLE_EQ(t->AmountOut(), c.amountOut);
    }

    // Pointing the out column at In as well makes one signed column that the type column marks. DR
    // on 7 gives -7, yet CR on -7 leaves -7, unlike an amount column, where CR forces the positive
    // value.
    config.AmountOutField = u"In"_s;
    config.ColumnTypeField = u"Type"_s;
    EXPECT_DOUBLE_EQ(row(header, {u"7"_s, u""_s, u"DR"_s}, config)->Amount(), -7) << "one column, debit";
    EXPECT_DOUBLE_EQ(row(header, {u"-7"_s, u""_s, u"CR"_s}, config)->Amount(), -7)
        << "one column keeps the sign of a credit";
}

TEST_F(TransactionParserTest, CreditOnlyTypeColumnReversesTheUnmarkedRowsOfThisFile)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    config.ColumnTypeField = u"Type"_s;
    // Three files go into one list. The first has no type marks, the second marks only credits and
    // the third marks debits.
    const QStringList earlier = {u"Date,Type,Amount"_s, u"01/05/2020,,8"_s};
    const QStringList creditOnly = {u"Date,Type,Amount"_s, u"01/06/2020,,10"_s, u"01/07/2020,CR,20"_s,
                                    u"01/08/2020,,-30"_s};
    const QStringList withDebits = {u"Date,Type,Amount"_s, u"01/09/2020,,40"_s, u"01/10/2020,DR,50"_s};

    EXPECT_EQ(parse(earlier, config, u"a.csv"_s), 1);
    EXPECT_EQ(parse(creditOnly, config, u"b.csv"_s), 3);
    EXPECT_EQ(parse(withDebits, config, u"c.csv"_s), 2);

    QList<double> amounts;
    for (const TParsedTransaction *t : transactions)
        amounts << t->Amount();
    // Only in the credit-only file are unmarked rows reversed: 10 becomes -10 and -30 becomes 30,
    // while CR 20 stays 20. The first file keeps 8. The third file has DR marks, so its unmarked
    // 40 is left as it is.
    EXPECT_EQ(amounts, (QList<double>{8, -10, 20, 30, 40, -50}));
    QList<int> rows;
    for (const TParsedTransaction *t : transactions)
        rows << t->Row();
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4, 5, 6})) << "positions in the growing list";
}

// Statement amounts marked after the number: a file marking both kinds
// says which rows are money in; a file marking one kind does not.
TEST_F(TransactionParserTest, DebitAndCreditMarksAfterTheAmount)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Transaction Date"_s;
    config.AmountField = u"Amount"_s;
    const QString header = u"Transaction Date,Description,Amount,Balance"_s;
    // With both marks present, DR rows go negative and CR rows positive. With only CR marks, the
    // marked row turns negative and the unmarked one stays positive. With only DR marks, the DR
    // row is negative and the unmarked row stays positive.
    const struct
    {
        const char *rule;
        QStringList rows;
        QList<double> amounts;
    } cases[] = {
        {"both marks, unspaced: DR out, CR in",
         {u"31 Jan 2020,FEES,0.80Dr,USD 51343.09"_s, u"02 Feb 2020,TRANSFER,15.00Cr,USD 51358.09"_s},
         {-0.8, 15}},
        {"both marks, spaced and with closing dots",
         {u"31 Jan 2020,FEES,5.00 DR.,1"_s, u"02 Feb 2020,TRANSFER,25.00 CR.,2"_s}, {-5, 25}},
        {"only CR marks: the marked rows stay negative",
         {u"31 Jan 2020,PURCHASE,12.00,1"_s, u"02 Feb 2020,PAYMENT,30.00CR,2"_s}, {12, -30}},
        {"only DR marks", {u"31 Jan 2020,FEES,7.00DR,1"_s, u"02 Feb 2020,REFUND,3.00,2"_s}, {-7, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        transactions.clear();
        // The model is reset per case, so each statement is judged as its own file, just as the
        // first case is after SetUp.
        ResetTransactionModel();
        // The mark may follow the number directly, after a space or with a closing dot. The
        // Balance column is not mapped.
        ASSERT_EQ(parse(QStringList{header} + c.rows, config), int(c.amounts.size()));
        QList<double> amounts;
        for (const TParsedTransaction *t : transactions)
            amounts << t->Amount();
        EXPECT_EQ(amounts, c.amounts);
    }
}

TEST_F(TransactionParserTest, TypeColumnWinsOverAmountMarks)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    config.ColumnTypeField = u"Type"_s;
    const QStringList lines = {u"Date,Type,Amount"_s, u"01/06/2020,DR,10.00CR"_s, u"01/07/2020,CR,20.00DR"_s};
    ASSERT_EQ(parse(lines, config), 2);
    // The type column decides: the DR row is -10 despite its CR mark, and the CR row is 20 despite
    // its DR mark.
    EXPECT_EQ(transactions[0]->Amount(), -10);
    EXPECT_EQ(transactions[1]->Amount(), 20);
}

TEST_F(TransactionParserTest, PayeeAndNameType)
{
    struct Case { QString name; QString amount; QString nameType; QString payee; const char *rule; };
    // Text before a slash becomes the name type only when it is one; otherwise the slash stays in
    // the payee. Without a type the sign decides: money out gives Vendor and money in gives
    // Customer. An empty name gets no type.
    const Case cases[] = {
        {u"Vendor/Acme Office"_s, u"5"_s, u"Vendor"_s, u"Acme Office"_s, "type before the slash"},
        {u"APL*ITUNES.COM/BILL"_s, u"-5"_s, u"Vendor"_s, u"APL*ITUNES.COM/BILL"_s,
         "a slash after no name type is part of the payee"},
        {u"ACME"_s, u"-10"_s, u"Vendor"_s, u"ACME"_s, "money out: vendor"},
        {u"Shop"_s, u"10"_s, u"Customer"_s, u"Shop"_s, "money in: customer"},
        {u""_s, u"10"_s, u""_s, u""_s, "no name, no type"},
    };
    const QStringList header = {u"Name"_s, u"Amount"_s};
    TCSVConfig config = clearedConfig();
    config.NameField = u"Name"_s;
    config.AmountField = u"Amount"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TParsedTransaction *t = row(header, {c.name, c.amount}, config);
        EXPECT_EQ(t->NameType(), c.nameType);
        EXPECT_EQ(t->Payee(), c.payee);
        EXPECT_EQ(t->RawName(), c.name);
        // GetNameType gives the payee the same type the row got, and falls back to the given
        // default, 'none', for the empty payee.
        EXPECT_EQ(GetNameType(c.payee, u"none"_s), c.nameType.isEmpty() ? u"none"_s : c.nameType);
    }

    // With a name type column, the type comes from that column and the name is not split at the
    // slash.
    config.NameTypeField = u"Kind"_s;
    const TParsedTransaction *typed = row({u"Name"_s, u"Amount"_s, u"Kind"_s}, {u"Ann/Lee"_s, u"-3"_s, u"Employee"_s}, config);
    EXPECT_EQ(typed->Payee(), u"Ann/Lee"_s) << "a name type column leaves the name whole";
    EXPECT_EQ(typed->NameType(), u"Employee"_s);
}

TEST_F(TransactionParserTest, TextFieldsOfARow)
{
    // Each case has its own account, so its currency is not left over from another.
    const QStringList header = {u"Date"_s, u"Amount"_s, u"Class"_s, u"Adj"_s, u"Bill"_s, u"Cur"_s,
                                u"Check"_s, u"Acct"_s, u"Entry"_s, u"Cat"_s, u"Tags"_s};
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    config.ClassField = u"Class"_s;
    config.AdjustmentField = u"Adj"_s;
    config.BillableField = u"Bill"_s;
    config.CurrencyField = u"Cur"_s;
    config.CheckField = u"Check"_s;
    config.EntryField = u"Entry"_s;
    config.CategoryField = u"Cat"_s;
    config.TagField = u"Tags"_s;
    config.AccountField = u"Acct"_s;

    struct Case { QStringList cells; QString rawClass; QString parentClass; bool adjustment; bool billable;
                  QString currency; QString check; const char *rule; };
    // 'Region:East' splits into the raw class East under the parent Region. 'yes' marks an
    // adjustment but 'Yes' does not. Billable accepts 1, true and the Cyrillic word of the third
    // case. 'USD' is kept, while the two-letter 'US' and the numeric '840' give no currency. A
    // check cell goes through the check helpers: 0 gives none, quotes are stripped, and text
    // without a check keyword is kept whole.
    const Case cases[] = {
        {{u"01/05/2020"_s, u"1"_s, u"Region:East"_s, u"yes"_s, u"1"_s, u"USD"_s, u"Check #1234"_s, u"A1"_s},
         u"East"_s, u"Region"_s, true, true, u"USD"_s, u"1234"_s, "class split, yes words, currency, check"},
        {{u"01/05/2020"_s, u"1"_s, u"East"_s, u"Yes"_s, u"true"_s, u"US"_s, u"0"_s, u"A2"_s},
         u"East"_s, QString(), false, true, QString(), QString(), "Yes is no yes word, short currency, check 0"},
        {{u"01/05/2020"_s, u"1"_s, u""_s, u"no"_s, u"да"_s, u"840"_s, u"'5001'"_s, u"A3"_s},
         QString(), QString(), false, true, QString(), u"5001"_s, "numeric currency, quotes around a check"},
        {{u"01/05/2020"_s, u"1"_s, u""_s, u""_s, u""_s, u""_s, u"Ref A-7"_s, u"A4"_s},
         QString(), QString(), false, false, QString(), u"Ref A-7"_s, "no check word: the cell itself"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // These rows have eight cells, so the Entry, Cat and Tags columns have no cell.
        const TParsedTransaction *t = row(header, c.cells, config);
        EXPECT_EQ(t->RawClass(), c.rawClass);
        EXPECT_EQ(t->ParentClass(), c.parentClass);
        EXPECT_EQ(t->IsAdjustment(), c.adjustment);
        EXPECT_EQ(t->Billable(), c.billable);
        EXPECT_EQ(t->Currency(), c.currency);
        EXPECT_EQ(t->CheckNum(), c.check);
    }

    // Entry is trimmed. The category and each comma-separated tag are joined with ' /', giving
    // 'Fuel /Travel /Client A'.
    const TParsedTransaction *t = row(header, {u"01/05/2020"_s, u"1"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u" 7 "_s,
                                               u"Fuel"_s, u"Travel, Client A"_s}, config);
    EXPECT_EQ(t->Entry(), u"7"_s);
    EXPECT_EQ(t->RawCategory(), u"Fuel /Travel /Client A"_s);

    // Naming a parent class column stops the class from being split at ':'.
    config.ParentClassField = u"Parent"_s;
    const TParsedTransaction *withParent = row(header + QStringList{u"Parent"_s},
        {u"01/05/2020"_s, u"1"_s, u"A:B"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Top"_s}, config);
    EXPECT_EQ(withParent->RawClass(), u"A:B"_s) << "a parent class column keeps the class whole";
    EXPECT_EQ(withParent->ParentClass(), u"Top"_s);
}

TEST_F(TransactionParserTest, DatesAndWhatMakesARowATransaction)
{
    TCSVConfig config = clearedConfig();
    config.AmountField = u"Amount"_s;
    const QStringList header = {u"Date"_s, u"Amount"_s};

    bool isTransaction = false;
    // Without a DateField every row is dated today. The expectation below therefore holds only
    // while the current date the parser reads is the fixed day given to dayOf.
    const TParsedTransaction *undated = row(header, {u"x"_s, u""_s}, config, &isTransaction);
    EXPECT_TRUE(isTransaction) << "without a date column every row carries today";
    EXPECT_DOUBLE_EQ(undated->Date(), dayOf(2026, 1, 15));

    config.DateField = u"Date"_s;
    // A readable date is stored with the 13:00 time part.
    const TParsedTransaction *dated = row(header, {u"01/05/2020"_s, u""_s}, config, &isTransaction);
    EXPECT_TRUE(isTransaction);
    EXPECT_DOUBLE_EQ(dated->Date(), dayAt13(2020, 1, 5));

    // With an unreadable date and no amount, the row is not a transaction.
    row(header, {u"not a date"_s, u""_s}, config, &isTransaction);
    EXPECT_FALSE(isTransaction) << "no date, no amount";
    // An amount alone makes the row a transaction. The unreadable date text is kept in RawDate and
    // Date stays 0.
    const TParsedTransaction *amountOnly = row(header, {u"not a date"_s, u"4"_s}, config, &isTransaction);
    EXPECT_TRUE(isTransaction);
    EXPECT_EQ(amountOnly->RawDate(), u"not a date"_s);
    EXPECT_DOUBLE_EQ(amountOnly->Date(), 0);
    // Text in both cells fails the strict amount read, so this footer line is not a transaction.
    row(header, {u"FOOTER ROW TEST 2"_s, u"FOOTER ROW TEST 2"_s}, config, &isTransaction);
    EXPECT_FALSE(isTransaction) << "a footer line: text for a date and no amount read strictly";
    row(header, {QString(), u"12.00"_s}, config, &isTransaction);
    EXPECT_TRUE(isTransaction) << "a pending row without a date keeps its amount";
}

TEST_F(TransactionParserTest, DatesAreReadAgainWhenTheFileProvesAnotherOrder)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    // The first date is read month-first until day 13 in the second row proves day-first. Earlier
    // rows of the file are then read again, so 01/02 moves to day 1 of month 2. The order found is
    // left as the current format.
    EXPECT_EQ(parse({u"Date,Amount"_s, u"01/02/2020,1"_s, u"13/02/2020,2"_s, u"no date,3"_s}, config), 3);
    ASSERT_EQ(transactions.size(), 3);
    EXPECT_DOUBLE_EQ(transactions.at(0)->Date(), dayAt13(2020, 2, 1)) << "read again day first";
    EXPECT_DOUBLE_EQ(transactions.at(1)->Date(), dayAt13(2020, 2, 13));
    EXPECT_DOUBLE_EQ(transactions.at(2)->Date(), 0) << "a failed re-read keeps the date";
    EXPECT_EQ(TDateHelper::GetCurrentDateFormat(), u"d/m/y"_s);
}

TEST_F(TransactionParserTest, ProvingAnOrderRereadsOnlyThisFilesDates)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    // Each load starts from the preferred order, as the loading pipeline does.
    TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s);
    // This file fits month-first throughout, so its dates stand.
    EXPECT_EQ(parse({u"Date,Amount"_s, u"01/02/2024,1"_s, u"12/31/2024,2"_s}, config, u"us.csv"_s), 2);
    TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s);
    // '31/01' proves day-first for eu.csv only. The re-read reaches this file's rows and leaves
    // those of us.csv alone.
    EXPECT_EQ(parse({u"Date,Amount"_s, u"01/02/2024,3"_s, u"31/01/2024,4"_s}, config, u"eu.csv"_s), 2);
    ASSERT_EQ(transactions.size(), 4);
    EXPECT_DOUBLE_EQ(transactions.at(0)->Date(), dayAt13(2024, 1, 2)) << "the earlier file keeps month first";
    EXPECT_DOUBLE_EQ(transactions.at(1)->Date(), dayAt13(2024, 12, 31));
    EXPECT_DOUBLE_EQ(transactions.at(2)->Date(), dayAt13(2024, 2, 1)) << "this file proved day first";
    EXPECT_DOUBLE_EQ(transactions.at(3)->Date(), dayAt13(2024, 1, 31));
}

TEST_F(TransactionParserTest, MemoContinuationColumns)
{
    struct Case { QString memoField; QStringList header; QStringList cells; QString memo; const char *rule; };
    // A memo column whose name ends in 1 pulls in the same name with 2 and 3, each joined with one
    // space, so the empty Description2 leaves two spaces. Generated names like Field1, and names
    // without the 1, do not continue.
    const Case cases[] = {
        {u"Description1"_s, {u"Amount"_s, u"Description1"_s, u"Description2"_s, u"Description3"_s},
         {u"1"_s, u"Card"_s, u""_s, u"Shop"_s}, u"Card  Shop"_s, "joined with a space each, empty ones too"},
        {u"Field1"_s, {u"Field1"_s, u"Field2"_s, u"Amount"_s}, {u"Card"_s, u"Shop"_s, u"1"_s}, u"Card"_s,
         "generated names do not continue"},
        {u"Text"_s, {u"Text"_s, u"Text2"_s, u"Amount"_s}, {u"Card"_s, u"Shop"_s, u"1"_s}, u"Card"_s,
         "only a name ending in 1 continues"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TCSVConfig config = clearedConfig();
        config.MemoField = c.memoField;
        config.AmountField = u"Amount"_s;
        const TParsedTransaction *t = row(c.header, c.cells, config);
        EXPECT_EQ(t->Memo(), c.memo);
        // RawMemo keeps the same joined text as Memo.
        EXPECT_EQ(t->RawMemo(), c.memo);
    }
}

// Several description columns reach the memo in column order, whatever the
// order of the mapping's members; each keeps its own continuation columns.
TEST_F(TransactionParserTest, SeveralMemoColumnsJoinInColumnOrder)
{
    const QStringList header = {u"Text1"_s, u"Text2"_s, u"Amount"_s, u"Purpose"_s, u"Details"_s};
    struct Case { QStringList cells; QString memo; const char *rule; };
    // Members of a series join with a space, and separate columns join with ' / '. Empty cells and
    // the placeholders '/' and '-' add nothing. A column that repeats the memo text, ignoring
    // case, is dropped.
    const Case cases[] = {
        {{u"Card"_s, u"Shop"_s, u"-5"_s, u"Milk"_s, u"Branch 12"_s}, u"Card Shop / Milk / Branch 12"_s,
         "column order, the series joined with a space"},
        {{u""_s, u""_s, u"-5"_s, u"Milk"_s, u""_s}, u"Milk"_s, "empty columns leave no separator"},
        {{u"Rent"_s, u""_s, u"-5"_s, u"/"_s, u"-"_s}, u"Rent"_s, "placeholders stand for nothing"},
        {{u"ACME"_s, u""_s, u"-5"_s, u"acme"_s, u"Invoice 7"_s}, u"ACME / Invoice 7"_s,
         "a column repeating the memo adds nothing"},
        {{u""_s, u""_s, u"-5"_s, u""_s, u""_s}, QString(), "no text, no memo"},
    };
    TCSVConfig config = clearedConfig();
    config.AmountField = u"Amount"_s;
    // The names are given in any order but reach the memo in header order: Text1 with its Text2
    // continuation, then Purpose, then Details.
    ASSERT_TRUE(SetMemoColumns(config, {u"Details"_s, u"Text1"_s, u"Purpose"_s}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TParsedTransaction *t = row(header, c.cells, config);
        EXPECT_EQ(t->Memo(), c.memo);
        EXPECT_EQ(t->RawMemo(), c.memo);
    }

    // Joining stops once the memo passes the journal's longest; the journal
    // cuts it there and names the row, so the row keeps its whole text.
    const QString longText = QString(4091, u'x');
    // 4091 x's keep the memo under the limit until Purpose joins. Purpose therefore still joins,
    // and Details ('more') never does. The emoji is a surrogate pair, two UTF-16 units.
    const TParsedTransaction *joined =
        row(header, {longText, u""_s, u"-5"_s, u"\U0001F600 tail"_s, u"more"_s}, config);
    EXPECT_EQ(joined->Memo(), longText + u" / \U0001F600 tail"_s);
}

TEST_F(TransactionParserTest, SplitColumnsBecomeSplitParts)
{
    TCSVConfig config = clearedConfig();
    config.AmountField = u"Amount"_s;
    config.NameField = u"Name"_s;
    config.Split1Field = u"Rent"_s;
    config.Split2Field = u"Utilities"_s;
    // Split3 names a column that is not in the header; it still yields a part, with amount 0.
    config.Split3Field = u"Missing"_s;
    const TParsedTransaction *t =
        row({u"Name"_s, u"Amount"_s, u"Rent"_s, u"Utilities"_s}, {u"Landlord"_s, u"-580"_s, u"500"_s, u"80"_s}, config);
    ASSERT_EQ(t->Split().size(), 3) << "parts also for columns without a cell";
    EXPECT_TRUE(t->SplitParent());
    // A split category is the column name followed by ' /'.
    EXPECT_EQ(t->GetSplitCategory(0), u"Rent /"_s);
    EXPECT_EQ(t->GetSplitCategory(1), u"Utilities /"_s);
    EXPECT_DOUBLE_EQ(t->GetSplitAmounts(0), 500);
    EXPECT_DOUBLE_EQ(t->GetSplitAmounts(1), 80);
    EXPECT_DOUBLE_EQ(t->GetSplitAmounts(2), 0);
    EXPECT_EQ(t->Split().at(1)->Category(), 2);
    // Each part carries the parent row's raw name and is flagged as a split part.
    EXPECT_EQ(t->Split().at(1)->RawName(), u"Landlord"_s);
    EXPECT_TRUE(t->Split().at(1)->SplitPart());
}

TEST_F(TransactionParserTest, InvestmentCompletion)
{
    const QStringList header = {u"Amount"_s, u"Quantity"_s, u"Commission"_s, u"Memo"_s, u"Type"_s, u"Action"_s,
                                u"Security"_s};
    TCSVConfig config = clearedConfig();
    config.AmountField = u"Amount"_s;
    config.QuantityField = u"Quantity"_s;
    config.CommissionField = u"Commission"_s;
    config.MemoField = u"Memo"_s;
    config.ColumnTypeField = u"Type"_s;
    config.InvestmentActionField = u"Action"_s;
    config.SecurityNameField = u"Security"_s;

    struct Case { QStringList cells; QString security; QString action; double price; double quantity; const char *rule; };
    // Price is the amount's size reduced by the commission, over the quantity: 1000 less 5 is 995,
    // over 10 shares 99.5. A negative amount sells and a positive one buys, and a negative
    // quantity is made positive. The security name is the memo cut before its share-class words,
    // unless a security column gives one. With a quantity of 0 nothing is completed.
    const Case cases[] = {
        {{u"-1000"_s, u"10"_s, u"-5"_s, u"ACME CORP CL A COMMON"_s}, u"ACME CORP"_s, u"SELL"_s, 99.5, 10,
         "security from the memo, action from the sign, computed price"},
        {{u"1000"_s, u"-10"_s, u""_s, u"BIG CO SPONS ADR X"_s}, u"BIG CO"_s, u"BUY"_s, 100, 10,
         "positive amount buys, quantity made positive"},
        {{u"100"_s, u"1"_s, u""_s, u""_s, u"Purchase"_s}, QString(), u"BUY"_s, 100, 1, "type text as action"},
        {{u"100"_s, u"1"_s, u""_s, u""_s, u""_s, u"Sold"_s}, QString(), u"SELL"_s, 100, 1, "action word normalised"},
        {{u"100"_s, u"1"_s, u""_s, u""_s, u"UY"_s}, QString(), QString(), 100, 1, "part of an action word is none"},
        {{u"100"_s, u"1"_s, u""_s, u"ACME CL A"_s, u""_s, u""_s, u"Given"_s}, u"Given"_s, u"BUY"_s, 100, 1,
         "a security column wins over the memo"},
        {{u"100"_s, u"0"_s, u""_s, u"ACME CORP CL A COMMON"_s}, QString(), QString(), 0, 0,
         "no quantity, no completion"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        QStringList cells = c.cells;
        // Short case rows are padded with empty cells to the width of the header.
        while (cells.size() < header.size())
            cells << QString();
        const TParsedTransaction *t = row(header, cells, config);
        EXPECT_EQ(t->SecurityName(), c.security);
        EXPECT_EQ(t->InvestmentAction(), c.action);
        EXPECT_DOUBLE_EQ(t->Price(), c.price);
        EXPECT_DOUBLE_EQ(t->Quantity(), c.quantity);
    }
}

TEST_F(TransactionParserTest, AccountsByLabel)
{
    const QStringList header = {u"Amount"_s, u"Account"_s, u"Number"_s, u"Kind"_s, u"Bank"_s, u"Cur"_s,
                                u"Parent"_s, u"ParentNo"_s};
    TCSVConfig config = clearedConfig();
    config.AmountField = u"Amount"_s;
    config.AccountField = u"Account"_s;
    config.AccountIDField = u"Number"_s;
    config.AccountTypeField = u"Kind"_s;
    config.BankIDField = u"Bank"_s;
    config.CurrencyField = u"Cur"_s;
    config.ParentAccountNameField = u"Parent"_s;
    config.ParentAccountIDField = u"ParentNo"_s;

    // The account label joins name and ID with ':'. An empty type cell lets the type come from the
    // name, and the parent columns give the account a parent account.
    const TParsedTransaction *card =
        row(header, {u"1"_s, u"Visa"_s, u"1234"_s, u""_s, u"B1"_s, u"EUR"_s, u"Cards"_s, u"9"_s}, config);
    TParsedAccount *account = card->Account();
    EXPECT_EQ(account->AccountLabel(), u"Visa:1234"_s);
    EXPECT_EQ(account->AccountType(), 2) << "type from the name when the type cell is empty";
    EXPECT_EQ(account->BankID(), u"B1"_s);
    EXPECT_EQ(account->Currency(), u"EUR"_s);
    EXPECT_EQ(account->FileName(), u"bank.csv"_s);
    ASSERT_NE(account->ParentAccount(), nullptr);
    EXPECT_EQ(card->ParentAccountName(), u"Cards"_s);
    EXPECT_EQ(card->ParentAccountID(), u"9"_s);
    EXPECT_EQ(card->ParentAccountType(), QString()) << "the account's empty raw type";

    // The same label reaches the same account, and this row's values replace the earlier ones, the
    // empty currency included.
    const TParsedTransaction *again =
        row(header, {u"2"_s, u"Visa"_s, u"1234"_s, u"Savings"_s, u""_s, u""_s, u""_s, u""_s}, config);
    EXPECT_EQ(again->Account(), account) << "same label, same account";
    EXPECT_EQ(account->AccountType(), 8) << "a later row overwrites";
    EXPECT_EQ(account->Currency(), QString()) << "empty values included";

    // With neither an account name nor an ID, the row lands in the account labelled Default.
    const TParsedTransaction *plain = row(header, {u"3"_s, u""_s, u""_s, u""_s, u""_s, u"US"_s, u""_s, u""_s}, config);
    EXPECT_EQ(plain->Account()->AccountLabel(), u"Default"_s);
}

// A small bank export read the way the main window reads it: three files
// into one growing list, each with its own mapping.
TEST_F(TransactionParserTest, SmallBankFilesEndToEnd)
{
    TCSVConfig checking = clearedConfig();
    checking.StartLine = 2; // a title line above the header
    checking.DateField = u"Date"_s;
    checking.ColumnTypeField = u"Dr/Cr"_s;
    checking.AmountField = u"Amount"_s;
    checking.MemoField = u"Details1"_s;
    checking.NameField = u"Payee"_s;
    checking.Split1Field = u"Rent"_s;
    checking.Split2Field = u"Fees"_s;
    checking.AccountField = u"Account"_s;
    const QStringList checkingLines = {
        u""_s,
        u"Northbank statement"_s,
        u"Date,Dr/Cr,Amount,Details1,Details2,Payee,Rent,Fees,Account"_s,
        u"01/05/2020,DR,\"1,200.00\",Flat,January,Landlord,1190,10,Checking"_s,
        u"01/06/2020,CR,-50.00,Refund,,Vendor/Acme,,,Checking"_s,
        u"Total:,,1150.00,,,,,,"_s,
    };

    TCSVConfig card = clearedConfig();
    card.DateField = u"Posted"_s;
    card.ColumnTypeField = u"Kind"_s;
    card.AmountField = u"Value"_s;
    card.AccountField = u"Card"_s;
    const QStringList cardLines = {
        u"Posted,Kind,Value,Card"_s,
        u"02/01/2020,,25.00,Visa"_s,
        u"02/02/2020,CR,25.00,Visa"_s,
    };

    TCSVConfig broker = clearedConfig();
    broker.DateField = u"Date"_s;
    broker.AmountInField = u"In"_s;
    broker.AmountOutField = u"Out"_s;
    broker.MemoField = u"Memo"_s;
    broker.QuantityField = u"Shares"_s;
    broker.AccountField = u"Account"_s;
    const QStringList brokerLines = {
        u"Date;In;Out;Memo;Shares;Account"_s,
        u"03/01/2020;;1000.00;ACME CORP CL A COMMON;10;Brokerage"_s,
    };
    // Set after the lines are written; only the config at parse time matters.
    broker.CFieldSeparator = u';';

    // Each file is parsed with its own mapping into the same list, so rows are numbered 1 to 5
    // across the files.
    EXPECT_EQ(parse(checkingLines, checking, u"checking.csv"_s), 2);
    EXPECT_EQ(parse(cardLines, card, u"card.csv"_s), 2);
    EXPECT_EQ(parse(brokerLines, broker, u"broker.csv"_s), 1);
    ASSERT_EQ(transactions.size(), 5);

    const TParsedTransaction *rent = transactions.at(0);
    EXPECT_DOUBLE_EQ(rent->Date(), dayAt13(2020, 1, 5));
    EXPECT_DOUBLE_EQ(rent->Amount(), -1200) << "DR makes the amount negative";
    // Details1 continues into Details2, joined with a space.
    EXPECT_EQ(rent->Memo(), u"Flat January"_s);
    EXPECT_EQ(rent->Payee(), u"Landlord"_s);
    // The payee has no slash and the row is money out, so the name type is Vendor.
    EXPECT_EQ(rent->NameType(), u"Vendor"_s);
    EXPECT_EQ(rent->AccountName(), u"Checking"_s);
    // Two split columns are mapped, so the row has two parts.
    ASSERT_EQ(rent->Split().size(), 2);
    EXPECT_DOUBLE_EQ(rent->GetSplitAmounts(0), 1190);
    EXPECT_EQ(rent->GetSplitCategory(1), u"Fees /"_s);

    const TParsedTransaction *refund = transactions.at(1);
    EXPECT_DOUBLE_EQ(refund->Amount(), 50) << "CR makes the amount positive";
    EXPECT_EQ(refund->NameType(), u"Vendor"_s) << "named before the slash";
    EXPECT_EQ(refund->Memo(), u"Refund"_s) << "an empty continuation leaves no blank at the end";

    EXPECT_DOUBLE_EQ(transactions.at(2)->Amount(), -25) << "credit-only type column: unmarked row is a debit";
    EXPECT_DOUBLE_EQ(transactions.at(3)->Amount(), 25);
    // The card file's rows share the Visa account, and the checking rows use another one.
    EXPECT_EQ(transactions.at(2)->Account(), transactions.at(3)->Account());
    EXPECT_NE(transactions.at(0)->Account(), transactions.at(2)->Account());

    const TParsedTransaction *shares = transactions.at(4);
    EXPECT_DOUBLE_EQ(shares->Amount(), -1000) << "out column";
    // The security comes from the memo. The -1000 from the out column makes the action SELL, and
    // 1000 over 10 shares gives a price of 100.
    EXPECT_EQ(shares->SecurityName(), u"ACME CORP"_s);
    EXPECT_EQ(shares->InvestmentAction(), u"SELL"_s);
    EXPECT_DOUBLE_EQ(shares->Price(), 100);
    EXPECT_EQ(shares->Row(), 5);
}

// A real Dutch export: title line, header on line 2, ";" separator, C/D type
// column, unsigned amounts with decimal commas, day-first dates.
TEST_F(TransactionParserTest, RealExportWithCreditDebitColumn)
{
    QUIRLON_REQUIRE_SHARED();
    QStringList lines;
    QString error;
    // error receives the reason when reading fails and is printed with the assertion.
    ASSERT_TRUE(ReadTextFileLines(SharedPath(u"corpus/nl_knab.csv"_s), u"[auto]"_s, lines, error)) << error.toStdString();

    TCSVConfig config = clearedConfig();
    config.CFieldSeparator = u';';
    config.StartLine = 2;
    config.DateField = u"Transactiedatum"_s;
    config.ColumnTypeField = u"CreditDebet"_s;
    config.AmountField = u"Bedrag"_s;
    config.MemoField = u"Omschrijving"_s;
    config.NameField = u"Tegenrekeninghouder"_s;
    config.AccountIDField = u"Rekeningnummer"_s;
    config.CurrencyField = u"Valutacode"_s;

    // The file holds 28 transactions. Its first two rows are a debit and a credit of the same
    // 827.75.
    ASSERT_EQ(parse(lines, config, u"nl_knab.csv"_s), 28);
    const TParsedTransaction *first = transactions.first();
    EXPECT_DOUBLE_EQ(first->Date(), dayAt13(2019, 6, 21));
    EXPECT_DOUBLE_EQ(first->Amount(), -827.75);
    EXPECT_EQ(first->Payee(), u"Gert Janssen (FR)"_s);
    EXPECT_EQ(first->Memo(), u"Tresorie"_s);
    EXPECT_EQ(first->Currency(), u"EUR"_s);
    EXPECT_EQ(first->AccountID(), u"NL99KNAB9999999999"_s);
    EXPECT_DOUBLE_EQ(transactions.at(1)->Amount(), 827.75);

    const TParsedTransaction *last = transactions.last();
    EXPECT_DOUBLE_EQ(last->Date(), dayAt13(2019, 1, 7)) << "7 January, not 1 July";
    EXPECT_DOUBLE_EQ(last->Amount(), 7.02);
    // Each row's sign must agree with its type value, D meaning negative. All rows share the one
    // account given by the account ID column.
    for (const TParsedTransaction *t : transactions) {
        SCOPED_TRACE(t->Row());
        EXPECT_EQ(t->Amount() < 0, t->TransType() == u"D"_s);
        EXPECT_EQ(t->Account(), first->Account());
    }
}

// A row that names a debit and a credit account books two lines of one
// entry: the debit account's debit and the credit account's credit.
TEST_F(TransactionParserTest, RowsWithTwoAccountsBookTwoLines)
{
    // One booked line: the account it lands in and its signed amount.
    struct Line { QString account; double amount; };
    struct Case
    {
        const char *layout;
        QStringList lines;
        TCSVConfig config;
        QList<Line> expected; // in booking order; a debit is a negative amount
    };
    TCSVConfig oneAmount = clearedConfig();
    oneAmount.EntryField = u"Entry"_s;
    oneAmount.DateField = u"Date"_s;
    oneAmount.AccountField = u"Debit account"_s;
    oneAmount.CreditAccountField = u"Credit account"_s;
    oneAmount.AmountField = u"Amount"_s;
    oneAmount.MemoField = u"Text"_s;
    // A copy of oneAmount whose single amount is replaced by a debit-amount column and a
    // credit-amount column.
    TCSVConfig amountPerSide = oneAmount;
    amountPerSide.AmountField.clear();
    amountPerSide.AmountOutField = u"Debit amount"_s;
    amountPerSide.AmountInField = u"Credit amount"_s;
    // With one amount, the debit account gets the negative and the credit account the positive, in
    // that order. A negative amount swaps which account gets which. '...' on a side means another
    // row of the same entry books that side. A head row naming Multiple with 0 books nothing. With
    // an amount per side, account 0 with amount 0 marks the unused side.
    const Case cases[] = {
        {"one amount for both sides",
         {u"Entry,Date,Debit account,Credit account,Text,Amount"_s, u"1,07.01.2002,6642,1010,Frais,45.00"_s},
         oneAmount,
         {{u"6642"_s, -45}, {u"1010"_s, 45}}},
        {"a negative amount swaps the sides",
         {u"Entry,Date,Debit account,Credit account,Text,Amount"_s, u"3,12.01.2002,1010,6642,Retour,-15.00"_s},
         oneAmount,
         {{u"1010"_s, 15}, {u"6642"_s, -15}}},
        {"a side marked ... is booked on the sibling rows",
         {u"Entry,Date,Debit account,Credit account,Text,Amount"_s, u"4,14.01.2002,6512,...,Net,173.38"_s,
          u"4,14.01.2002,2200,...,TVA,13.17"_s, u"4,14.01.2002,...,1010,Total,186.55"_s},
         oneAmount,
         {{u"6512"_s, -173.38}, {u"2200"_s, -13.17}, {u"1010"_s, 186.55}}},
        {"a head row without an amount books nothing",
         {u"Entry,Date,Debit account,Credit account,Text,Amount"_s, u"7,13.04.2016,Multiple,1020,Divers,0"_s,
          u"7,13.04.2016,4300,1020,Assurance,650"_s},
         oneAmount,
         {{u"4300"_s, -650}, {u"1020"_s, 650}}},
        {"an amount per side; the unused side has code 0 and no amount",
         {u"Entry,Date,Debit account,Debit amount,Credit account,Credit amount,Text"_s,
          u"1338,2023/01/31,100,2,0,0,Sale"_s, u"1338,2023/01/31,0,0,500,1,Sale"_s,
          u"1338,2023/01/31,0,0,500,1,Sale"_s},
         amountPerSide,
         {{u"100"_s, -2}, {u"500"_s, 1}, {u"500"_s, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        // The list grows across cases; first marks where this case's lines begin.
        const qsizetype first = transactions.size();
        // parse counts booked lines, not file rows, so one row with two accounts yields two.
        EXPECT_EQ(parse(c.lines, c.config), c.expected.size());
        ASSERT_EQ(transactions.size() - first, c.expected.size());
        // The entry number is the first cell of the first data row, and every booked line must
        // carry it.
        const QString entry = c.lines.at(1).section(u',', 0, 0);
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            const TParsedTransaction *t = transactions.at(first + i);
            SCOPED_TRACE(i);
            EXPECT_EQ(t->AccountName(), c.expected[i].account);
            EXPECT_DOUBLE_EQ(t->Amount(), c.expected[i].amount);
            EXPECT_EQ(t->Entry(), entry);
            // All lines of an entry share one nonzero date and have a memo.
            EXPECT_EQ(t->Date(), transactions.at(first)->Date());
            EXPECT_NE(t->Date(), 0);
            EXPECT_FALSE(t->Memo().isEmpty());
        }
    }
}

TEST_F(TransactionParserTest, ARowWithOneAccountStaysOneLine)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AccountField = u"Account"_s;
    config.AmountField = u"Amount"_s;
    // '...' as an account and an amount of 0 drop nothing here, because no credit account column
    // is mapped.
    EXPECT_EQ(parse({u"Date,Account,Amount"_s, u"2024-01-05,...,12.50"_s, u"2024-01-06,Bank,0"_s}, config), 2)
        << "without a credit account column neither a blank account nor a zero amount drops a row";
    ASSERT_EQ(transactions.size(), 2);
    EXPECT_DOUBLE_EQ(transactions.at(0)->Amount(), 12.5);
}

// A cell that holds something but cannot be read is named on its row, never
// taken for zero or for a guessed date; an empty cell is no fault.
TEST_F(TransactionParserTest, CellsThatCannotBeReadAreNamedOnTheirRow)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.MemoField = u"Description"_s;
    config.AmountField = u"Amount"_s;
    const struct
    {
        QString line;
        QString fault; // empty: the row reads whole
        const char *rule;
    } cases[] = {
        {u"2024-01-05,Rent,N/A"_s, u"Amount \"N/A\" in column \"Amount\" cannot be read"_s, "no amount"},
        {u"2024-01-05,Salary,12345678901234567890"_s,
         u"Amount \"12345678901234567890\" in column \"Amount\" cannot be read"_s, "twenty digits"},
        {u"2024-01-05,Double,--5"_s, u"Amount \"--5\" in column \"Amount\" cannot be read"_s, "doubled minus"},
        {u"2024-01-05,Error,#DIV/0!"_s, u"Amount \"#DIV/0!\" in column \"Amount\" cannot be read"_s,
         "spreadsheet error"},
        {u"2024-02-30,Rent,3.00"_s, u"Date \"2024-02-30\" in column \"Date\" cannot be read as a date"_s,
         "no such day"},
        {u"1900-01-01,Rent,3.00"_s, u"Date \"1900-01-01\" in column \"Date\" cannot be read as a date"_s,
         "a year before any the journal books"},
        {u"0001-01-01,Rent,3.00"_s, u"Date \"0001-01-01\" in column \"Date\" cannot be read as a date"_s,
         "the year 1 is no 2001"},
        {u"\uFEFF2024-01-15,Rent,3.00"_s, u"Date \"\uFEFF2024-01-15\" in column \"Date\" cannot be read as a date"_s,
         "a stray byte-order mark"},
        {u"2024-01-05,Shop,-7.25"_s, QString(), "a whole row"},
        {u"2024-01-05,Nothing,"_s, QString(), "an empty amount is no fault"},
        {u"2024-01-05,Dash,-"_s, QString(), "a dash is an empty amount"},
        {u"Pending,Card,4.00"_s, QString(), "a date without a digit is no date yet, no fault"},
        {u",Card,4.00"_s, QString(), "an empty date is no date yet"},
        {u"\u0662\u0660\u0662\u0664-\u0660\u0661-\u0660\u0665,Arabic digits,\u0664\u066B\u0665\u0660"_s, QString(),
         "digits of another script"},
    };
    // All cases go into one file, so rows line up with cases by index.
    QStringList lines = {u"Date,Description,Amount"_s};
    for (const auto &c : cases)
        lines << c.line;
    ASSERT_EQ(parse(lines, config), std::size(cases)) << "every row with something in it stays a row";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].rule);
        const TParsedTransaction *t = transactions.at(qsizetype(i));
        // ReadFaults lists one message per unreadable cell; an empty expectation means no message
        // at all.
        EXPECT_EQ(t->ReadFaults(), cases[i].fault.isEmpty() ? QStringList() : QStringList{cases[i].fault});
        if (!cases[i].fault.isEmpty() && cases[i].fault.startsWith(u"Date"_s)) {
            EXPECT_EQ(t->Date(), 0) << "never a guessed date";
        }
    }
    // The last case writes its date and amount in another script's digits and decimal mark, and
    // they still read as a plain date and 4.5.
    EXPECT_DOUBLE_EQ(transactions.last()->Date(), dayAt13(2024, 1, 5));
    EXPECT_DOUBLE_EQ(transactions.last()->Amount(), 4.5);
}

TEST_F(TransactionParserTest, UnreadableCellsOfEveryMoneyColumnAreNamed)
{
    TCSVConfig inOut = clearedConfig();
    inOut.DateField = u"Date"_s;
    inOut.AmountInField = u"Paid in"_s;
    inOut.AmountOutField = u"Paid out"_s;
    // The quoted '5,5,5' reaches Paid out as one cell, fails to read, and the fault names that
    // column.
    EXPECT_EQ(parse({u"Date,Paid in,Paid out"_s, u"2024-01-05,12.00,"_s, u"2024-01-06,,\"5,5,5\""_s}, inOut), 2);
    EXPECT_EQ(transactions.at(1)->ReadFaults(),
              QStringList{u"Amount \"5,5,5\" in column \"Paid out\" cannot be read"_s});

    TCSVConfig split = clearedConfig();
    split.DateField = u"Date"_s;
    split.AmountField = u"Amount"_s;
    split.Split1Field = u"Rent"_s;
    const qsizetype first = transactions.size();
    // An unreadable cell in a split column is named under that split column's own name.
    EXPECT_EQ(parse({u"Date,Amount,Rent"_s, u"2024-01-05,10,#VALUE!"_s}, split), 1);
    EXPECT_EQ(transactions.at(first)->ReadFaults(),
              QStringList{u"Amount \"#VALUE!\" in column \"Rent\" cannot be read"_s});

    TCSVConfig twoAccounts = clearedConfig();
    twoAccounts.DateField = u"Date"_s;
    twoAccounts.AccountField = u"Debit account"_s;
    twoAccounts.CreditAccountField = u"Credit account"_s;
    twoAccounts.AmountField = u"Amount"_s;
    const qsizetype sides = transactions.size();
    // '0x10' fails to read, and each of the two booked lines carries one fault for it.
    EXPECT_EQ(parse({u"Date,Debit account,Credit account,Amount"_s, u"2024-01-05,6100,1000,0x10"_s}, twoAccounts), 2)
        << "both sides stay, each naming the cell, rather than vanish as zero";
    EXPECT_EQ(transactions.at(sides)->ReadFaults().size(), 1);
    EXPECT_EQ(transactions.at(sides + 1)->ReadFaults().size(), 1);
}

// A type column of letters that name the other side in some languages: the
// pair of values says which is which.
TEST_F(TransactionParserTest, LetterPairsOfATypeColumnReadAsThePairSays)
{
    struct Case
    {
        QStringList types;
        QList<double> amounts;
        const char *rule;
    };
    // A letter's meaning depends on its partner. C is a charge next to A, but a credit next to D.
    // D is a credit next to MD, but a debit next to C. With only C in the column, every row stays
    // positive.
    const Case cases[] = {
        {{u"C"_s, u"A"_s, u"C"_s}, {-10, 20, -30}, "Cargo/Abono: C is the charge"},
        {{u"MD"_s, u"D"_s, u"MD"_s}, {-10, 20, -30}, "Ma dati/Dal: D is the credit"},
        {{u"D"_s, u"C"_s, u"D"_s}, {-10, 20, -30}, "Debit/Credit as the letters say"},
        {{u"S"_s, u"H"_s, u"H"_s}, {-10, 20, 30}, "Soll/Haben"},
        {{u"C"_s, u"C"_s, u"C"_s}, {10, 20, 30}, "one letter alone keeps its own reading"},
    };
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    config.ColumnTypeField = u"Type"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        transactions.clear();
        ResetTransactionModel();
        QStringList lines = {u"Date,Type,Amount"_s};
        const QStringList amounts = {u"10.00"_s, u"20.00"_s, u"30.00"_s};
        for (qsizetype i = 0; i < c.types.size(); ++i)
            lines << u"01/0"_s + QString::number(i + 1) + u"/2020,"_s + c.types[i] + u',' + amounts[i];
        ASSERT_EQ(parse(lines, config), 3);
        EXPECT_EQ(amountsRead(), c.amounts);
    }
}

// "CR 100.00" is the same mark as "100.00 CR": in a file that also marks
// DR, both forms are money in.
TEST_F(TransactionParserTest, CreditMarkBeforeTheAmountReadsLikeOneAfterIt)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    const QStringList lines = {u"Date,Memo,Amount"_s, u"01/05/2020,Fee,45.20 DR"_s, u"01/06/2020,Salary,CR 100.00"_s,
                               u"01/07/2020,Refund,12.00 CR"_s, u"01/08/2020,Card,DR 7.50"_s};
    ASSERT_EQ(parse(lines, config), 4);
    // The mark's position does not matter: DR before or after the number gives a negative amount,
    // and CR before or after gives a positive one.
    EXPECT_EQ(amountsRead(), (QList<double>{-45.2, 100, 12, -7.5}));
}

// Opening and closing balances, totals and carried-forward lines stand at
// either end of a statement and of each section (a second section repeats
// the header); dated or not, they are no transactions. Journal lines keep
// their opening-balance entries.
TEST_F(TransactionParserTest, BalanceAndTotalRowsAtTheEndsOfEachSectionAreNoRows)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"Data"_s;
    config.MemoField = u"Descrizione"_s;
    config.AmountField = u"Importo"_s;
    config.CFieldSeparator = u';';
    const QStringList lines = {
        u"Data;Descrizione;Importo"_s,
        u"01/01/2019;Saldo iniziale al 01/01/2019;1.000,00"_s,
        u"01/02/2019;Pagamento POS;-20,00"_s,
        u"01/03/2019;Saldo;5,00"_s, // a row in the middle keeps whatever it holds
        u"01/04/2019;Bonifico;300,00"_s,
        u"01/31/2019;Saldo finale;1.285,00"_s,
        u";Totale:;1.285,00"_s,
        u"Data;Descrizione;Importo"_s,
        u"02/01/2019;Opening balance;1.285,00"_s,
        u"02/02/2019;Carried forward from page 1;0,00"_s,
        u"02/03/2019;Total Tankstelle;-40,00"_s,
        u"02/28/2019;Closing balance;1.245,00"_s,
        u"02/28/2019;Итого;1.245,00"_s,
    };
    // At the start and end of each section, rows naming a balance, a total or a carried-forward
    // amount are dropped, along with the repeated header. 'Saldo' in the middle stays because it
    // is at no end. Four rows remain, numbered 1 to 4 in order.
    ASSERT_EQ(parse(lines, config), 4);
    QStringList memos;
    for (const TParsedTransaction *t : transactions)
        memos << t->Memo();
    EXPECT_EQ(memos, (QStringList{u"Pagamento POS"_s, u"Saldo"_s, u"Bonifico"_s, u"Total Tankstelle"_s}));
    QList<int> rows;
    for (const TParsedTransaction *t : transactions)
        rows << t->Row();
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4}));

    transactions.clear();
    ResetTransactionModel();
    // With an entry column mapped, the rows are journal lines, and both opening-balance lines are
    // kept.
    config.EntryField = u"Entry"_s;
    const QStringList journal = {u"Entry;Data;Descrizione;Importo"_s, u"1;06/30/2018;Opening Balances;3367,20"_s,
                                 u"1;06/30/2018;Opening Balances;-3367,20"_s};
    EXPECT_EQ(parse(journal, config), 2) << "journal lines are entries";
}

// Dates written without a year take the year of the period a title line
// states: the latest year that puts them on or before its end.
TEST_F(TransactionParserTest, DatesWithoutAYearTakeTheYearATitleStates)
{
    struct Case
    {
        QString title;
        QList<QDate> dates; // of 12/29, 01/03 and 06/15/2018
        const char *rule;
    };
    // The year setting is read before the cases so that the case without a period can expect it.
    const int currentYear = TDateHelper::GetYearIfMissing();
    // Only rows without a year take one; 06/15/2018 keeps its own. A title naming a year, or a
    // range ending in it, puts both 12/29 and 01/03 in that year. A title naming a month uses that
    // month's end: 01/03 takes its year, and 12/29 takes the year before, the latest year that
    // does not pass the end.
    const Case cases[] = {
        {u"Statement 2019"_s, {{2019, 12, 29}, {2019, 1, 3}, {2018, 6, 15}}, "a year"},
        {u"Kontoauszug 01.01.2019 – 31.12.2019"_s, {{2019, 12, 29}, {2019, 1, 3}, {2018, 6, 15}},
         "a range of dates"},
        {u"招商银行信用卡对账单（个人 2024年01月）"_s,
         {{2023, 12, 29}, {2024, 1, 3}, {2018, 6, 15}}, "a statement month: December is the year before"},
        {u"Statement for January 2024"_s, {{2023, 12, 29}, {2024, 1, 3}, {2018, 6, 15}}, "a month by name"},
        {u"Account 12345678"_s, {{currentYear, 12, 29}, {currentYear, 1, 3}, {2018, 6, 15}},
         "no period: the year setting"},
    };
    TCSVConfig config = clearedConfig();
    config.DateField = u"Date"_s;
    config.AmountField = u"Amount"_s;
    config.CHasHeader = true;
    config.StartLine = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        transactions.clear();
        ResetTransactionModel();
        const QStringList lines = {c.title, u"Date,Amount"_s, u"12/29,1.00"_s, u"01/03,2.00"_s, u"06/15/2018,3.00"_s};
        ASSERT_EQ(parse(lines, config), 3);
        for (qsizetype i = 0; i < c.dates.size(); ++i)
            EXPECT_EQ(int(transactions[i]->Date()), int(dayOf(c.dates[i].year(), c.dates[i].month(), c.dates[i].day())))
                << i;
    }

    // A year the user set for such dates wins over the title's.
    transactions.clear();
    ResetTransactionModel();
    TDateHelper::SetYearIfMissing(2015);
    ASSERT_EQ(parse({u"Statement 2019"_s, u"Date,Amount"_s, u"12/29,1.00"_s}, config), 1);
    EXPECT_EQ(int(transactions[0]->Date()), int(dayOf(2015, 12, 29)));
}

// A type value that names neither side: the row goes the way the typed rows
// of its category go, and stays money in where they say nothing.
TEST_F(TransactionParserTest, ANeutralTypeFollowsTheRowsOfItsCategory)
{
    TCSVConfig config = clearedConfig();
    config.DateField = u"交易时间"_s;
    config.AmountField = u"金额"_s;
    config.ColumnTypeField = u"收/支"_s;
    // An expense row, then two rows with the neutral type value in different categories, then an
    // income row. The neutral row in the expense row's category follows it and turns negative,
    // -82. The neutral row whose category has no typed row stays money in at 16.03.
    const QStringList lines = {
        u"交易时间,交易分类,交易对方,收/支,金额"_s,
        u"2023-07-10 13:10:16,日用百货,Shop,支出,9.90"_s,
        u"2023-01-10 13:10:16,日用百货,Shop,不计收支,82.00"_s,
        u"2023-02-04 18:21:04,退款,Shop,不计收支,16.03"_s,
        u"2023-01-18 10:17:29,转账红包,Friend,收入,28.50"_s,
    };
    ASSERT_EQ(parse(lines, config), 4);
    EXPECT_EQ(amountsRead(), (QList<double>{-9.9, -82, 16.03, 28.5}));
}
