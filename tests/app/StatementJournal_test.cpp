/*
 * Drives an import session through a saved profile and small CSV files to check how one-sided
 * statement rows become two-line journal entries. Each fixture test writes a profile named Bank
 * with fixed column names, selects it and loads the CSV. PrepareTransactionList then yields the
 * journal lines, which entries() pairs up by source row so a test can check accounts, sides,
 * amounts, entry numbers and payees. Most tests set session.StatementChoices before calling load.
 * The free tests at the end check the type words and name-type words directly.
 */
#include "app/ImportSession.h"
#include "app/StatementJournal.h"
#include "journal/QBJParser.h"
#include "services/desktop.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A statement row has one side; with a statement account chosen it becomes an
// entry of two lines, the statement account and the offset taking opposite
// sides (a line with money out, AmountOut, is a debit line in the journal).
namespace {

// Five data rows, numbered 1 to 5 by entries(): two money-out rows without a category, a salary
// coming in, a categorized row with reference A17, an interest row with no payee, and a payee
// containing a slash. Negative amounts are money out.
const QByteArray kStatementCsv = "Date,Reference,Payee,Description,Category,Amount\r\n"
                                 "01/05/2024,,Coffee Shop,Latte,,-4.50\r\n"
                                 "01/06/2024,,Acme Ltd,Salary,,1200.00\r\n"
                                 "01/07/2024,A17,Office Depot,Paper,Supplies,-30.00\r\n"
                                 "01/08/2024,,,Interest,,0.25\r\n"
                                 "01/09/2024,,SHOP.COM/BILL,Online,,-9.99\r\n";

// The two lines of one entry as entries() found them. Both stay null for a row that has no entry,
// since QMap::value returns this default for a missing key.
struct TEntry
{
    const TParsedTransaction *statement = nullptr;
    const TParsedTransaction *offset = nullptr;
};

// Reads the side from AmountOut alone, so a money-in line with AmountOut 0 counts as a credit
// here. The pointer must not be null.
bool isDebit(const TParsedTransaction *line)
{
    return line->AmountOut() > 0;
}

class StatementJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Any message box the session raises is answered with IDOK at once, so no test waits on a
        // dialog.
        SetMessageBoxHandler([](const QString &, uint16_t, const QString &) { return IDOK; });
        // Profiles go under the temporary folder, and that folder must exist before load saves a
        // profile file into it.
        session.SetProfilesFolder(dir.filePath(u"profiles"_s));
        QDir().mkpath(session.ProfilesFolder());
    }

    // The columns by a profile, so the test does not lean on detection.
    void load(const QByteArray &csv, const TStatementChoices &remembered = {})
    {
        // Starts from a cleared config so that only the six mapped columns are set; the values are
        // the header names used by every CSV below.
        TCSVConfig conf;
        ClearCSVConfig(conf);
        conf.DateField = u"Date"_s;
        conf.AmountField = u"Amount"_s;
        conf.ReferenceField = u"Reference"_s;
        conf.NameField = u"Payee"_s;
        conf.MemoField = u"Description"_s;
        conf.CategoryField = u"Category"_s;
        // The remembered choices are saved with the profile, so a test can set them against the
        // session's own StatementChoices.
        StoreStatementChoices(remembered, conf);
        QString error;
        ASSERT_TRUE(SaveProfileFile(session.ProfilePath(u"Bank"_s), conf, error)) << error.toStdString();
        // The list is refreshed after saving so that SelectProfile can find the new Bank profile.
        session.UpdateProfileList();
        session.SelectProfile(u"Bank"_s);
        const QString path = dir.filePath(u"statement.csv"_s);
        WriteFileBytes(path, csv);
        // Loading comes last so the rows are read with the Bank profile already selected.
        session.LoadSourceFile(path);
    }

    // The journal list's entries by source row; each must be one statement
    // line and one offset line with the same entry number and date.
    QMap<int, TEntry> entries()
    {
        QMap<int, TEntry> byRow;
        const QList<TParsedTransaction *> list = session.PrepareTransactionList();
        // Lines come in pairs, statement first. The i + 1 bound drops a trailing odd line, which
        // the size check below then reports.
        for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
            const TParsedTransaction *a = list.at(i);
            const TParsedTransaction *b = list.at(i + 1);
            EXPECT_EQ(a->Entry(), b->Entry());
            EXPECT_EQ(a->Date(), b->Date());
            EXPECT_EQ(a->AccountName(), session.EffectiveStatementChoices().AccountName)
                << "the statement line comes first";
            // Keyed by the statement line's source row, so an unchecked row simply has no key.
            byRow[a->Row()] = {a, b};
        }
        EXPECT_EQ(list.size() % 2, 0);
        return byRow;
    }

    // Declared first, so it is constructed before the folder and the session and destroyed after
    // them.
    ScopedDefaults defaults;
    QTemporaryDir dir;
    TImportSession session;
    // The fields are, in order: account name, number, account type, offset name, offset type and
    // name type, as the remembered choices in the profile test show. Only the name Checking and
    // the type Bank are set.
    const TStatementChoices checking{u"Checking"_s, {}, u"Bank"_s, {}, {}, {}};
};

} // namespace

