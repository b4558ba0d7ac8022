/*
 * Checks the journal validation against hand-built transaction lists and against what the journal
 * writer emits. CheckJournalLine judges one line's date, account name, number and type, payee name
 * type and memo length, and returns whether it added an issue. CheckJournalEntries clears the
 * issue list, runs the line checks, groups lines into entries by entry number and date (unnumbered
 * lines by date alone), and reports entries whose cents do not balance; it returns a count and can
 * also feed each issue to a sink. IsJournalReady answers whether a list passes at a given level.
 * The last two cases write lists with BuildJournalDocument, read them back and require that the
 * written amounts agree with the checks.
 */
#include "app/ImportSession.h"
#include "journal/QBJParser.h"
#include "support/JournalReader.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/SharedData.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives the spreadsheet-style serial date the checks expect: whole days since 30 December 1899, so
// day(1900, 1, 1) is 2 plus the fraction, and a raw 0 or 1 lands on 30 or 31 December 1899.
double day(int year, int month, int dayOfMonth)
{
    // The 13/24 fraction sets the time to 13:00; the whole part alone carries the day.
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, dayOfMonth))) + 13.0 / 24.0;
}

class JournalChecksTest : public ::testing::Test
{
protected:
    // Every case starts from an emptied transaction model and a fully described Bank account, so a
    // line added without its own account raises no account issues.
    void SetUp() override
    {
        ResetTransactionModel();
        bank = new TParsedAccount(u"f.csv"_s);
        bank->SetAccountName(u"Bank"_s);
        bank->SetAccountID(u"1"_s);
        bank->SetAccountRawType(u"Bank"_s);
    }
    void TearDown() override { ResetTransactionModel(); }

    // Appends a line to the fixture list, on the Bank account unless another is given, and returns
    // it so a case can set payee or row afterwards.
    TParsedTransaction *add(const QString &entry, double date, double in, double out, TParsedAccount *account = nullptr)
    {
        auto *t = new TParsedTransaction(account ? account : bank);
        t->SetEntry(entry);
        t->SetDate(date);
        t->SetAmountIn(in);
        t->SetAmountOut(out);
        // Rows follow append order starting at 1, matching the "Row N" prefix of issues; callers
        // override this with SetRow when two lines must share a row.
        t->SetRow(int(list.size()) + 1);
        list.append(t);
        return t;
    }

    ScopedDefaults defaults;
    TParsedAccount *bank = nullptr;
    TJournalList list;
    QStringList issues;
};

} // namespace

// The stale entry shows that CheckJournalEntries clears the issue list before reporting; an empty
// list yields zero and is ready.
TEST_F(JournalChecksTest, EmptyListIsReady)
{
    issues = QStringList{u"stale"_s};
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 0);
    EXPECT_TRUE(issues.isEmpty()) << "the list is cleared first";
    EXPECT_TRUE(IsJournalReady(list, 1));
}

