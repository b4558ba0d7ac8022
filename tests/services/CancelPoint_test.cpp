/*
 * Tests cooperative cancellation. A TCancelScope installs a stop callback that CancelRequested
 * consults on the constructing thread, with the innermost live scope deciding and the scope ending
 * when it is destroyed. The first test checks nesting, thread locality and the sampled query
 * CancelRequestedAt. The second checks five long steps under a scope whose callback always says
 * stop: reading a text file, detecting columns, checking journal entries, building statement lines
 * and exporting workbook sheets. Each step must ask at least once and end with a result that is
 * smaller than, or otherwise distinguishable from, its uncancelled run.
 */
#include "services/CancelPoint.h"

#include "app/ImportSession.h"
#include "app/StatementJournal.h"
#include "journal/QBJParser.h"
#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "source/TextFileReader.h"
#include "source/workbook/WorkbookExport.h"
#include "source/workbook/WorkbookReaderMessages.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A load cancelled before its long steps begin; counts how often they ask.
struct TCancelledLoad
{
    // Counts calls to the callback, proving that the step under test reached a cancel point; it is
    // declared before scope so it is initialised before the callback can run.
    int asked = 0;
    // The scope lasts as long as the struct, and its callback answers true to every query, so
    // every cancel point sees a stop.
    TCancelScope scope{[this] {
        ++asked;
        return true;
    }};
};

QByteArray bankRows(int count)
{
    QByteArray csv = "Date,Description,Account,Amount\r\n";
    for (int i = 0; i < count; ++i)
        csv += "01/" + QByteArray::number(1 + i % 28).rightJustified(2, '0') + "/2024,Shop " + QByteArray::number(i) +
               ",Card,-" + QByteArray::number(i % 97) + ".50\r\n";
    return csv;
}

} // namespace

TEST(CancelPoint, OnlyTheScopeOfThisThreadStops)
{
    EXPECT_FALSE(CancelRequested()) << "outside a load nothing stops";
    bool stop = false;
    {
        // The callback reads stop by reference, so setting stop later changes the answer without a
        // new scope.
        const TCancelScope load([&stop] { return stop; });
        EXPECT_FALSE(CancelRequested());
        stop = true;
        EXPECT_TRUE(CancelRequested());
        bool elsewhere = true;
        // The other thread runs inside no scope of its own, so it must see no stop even while this
        // thread's scope says stop.
        std::thread other([&elsewhere] { elsewhere = CancelRequested(); });
        other.join();
        EXPECT_FALSE(elsewhere) << "another thread's loops belong to no load";
        {
            // While the inner scope lives it overrides the outer one; once it is destroyed the
            // outer scope answers again.
            const TCancelScope inner([] { return false; });
            EXPECT_FALSE(CancelRequested()) << "the innermost scope decides";
        }
        EXPECT_TRUE(CancelRequested());
        // With the same stopping scope, CancelRequestedAt(1) reports false while
        // CancelRequestedAt(0) reports true.
        EXPECT_FALSE(CancelRequestedAt(1)) << "hot loops ask only now and then";
        EXPECT_TRUE(CancelRequestedAt(0));
    }
    EXPECT_FALSE(CancelRequested());
}

// Each long step of a load asks at its cancel points and, when its load was
// cancelled, stops with a result nobody takes for a finished one; outside a
// load the same step runs to its end.
TEST(CancelPoint, LongStepsStopWhenTheirLoadWasCancelled)
{
    ScopedDefaults defaults;
    QTemporaryDir dir;
    const QString csv = dir.filePath(u"big.csv"_s);
    // 20000 rows make every step long enough to reach its cancel points; the header adds the
    // 20001st line.
    WriteFileBytes(csv, bankRows(20000));

    SCOPED_TRACE("reading a text file");
    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadTextFileLines(csv, u"[auto]"_s, lines, error));
    ASSERT_EQ(lines.size(), 20001);
    {
        TCancelledLoad cancelled;
        QStringList kept = {u"shown before"_s};
        // A cancelled read returns false and leaves the caller's list as it was.
        EXPECT_FALSE(ReadTextFileLines(csv, u"[auto]"_s, kept, error));
        EXPECT_EQ(kept, QStringList{u"shown before"_s});
        EXPECT_GT(cancelled.asked, 0);
    }

    SCOPED_TRACE("detecting the columns by content");
    {
        TCancelledLoad cancelled;
        TCSVConfig conf;
        DetectCSVConfig(lines, u"M/D/Y"_s, conf);
        EXPECT_GT(cancelled.asked, 0);
    }

    SCOPED_TRACE("the journal checks");
    TImportSession session;
    ASSERT_TRUE(session.LoadSourceFile(csv).found());
    const QList<TParsedTransaction *> journal = session.PrepareTransactionList();
    QStringList issues;
    // The uncancelled count of issues is the baseline; the cancelled run must report fewer.
    const int all = CheckJournalEntries(journal, &issues, 1);
    ASSERT_GT(all, 10000) << "every line lacks its account type";
    {
        TCancelledLoad cancelled;
        EXPECT_LT(CheckJournalEntries(journal, &issues, 1), all);
        EXPECT_GT(cancelled.asked, 0);
    }

    SCOPED_TRACE("a statement's two-line entries");
    TStatementChoices choices;
    choices.AccountName = u"Checking"_s;
    choices.AccountType = u"Bank"_s;
    // Each journal entry yields two statement lines; a cancelled build must yield fewer than twice
    // the entry count.
    ASSERT_EQ(TStatementJournal(choices, journal).Lines().size(), 2 * journal.size());
    {
        TCancelledLoad cancelled;
        EXPECT_LT(TStatementJournal(choices, journal).Lines().size(), 2 * journal.size());
        EXPECT_GT(cancelled.asked, 0);
    }

    const struct
    {
        const char *step;
        QByteArray data;
    } workbooks[] = {
        {"exporting an xlsx sheet", ReadFileBytes(FixturePath(u"workbook/active_second_of_three.xlsx"_s))},
        {"exporting an xls sheet", ReadFileBytes(FixturePath(u"workbook/active_second_of_three.xls"_s))},
        {"exporting an HTML table", "<html><table><tr><td>Date</td><td>Amount</td></tr>"
                                    "<tr><td>01/05/2024</td><td>-4.50</td></tr></table></html>"},
    };
    // Each source is first exported without a scope to prove its data is readable. Under the
    // cancelling scope the same export must then fail, report the cancelled message and leave its
    // output empty.
    for (const auto &w : workbooks) {
        SCOPED_TRACE(w.step);
        ASSERT_FALSE(w.data.isEmpty());
        QString text;
        ASSERT_TRUE(ExportActiveSheetData(w.data, u',', text, error));
        TCancelledLoad cancelled;
        QString stopped;
        EXPECT_FALSE(ExportActiveSheetData(w.data, u',', stopped, error));
        EXPECT_EQ(error, WorkbookReaderMessages::cancelled());
        EXPECT_TRUE(stopped.isEmpty());
    }
}
