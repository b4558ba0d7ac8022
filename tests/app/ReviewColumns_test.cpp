/*
 * These tests check how the review table decides which columns to show, in what order, and how
 * wide they start. The fixture writes CSV text to a temporary folder and loads it into a
 * TImportSession the way the window does. ReviewColumnsInUse turns the session's review rows into
 * one in-use flag per column key. DecideReviewColumns combines the keys, those flags, a
 * statement-or-journal flag and the user's choices into a layout of display order plus hidden
 * flags, and `shown` reads that layout back as visible keys. The width tests call
 * StartingColumnWidth and FitColumnWidths directly with hand-made numbers.
 */
#include "app/ImportSession.h"
#include "app/ReviewColumns.h"
#include "app/ReviewRows.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "transactions/ParsedTransactionView.h"

#include <QTemporaryDir>

#include <numeric>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReviewColumnsTest : public ::testing::Test
{
protected:
    // The rows of a small file, loaded as the window loads it.
    const QList<TReviewRow> &load(const QByteArray &text)
    {
        // Every call writes the same file name, so a second load in one test overwrites the first
        // file's text.
        const QString path = dir.filePath(u"rows.csv"_s);
        WriteFileBytes(path, text);
        session.ClearListView();
        EXPECT_TRUE(session.LoadSourceFile(path).found());
        // std::as_const makes the session const, so the const overload of ReviewRows is chosen;
        // the reference lives as long as the fixture's session.
        return std::as_const(session).ReviewRows();
    }

    static const QStringList &keys() { return ReviewColumnKeys(); }

    // The keys of the shown columns, in the order shown.
    static QStringList shown(const TReviewColumnLayout &layout, const QStringList &columnKeys = keys())
    {
        QStringList names;
        // Order lists column indices in display order, while Hidden is indexed by column index
        // rather than by display position.
        for (int column : layout.Order)
            if (!layout.Hidden[column])
                names << columnKeys[column];
        return names;
    }

    // Members are built in declaration order and destroyed in reverse, so the session goes before
    // the folder and the defaults.
    ScopedDefaults defaults;
    QTemporaryDir dir;
    TImportSession session;
};

// Has a debit/credit pair and no account column; the Salary row leaves Debit empty.
const QByteArray kStatement = "Date,Description,Debit,Credit\r\n"
                              "01/05/2024,Coffee shop,4.50,\r\n"
                              "01/06/2024,Salary,,1200.00\r\n";
// The two lines of entry 1 balance, with 45.00 debit against 45.00 credit; Class is empty and
// Billable is "no" throughout.
const QByteArray kJournal = "Entry,Date,Account,Account Type,Debit,Credit,Memo,Class,Billable\r\n"
                            "1,01/05/2024,Office Supplies,Expense,45.00,,Paper,,no\r\n"
                            "1,01/05/2024,Checking,Bank,,45.00,Paper,,no\r\n";

} // namespace