TEST_F(JournalChecksTest, LineChecks)
{
    // target is the raw type chosen in the account mapping; expected lists the issues in the order
    // the checks emit them, and rule labels the trace.
    struct Case { QString name, id, rawType, target, payee, nameType; double date; QStringList expected; const char *rule; };
    const Case cases[] = {
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, u"Acme"_s, u"Vendor"_s, day(2026, 1, 1), {}, "a good line"},
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, {}, {}, 0, {u"Row 1: Warning - Date does not look correct"_s}, "no date"},
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, {}, {}, 1, {u"Row 1: Warning - Date does not look correct"_s},
         "31 December 1899"},
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, {}, {}, 2, {}, "1 January 1900 is fine"},
        {{}, u"1"_s, u"Bank"_s, {}, {}, {}, day(2026, 1, 1), {u"Row 1: Critical - Account Name is missing"_s}, "no name"},
        {u"Bank"_s, {}, u"Bank"_s, {}, {}, {}, day(2026, 1, 1), {u"Row 1: Critical - Account Number is missing"_s},
         "no number"},
        {u"Bank"_s, u"1"_s, {}, {}, {}, {}, day(2026, 1, 1),
         {u"Row 1: Critical - Account Type (Bank, Income, Expense, etc.) is missing"_s}, "no type"},
        {u"Bank"_s, u"1"_s, u"Checking"_s, {}, {}, {}, day(2026, 1, 1),
         {u"Row 1: Critical - Account Type \"Checking\" is not recognized"_s}, "unknown type, quoted"},
        {u"Bank"_s, u"1"_s, u"Checking"_s, u"Bank"_s, {}, {}, day(2026, 1, 1), {}, "the mapped type counts"},
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, u"Acme"_s, {}, day(2026, 1, 1),
         {u"Row 1: Critical - Name Type for \"Acme\" is missing (is it Vendor, Customer, Employee, Other?)"_s},
         "payee without name type"},
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, u"Acme"_s, u"Partner"_s, day(2026, 1, 1),
         {u"Row 1: Critical - Name Type \"Partner\" for \"Acme\" is not recognized"_s},
         "a name type outside the four kinds"},
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, u"{type}"_s, u"{payee}"_s, day(2026, 1, 1),
         {u"Row 1: Critical - Name Type \"{payee}\" for \"{type}\" is not recognized"_s},
         "values that look like placeholders stay as they are"},
        {u"Bank"_s, u"1"_s, u"Bank"_s, {}, u"Acme"_s, u"oThEr"_s, day(2026, 1, 1), {}, "name types ignore case"},
        {{}, {}, {}, {}, u"Acme"_s, {}, 0,
         {u"Row 1: Warning - Date does not look correct"_s, u"Row 1: Critical - Account Name is missing"_s,
          u"Row 1: Critical - Account Number is missing"_s,
          u"Row 1: Critical - Account Type (Bank, Income, Expense, etc.) is missing"_s,
          u"Row 1: Critical - Name Type for \"Acme\" is missing (is it Vendor, Customer, Employee, Other?)"_s},
         "all at once, in order"},
    };
    // Each case builds its own account and line, so no setting leaks from one case into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TParsedAccount account(u"f.csv"_s);
        account.SetAccountName(c.name);
        account.SetAccountID(c.id);
        account.SetAccountRawType(c.rawType);
        account.SetTargetAccountRawType(c.target);
        TParsedTransaction t(&account);
        t.SetRow(1);
        t.SetDate(c.date);
        t.SetPayee(c.payee);
        t.SetNameType(c.nameType);
        // Cleared so each comparison sees only this case's issues.
        issues.clear();
        // CheckJournalLine returns true exactly when it reported something, which the expected
        // list being non-empty encodes.
        EXPECT_EQ(CheckJournalLine(&t, &issues, 1), !c.expected.isEmpty());
        EXPECT_EQ(issues, c.expected);
    }
}

// The number chosen in the account mapping is the account's number, for
// the checks as for the file; a memo the journal cuts is said.
TEST_F(JournalChecksTest, MappedNumberAndLongMemo)
{
    // An account with a name and type but no number fails until the mapping gives it a target
    // number.
    TParsedAccount unnumbered(u"f.csv"_s);
    unnumbered.SetAccountName(u"Meals"_s);
    unnumbered.SetAccountRawType(u"Expense"_s);
    TParsedTransaction t(&unnumbered);
    t.SetRow(3);
    t.SetDate(day(2026, 1, 1));
    EXPECT_TRUE(CheckJournalLine(&t, &issues, 1));
    EXPECT_EQ(issues, QStringList{u"Row 3: Critical - Account Number is missing"_s});
    unnumbered.SetTargetAccountID(u"5000"_s);
    issues.clear();
    EXPECT_FALSE(CheckJournalLine(&t, &issues, 1));

    // 4095 characters pass silently; one more triggers the truncation warning.
    t.SetMemo(QString(4095, u'm'));
    EXPECT_FALSE(CheckJournalLine(&t, &issues, 1));
    t.SetMemo(QString(4096, u'm'));
    EXPECT_TRUE(CheckJournalLine(&t, &issues, 1));
    EXPECT_EQ(issues, QStringList{u"Row 3: Warning - Memo longer than 4095 characters: the journal gets its first 4095"_s});
    // IsJournalReady takes any list of lines, here one built in place; at level 9 a Warning alone
    // does not block.
    EXPECT_TRUE(IsJournalReady({&t}, 9)) << "a Warning only";
}

