/*
 * Tests that cancelling a TImportSession load, at any stage and from any thread, leaves the
 * session exactly as it was. They also check that a load on a worker thread gives the same rows as
 * one on this thread, that progress walks the stages in order, and how several files load as one
 * step. The fixture writes a three-row file and a 10000-row file. loadAndReview makes a first load
 * with user edits, and stateOf snapshots all that a window shows so that before and after compare
 * with ==. A cancel comes either from OnProgress returning false or from Cancel.request().
 */
#include "app/ImportSession.h"
#include "services/Clock.h"
#include "source/LineSplitter.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Builds count rows in one format: months cycle 01 to 12 on day 15, accounts cycle over three
// cards and amounts run from -0.50 to -96.50.
QByteArray bankRows(int count)
{
    QByteArray csv = "Date,Description,Account,Amount\r\n";
    for (int i = 0; i < count; ++i)
        csv += QByteArray::number(1 + i % 12).rightJustified(2, '0') + "/15/2024,Shop " + QByteArray::number(i) +
               ",Card " + QByteArray::number(i % 3) + ",-" + QByteArray::number(i % 97) + ".50\r\n";
    return csv;
}

// Everything a window shows of a session, to compare before and after.
struct TSessionState
{
    // Every field is text, a list or an int list, so the defaulted == compares the whole state.
    QStringList rows, sourceLines, sourceHeader, issues, loadList, mapping, accounts;
    QList<int> sourceRowLines;
    QString profile;
    bool operator==(const TSessionState &) const = default;
};

TSessionState stateOf(const TImportSession &session)
{
    TSessionState state;
    for (int row = 0; row < session.ReviewRows().size(); ++row) {
        // Each row's text starts with its check mark, so a row whose check changed shows as a
        // difference.
        QString text = session.ReviewRows().at(row).Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        // Appends columns 0 to 16 of the row, each after a '|'.
        for (int column = 0; column < 17; ++column)
            text += u'|' + session.CellText(row, column);
        state.rows << text;
    }
    state.sourceLines = session.SourceLines();
    state.sourceHeader = session.SourceHeader();
    state.sourceRowLines = session.SourceRowLines();
    state.issues = session.Issues();
    // The caption is appended to the issues, so a change to it also shows.
    state.issues << session.IssuesCaption();
    state.loadList = session.LoadList();
    CSVConfigToStrings(session.conf(), state.mapping);
    for (const TParsedAccount *a : session.mappedAccounts())
        state.accounts << a->AccountLabel() + u'/' + a->AccountID() + u'/' + a->TargetAccountID() + u'/' +
                              QString::number(a->OrderID());
    state.profile = session.CurrentProfileName();
    return state;
}

class LoadCancelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The small file has three rows over two accounts. The big one has 10000 rows, enough for
        // the load to report progress part-way through.
        small = dir.filePath(QStringLiteral("small.csv"));
        big = dir.filePath(QStringLiteral("big.csv"));
        WriteFileBytes(small, "Date,Description,Account,Amount\r\n01/05/2024,Coffee,Checking,-4.50\r\n"
                              "01/06/2024,Salary,Checking,1200.00\r\n01/07/2024,Rent,Savings,-700.00\r\n");
        WriteFileBytes(big, bankRows(10000));
    }

    // A first load the user has worked on: one row unchecked, one negated.
    void loadAndReview()
    {
        ASSERT_TRUE(session.LoadSourceFile(small).found());
        // Unchecking row 1 and negating row 2 are user edits that a cancelled load must keep.
        session.SetRowsChecked({1}, false);
        session.NegateRow(2);
    }

    ScopedDefaults defaults;
    QTemporaryDir dir;
    QString small, big;
    TImportSession session;
};

} // namespace

TEST_F(LoadCancelTest, ACancelAtAnyStageLeavesTheSessionAsItWas)
{
    // midway makes a case count only a report after the stage's first one, that is with Done > 0.
    struct Case
    {
        TLoadStage stage;
        bool midway; // stop at a report after the stage's start
        const char *rule;
    };
    const Case cases[] = {
        {TLoadStage::Reading, false, "before reading"},
        {TLoadStage::Reading, true, "after reading"},
        {TLoadStage::Detecting, false, "while choosing the mapping"},
        {TLoadStage::Parsing, true, "in the middle of the rows"},
        {TLoadStage::Rebuilding, true, "in the middle of the review rows"},
        {TLoadStage::Checking, true, "after the checks"},
    };
    loadAndReview();
    const TSessionState before = stateOf(session);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        bool reached = false;
        // Returns true until a report reaches the case's stage, then false, which cancels the load
        // there. Because reached stays true, any later report also cancels.
        session.OnProgress = [&](const TLoadProgress &p) {
            if (p.Stage == c.stage && (!c.midway || p.Done > 0))
                reached = true;
            return !reached;
        };
        // Each case loads the big file on top of the reviewed small one and compares against the
        // snapshot taken before the loop.
        const TLoadResult result = session.LoadSourceFile(big);
        EXPECT_TRUE(reached);
        EXPECT_EQ(result.Outcome, TLoadOutcome::Cancelled);
        EXPECT_TRUE(stateOf(session) == before);
    }
    session.OnProgress = {};
    // After six cancelled loads, a load with no progress handler runs to the end.
    const TLoadResult full = session.LoadSourceFile(big);
    EXPECT_EQ(full.Transactions, 10000) << "nothing of the cancelled loads is left over";
    // 10003 rows: the 10000 of the big file plus the 3 kept from the first load, and none left
    // over from the cancelled attempts.
    EXPECT_EQ(session.ReviewRows().size(), 10003);
}

