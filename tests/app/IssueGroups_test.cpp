/*
 * Tests how journal issues are grouped for display. A TIssueGrouper takes row issues,
 * unbalanced-entry issues or raw load lines, and TakeGroups returns groups that the tests check
 * for count, row ranges, advice and headline. The two grouper options, given at construction as {}
 * or {statement, accountChosen}, steer only the advice. The last test runs a whole TImportSession
 * load of a statement and reads its IssueGroups before and after the account is typed in.
 */
#include "app/ImportSession.h"
#include "app/IssueGroups.h"
#include "app/IssueGroupsModel.h"
#include "journal/JournalWords.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a row-level issue with only check, severity, row and text set. The severity defaults to
// Critical, so tests that omit it get the group that sorts first.
TJournalIssue lineIssue(TJournalCheck check, int row, const QString &text,
                        JournalSeverity severity = JournalSeverity::Critical)
{
    TJournalIssue issue;
    issue.Check = check;
    issue.Severity = severity;
    issue.Row = row;
    issue.Text = text;
    return issue;
}

// Builds an entry-level issue from the entry's number (which may be empty), its date as a day
// number and every row of its lines. Severity and text stay at whatever TJournalIssue gives by
// default.
TJournalIssue unbalanced(const QString &entry, double date, const QList<int> &rows)
{
    TJournalIssue issue;
    issue.Check = TJournalCheck::EntryUnbalanced;
    issue.Entry = entry;
    issue.Date = date;
    issue.Rows = rows;
    return issue;
}

constexpr double kMarch1 = 46082; // 2026-03-01

} // namespace

// Equal messages become one group with their count and their rows in order,
// whatever order the journal walk met them in; Critical groups lead.
TEST(IssueGroups, EqualMessagesFormOneGroupWithTheirRowsInOrder)
{
    // Empty options: the source is not a statement and no account is chosen.
    TIssueGrouper grouper({});
    grouper.Add(lineIssue(TJournalCheck::DateLooksWrong, 4, IssueDateLooksWrong(), JournalSeverity::Warning));
    // The rows are given out of order on purpose. Row 2 is added again below, so the group holds 8
    // issues but only 7 distinct rows.
    for (const int row : {16, 10, 9, 3, 2, 1, 11})
        grouper.Add(lineIssue(TJournalCheck::AccountNameMissing, row, IssueAccountNameMissing()));
    grouper.Add(lineIssue(TJournalCheck::AccountNameMissing, 2, IssueAccountNameMissing())); // a second line of row 2
    const QList<TIssueGroup> groups = grouper.TakeGroups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].Text, IssueAccountNameMissing());
    EXPECT_EQ(groups[0].Count, 8);
    // Rows 1, 2 and 3 merge into 1–3, rows 9, 10 and 11 into 9–11, and 16 stands alone. Count
    // counts issues (8), while RowCount counts the distinct rows (7).
    EXPECT_EQ(groups[0].Rows, (QList<TRowRange>{{1, 3}, {9, 11}, {16, 16}}));
    EXPECT_EQ(groups[0].RowCount(), 7);
    // HasRow searches inside the ranges, so 10 is found although it is only the middle of 9–11.
    // Rows 0, 4, 8, 12 and 17 lie just outside a range.
    for (const int row : {1, 3, 10, 16})
        EXPECT_TRUE(groups[0].HasRow(row)) << row;
    for (const int row : {0, 4, 8, 12, 17})
        EXPECT_FALSE(groups[0].HasRow(row)) << row;
    EXPECT_EQ(groups[1].Severity, JournalSeverity::Warning);
    // The 8-issue group shows its count in brackets and "rows"; the single issue shows no count
    // and "row". Ranges are joined with an en dash.
    EXPECT_EQ(IssueGroupHeadline(groups[0]), u"Critical - Account Name is missing (8): rows 1\u20133, 9\u201311, 16"_s);
    EXPECT_EQ(IssueGroupHeadline(groups[1]), u"Warning - Date does not look correct: row 4"_s);
}