// A raw date of 1 is 31 December 1899, so the balanced five-and-five entry draws only the date
// Warning.
TEST_F(JournalChecksTest, LevelsSelectTheChecks)
{
    TParsedTransaction *undated = add(u"1"_s, 1, 5, 5);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 1);
    EXPECT_EQ(issues, QStringList{u"Row 1: Warning - Date does not look correct"_s});
    EXPECT_TRUE(IsJournalReady(list, 9)) << "warnings do not block";
    // At level 5 that same Warning already blocks readiness.
    EXPECT_FALSE(IsJournalReady(list, 5));

    // A payee without a name type adds a Critical, which blocks at both 9 and 10.
    undated->SetPayee(u"Acme"_s);
    EXPECT_FALSE(IsJournalReady(list, 9));
    EXPECT_FALSE(IsJournalReady(list, 10));
    issues = QStringList{u"stale"_s};
    // At level 11 no check runs, yet the stale issue is still cleared and the count is zero.
    EXPECT_EQ(CheckJournalEntries(list, &issues, 11), 0) << "above Critical nothing runs";
    EXPECT_TRUE(issues.isEmpty());
}

// The first line has both a missing account name and a payee without a name type, two issues, but
// the count goes up by one; the second line is clean and balances the entry.
TEST_F(JournalChecksTest, OneCountPerLineHoweverManyChecksFire)
{
    TParsedAccount nameless(u"f.csv"_s);
    nameless.SetAccountID(u"2"_s);
    nameless.SetAccountRawType(u"Bank"_s);
    TParsedTransaction *t = add(u"1"_s, day(2026, 1, 1), 5, 0, &nameless);
    t->SetPayee(u"Acme"_s);
    add(u"1"_s, day(2026, 1, 1), 0, 5);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 1);
    EXPECT_EQ(issues.size(), 2);
}

// A statement row becomes two lines of one entry; what is wrong with the
// row (its date, its payee's name type) is said once, not once per line.
TEST_F(JournalChecksTest, TheLinesOfOneRowReportItsFaultOnce)
{
    // Both lines get a raw date of 0, so each one would draw the date Warning on its own.
    const QString dateWrong = u"Date does not look correct"_s;
    struct Case
    {
        QString secondEntry;
        int secondRow;
        int count;
        QStringList issues;
        const char *rule;
    };
    const Case cases[] = {
        {u"1"_s, 1, 1, {u"Row 1: Warning - "_s + dateWrong}, "same row, same entry: once"},
        {u"1"_s, 2, 2, {u"Row 1: Warning - "_s + dateWrong, u"Row 2: Warning - "_s + dateWrong}, "another row"},
        {u"2"_s, 1, 2, {u"Row 1: Warning - "_s + dateWrong, u"Row 1: Warning - "_s + dateWrong}, "another entry"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        list.clear();
        add(u"1"_s, 0, 0, 5)->SetRow(1);
        // The first line is a debit of 5 and the second a credit of 5, so with the same entry
        // number they balance; with different numbers each entry is unbalanced.
        add(c.secondEntry, 0, 5, 0)->SetRow(c.secondRow);
        const int count = CheckJournalEntries(list, &issues, 1);
        // Only the date warnings are compared; balance issues from the two-entry case are counted
        // separately.
        const QStringList lineIssues = issues.filter(dateWrong);
        EXPECT_EQ(lineIssues, c.issues);
        // The count is the number of lines with a date fault plus one per extra issue: in the
        // two-entry case, 2 dated lines plus 2 unbalanced entries makes 4.
        EXPECT_EQ(count, c.count + int(issues.size() - lineIssues.size()));
    }

    // A fault the second line alone has is still its own.
    list.clear();
    // A second line in the same row and entry, but on an account with no name, keeps its own
    // Critical even though its date fault is merged with the first line's.
    TParsedAccount nameless(u"f.csv"_s);
    nameless.SetAccountID(u"2"_s);
    nameless.SetAccountRawType(u"Expense"_s);
    add(u"1"_s, 0, 0, 5)->SetRow(1);
    add(u"1"_s, 0, 5, 0, &nameless)->SetRow(1);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 2);
    EXPECT_EQ(issues, (QStringList{u"Row 1: Warning - "_s + dateWrong, u"Row 1: Critical - Account Name is missing"_s}));
}

