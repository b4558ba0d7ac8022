/*
 * Tests the offset account of statement rows. They cover splitting and joining "name:type" text
 * and the order in which payee or memo rules, category rules, the file's category, a user's choice
 * and the defaults decide a row's offset. They also cover editing that column through
 * TReviewTableModel, saving rules, the journal lines booked from it, and TOffsetRulesModel editing
 * a TMappingGrid in place. The fixture gives the session its own profiles folder and answers every
 * message box with IDOK. load() saves a "Bank" profile naming the columns, selects it and loads
 * the five-row statement.
 */
#include "app/ImportSession.h"
#include "app/OffsetAccounts.h"
#include "app/OffsetRulesModel.h"
#include "app/ReviewRows.h"
#include "app/ReviewTableModel.h"
#include "services/desktop.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/TextCleanup.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Where the other side of each statement row goes: the payee-or-memo rules,
// the category rules, the file's category, the user's own choice, and the
// defaults, as the review list shows them and the journal books them.
namespace {

// Rows 1 and 4 have no payee, so only their memo can match a rule. Row 3 carries its own category,
// Supplies. Rows 2 and 4 are income.
const QByteArray kStatementCsv = "Date,Payee,Description,Category,Amount\r\n"
                                 "01/05/2024,ACME MART,Groceries week 1,,-54.20\r\n"
                                 "01/06/2024,,CARD 1234 FUEL STATION 7,,-40.00\r\n"
                                 "01/07/2024,Employer Ltd,Salary January,,2100.00\r\n"
                                 "01/08/2024,Office Depot,Paper,Supplies,-30.00\r\n"
                                 "01/09/2024,,Interest,,0.25\r\n";

class OffsetAccountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every message box answers IDOK, so no dialog waits for input.
        SetMessageBoxHandler([](const QString &, uint16_t, const QString &) { return IDOK; });
        session.SetProfilesFolder(dir.filePath(u"profiles"_s));
        QDir().mkpath(session.ProfilesFolder());
    }

    // The columns by a profile, so the rows do not lean on detection.
    void load()
    {
        TCSVConfig conf;
        ClearCSVConfig(conf);
        conf.DateField = u"Date"_s;
        conf.AmountField = u"Amount"_s;
        conf.NameField = u"Payee"_s;
        conf.MemoField = u"Description"_s;
        conf.CategoryField = u"Category"_s;
        QString error;
        // Saving the profile fixes the columns; the load then uses it because it is selected.
        ASSERT_TRUE(SaveProfileFile(session.ProfilePath(u"Bank"_s), conf, error)) << error.toStdString();
        session.UpdateProfileList();
        session.SelectProfile(u"Bank"_s);
        const QString path = dir.filePath(u"statement.csv"_s);
        WriteFileBytes(path, kStatementCsv);
        ASSERT_TRUE(session.LoadSourceFile(path).found());
        ASSERT_EQ(session.ReviewRows().size(), 5);
    }

    // The offset column's text for every review row, in row order.
    QStringList offsets() const
    {
        QStringList names;
        for (int row = 0; row < session.ReviewRows().size(); ++row)
            names << session.CellText(row, ReviewOffsetColumn());
        return names;
    }

    ScopedDefaults defaults;
    QTemporaryDir dir;
    TImportSession session;
};

} // namespace