// Unbalanced entries are one group naming each entry, numbered or by date,
// and holding the rows of all their lines.
TEST(IssueGroups, UnbalancedEntriesAreOneGroupNamingEachEntry)
{
    TIssueGrouper grouper({});
    // Entry "7" is named "#7". The entry with an empty number below falls back to its date, so
    // kMarch1 + 1 is written 2026-03-02.
    grouper.Add(unbalanced(u"7"_s, kMarch1, {5, 6}));
    grouper.Add(unbalanced(QString(), kMarch1 + 1, {8}));
    const QList<TIssueGroup> groups = grouper.TakeGroups();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].Entries, (QStringList{u"#7"_s, u"2026-03-02"_s}));
    // Rows 5 and 6 of the first entry merge into one range, and row 8 of the second stands alone.
    EXPECT_EQ(groups[0].Rows, (QList<TRowRange>{{5, 6}, {8, 8}}));
    EXPECT_EQ(groups[0].Advice, TIssueAdvice::BalanceEntries);
    // The headline counts entries (2) and lists them in place of rows.
    EXPECT_EQ(IssueGroupHeadline(groups[0]),
              u"Critical - Debits and Credits are not balanced (2): entries #7, 2026-03-02"_s);
}

// What fixes a group depends on the check and on whether the rows are a
// statement whose account is typed in yet.
TEST(IssueGroups, TheAdviceFitsTheCheckAndTheRows)
{
    // One case is a check, whether the grouper is told the source is a statement, whether its
    // account is chosen, the advice expected and the rule printed on failure.
    struct Case
    {
        TJournalCheck check;
        bool statement;
        bool accountChosen;
        TIssueAdvice advice;
        const char *rule;
    };
    // For example, AccountTypeMissing on a statement gives TypeStatementAccount until the account
    // is chosen and ChooseStatementType after. EntryUnbalanced follows the same switch.
    const Case cases[] = {
        {TJournalCheck::AccountNameMissing, true, false, TIssueAdvice::TypeStatementAccount, "a statement needs its account"},
        {TJournalCheck::AccountNameMissing, false, false, TIssueAdvice::MapAccountColumn, "a journal's rows need theirs"},
        {TJournalCheck::AccountTypeMissing, true, false, TIssueAdvice::TypeStatementAccount, "no type without the account"},
        {TJournalCheck::AccountTypeMissing, true, true, TIssueAdvice::ChooseStatementType, "the typed account's type"},
        {TJournalCheck::AccountTypeMissing, false, false, TIssueAdvice::ChooseAccountType, "a journal account's type"},
        {TJournalCheck::AccountTypeUnknown, false, false, TIssueAdvice::ChooseAccountType, "an unknown type is chosen anew"},
        {TJournalCheck::NameTypeMissing, true, true, TIssueAdvice::ChoosePayeeNames, "a statement's payee names"},
        {TJournalCheck::NameTypeMissing, false, false, TIssueAdvice::FixNameTypeInFile, "a journal's name types"},
        {TJournalCheck::DateLooksWrong, true, true, TIssueAdvice::CheckDateOrder, "dates"},
        {TJournalCheck::EntryDatesDiffer, false, false, TIssueAdvice::OneDatePerEntry, "one date per entry"},
        {TJournalCheck::EntryUnbalanced, true, false, TIssueAdvice::TypeStatementAccount, "one-sided statement rows"},
        {TJournalCheck::EntryUnbalanced, true, true, TIssueAdvice::BalanceEntries, "entries that do not balance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Options are braced in the order statement, accountChosen.
        TIssueGrouper grouper({c.statement, c.accountChosen});
        TJournalIssue issue = lineIssue(c.check, 1, u"text"_s);
        grouper.Add(issue);
        const QList<TIssueGroup> groups = grouper.TakeGroups();
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups[0].Advice, c.advice);
    }
}

// Lines of the loads are read back into row, severity and text.
TEST(IssueGroups, LoadLinesAreGroupedByTheirText)
{
    TIssueGrouper grouper({});
    // AddLine reads "Row N: Severity - text", or "Severity - text" with no row.
    grouper.AddLine(u"Row 12: Warning - "_s + IssueUndatedRowLeftOut());
    grouper.AddLine(u"Row 3: Warning - "_s + IssueUndatedRowLeftOut());
    grouper.AddLine(u"Warning - Line 40 opens a quote that never closes"_s);
    grouper.AddLine(u"Row 7: Critical - Amount \"1,2,3\" cannot be read"_s);
    const QList<TIssueGroup> groups = grouper.TakeGroups();
    // The Critical amount group comes first, then the two undated-row warnings merged into one
    // group, then the rowless warning.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].Text, u"Amount \"1,2,3\" cannot be read"_s);
    EXPECT_EQ(groups[0].Advice, TIssueAdvice::SeeRows);
    // Rows 12 and 3 are added in that order and come back sorted as single-row ranges.
    EXPECT_EQ(groups[1].Rows, (QList<TRowRange>{{3, 3}, {12, 12}}));
    EXPECT_EQ(groups[1].Advice, TIssueAdvice::DateToBook);
    EXPECT_EQ(groups[2].Advice, TIssueAdvice::SeeSource) << "no row: the source as a whole, listed last";
    EXPECT_TRUE(groups[2].Rows.isEmpty());
}