// Many lines share a few accounts; each account's type is judged on its own,
// however the lines of the accounts alternate.
TEST_F(JournalChecksTest, EachAccountsTypeIsJudgedOnItsOwn)
{
    // Checking is not a recognised type while the lower-case "credit card" draws no issue.
    TParsedAccount checking(u"f.csv"_s), card(u"f.csv"_s);
    checking.SetAccountName(u"Checking"_s);
    checking.SetAccountID(u"2"_s);
    checking.SetAccountRawType(u"Checking"_s);
    card.SetAccountName(u"Card"_s);
    card.SetAccountID(u"3"_s);
    card.SetAccountRawType(u"credit card"_s);
    // Five pairs are added, each pair's first line on the listed account and its second on Bank;
    // entry numbers come from the list size before the pair, so they are 1, 3, 5, 7, 9 and each
    // pair balances. Checking sits on rows 3 and 7, so exactly those two are reported.
    for (TParsedAccount *account : {bank, &checking, &card, &checking, bank}) {
        add(QString::number(list.size() + 1), day(2026, 1, 1), 5, 0, account);
        add(QString::number(list.size()), day(2026, 1, 1), 0, 5);
    }
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 2);
    EXPECT_EQ(issues, (QStringList{u"Row 3: Critical - Account Type \"Checking\" is not recognized"_s,
                                   u"Row 7: Critical - Account Type \"Checking\" is not recognized"_s}));
}

TEST_F(JournalChecksTest, EntriesMustBalanceWithinOneCent)
{
    // debit feeds the out amount and credit the in amount.
    struct Case { double debit; double credit; int count; const char *rule; };
    const Case cases[] = {
        {100.00, 99.99, 0, "one cent apart balances"},
        {100.00, 99.98, 1, "two cents apart does not"},
        {0.1 + 0.2, 0.3, 0, "summed in whole cents"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        list.clear();
        add(u"1"_s, day(2026, 1, 1), 0, c.debit);
        add(u"1"_s, day(2026, 1, 1), c.credit, 0);
        EXPECT_EQ(CheckJournalEntries(list, &issues, 1), c.count);
        if (c.count) {
            EXPECT_EQ(issues, QStringList{u"Critical - Debits and Credits are not balanced within entry #1"_s});
        }
    }
}

// Entry 1 is 10 against 5 and entry 2 balances; the lone unnumbered line of 3 on 2 January forms
// its own entry. Balance issues carry no row prefix.
TEST_F(JournalChecksTest, OnlyTheUnbalancedEntryIsReported)
{
    add(u"1"_s, day(2026, 1, 1), 0, 10);
    add(u"1"_s, day(2026, 1, 1), 5, 0);
    add(u"2"_s, day(2026, 1, 1), 0, 7);
    add(u"2"_s, day(2026, 1, 1), 7, 0);
    add(QString(), day(2026, 1, 2), 3, 0);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 2);
    EXPECT_EQ(issues, (QStringList{u"Critical - Debits and Credits are not balanced within entry #1"_s,
                                   u"Critical - Debits and Credits are not balanced within the lines of 2026-01-02 "
                                   u"without an entry number"_s}))
        << "lines without an entry number are named by their date";
}