// Cancel pressed after the last progress report, while the payee lists and
// the accounts are filled: nothing has been shown yet, so it still counts.
TEST_F(LoadCancelTest, ACancelAfterTheLastReportStillCounts)
{
    loadAndReview();
    const TSessionState before = stateOf(session);
    // Requests the cancel at the last Checking report but still returns true, so only the request
    // can stop the load.
    session.OnProgress = [this](const TLoadProgress &p) {
        if (p.Stage == TLoadStage::Checking && p.Done == p.Total && p.Total > 0)
            session.Cancel.request(); // as the window's Cancel button does, from its own thread
        return true;
    };
    // The load still comes back cancelled, and nothing of it shows.
    EXPECT_TRUE(session.LoadSourceFile(big).cancelled());
    EXPECT_TRUE(stateOf(session) == before);
}

TEST_F(LoadCancelTest, ACancelledReparseKeepsTheRowsItWouldReplace)
{
    loadAndReview();
    const TSessionState before = stateOf(session);
    // The new date format makes a re-parse give different rows, which the end of the test checks.
    session.Options.InputDateFormat = QStringLiteral("D/M/Y");
    for (TLoadStage stage : {TLoadStage::Detecting, TLoadStage::Rebuilding, TLoadStage::Checking}) {
        SCOPED_TRACE(LoadStageName(stage).toStdString());
        // Returns false at the first report of the stage, cancelling the reload there.
        session.OnProgress = [stage](const TLoadProgress &p) { return p.Stage != stage; };
        EXPECT_TRUE(session.ReloadCSVFile().cancelled());
        EXPECT_TRUE(stateOf(session) == before);
    }
    session.OnProgress = {};
    EXPECT_TRUE(session.ReloadCSVFile().found());
    EXPECT_NE(stateOf(session).rows, before.rows) << "the re-parse itself still works";
}

TEST_F(LoadCancelTest, ACancelFromAnotherThreadStopsALoadRunningOnAWorker)
{
    loadAndReview();
    const TSessionState before = stateOf(session);
    // The worker waits in its first row report until the request is made,
    // so the request lands in the middle of the parse every time.
    std::atomic<bool> parsing = false;
    // The first Parsing report with Done > 0 sets parsing and spins until the main thread's
    // request lands. exchange lets only that one report wait.
    session.OnProgress = [&](const TLoadProgress &p) {
        if (p.Stage == TLoadStage::Parsing && p.Done > 0 && !parsing.exchange(true))
            while (!session.Cancel.requested())
                std::this_thread::yield();
        return true;
    };
    TLoadResult result;
    // The load runs on a worker while this thread waits for the parse to begin, then requests the
    // cancel.
    std::thread worker([&] { result = session.LoadSourceFile(big); });
    while (!parsing)
        std::this_thread::yield();
    session.Cancel.request();
    worker.join();
    EXPECT_TRUE(result.cancelled());
    EXPECT_TRUE(stateOf(session) == before);
    EXPECT_FALSE(session.Cancel.requested()) << "the request ends with the load";
}

TEST_F(LoadCancelTest, ALoadOnAWorkerThreadGivesTheRowsOfOneOnThisThread)
{
    TLoadResult result;
    // The worker is joined before the session is read, so stateOf sees the finished load.
    std::thread worker([&] { result = session.LoadSourceFile(big); });
    worker.join();
    ASSERT_TRUE(result.found());
    const TSessionState onWorker = stateOf(session);

    // A second session loads the same file on this thread for comparison.
    TImportSession here;
    ASSERT_TRUE(here.LoadSourceFile(big).found());
    const TSessionState onThisThread = stateOf(here);
    EXPECT_EQ(onWorker.rows, onThisThread.rows);
    EXPECT_EQ(onWorker.issues, onThisThread.issues);
    EXPECT_EQ(onWorker.mapping, onThisThread.mapping);
}

TEST_F(LoadCancelTest, ProgressReachesEveryStageInOrder)
{
    TFixedClock clock;
    clock.tick = 5000; // more than a second after the last "Loaded row:"
    // The fixed clock stays installed for the whole load.
    SetClock(&clock);
    QList<TLoadStage> stages;
    int parsingReports = 0;
    QString loadedRowText;
    session.OnProgress = [&](const TLoadProgress &p) {
        // Records a stage only when it differs from the last one recorded, so the list gives the
        // order in which stages were entered.
        if (stages.isEmpty() || stages.last() != p.Stage)
            stages << p.Stage;
        if (p.Stage == TLoadStage::Parsing && p.Done > 0) {
            ++parsingReports;
            EXPECT_LE(p.Done, p.Total);
        }
        if (!p.Text.isEmpty())
            loadedRowText = p.Text;
        return true;
    };
    ASSERT_TRUE(session.LoadSourceFile(big).found());
    const QList<TLoadStage> expected = {TLoadStage::Reading, TLoadStage::Detecting, TLoadStage::Parsing,
                                        TLoadStage::Rebuilding, TLoadStage::Checking};
    EXPECT_EQ(stages, expected);
    EXPECT_GE(parsingReports, 2) << "a long parse reports as it goes";
    EXPECT_TRUE(loadedRowText.startsWith(QStringLiteral("Loaded row: "))) << loadedRowText.toStdString();
}