TEST_F(StatementJournalTest, EachRowBalancesAgainstItsCategoryOrTheDefaultOffset)
{
    session.StatementChoices = checking;
    // Only Supplies is mapped, so row 3's offset is Office Expenses, while rows without a category
    // fall to the Uncategorized accounts.
    session.CategoryMapping.Rows = {{u"Supplies"_s, u"Office Expenses"_s}};
    load(kStatementCsv);
    EXPECT_EQ(session.CheckForIssues(), 0) << session.Issues().join(u'\n').toStdString();

    struct Case
    {
        int row;
        bool statementDebit;
        QString offsetName, offsetType, offsetNumber, entry;
        double amount;
    };
    // Row 5 is left out. The expected account numbers follow first appearance: the statement
    // account is 10000001, then 10000002, 10000003 and 10000004, and row 4 reuses 10000003. Rows
    // without a reference get entries 1, 2 and 3, while row 3 keeps A17.
    const Case cases[] = {
        {1, false, u"Uncategorized Expense"_s, u"Expense"_s, u"10000002"_s, u"1"_s, 4.50},
        {2, true, u"Uncategorized Income"_s, u"Income"_s, u"10000003"_s, u"2"_s, 1200.00},
        {3, false, u"Office Expenses"_s, u"Expense"_s, u"10000004"_s, u"A17"_s, 30.00},
        {4, true, u"Uncategorized Income"_s, u"Income"_s, u"10000003"_s, u"3"_s, 0.25},
    };
    const QMap<int, TEntry> byRow = entries();
    ASSERT_EQ(byRow.size(), 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const TEntry e = byRow.value(c.row);
        ASSERT_TRUE(e.statement && e.offset);
        EXPECT_EQ(isDebit(e.statement), c.statementDebit);
        EXPECT_EQ(isDebit(e.offset), !c.statementDebit);
        // Only the size of the statement amount is compared, and the offset must carry its exact
        // negation.
        EXPECT_DOUBLE_EQ(std::abs(e.statement->Amount()), c.amount);
        EXPECT_DOUBLE_EQ(e.statement->Amount(), -e.offset->Amount());
        EXPECT_EQ(e.statement->AccountRawType(), u"Bank"_s);
        EXPECT_EQ(e.statement->AccountID(), u"10000001"_s);
        EXPECT_EQ(e.offset->AccountName(), c.offsetName);
        EXPECT_EQ(e.offset->AccountRawType(), c.offsetType);
        EXPECT_EQ(e.offset->AccountID(), c.offsetNumber);
        EXPECT_EQ(e.statement->Entry(), c.entry);
    }
}