// Each issue reaches the sink as its issue line says it, with the row it
// concerns, or for an unbalanced entry the rows of all its lines.
TEST_F(JournalChecksTest, EachIssueReachesTheSinkWithWhatItConcerns)
{
    // The nameless account gives row 2 an AccountNameMissing issue, reported before the balance
    // issues of its entry.
    TParsedAccount *nameless = new TParsedAccount(u"f.csv"_s);
    nameless->SetAccountID(u"2"_s);
    nameless->SetAccountRawType(u"Bank"_s);
    add(u"1"_s, day(2026, 1, 1), 0, 10);
    add(u"1"_s, day(2026, 1, 1), 5, 0, nameless);
    add(QString(), day(2026, 1, 2), 3, 0);
    QList<TJournalIssue> found;
    const int count =
        CheckJournalEntries(list, &issues, 1, [&found](const TJournalIssue &issue) { found << issue; });
    EXPECT_EQ(count, 3);
    ASSERT_EQ(found.size(), issues.size());
    // Each sink issue's Text is the tail of the matching issue line, after the row and level
    // prefix.
    for (qsizetype i = 0; i < found.size(); ++i)
        EXPECT_TRUE(issues[i].endsWith(found[i].Text)) << issues[i].toStdString();

    EXPECT_EQ(found[0].Check, TJournalCheck::AccountNameMissing);
    EXPECT_EQ(found[0].Row, 2);
    EXPECT_EQ(found[1].Check, TJournalCheck::EntryUnbalanced);
    // A balance issue has Row 0 and lists every row of its entry in Rows instead.
    EXPECT_EQ(found[1].Row, 0);
    EXPECT_EQ(found[1].Rows, (QList<int>{1, 2}));
    EXPECT_EQ(found[1].Entry, u"1"_s);
    EXPECT_EQ(found[2].Check, TJournalCheck::EntryUnbalanced);
    EXPECT_EQ(found[2].Rows, QList<int>{3});
    // The unnumbered group has an empty Entry and is identified by its Date, which IssueDateText
    // renders as year-month-day.
    EXPECT_TRUE(found[2].Entry.isEmpty());
    EXPECT_EQ(IssueDateText(found[2].Date), u"2026-01-02"_s);
}

// Entry 3 spans two dates; the checks split it at the first line with a new date and flag that
// line, while each half balances.
TEST_F(JournalChecksTest, ChangingDateInsideAnEntrySplitsIt)
{
    add(u"3"_s, day(2026, 3, 1), 0, 10);
    add(u"3"_s, day(2026, 3, 1), 10, 0);
    add(u"3"_s, day(2026, 3, 2), 0, 4);
    add(u"3"_s, day(2026, 3, 2), 4, 0);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 1) << "both halves balance on their own";
    EXPECT_EQ(issues, QStringList{u"Row 3: Critical - Dates must be the same within an entry."_s});

    list.clear();
    add(u"3"_s, day(2026, 3, 1), 0, 10);
    add(u"3"_s, day(2026, 3, 2), 10, 0);
    // Here each half holds one side only, so the date fault and two balance faults give a count of
    // 3.
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 3);
    EXPECT_EQ(issues, (QStringList{u"Row 2: Critical - Dates must be the same within an entry."_s,
                                   u"Critical - Debits and Credits are not balanced within entry #3"_s,
                                   u"Critical - Debits and Credits are not balanced within entry #3"_s}))
        << "the entry is checked once per date, in walking order";
}

