/*
 * Tests TParsedTransactionView, which turns one TParsedTransaction into 17 display texts, one per
 * column. It also supplies the header texts and the names of right-aligned columns. Before and
 * after every test the fixture clears process-wide state, the transaction model, the column names
 * and the view's own cached state, so no cached header or format setting leaks between tests. Row
 * takes a flag that picks screen formats (false) or output formats (true). The header is fixed at
 * its first build until Reset or RebuildHeader. Format setters only store a value that the next
 * SetFormats applies.
 */
#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"
#include "transactions/ColumnNames.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/ParsedTransactionView.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Positions of the 17 cells in a row, in the same order as the default header list in the first
// test: RowNo is 0 and ParentNo is 16.
enum Column { RowNo, Date, Entry, Adjustment, AccountType, AccountName, AccountNo, Debit, Credit,
              Memo, Payee, NameType, Billable, Class, ParentClass, ParentName, ParentNo };

class ParsedTransactionViewTest : public ::testing::Test
{
protected:
    // Resetting on both sides makes each test's result independent of test order, because the
    // header and the formats live in static state.
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll()
    {
        ResetProcessWideState();
        ResetTransactionModel();
        ResetColumnNames();
        TParsedTransactionView::Reset();
    }
};

// Builds the day-count value that SetDate takes: whole days since 30 December 1899, plus 13/24 of
// a day. The fraction never shows in a formatted date, so dayOf(2024, 3, 5) prints as 2024-03-05.
// A date of 0 prints as 12/30/1899.
double dayOf(int year, int month, int day)
{
    return QDate(1899, 12, 30).daysTo(QDate(year, month, day)) + 13.0 / 24;
}

} // namespace

TEST_F(ParsedTransactionViewTest, HeaderIsTakenOnceFromTheColumnNames)
{
    const QStringList expected = {
        u"Row #"_s, u"Date"_s, u"Entry No."_s, u"Is adjustment?"_s, u"Account Type"_s, u"Account Name"_s,
        u"Account #"_s, u"Debit"_s, u"Credit"_s, u"Memo"_s, u"Name (Payee/r)"_s, u"Name Type"_s,
        u"Billable?"_s, u"Class"_s, u"Parent Class"_s, u"Parent Acc. Name"_s, u"Parent Acc. #"_s};
    // Header has not been called yet in this test, so this name is what the first call captures.
    MutableColumnNames().Debit = u"Soll"_s;
    EXPECT_EQ(TParsedTransactionView::Header().at(Debit), u"Soll"_s) << "texts current at the first call";
    MutableColumnNames().Debit = u"Later"_s;
    EXPECT_EQ(TParsedTransactionView::Header().at(Debit), u"Soll"_s) << "a later translation does not reach it";

    // Reset drops the cached header and the column names go back to their defaults, so the next
    // Header call rebuilds the full default English list.
    TParsedTransactionView::Reset();
    ResetColumnNames();
    EXPECT_EQ(TParsedTransactionView::Header(), expected);
}

TEST_F(ParsedTransactionViewTest, RightAlignedColumns)
{
    // The list holds column names, not indexes. Its 19 entries include names that are not among
    // Row's 17 cells, such as Amount, Balance and split columns.
    const QStringList &right = TParsedTransactionView::RightColumns();
    for (const QString &name : {u"Row #"_s, u"Debit"_s, u"Credit"_s, u"Amount"_s, u"Quantity of Shares"_s,
                                u"Balance"_s, u"Split 1"_s, u"Split 8"_s})
        EXPECT_TRUE(right.contains(name)) << name.toStdString();
    for (const QString &name : {u"Memo"_s, u"Date"_s, u"Account #"_s})
        EXPECT_FALSE(right.contains(name)) << name.toStdString();
    EXPECT_EQ(right.size(), 19);
}