TEST_F(StatementJournalTest, AChosenOffsetTakesRowsWithoutCategoryAndKeepsItsType)
{
    session.StatementChoices = checking;
    // A given account number replaces the generated 10000001.
    session.StatementChoices.AccountNumber = u"1000"_s;
    session.StatementChoices.OffsetAccountName = u"Ask My Accountant"_s;
    load(kStatementCsv);
    const QMap<int, TEntry> byRow = entries();
    ASSERT_EQ(byRow.size(), 5);
    EXPECT_EQ(byRow[1].statement->AccountID(), u"1000"_s);
    // Rows 1, 2 and 4 have no category, so all of them take the chosen offset, whether their money
    // goes out or comes in.
    for (int row : {1, 2, 4}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(byRow[row].offset->AccountName(), u"Ask My Accountant"_s);
        EXPECT_EQ(byRow[row].offset->AccountRawType(), u"Expense"_s) << "typed by the first row it took";
    }
    // No category mapping is set in this test, so the raw category text becomes the account name.
    EXPECT_EQ(byRow[3].offset->AccountName(), u"Supplies"_s) << "the category column names the offset";
}

TEST_F(StatementJournalTest, AReversedRowSwapsBothLinesAndAnUncheckedRowStaysOut)
{
    session.StatementChoices = checking;
    load(kStatementCsv);
    // Review rows are indexed from 0. Index 0 is source row 1, the coffee, which is reversed.
    // Index 1 is row 2, the salary, which drops out of the list.
    session.NegateRow(0);
    session.ReviewRows()[1].Checked = false;
    const QMap<int, TEntry> byRow = entries();
    EXPECT_EQ(byRow.keys(), (QList<int>{1, 3, 4, 5}));
    EXPECT_TRUE(isDebit(byRow[1].statement)) << "money in now";
    EXPECT_EQ(byRow[1].offset->AccountName(), u"Uncategorized Income"_s);
    EXPECT_FALSE(isDebit(byRow[1].offset));
    EXPECT_TRUE(IsJournalReady(session.PrepareTransactionList(), 9));
}