// The totals are the cents the file shows: four quarter-cent-off debits are
// written as 1.02 against a credit of 1.00, and the side of a line with both
// amounts follows its net amount.
TEST_F(JournalChecksTest, BalanceIsCountedInTheCentsTheWriterPrints)
{
    // in is a credit and out a debit; each case lists one entry's lines.
    struct Amounts { double in; double out; };
    struct Case { std::vector<Amounts> lines; int count; const char *rule; };
    const double huge = 1e300;
    // In the first case 0.125 is written 0.13 and 0.375 is written 0.38, so the debits total 0.13
    // + 0.13 + 0.38 + 0.38 = 1.02 against 1.00, two cents apart, although the raw doubles sum to
    // exactly 1.00.
    const Case cases[] = {
        {{{0, 0.125}, {0, 0.125}, {0, 0.375}, {0, 0.375}, {1.00, 0}}, 1, "each half cent is written rounded up"},
        {{{0, 0.125}, {0.125, 0}}, 0, "the same rounding on both sides"},
        {{{10, 3}, {0, 7}}, 0, "a line with both amounts is a credit of 7.00"},
        {{{10, 3}, {0, 13}}, 1, "not a credit of 10.00 and a debit of 3.00"},
        {{{-5, 0}, {0, -5}}, 0, "negative amounts change sides"},
        {{{5, 5}, {0, 0}}, 0, "lines that net to zero are not written"},
        {{{0, 2.675}, {2.67, 0}}, 0, "2.675 is stored just below the half and written 2.67"},
        {{{0, 0.005}, {0.01, 0}}, 0, "0.005 is stored just above the half and written 0.01"},
        {{{huge, 0}, {0, huge}}, 1, "amounts too large to count in cents never pass"},
        {{{std::nan(""), 0}, {0, 1}}, 1, "an amount that is no number never passes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        list.clear();
        for (const Amounts &line : c.lines)
            add(u"1"_s, day(2026, 1, 1), line.in, line.out);
        // Printing the issues on failure shows which rule the counted result broke.
        EXPECT_EQ(CheckJournalEntries(list, &issues, 1), c.count) << issues.join(u'\n').toStdString();
    }
}

// Lines without an entry number form one entry per date, as the writer
// groups them; a new date there is no fault, but each date must balance.
TEST_F(JournalChecksTest, LinesWithoutEntryNumberGroupByDate)
{
    // Two dates of unnumbered lines, each balanced on its own, give no fault at all.
    add(QString(), day(2026, 3, 1), 0, 10);
    add(QString(), day(2026, 3, 1), 10, 0);
    add(QString(), day(2026, 3, 2), 0, 4);
    add(QString(), day(2026, 3, 2), 4, 0);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 0) << issues.join(u'\n').toStdString();
    EXPECT_TRUE(IsJournalReady(list, 9));

    list.clear();
    // One unbalanced side per date: both dates are reported, each by its date.
    add(QString(), day(2026, 3, 1), 0, 10);
    add(QString(), day(2026, 3, 2), 10, 0);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 2);
    EXPECT_EQ(issues, (QStringList{u"Critical - Debits and Credits are not balanced within the lines of 2026-03-01 "
                                   u"without an entry number"_s,
                                   u"Critical - Debits and Credits are not balanced within the lines of 2026-03-02 "
                                   u"without an entry number"_s}))
        << "each date is its own entry and must balance alone";
}

namespace {

// The entry numbers of the written entries whose debits and credits, as
// the file shows them, are more than one cent apart, in document order.
QStringList writtenUnbalancedEntries(const TJournalList &list)
{
    // The lines are joined with CRLF into one text before ReadJournal parses it back into entries.
    QStringList lines;
    BuildJournalDocument(list, lines);
    const TReadJournal read = ReadJournal(lines.join(u"\r\n"_s));
    EXPECT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
    QStringList unbalanced;
    for (const TReadJournalEntry &entry : read.entries) {
        // Debits add and credits subtract in whole cents, so a balanced entry ends at zero and one
        // cent either way still passes.
        qint64 balance = 0;
        for (const TReadJournalLine &line : entry.lines) {
            qint64 cents = 0;
            // Every written amount must parse as cents; a failure here means the writer produced
            // text the reader rejects.
            EXPECT_TRUE(AmountTextCents(line.amount, cents)) << qPrintable(line.amount);
            balance += line.debit ? cents : -cents;
        }
        if (std::llabs(balance) > 1)
            unbalanced.append(entry.refNumber);
    }
    return unbalanced;
}

// Turns the checks' balance issues into entry numbers in issue order so they can be compared with
// the written entries.
QStringList reportedUnbalancedEntries(const QStringList &issues)
{
    const QString prefix = u"Critical - Debits and Credits are not balanced within entry #"_s;
    const QString unnumbered = u"Critical - Debits and Credits are not balanced within the lines of "_s;
    QStringList entries;
    for (const QString &issue : issues) {
        if (issue.startsWith(prefix))
            entries.append(issue.mid(prefix.size()));
        else if (issue.startsWith(unnumbered))
            entries.append(QString()); // the written entry has no number either
    }
    return entries;
}

} // namespace