TEST_F(ReviewColumnsTest, AStatementLeadsWithWhatTheStatementSaysAndHidesJournalColumns)
{
    const QList<TReviewRow> &rows = load(kStatement);
    // The third argument is true here for a statement; the journal test passes false.
    const TReviewColumnLayout layout = DecideReviewColumns(keys(), ReviewColumnsInUse(rows, keys()), true, {});
    EXPECT_EQ(shown(layout), (QStringList{u"Row #"_s, u"Date"_s, u"Name (Payee/r)"_s, u"Memo"_s, u"Debit"_s,
                                          u"Credit"_s, u"Offset account"_s, u"Name Type"_s}));
    // Every column is in the order once, hidden or not.
    QList<int> sorted = layout.Order;
    // Sorting the order and comparing it with 0..n-1 proves it is a permutation: no index is
    // missing or repeated.
    std::sort(sorted.begin(), sorted.end());
    QList<int> all(keys().size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
}

TEST_F(ReviewColumnsTest, AJournalKeepsTheTableOrderAndShowsTheColumnsItFills)
{
    const QList<TReviewRow> &rows = load(kJournal);
    ASSERT_FALSE(rows.isEmpty());
    // This overload of ReviewColumnsInUse takes the session itself rather than rows and keys.
    const TReviewColumnLayout layout = DecideReviewColumns(keys(), ReviewColumnsInUse(session), false, {});
    // "no" in every Billable cell and no class leave those columns empty.
    EXPECT_EQ(shown(layout), (QStringList{u"Row #"_s, u"Date"_s, u"Entry No."_s, u"Account Type"_s,
                                          u"Account Name"_s, u"Account #"_s, u"Debit"_s, u"Credit"_s, u"Memo"_s,
                                          u"Name (Payee/r)"_s, u"Name Type"_s}));
}

TEST_F(ReviewColumnsTest, AFilledCellAnywhereShowsItsColumn)
{
    // The only "yes", the only class and the only account type stand in the
    // last row, whose account no row before used.
    const QList<TReviewRow> &rows = load("Entry,Date,Account,Account Type,Debit,Credit,Memo,Class,Billable\r\n"
                                         "1,01/05/2024,Office Supplies,,45.00,,Paper,,no\r\n"
                                         "1,01/05/2024,Checking,,,45.00,Paper,,no\r\n"
                                         "2,01/06/2024,Checking,,10.00,,Taxi,,no\r\n"
                                         "2,01/06/2024,Savings,Bank,,10.00,Taxi,Field,yes\r\n");
    const QList<bool> inUse = ReviewColumnsInUse(rows, keys());
    EXPECT_TRUE(inUse[keys().indexOf(u"Billable?"_s)]);
    EXPECT_TRUE(inUse[keys().indexOf(u"Class"_s)]);
    EXPECT_TRUE(inUse[keys().indexOf(u"Account Type"_s)]);
    EXPECT_FALSE(inUse[keys().indexOf(u"Parent Acc. Name"_s)]);
    EXPECT_FALSE(inUse[keys().indexOf(u"Is adjustment?"_s)]);
    EXPECT_FALSE(inUse[keys().indexOf(u"Parent Class"_s)]);
    EXPECT_TRUE(inUse[keys().indexOf(u"Memo"_s)]) << "only journal-only columns can be empty";
}

TEST_F(ReviewColumnsTest, AnOffsetColumnStandsRightAfterTheMoneyColumns)
{
    QStringList withOffset = keys();
    // "Offset account" is appended after all the other keys, yet both layouts below move it next
    // to the money columns.
    withOffset << u"Offset account"_s;
    const QList<bool> inUse(withOffset.size(), true);
    const TReviewColumnLayout statement = DecideReviewColumns(withOffset, inUse, true, {});
    EXPECT_EQ(shown(statement, withOffset).mid(0, 7),
              (QStringList{u"Row #"_s, u"Date"_s, u"Name (Payee/r)"_s, u"Memo"_s, u"Debit"_s, u"Credit"_s,
                           u"Offset account"_s}));
    const TReviewColumnLayout journal = DecideReviewColumns(withOffset, inUse, false, {});
    const QStringList journalShown = shown(journal, withOffset);
    // For a journal, only its place right after Credit is pinned, not the rest of the order.
    EXPECT_EQ(journalShown.indexOf(u"Offset account"_s), journalShown.indexOf(u"Credit"_s) + 1);
}

TEST_F(ReviewColumnsTest, TheUsersChoiceWinsOverTheRules)
{
    const QList<TReviewRow> &rows = load(kStatement);
    TReviewColumnChoices choices;
    choices.Choose(u"Class"_s, true);  // empty, shown all the same
    choices.Choose(u"Memo"_s, false);  // filled, hidden all the same
    choices.Choose(u"Account #"_s, false);
    choices.Choose(u"Account #"_s, true); // the later choice replaces the earlier
    // A later choice for a name takes it out of the other list, so "Account #" ends up only in
    // Shown, after "Class".
    EXPECT_EQ(choices.Shown, (QStringList{u"Class"_s, u"Account #"_s}));
    EXPECT_EQ(choices.Hidden, QStringList{u"Memo"_s});
    const QStringList names = shown(DecideReviewColumns(keys(), ReviewColumnsInUse(rows, keys()), true, choices));
    EXPECT_TRUE(names.contains(u"Class"_s));
    EXPECT_TRUE(names.contains(u"Account #"_s));
    EXPECT_FALSE(names.contains(u"Memo"_s));
}

TEST_F(ReviewColumnsTest, NoColumnStartsWiderThanItsShareOfTheView)
{
    struct Case
    {
        int content, header, view, expected;
        const char *rule;
    };
    // Traces: content 1000 in a view of 1000 caps at two fifths, 400; a 500 caption beats that
    // cap. In a 200 view, two fifths would be 80, yet 120 is expected, so a lower bound outweighs
    // the share.
    const Case cases[] = {
        {80, 40, 1000, 80, "content that fits keeps its width"},
        {1000, 40, 1000, 400, "a long memo stops at two fifths of the view"},
        {1000, 500, 1000, 500, "never narrower than its caption"},
        {1000, 40, 200, 120, "a tiny view still leaves a readable column"},
        {30, 60, 1000, 60, "a narrow column is as wide as its caption"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(StartingColumnWidth(c.content, c.header, c.view), c.expected);
    }
}

// A row wider than the view is narrowed from its widest columns down, so the
// amounts after a long memo stay in sight; no column gives up its header.
TEST(ReviewColumnWidths, TheWidestColumnsGiveWayUntilTheRowFits)
{
    // Traces: in the second case the widths sum to 776 against 700, so the widest, 346, alone
    // gives up 76 and ends at 270. In the third, 700 against 500 takes 100 from each 300. In the
    // fourth, 400 stops at its 300 header although the row stays too wide. In the last, 400 drops
    // to 110 to fill 200, above a fifth of the view (40).
    struct Case
    {
        QList<int> widths;
        QList<int> headers;
        int view;
        QList<int> expected;
        const char *rule;
    } const cases[] = {
        {{80, 100, 300}, {40, 40, 40}, 600, {80, 100, 300}, "a row that fits stays as it is"},
        {{70, 80, 346, 65, 65, 150}, {50, 40, 60, 40, 40, 100}, 700, {70, 80, 270, 65, 65, 150},
         "the memo gives way for the amounts"},
        {{300, 300, 100}, {50, 50, 50}, 500, {200, 200, 100}, "two wide columns give way alike"},
        {{100, 400}, {100, 300}, 300, {100, 300}, "never below the header"},
        {{90, 400}, {30, 30}, 200, {90, 110}, "nor below a fifth of the view, a narrow column kept whole"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FitColumnWidths(c.widths, c.headers, c.view), c.expected);
    }
}