TEST_F(ParsedTransactionViewTest, CellsOfATransactionWithoutAccount)
{
    TParsedTransaction t;
    t.SetRow(7);
    t.SetAmountOut(1234.5);
    t.SetBillable(true);
    t.SetEntry(u"E-1"_s);
    t.SetMemo(u"Coffee"_s);
    t.SetPayee(u"Acme"_s);
    t.SetNameType(u"Vendor"_s);
    t.SetRawClass(u"East"_s);
    t.SetParentClass(u"Region"_s);

    // With no account attached, all five account and parent-account cells come out as empty
    // strings rather than placeholders.
    const QStringList row = TParsedTransactionView::Row(t, false);
    ASSERT_EQ(row.size(), 17);
    EXPECT_EQ(row.at(RowNo), u"7"_s);
    EXPECT_EQ(row.at(Date), u"12/30/1899"_s) << "no date is day zero";
    EXPECT_EQ(row.at(Entry), u"E-1"_s);
    EXPECT_EQ(row.at(Adjustment), u"no"_s);
    EXPECT_EQ(row.at(Billable), u"yes"_s);
    // AmountOut fills Credit and AmountIn fills Debit. A zero amount leaves its cell empty instead
    // of showing 0.00.
    EXPECT_EQ(row.at(Debit), QString()) << "zero amount in shows nothing";
    EXPECT_EQ(row.at(Credit), u"1,234.50"_s);
    EXPECT_EQ(row.at(Memo), u"Coffee"_s);
    EXPECT_EQ(row.at(Payee), u"Acme"_s) << "the mapped payee";
    EXPECT_EQ(row.at(NameType), u"Vendor"_s);
    EXPECT_EQ(row.at(Class), u"East"_s);
    EXPECT_EQ(row.at(ParentClass), u"Region"_s);
    for (int column : {AccountType, AccountName, AccountNo, ParentName, ParentNo})
        EXPECT_EQ(row.at(column), QString()) << "account column " << column;
}

// The screen's yes/no words are the interface language's; exported text
// (the command line's --print) keeps "yes" and "no"; the keys stay English.
TEST_F(ParsedTransactionViewTest, YesAndNoFollowTheLanguageOnScreenOnly)
{
    TParsedTransaction t;
    t.SetBillable(true);
    // SetViewYesNo changes only screen rows. RebuildHeader picks up the changed column name
    // without a full Reset.
    TParsedTransactionView::SetViewYesNo(u"ja"_s, u"nein"_s);
    MutableColumnNames().Billable = u"Abrechenbar?"_s;
    TParsedTransactionView::RebuildHeader();
    const QStringList screen = TParsedTransactionView::Row(t, false);
    EXPECT_EQ(screen.at(Billable), u"ja"_s);
    EXPECT_EQ(screen.at(Adjustment), u"nein"_s);
    const QStringList output = TParsedTransactionView::Row(t, true);
    EXPECT_EQ(output.at(Billable), u"yes"_s);
    EXPECT_EQ(output.at(Adjustment), u"no"_s);
    EXPECT_EQ(TParsedTransactionView::Header().at(Billable), u"Abrechenbar?"_s);
    // HeaderKeys keeps the English texts whatever the translation, and it always has one key per
    // header entry.
    EXPECT_EQ(TParsedTransactionView::HeaderKeys().at(Billable), u"Billable?"_s);
    EXPECT_EQ(TParsedTransactionView::HeaderKeys().size(), TParsedTransactionView::Header().size());
}