// Rows come in journal order, by date, often backwards: they end as ranges
// in row order, written short.
TEST(IssueGroups, RowsBecomeRangesInRowOrder)
{
    // One case is the issue rows in the order they are added, the most parts RowRangesText may
    // write, the expected text and the rule.
    struct Case
    {
        QList<int> rows;
        int maxParts;
        QString text;
        const char *rule;
    };
    // Duplicates fold in: {1,2,3,5,7,8,2,7} gives 1–3, 5, 7–8. In the last case the rows sort to
    // 1,3,5,7,8,9,20. With two parts allowed, 1 and 3 are written and the 5 rows left (5, 7, 8, 9,
    // 20) fill "and %1 more".
    const Case cases[] = {
        {{}, 6, QString(), "no rows"},
        {{4}, 6, u"4"_s, "one row"},
        {{9, 8, 7, 6, 4, 5, 1, 2, 3}, 6, u"1\u20139"_s, "newest first, a day's rows in order"},
        {{1, 2, 3, 5, 7, 8, 2, 7}, 6, u"1\u20133, 5, 7\u20138"_s, "gaps, and rows met twice"},
        {{20, 1, 3, 5, 7, 8, 9}, 2, u"1, 3 and 5 more"_s, "more than fit are counted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TIssueGrouper grouper({});
        for (const int row : c.rows)
            grouper.Add(lineIssue(TJournalCheck::AccountNameMissing, row, IssueAccountNameMissing()));
        const QList<TIssueGroup> groups = grouper.TakeGroups();
        // With no rows no group is made, so an empty range list goes in and gives an empty string.
        const QList<TRowRange> ranges = groups.isEmpty() ? QList<TRowRange>() : groups[0].Rows;
        EXPECT_EQ(RowRangesText(ranges, c.maxParts, u"and %1 more"_s), c.text);
    }
    // Entries follow the same pattern: two are written and the one left is counted.
    EXPECT_EQ(EntryListText({u"#1"_s, u"#2"_s, u"#3"_s}, 2, u"and %1 more"_s), u"#1, #2 and 1 more"_s);
}

// A statement loaded without its account: every row is one-sided, and the
// groups send the user to the one box that fixes them; typed in, the
// statement's entries are ready.
TEST(IssueGroups, ASessionGroupsAStatementsIssuesUnderItsAccount)
{
    ScopedDefaults defaults;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"statement.csv"_s);
    WriteFileBytes(path, "Date,Description,Amount\r\n"
                         "01/05/2024,Coffee shop,-4.50\r\n"
                         "01/06/2024,Salary,1200.00\r\n"
                         "01/07/2024,Rent,-800.00\r\n");
    TImportSession session;
    session.StatementChoicesComplete = true;
    ASSERT_TRUE(session.LoadSourceFile(path).found());
    // A reference to the session's groups, read again below after the account is filled in.
    const QList<TIssueGroup> &groups = session.IssueGroups();
    ASSERT_FALSE(groups.isEmpty());
    for (const TIssueGroup &group : groups) {
        SCOPED_TRACE(IssueGroupHeadline(group).toStdString());
        // Without the account each row is one-sided, so every group, whatever its check, points to
        // the same box.
        EXPECT_EQ(group.Advice, TIssueAdvice::TypeStatementAccount);
    }
    EXPECT_EQ(groups[0].Text, IssueAccountNameMissing());
    // The three data rows are numbered 1 to 3; the header line is not counted.
    EXPECT_EQ(groups[0].Rows, (QList<TRowRange>{{1, 3}}));

    session.StatementChoices.AccountName = u"Checking"_s;
    session.StatementChoices.AccountType = u"Bank"_s;
    // CheckForIssues returns the number of issues. With name and type filled in it finds none, and
    // the groups are emptied with it.
    EXPECT_EQ(session.CheckForIssues(), 0);
    EXPECT_TRUE(session.IssueGroups().isEmpty());
}