TEST(OffsetAccountText, NameAndTypeAfterTheLastColon)
{
    struct Case
    {
        QString text, name, type;
    };
    // The text splits at its last colon only when what follows is a known type, which is trimmed
    // and normalized: " other expense " gives OtherExpense. "Travel" is no type, so
    // "Expenses:Travel" stays whole. ":Income" stays whole because its name would be empty.
    const Case cases[] = {
        {u"Groceries"_s, u"Groceries"_s, QString()},
        {u"Groceries:Expense"_s, u"Groceries"_s, u"Expense"_s},
        {u" Car:Fuel : other expense "_s, u"Car:Fuel"_s, u"OtherExpense"_s},
        {u"Expenses:Travel"_s, u"Expenses:Travel"_s, QString()},
        {u":Income"_s, u":Income"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TAccountAndType split = SplitOffsetAccount(c.text);
        EXPECT_EQ(split.Name, c.name);
        EXPECT_EQ(split.Type, c.type);
    }
    // Joining writes a known type in its normalized form and drops a type it does not know.
    EXPECT_EQ(JoinOffsetAccount(u"Groceries"_s, u"expense"_s), u"Groceries:Expense"_s);
    EXPECT_EQ(JoinOffsetAccount(u"Groceries"_s, u"no such type"_s), u"Groceries"_s);
}

// Rules are tried in order, each on the payee and then on the memo; a
// category rule outranks them; the file's category comes next; then the
// chosen offset account or the defaults by side.
TEST_F(OffsetAccountsTest, EachRowGetsItsAccountAndSaysWhy)
{
    // "*FUEL*" matches row 1's memo and "ACME MART" row 0's payee. "*Office*" matches row 3's
    // payee, but the category rule below outranks it.
    session.PayeeCategoryMapping.Rows = {{u"*FUEL*"_s, u"Car:Expense"_s},
                                         {u"ACME MART"_s, u"Groceries"_s},
                                         {u"*Office*"_s, u"Stationery"_s}};
    session.CategoryMapping.Rows = {{u"Supplies"_s, u"Office Expenses"_s}};
    load();
    // Rows 2 and 4 match nothing and are income, so they get the income default. Row 1 shows only
    // "Car", and its type is kept apart.
    EXPECT_EQ(offsets(), (QStringList{u"Groceries"_s, u"Car"_s, u"Uncategorized Income"_s, u"Office Expenses"_s,
                                      u"Uncategorized Income"_s}));
    EXPECT_EQ(session.OffsetAccountOf(1).Type, u"Expense"_s);

    struct Case
    {
        int row;
        TOffsetSource source;
        int rule;
    };
    // Rule is the index of the matching row in its own table, PayeeCategoryMapping for payee and
    // memo rules and CategoryMapping for category rules; -1 means no rule.
    const Case cases[] = {{0, TOffsetSource::PayeeRule, 1},
                          {1, TOffsetSource::MemoRule, 0},
                          {2, TOffsetSource::Default, -1},
                          {3, TOffsetSource::CategoryRule, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const TOffsetOrigin origin = session.OffsetOriginOf(c.row);
        EXPECT_EQ(int(origin.Source), int(c.source));
        EXPECT_EQ(origin.Rule, c.rule);
    }

    session.CategoryMapping.Rows.clear();
    // RepopulateItems applies the changed rules to the rows again.
    session.RepopulateItems();
    EXPECT_EQ(session.CellText(3, ReviewOffsetColumn()), u"Stationery"_s) << "the payee rule, the category's now gone";
    session.PayeeCategoryMapping.Rows.removeIf([](const auto &rule) { return rule.first == u"*Office*"_s; });
    session.RepopulateItems();
    EXPECT_EQ(session.CellText(3, ReviewOffsetColumn()), u"Supplies"_s) << "the file's own category";
    EXPECT_EQ(int(session.OffsetOriginOf(3).Source), int(TOffsetSource::Category));

    session.StatementChoices.OffsetAccountName = u"Suspense"_s;
    // The chosen offset account shows at once, with no repopulate in between.
    EXPECT_EQ(session.CellText(2, ReviewOffsetColumn()), u"Suspense"_s) << "the chosen offset is the default";
}

// The review list sets a row's account; the rules no longer move it until it
// is cleared. A saved rule goes first, replaces one of the same pattern, and
// the other rows like it follow.
TEST_F(OffsetAccountsTest, TheReviewListSetsAnAccountAndSavesARule)
{
    // "*" matches every row, so a row gets Misc unless the earlier rule matches first.
    session.PayeeCategoryMapping.Rows = {{u"*acme*"_s, u"Food"_s}, {u"*"_s, u"Misc"_s}};
    load();
    TReviewTableModel model(session);
    const QModelIndex interest = model.index(4, ReviewOffsetColumn());
    ASSERT_TRUE(model.flags(interest) & Qt::ItemIsEditable);
    int offered = 0;
    // Counts offsetAccountSet signals for row 4 only.
    QObject::connect(&model, &TReviewTableModel::offsetAccountSet, [&offered](int row) { offered += row == 4; });
    // The typed "name:type" splits: the cell shows the name, Income is stored as the type and the
    // origin becomes User.
    ASSERT_TRUE(model.setData(interest, u"Interest Income:Income"_s));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(interest.data().toString(), u"Interest Income"_s);
    EXPECT_EQ(session.OffsetAccountOf(4).Type, u"Income"_s);
    EXPECT_EQ(int(session.OffsetOriginOf(4).Source), int(TOffsetSource::User));
    session.RepopulateItems();
    EXPECT_EQ(interest.data().toString(), u"Interest Income"_s) << "the rules leave a user's choice";
    ASSERT_TRUE(model.setData(interest, QString()));
    // Once cleared, row 4's payee and memo match only "*", giving Misc.
    EXPECT_EQ(interest.data().toString(), u"Misc"_s) << "cleared, the rules decide again";
    EXPECT_EQ(offered, 1) << "clearing offers no rule";

    ASSERT_TRUE(model.setData(model.index(1, ReviewOffsetColumn()), u"Car"_s));
    EXPECT_TRUE(session.OffsetAccountOf(1).Type.isEmpty()) << "an unknown account takes its type by side";

    // Each new rule goes first. "*ACME*" replaces "*acme*", the same pattern in other case, so
    // Food drops out.
    session.AddOffsetRule(u"*ACME*"_s, u"Groceries"_s, u"Expense"_s);
    session.AddOffsetRule(u"*Employer*"_s, u"Salaries"_s, QString());
    // The load listed its payees behind the rules, waiting for an account.
    EXPECT_EQ(session.PayeeCategoryMapping.Lines().first(4),
              (QStringList{u"*Employer*=Salaries"_s, u"*ACME*=Groceries:Expense"_s, u"*=Misc"_s, u"ACME MART="_s}));
    // Row 1 keeps the user's Car. Rows 3 and 4 fall to "*", which now ranks before row 3's file
    // category.
    EXPECT_EQ(offsets(), (QStringList{u"Groceries"_s, u"Car"_s, u"Salaries"_s, u"Misc"_s, u"Misc"_s}));
    // The type lookup ignores case.
    EXPECT_EQ(session.KnownOffsetType(u"groceries"_s), u"Expense"_s);
    const QStringList known = session.KnownOffsetAccounts();
    for (const QString &name : {u"Car"_s, u"Groceries"_s, u"Misc"_s, u"Salaries"_s, u"Uncategorized Expense"_s,
                                u"Uncategorized Income"_s})
        EXPECT_TRUE(known.contains(name)) << name.toStdString();
    EXPECT_FALSE(known.contains(u"Food"_s)) << "a replaced rule's account is gone";
}

// The journal books each row's offset line on the account the review list
// shows, with the type its rule names.
TEST_F(OffsetAccountsTest, TheJournalBooksTheShownAccounts)
{
    // The statement's account is Checking, so every other booked line is an offset line.
    session.StatementChoices = {u"Checking"_s, {}, u"Bank"_s, {}, {}, {}};
    session.PayeeCategoryMapping.Rows = {{u"*FUEL*"_s, u"Car:OtherExpense"_s}};
    load();
    TReviewTableModel model(session);
    ASSERT_TRUE(model.setData(model.index(2, ReviewOffsetColumn()), u"Wages:Income"_s));
    QStringList booked;
    const QList<TParsedTransaction *> lines = session.PrepareTransactionList();
    // Ten lines: the account line and the offset line of each of the five rows.
    ASSERT_EQ(lines.size(), 10);
    for (const TParsedTransaction *line : lines)
        if (line->AccountName() != u"Checking"_s)
            booked << line->AccountName() + u'/' + line->Account()->AccountRawType();
    // Row 0 has no rule and is negative, so it books Uncategorized Expense. Row 3 books its file
    // category with the Expense type, and row 2 the user's Wages with Income.
    EXPECT_EQ(booked, (QStringList{u"Uncategorized Expense/Expense"_s, u"Car/OtherExpense"_s, u"Wages/Income"_s,
                                   u"Supplies/Expense"_s, u"Uncategorized Income/Income"_s}));
    session.SortReviewRows(ReviewOffsetColumn(), Qt::AscendingOrder);
    // Car sorts first among the shown names.
    EXPECT_EQ(offsets().first(), u"Car"_s) << "the column sorts by the account shown";
}

// Rows of a file of journal lines have their own accounts: no offset column.
TEST_F(OffsetAccountsTest, JournalLinesHaveNoOffsetAccount)
{
    const QString path = dir.filePath(u"journal.csv"_s);
    // A file of journal lines, each with its own account name and type.
    WriteFileBytes(path, "Entry No,Date,Account Name,Account Type,Debit,Credit\r\n"
                         "1,2024-01-05,Checking,Bank,,4.50\r\n"
                         "1,2024-01-05,Meals,Expense,4.50,\r\n");
    ASSERT_TRUE(session.LoadSourceFile(path).found());
    TReviewTableModel model(session);
    EXPECT_FALSE(session.HasOffsetAccounts());
    EXPECT_TRUE(session.CellText(0, ReviewOffsetColumn()).isEmpty());
    EXPECT_FALSE(model.flags(model.index(0, ReviewOffsetColumn())) & Qt::ItemIsEditable);
}

// The rules table edits the grid in place: rules in their order, the rows
// waiting for an account behind them, a typed type in its own column.
TEST(OffsetRulesModel, EditsTheGridInPlace)
{
    // The grid mixes rules with rows that have no account yet; the model edits this grid itself.
    TMappingGrid grid;
    grid.Rows = {{u"ACME"_s, QString()}, {u"*FUEL*"_s, u"Car:Expense"_s}, {u"Bob"_s, QString()},
                 {u"*RENT*"_s, u"Rent"_s}};
    TOffsetRulesModel model(grid, u"Payee or memo"_s);
    int changed = 0;
    QObject::connect(&model, &TOffsetRulesModel::rulesChanged, [&changed] { ++changed; });
    // Only the two rows with an account show, in grid order.
    ASSERT_EQ(model.rowCount(), 2) << "rows without an account are no rules";
    // The type column reads Expense out of "Car:Expense".
    EXPECT_EQ(model.index(0, TOffsetRulesModel::TypeColumn).data(Qt::EditRole).toString(), u"Expense"_s);

    // addRule returns the new rule's index in the model.
    const int added = model.addRule();
    ASSERT_TRUE(model.setData(model.index(added, TOffsetRulesModel::PatternColumn), u"*Shop*"_s));
    ASSERT_TRUE(model.setData(model.index(added, TOffsetRulesModel::AccountColumn), u"Groceries:expense"_s));
    // The typed "expense" is stored normalized.
    EXPECT_EQ(model.index(added, TOffsetRulesModel::TypeColumn).data(Qt::EditRole).toString(), u"Expense"_s);
    EXPECT_FALSE(model.setData(model.index(added, TOffsetRulesModel::PatternColumn), u"a=b"_s))
        << "\"=\" would end the pattern";
    // moveRule returns the rule's new index: moving up from 2 gives 1.
    EXPECT_EQ(model.moveRule(added, -1), 1);
    EXPECT_EQ(model.moveRule(0, -1), 0) << "the first rule stays first";
    // Clearing row 0's type leaves "*FUEL*" with account "Car" only.
    ASSERT_TRUE(model.setData(model.index(0, TOffsetRulesModel::TypeColumn), QString()));
    // After the move the rules are *FUEL*, *Shop*, *RENT*, so row 2 drops *RENT*.
    model.removeRules({2});
    // The rules come first in model order, then the rows without an account in their first order.
    EXPECT_EQ(grid.Lines(), (QStringList{u"*FUEL*=Car"_s, u"*Shop*=Groceries:Expense"_s, u"ACME="_s, u"Bob="_s}));
    EXPECT_EQ(changed, 5) << "each edit, move and removal; nothing for what was refused or stayed";
    // "Corner Shop" matches the second rule, "*Shop*", which returns its account with the type.
    EXPECT_EQ(ApplyMappingRules(u"Corner Shop"_s, grid.Lines(), u"none"_s), u"Groceries:Expense"_s);
}