TEST_F(LoadCancelTest, AViewSplittingLinesBesideALoadChangesNothingOfIt)
{
    // Dotted dates: a view's slash date must not switch their rule off.
    QByteArray dotted = "Date;Memo;Amount\r\n";
    // 10000 rows with ';' as separator, dates 15.01.2024 to 15.09.2024, quoted memos that contain
    // the separator, and comma decimals.
    for (int i = 0; i < 10000; ++i)
        dotted += "15.0" + QByteArray::number(1 + i % 9) + ".2024;\"Shop; no. " + QByteArray::number(i) + "\";-" +
                  QByteArray::number(i % 97) + ",50\r\n";
    const QString path = dir.filePath(QStringLiteral("dotted.csv"));
    WriteFileBytes(path, dotted);
    TImportSession reference;
    ASSERT_TRUE(reference.LoadSourceFile(path).found());
    const TSessionState expected = stateOf(reference);

    std::atomic<bool> done = false;
    // The worker loads the dotted file while this thread keeps splitting a comma line with a slash
    // date until the load is done.
    std::thread worker([&] {
        session.LoadSourceFile(path);
        done = true;
    });
    QStringList cells;
    const QString viewLine = QStringLiteral("12/24/2020,\"a much longer cell, quoted\",x");
    while (!done)
        SplitDelimitedLine(viewLine, cells, u',');
    worker.join();
    // The quoted cell keeps its comma, so the line splits into three cells.
    EXPECT_EQ(cells.size(), 3);
    // The load beside the splitting equals the reference load made on this thread alone.
    EXPECT_TRUE(stateOf(session) == expected);
}

// Browse, Enter and drop load their files as one step: a cancel in the
// second file, or files none of which can be read, leave everything as it
// was, the name of the file shown included; of files partly read, the ones
// read stay.
TEST_F(LoadCancelTest, SeveralFilesLoadAsOne)
{
    // A file that starts like a zip but is not one, so reading it fails. gone is never written at
    // all.
    const QString damaged = dir.filePath(QStringLiteral("damaged.xlsx"));
    WriteFileBytes(damaged, QByteArrayLiteral("PK\x03\x04 not a zip at all"));
    const QString gone = dir.filePath(QStringLiteral("gone.csv"));
    loadAndReview();
    // The shown file name must also come back if the files cannot be loaded.
    session.FileNameBox = small;
    const TSessionState before = stateOf(session);

    bool secondFile = false;
    // Reading starts with Done 0 while the box already shows big only for the second file. The
    // handler then cancels at that file's Parsing stage.
    session.OnProgress = [&](const TLoadProgress &p) {
        if (p.Stage == TLoadStage::Reading && p.Done == 0 && session.FileNameBox == big)
            secondFile = true; // the first file's name went up: the second is being read
        return !(secondFile && p.Stage == TLoadStage::Parsing);
    };
    const QList<TLoadResult> cancelled = session.LoadSourceFiles({big, big}, true);
    // Although the first file was read, the cancel in the second leaves one cancelled result for
    // the whole call.
    ASSERT_EQ(cancelled.size(), 1);
    EXPECT_TRUE(cancelled.first().cancelled());
    EXPECT_TRUE(secondFile);
    EXPECT_TRUE(stateOf(session) == before);
    EXPECT_EQ(session.FileNameBox, small);
    session.OnProgress = {};

    const QList<TLoadResult> unread = session.LoadSourceFiles({damaged, gone}, true);
    // Each unreadable file gives its own Failed result, and the session and the name box stay as
    // they were.
    ASSERT_EQ(unread.size(), 2);
    for (const TLoadResult &result : unread) {
        EXPECT_EQ(result.Outcome, TLoadOutcome::Failed);
        EXPECT_FALSE(result.Message.isEmpty()) << "each says why";
    }
    EXPECT_TRUE(stateOf(session) == before);
    EXPECT_EQ(session.FileNameBox, small);

    const QList<TLoadResult> partly = session.LoadSourceFiles({big, damaged}, true);
    ASSERT_EQ(partly.size(), 2);
    EXPECT_TRUE(partly.first().found());
    EXPECT_EQ(partly.last().Outcome, TLoadOutcome::Failed);
    // 10000 rows rather than 10003: the list was cleared before the files were added, and the
    // failed second file added none.
    EXPECT_EQ(session.ReviewRows().size(), 10000) << "the list was cleared first";
    EXPECT_EQ(session.FileNameBox, big);
}