// One conversion checks and writes the same entries; whatever changes the
// rows, their marks, their categories or the choices gives new ones.
TEST_F(StatementJournalTest, TheEntriesAreBuiltOnceUntilSomethingChanges)
{
    session.StatementChoices = checking;
    load(kStatementCsv);
    // With nothing changed between the two calls, both return the very same pointers, so the list
    // is built once and reused.
    const QList<TParsedTransaction *> checked = session.PrepareTransactionList();
    EXPECT_EQ(session.PrepareTransactionList(), checked) << "the checks' entries are the ones written";

    struct Case
    {
        const char *change;
        std::function<void()> apply;
        std::function<bool(const QMap<int, TEntry> &)> shows;
    };
    // The cases run in order on one session and build on each other: row 2 stays unchecked, and
    // the sign change undoes the reversal of row 1 made just before it. Sorting descending puts
    // row 5 first, and entry numbers follow the review order, so row 5 gets entry 1.
    const Case cases[] = {
        {"a row unchecked", [&] { session.SetRowsChecked({1}, false); },
         [](const QMap<int, TEntry> &e) { return !e.contains(2); }},
        {"a row reversed", [&] { session.NegateRow(0); },
         [](const QMap<int, TEntry> &e) { return isDebit(e.value(1).statement); }},
        {"its sign changed back", [&] { session.ChangeSign({0}); },
         [](const QMap<int, TEntry> &e) { return !isDebit(e.value(1).statement); }},
        {"the review sorted", [&] { session.SortReviewRows(0, Qt::DescendingOrder); },
         [](const QMap<int, TEntry> &e) { return e.value(5).statement->Entry() == u"1"_s; }},
        {"a category mapped", [&] {
             session.CategoryMapping.Rows = {{u"Supplies"_s, u"Office Expenses"_s}};
             session.RepopulateItems();
         },
         [](const QMap<int, TEntry> &e) { return e.value(3).offset->AccountName() == u"Office Expenses"_s; }},
        {"another account", [&] { session.StatementChoices.AccountName = u"Savings"_s; },
         [](const QMap<int, TEntry> &e) { return e.value(1).statement->AccountName() == u"Savings"_s; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // Each case first builds the list, so the check shows that the change made the session
        // build new entries rather than reuse the cached ones.
        session.PrepareTransactionList();
        c.apply();
        EXPECT_TRUE(c.shows(entries()));
    }
}

// A date the journal cannot book is named on its row once, as the cell it
// is; its two lines add one Warning between them.
TEST_F(StatementJournalTest, ARowsDateIssuesAreGivenOnceForItsTwoLines)
{
    session.StatementChoices = checking;
    load("Date,Reference,Payee,Description,Category,Amount\r\n"
         "01/05/2024,,,a,,-1.00\r\n"
         "06/15/1899,,,b,,-2.00\r\n");
    // Row 1 gives no issue. The bad second row gives two issues even though it has two lines.
    EXPECT_EQ(session.CheckForIssues(), 2);
    EXPECT_EQ(session.Issues(),
              (QStringList{u"Row 2: Critical - Date \"06/15/1899\" in column \"Date\" cannot be read as a date"_s,
                           u"Row 2: Warning - Date does not look correct"_s}));
}

// A reference is the entry number only when no other row has it; generated
// numbers skip every number a reference uses, and the same rows give the
// same numbers again.
TEST_F(StatementJournalTest, EntryNumbersAreUniqueAndStable)
{
    session.StatementChoices = checking;
    load("Date,Reference,Payee,Description,Category,Amount\r\n"
         "01/05/2024,2,,a,,-1.00\r\n"
         "01/06/2024,2,,b,,-2.00\r\n"
         "01/07/2024,,,c,,-3.00\r\n"
         "01/08/2024,X9,,d,,-4.00\r\n");
    const QMap<int, TEntry> byRow = entries();
    ASSERT_EQ(byRow.size(), 4);
    // Reference 2 is shared by rows 1 and 2, so neither keeps it. Generated numbers start at 1,
    // skip 2 because a reference holds it, and go on to 3 and 4. Row 4 keeps its unique X9.
    const QStringList expected = {u"1"_s, u"3"_s, u"4"_s, u"X9"_s};
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(byRow[row].statement->Entry(), expected.at(row - 1));
    }
    // A second build of the same rows gives row 3 the same number again.
    EXPECT_EQ(entries()[3].statement->Entry(), u"4"_s);
    EXPECT_TRUE(IsJournalReady(session.PrepareTransactionList(), 9));
}

TEST_F(StatementJournalTest, PayeesBecomeNamesOfTheChosenTypeOrStayInTheMemo)
{
    struct Case
    {
        QString nameType;
        int row;
        QString payee, lineNameType, memo;
    };
    // An empty name type picks by side: money out becomes a Vendor and money in a Customer. The
    // word vendor is accepted in lower case and applies even to money in. With none, the payee is
    // dropped from both lines and joined to the memo with a dash.
    const Case cases[] = {
        {QString(), 1, u"Coffee Shop"_s, u"Vendor"_s, u"Latte"_s},
        {QString(), 2, u"Acme Ltd"_s, u"Customer"_s, u"Salary"_s},
        // The reader took "SHOP.COM" for a name type; it is no journal word.
        {QString(), 5, u"SHOP.COM/BILL"_s, u"Vendor"_s, u"Online"_s},
        {u"none"_s, 1, QString(), QString(), u"Coffee Shop - Latte"_s},
        {u"vendor"_s, 2, u"Acme Ltd"_s, u"Vendor"_s, u"Salary"_s},
        {u"Other"_s, 1, u"Coffee Shop"_s, u"Other"_s, u"Latte"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nameType.toStdString() + " row " + std::to_string(c.row));
        // Each case starts from fresh choices and a fresh load. ClearListView at the end empties
        // the view before the next case loads.
        session.StatementChoices = checking;
        session.StatementChoices.NameType = c.nameType;
        load(kStatementCsv);
        const TEntry e = entries().value(c.row);
        ASSERT_TRUE(e.offset);
        // Both lines of an entry carry the same payee, name type and memo.
        for (const TParsedTransaction *line : {e.statement, e.offset}) {
            EXPECT_EQ(line->Payee(), c.payee);
            EXPECT_EQ(line->NameType(), c.lineNameType);
            EXPECT_EQ(line->Memo(), c.memo);
        }
        EXPECT_TRUE(IsJournalReady(session.PrepareTransactionList(), 9));
        session.ClearListView();
    }
}

TEST_F(StatementJournalTest, WithoutAStatementAccountTheRowsAreTheJournal)
{
    // An offset or a name type alone chooses no statement account.
    session.StatementChoices.OffsetAccountName = u"Ask My Accountant"_s;
    session.StatementChoices.NameType = u"Vendor"_s;
    load(kStatementCsv);
    QList<TParsedTransaction *> rows;
    for (const TReviewRow &row : session.ReviewRows())
        rows << row.Transaction;
    QList<TParsedTransaction *> list = session.PrepareTransactionList();
    // Without a statement account, the list is exactly the review rows' own transactions in review
    // order, not paired lines.
    EXPECT_EQ(list, rows);
    EXPECT_FALSE(IsJournalReady(list, 9)) << "a one-sided row is no entry";
}

TEST_F(StatementJournalTest, TheProfileRemembersTheChoicesAndTheSessionOverridesThem)
{
    // Remembered: account Visa numbered 2100 of type CCard, offset Card Fees of type OtherExpense,
    // and name type Vendor.
    TStatementChoices remembered{u"Visa"_s, u"2100"_s, u"CCard"_s, u"Card Fees"_s, u"OtherExpense"_s, u"Vendor"_s};
    // Only the name type is set in the session, so every other choice comes from the profile.
    session.StatementChoices.NameType = u"none"_s;
    load(kStatementCsv, remembered);
    const TEntry e = entries().value(1);
    ASSERT_TRUE(e.offset);
    EXPECT_EQ(e.statement->AccountName(), u"Visa"_s);
    EXPECT_EQ(e.statement->AccountID(), u"2100"_s);
    EXPECT_EQ(e.statement->AccountRawType(), u"CreditCard"_s) << "a QIF type of older profiles";
    EXPECT_EQ(e.offset->AccountName(), u"Card Fees"_s);
    EXPECT_EQ(e.offset->AccountRawType(), u"OtherExpense"_s);
    EXPECT_TRUE(e.statement->Payee().isEmpty()) << "the session's none outweighs the profile's Vendor";
}

TEST(StatementChoices, TypeWordsAcceptJournalAndQifSpellings)
{
    // Case and blanks do not matter, and QIF abbreviations such as CCard and Oth L map to journal
    // words. Checking, which is no type word, gives an empty string, just as empty input does.
    const QPair<QString, QString> cases[] = {
        {u"bank"_s, u"Bank"_s},           {u"credit card"_s, u"CreditCard"_s}, {u"CCard"_s, u"CreditCard"_s},
        {u"Oth L"_s, u"OtherCurrentLiability"_s}, {u"Checking"_s, QString()}, {QString(), QString()},
    };
    for (const auto &[text, word] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(StatementAccountTypeWord(text), word);
    }
    bool ok = false;
    EXPECT_EQ(StatementNameTypeWord(u" CUSTOMER "_s, ok), u"Customer"_s);
    EXPECT_TRUE(ok);
    // ok separates an accepted None, which gives an empty word, from an unknown word such as
    // Supplier.
    EXPECT_EQ(StatementNameTypeWord(u"None"_s, ok), QString());
    EXPECT_TRUE(ok);
    StatementNameTypeWord(u"Supplier"_s, ok);
    EXPECT_FALSE(ok);
}