TEST_F(ParsedTransactionViewTest, OutputFormatsAreChosenPerRow)
{
    TParsedTransaction t;
    t.SetAmountIn(1234.5);
    t.SetAmountOut(-1234.5);
    t.SetDate(dayOf(2024, 3, 5));
    // Quoted text in a format string is copied as it stands. Here "-" and "." separate the day,
    // month and year parts.
    TParsedTransactionView::SetOutputDateFormat(u"YYYY\"-\"MM\"-\"DD"_s);
    TParsedTransactionView::SetViewDateFormat(u"DD\".\"MM\".\"YYYY"_s);

    QStringList row = {u"left over"_s};
    // The three-argument Row fills a list the caller already owns, so one list can be reused for
    // many rows.
    TParsedTransactionView::Row(t, true, row);
    ASSERT_EQ(row.size(), 17) << "the existing row is cleared first";
    // Output amounts have no thousands separator and screen amounts do: 1234.5 becomes 1234.50 or
    // 1,234.50. A negative AmountOut keeps its minus sign in Credit.
    EXPECT_EQ(row.at(Debit), u"1234.50"_s);
    EXPECT_EQ(row.at(Credit), u"-1234.50"_s);
    EXPECT_EQ(row.at(Date), u"2024-03-05"_s);

    TParsedTransactionView::Row(t, false, row);
    EXPECT_EQ(row.at(Debit), u"1,234.50"_s);
    EXPECT_EQ(row.at(Credit), u"-1,234.50"_s);
    EXPECT_EQ(row.at(Date), u"05.03.2024"_s);
}

TEST_F(ParsedTransactionViewTest, FormatSettersWaitForTheNextSetFormats)
{
    TParsedTransaction t;
    t.SetAmountIn(2);
    // SetViewAmountFormat only stores the new pattern. ColumnValue still gives 2.00 until the
    // second SetFormats applies 0.0 and gives 2.0.
    TParsedTransactionView::SetFormats(false);
    TParsedTransactionView::SetViewAmountFormat(u"0.0"_s);
    EXPECT_EQ(TParsedTransactionView::ColumnValue(t, Debit), u"2.00"_s);
    TParsedTransactionView::SetFormats(false);
    EXPECT_EQ(TParsedTransactionView::ColumnValue(t, Debit), u"2.0"_s);
}

TEST_F(ParsedTransactionViewTest, AccountColumns)
{
    auto *t = new TParsedTransaction(); // owned by its account from here on
    // AssignAccount finds or creates the account for the label. The parent account's name and ID
    // later fill the ParentName and ParentNo cells.
    TParsedAccount *account = t->AssignAccount(u"Visa:1234"_s, u"card.csv"_s);
    account->SetAccountName(u"Visa"_s);
    account->SetAccountID(u"1234"_s);
    account->SetAccountRawType(u"CreditCard"_s);
    TParsedAccount *parent = account->AssignParentAccount(u"Cards"_s, u"card.csv"_s);
    parent->SetAccountName(u"Cards"_s);
    parent->SetAccountID(u"2000"_s);
    t->SetIsAdjustment(true);

    const QStringList row = TParsedTransactionView::Row(*t, false);
    EXPECT_EQ(row.at(AccountType), u"CreditCard"_s);
    EXPECT_EQ(row.at(AccountName), u"Visa"_s);
    EXPECT_EQ(row.at(AccountNo), u"1234"_s);
    EXPECT_EQ(row.at(ParentName), u"Cards"_s);
    EXPECT_EQ(row.at(ParentNo), u"2000"_s);
    EXPECT_EQ(row.at(Adjustment), u"yes"_s);
}

TEST_F(ParsedTransactionViewTest, ColumnValueOutsideTheColumnsIsEmpty)
{
    TParsedTransaction t;
    t.SetRow(3);
    // 17 is one past the last column. Indexes outside 0..16 give an empty string instead of
    // failing.
    EXPECT_EQ(TParsedTransactionView::ColumnValue(t, 17), QString());
    EXPECT_EQ(TParsedTransactionView::ColumnValue(t, -1), QString());
}

TEST_F(ParsedTransactionViewTest, AmountsUseRegionalSeparators)
{
    // Regional settings set both separators. With German-like settings 1234.5 shows as 1.234,50 on
    // screen, and as 1234,50 in output: the decimal comma stays and the grouping is dropped.
    SetRegionalSettings(TRegionalSettings::germanLike());
    TParsedTransaction t;
    t.SetAmountIn(1234.5);
    EXPECT_EQ(TParsedTransactionView::Row(t, false).at(Debit), u"1.234,50"_s);
    EXPECT_EQ(TParsedTransactionView::Row(t, true).at(Debit), u"1234,50"_s);
}
