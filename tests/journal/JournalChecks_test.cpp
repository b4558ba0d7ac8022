#include "journal/QBJParser.h"
#include "support/TestEnvironment.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

double day(int year, int month, int dayOfMonth)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, dayOfMonth))) + 13.0 / 24.0;
}

class JournalChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTransactionModel();
        bank = new TParsedAccount(u"f.csv"_s);
        bank->SetAccountName(u"Bank"_s);
        bank->SetAccountID(u"1"_s);
        bank->SetAccountRawType(u"Bank"_s);
    }
    void TearDown() override { ResetTransactionModel(); }

    TParsedTransaction *add(const QString &entry, double date, double in, double out, TParsedAccount *account = nullptr)
    {
        auto *t = new TParsedTransaction(account ? account : bank);
        t->SetEntry(entry);
        t->SetDate(date);
        t->SetAmountIn(in);
        t->SetAmountOut(out);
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

TEST_F(JournalChecksTest, EmptyListIsReady)
{
    issues = QStringList{u"stale"_s};
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 0);
    EXPECT_TRUE(issues.isEmpty()) << "the list is cleared first";
    EXPECT_TRUE(IsJournalReady(list, 1));
}

TEST_F(JournalChecksTest, LineChecks)
{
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
        {{}, {}, {}, {}, u"Acme"_s, {}, 0,
         {u"Row 1: Warning - Date does not look correct"_s, u"Row 1: Critical - Account Name is missing"_s,
          u"Row 1: Critical - Account Number is missing"_s,
          u"Row 1: Critical - Account Type (Bank, Income, Expense, etc.) is missing"_s,
          u"Row 1: Critical - Name Type for \"Acme\" is missing (is it Vendor, Customer, Employee, Other?)"_s},
         "all at once, in order"},
    };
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
        issues.clear();
        EXPECT_EQ(CheckJournalLine(&t, &issues, 1), !c.expected.isEmpty());
        EXPECT_EQ(issues, c.expected);
    }
}

TEST_F(JournalChecksTest, LevelsSelectTheChecks)
{
    TParsedTransaction *undated = add(u"1"_s, 1, 5, 5);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 1);
    EXPECT_EQ(issues, QStringList{u"Row 1: Warning - Date does not look correct"_s});
    EXPECT_TRUE(IsJournalReady(list, 9)) << "warnings do not block";
    EXPECT_FALSE(IsJournalReady(list, 5));

    undated->SetPayee(u"Acme"_s);
    EXPECT_FALSE(IsJournalReady(list, 9));
    EXPECT_FALSE(IsJournalReady(list, 10));
    issues = QStringList{u"stale"_s};
    EXPECT_EQ(CheckJournalEntries(list, &issues, 11), 0) << "above Critical nothing runs";
    EXPECT_TRUE(issues.isEmpty());
}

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

TEST_F(JournalChecksTest, EntriesMustBalanceWithinOneCent)
{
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

TEST_F(JournalChecksTest, OnlyTheUnbalancedEntryIsReported)
{
    add(u"1"_s, day(2026, 1, 1), 0, 10);
    add(u"1"_s, day(2026, 1, 1), 5, 0);
    add(u"2"_s, day(2026, 1, 1), 0, 7);
    add(u"2"_s, day(2026, 1, 1), 7, 0);
    add(QString(), day(2026, 1, 2), 3, 0);
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 2);
    EXPECT_EQ(issues, (QStringList{u"Critical - Debits and Credits are not balanced within entry #1"_s,
                                   u"Critical - Debits and Credits are not balanced within entry #"_s}));
}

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
    EXPECT_EQ(CheckJournalEntries(list, &issues, 1), 3);
    EXPECT_EQ(issues, (QStringList{u"Row 2: Critical - Dates must be the same within an entry."_s,
                                   u"Critical - Debits and Credits are not balanced within entry #3"_s,
                                   u"Critical - Debits and Credits are not balanced within entry #3"_s}))
        << "the entry is checked once per date, in walking order";
}
