#include "journal/JournalSummary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class JournalSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTransactionModel();
        account = new TParsedAccount(u"f.csv"_s);
    }
    void TearDown() override { ResetTransactionModel(); }

    void add(const QString &entry, double date, double in, double out)
    {
        auto *t = new TParsedTransaction(account);
        t->SetEntry(entry);
        t->SetDate(date);
        t->SetAmountIn(in);
        t->SetAmountOut(out);
        list.append(t);
    }

    TParsedAccount *account = nullptr;
    TJournalList list;
};

} // namespace

// Entries are counted as the writer groups lines: a run of one entry number
// and one date; lines without a number make one entry per date. The total is
// the debit side, in the cents the file shows.
TEST_F(JournalSummaryTest, CountsTheWrittenEntriesAndTheirDebits)
{
    EXPECT_EQ(SummarizeJournal(list).Entries, 0);
    add(u"1"_s, 45000, 0, 10.25);
    add(u"1"_s, 45000, 10.25, 0);
    add(u"2"_s, 45000, 0, 2.5);
    add(u"2"_s, 45000, 2.5, 0);
    add(QString(), 45001, 0, 7);
    add(QString(), 45001, 7, 0);
    add(QString(), 45002, 0, 1);
    add(QString(), 45002, 1, 0);
    const TJournalSummary summary = SummarizeJournal(list);
    EXPECT_EQ(summary.Entries, 4);
    EXPECT_EQ(summary.TotalCents, 1025 + 250 + 700 + 100);
    EXPECT_EQ(FormatJournalTotal(summary.TotalCents), u"20.75"_s);
    EXPECT_EQ(FormatJournalTotal(123456789), u"1,234,567.89"_s);
}