// Generated lists full of half cents, lines with both amounts, negative
// amounts and entries without numbers: the entries the checks call
// unbalanced are exactly those whose written amounts do not balance, so a
// ready list is always written balanced.
TEST_F(JournalChecksTest, WhatTheChecksCallBalancedIsWrittenBalanced)
{
    // The pool mixes exact half cents, values stored on either side of a half, amounts with both
    // sides and a large value with a fraction; the nudges leave a closing line off by nothing or
    // by up to two cents.
    const double pool[] = {0.125, 0.375, 0.005, 0.015, 2.675, 1.115, 10, 3, 0.01, 33.333, 1e9 + 0.125, 0};
    const double nudges[] = {0, 0, 0, 0.004, 0.005, 0.006, 0.01, 0.015, 0.02};
    // The fixed seed makes every run generate the same 400 lists, so a failing round can be
    // reproduced by its trace number.
    QRandomGenerator random(11);
    int readyLists = 0;
    int unbalancedEntries = 0;
    for (int round = 0; round < 400; ++round) {
        list.clear();
        const int entries = 1 + int(random.bounded(6));
        for (int e = 0; e < entries; ++e) {
            const bool numbered = random.bounded(3) != 0;
            const QString entry = numbered ? QString::number(e + 1) : QString();
            // Each entry gets its own date, so unnumbered entries never merge with one another
            // under date grouping.
            const double date = day(2026, 1, 1) + e;
            double sum = 0;
            const int lines = 1 + int(random.bounded(4));
            for (int l = 0; l < lines; ++l) {
                const double a = pool[random.bounded(int(std::size(pool)))];
                const double b = pool[random.bounded(int(std::size(pool)))];
                const double sign = random.bounded(4) == 0 ? -1 : 1;
                // Half the time the pooled amount is the in side and half the out side, with the
                // other side set to b one time in three and the sign flipped one time in four.
                TParsedTransaction *t = random.bounded(2) ? add(entry, date, sign * a, random.bounded(3) ? 0 : b)
                                                          : add(entry, date, random.bounded(3) ? 0 : b, sign * a);
                sum += t->Amount();
            }
            // The closing line carries the negated running Amount() total plus a nudge, on the in
            // side when positive and the out side otherwise.
            const double closing = -sum + nudges[random.bounded(int(std::size(nudges)))];
            add(entry, date, closing > 0 ? closing : 0, closing > 0 ? 0 : -closing);
        }
        // Sorting once means the checks and BuildJournalDocument see the lines in the same order.
        SortJournalList(list);
        SCOPED_TRACE(round);
        CheckJournalEntries(list, &issues, 1);
        const QStringList written = writtenUnbalancedEntries(list);
        // The entries reported unbalanced must equal, in order, those whose written cents differ
        // by more than one.
        EXPECT_EQ(reportedUnbalancedEntries(issues), written);
        if (IsJournalReady(list, 9)) {
            ++readyLists;
            EXPECT_TRUE(written.isEmpty());
        }
        unbalancedEntries += int(written.size());
    }
    // Both floors guard against a generator that stops exercising ready lists or unbalanced
    // entries.
    EXPECT_GT(readyLists, 50) << "the generator must give many ready lists";
    EXPECT_GT(unbalancedEntries, 50) << "and many unbalanced entries";
}

// The shared journal-line files, loaded as the program loads them: each
// one the checks accept is written balanced.
TEST_F(JournalChecksTest, SharedJournalsThatAreReadyAreWrittenBalanced)
{
    QUIRLON_REQUIRE_SHARED();
    // The manifest's "files" array names each shared journal in its "file" field.
    const QJsonArray files =
        QJsonDocument::fromJson(ReadFileBytes(SharedPath(u"journals/manifest.json"_s))).object().value(u"files").toArray();
    ASSERT_FALSE(files.isEmpty());
    int ready = 0;
    for (const QJsonValue &file : files) {
        const QString name = file.toObject().value(u"file").toString();
        SCOPED_TRACE(name.toStdString());
        // Each file goes through the import session as the program loads it, so the prepared list
        // is the one the writer would receive.
        TImportSession session;
        session.LoadSourceFile(SharedPath(u"journals/"_s + name));
        const TJournalList prepared = session.PrepareTransactionList();
        ASSERT_FALSE(prepared.isEmpty());
        // Lists that fail the checks are skipped; only ready ones must be written balanced.
        if (!IsJournalReady(prepared, 9))
            continue;
        ++ready;
        EXPECT_EQ(writtenUnbalancedEntries(prepared), QStringList());
    }
    // Without at least one ready file the loop would assert nothing.
    EXPECT_GT(ready, 0) << "at least one shared journal must be ready for this to say anything";
}
