/*
 * Tests how the issue lines from CheckJournalEntries are cut down to a summary and a report. A
 * fixture builds 600 seeded random journal rows with every kind of issue and sorts them with
 * SortJournalList. The full CheckJournalEntries list, split by severity, is the reference that
 * each SummarizeIssues result must match in content and in order. IssueReport then lays the
 * summary out below a headline, and IssueCounts words the totals.
 */
#include "app/CommandLineIssues.h"
#include "support/TestEnvironment.h"

#include <QRandomGenerator>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Journal lines with every kind of issue: unreadable dates, lines without an
// account name, names without a type, unbalanced entries and dates that
// change inside one entry number, with and without entry numbers.
class IssueSummaryTest : public ::testing::Test
{
protected:
    // Seed 7 makes the rows the same on every run, so the size checks in the tests hold. On
    // average one row in nine has the nameless account, one in forty has no entry number, one in
    // twelve has a zero date and one in fifteen has a payee. One credit in five is 1.25 against
    // debits of 1.0, so those entries do not balance.
    void SetUp() override
    {
        ResetTransactionModel();
        bank = account(u"Bank"_s);
        nameless = account(QString());
        QRandomGenerator random(7);
        for (int row = 1; row <= 600; ++row) {
            const int entry = int(random.bounded(40));
            auto *t = new TParsedTransaction(random.bounded(9) == 0 ? nameless : bank);
            t->SetEntry(entry == 0 ? QString() : QString::number(entry));
            t->SetDate(random.bounded(12) == 0 ? 0.0 : 45000.0 + random.bounded(3));
            const double amount = random.bounded(5) == 0 ? 1.25 : 1.0;
            if (row % 2)
                t->SetAmountIn(amount);
            else
                t->SetAmountOut(1.0);
            if (random.bounded(15) == 0)
                t->SetPayee(u"Cafe"_s);
            t->SetRow(row);
            list.append(t);
        }
        // CheckJournalEntries and SummarizeIssues both read this sorted list, so their lines come
        // in the same order.
        SortJournalList(list);
    }
    void TearDown() override { ResetTransactionModel(); }

    TParsedAccount *account(const QString &name)
    {
        auto *a = new TParsedAccount(u"f.csv"_s);
        a->SetAccountName(name);
        a->SetAccountID(u"1"_s);
        a->SetAccountRawType(u"Bank"_s);
        return a;
    }

    ScopedDefaults defaults;
    TParsedAccount *bank = nullptr;
    TParsedAccount *nameless = nullptr;
    TJournalList list;
};

// Keeps lines where the word is followed by " - ", as a severity stands in an issue line: "Row 4:
// Warning - Date ..." is kept for "Warning".
QStringList withWord(const QStringList &lines, const QString &word)
{
    QStringList kept;
    for (const QString &line : lines)
        if (line.contains(word + u" - "_s))
            kept << line;
    return kept;
}

std::string text(const QStringList &lines)
{
    return lines.join(u'\n').toStdString();
}

} // namespace

TEST_F(IssueSummaryTest, StretchesGiveTheLinesOfTheWholeListInItsOrder)
{
    QStringList all;
    CheckJournalEntries(list, &all, 1);
    const QStringList criticals = withWord(all, u"Critical"_s);
    const QStringList warnings = withWord(all, u"Warning"_s);
    // Both lists must be long enough that the limit of 20 below really cuts them.
    ASSERT_GT(criticals.size(), 40);
    ASSERT_GT(warnings.size(), 20);
    ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](const QString &line) {
        return line.startsWith(u"Critical - Debits and Credits are not balanced within the lines of "_s);
    })) << "an unnumbered entry is among them";

    // Every stretch, from 1 to far beyond the list, must give the same lines. The limit of 20
    // keeps the full counts but only the first 20 lines of each severity, in the reference order.
    for (const qsizetype stretch : {1, 2, 7, 64, 100000}) {
        SCOPED_TRACE(stretch);
        const TIssueSummary everything = SummarizeIssues(list, all.size(), stretch);
        EXPECT_EQ(text(everything.Criticals), text(criticals));
        EXPECT_EQ(text(everything.Warnings), text(warnings));
        const TIssueSummary first = SummarizeIssues(list, 20, stretch);
        EXPECT_EQ(first.CriticalCount, criticals.size());
        EXPECT_EQ(first.WarningCount, warnings.size());
        EXPECT_EQ(text(first.Criticals), text(criticals.mid(0, 20)));
        EXPECT_EQ(text(first.Warnings), text(warnings.mid(0, 20)));
    }
}

TEST_F(IssueSummaryTest, ReportShowsTheFirstOfEachSeverityAndWhatIsLeft)
{
    const TIssueSummary summary = SummarizeIssues(list, 3);
    const QString report = IssueReport(u"Headline."_s, summary);
    const QStringList lines = report.split(u'\n');
    // The report has 10 lines: the headline, 3 Criticals, an "and N more" line, 3 Warnings, a
    // second such line and the closing hint. With 50 Criticals, the fifth line reads "... and 47
    // more Critical issues."
    ASSERT_EQ(lines.size(), 1 + 3 + 1 + 3 + 1 + 1) << report.toStdString();
    EXPECT_EQ(lines.at(0), u"Headline."_s);
    EXPECT_EQ(text(lines.mid(1, 3)), text(summary.Criticals));
    EXPECT_EQ(lines.at(4), u"... and %1 more Critical issues."_s.arg(summary.CriticalCount - 3));
    EXPECT_EQ(text(lines.mid(5, 3)), text(summary.Warnings));
    EXPECT_EQ(lines.at(8), u"... and %1 more Warnings."_s.arg(summary.WarningCount - 3));
    EXPECT_EQ(lines.at(9), u"quirlon --print with the same inputs lists every issue."_s);

    // When nothing is cut there are no "more" lines and no hint, and a single Warning is worded in
    // the singular.
    TIssueSummary one;
    one.WarningCount = 1;
    one.Warnings = {u"Row 4: Warning - Date does not look correct"_s};
    EXPECT_EQ(IssueReport(u"Wrote x.qbj with "_s + IssueCounts(one) + u'.', one),
              u"Wrote x.qbj with 1 Warning.\nRow 4: Warning - Date does not look correct"_s);
    // The counts are joined with "and", Criticals first, and are plural from 2.
    one.CriticalCount = 2;
    EXPECT_EQ(IssueCounts(one), u"2 Critical issues and 1 Warning"_s);
}
