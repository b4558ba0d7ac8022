/*
 * Runs the quiet conversion as a separate process on slices of one shared bank export and checks
 * what the conversion history remembers between runs. SetUp reads the export's lines once, and
 * part() writes a temporary CSV of the header plus a chosen range of data rows, so overlapping
 * slices stand for repeated downloads. Each test calls the runner in order, counts the entries of
 * each written journal with entriesIn, and reads the runner's standard error for the messages
 * about rows already booked. Later runs in a test depend on the history that its earlier runs left
 * behind.
 */
#include "support/JournalReader.h"
#include "support/QuirlonProcess.h"
#include "support/SharedData.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The conversion history through the quiet run, as a user meets it: a
// statement downloaded again with rows already booked, by one run after
// another or by two at once.
namespace {

// A path relative to the shared data folder; SetUp resolves it through SharedPath.
const QString kStatement = u"corpus/ie_bankofireland.csv"_s;

// Options come first, then the input and the output path. The history is kept per account, so the
// same rows under another account name book again, as the Savings run shows.
QStringList statementRun(const QString &account, const QString &input, const QString &output)
{
    return {u"--account"_s, account, u"--account-type"_s, u"Bank"_s, input, output};
}

// Written journals are decoded as windows-1252 before parsing. A parse error is only a non-fatal
// failure, and the count is still returned so the caller's own check on it runs too.
int entriesIn(const QString &journal)
{
    const TReadJournal read = ReadJournal(QStringDecoder("windows-1252").decode(ReadFileBytes(journal)));
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    return int(read.entries.size());
}

// The header and the data rows [first, last) of a shared export: two such
// parts that share rows are two overlapping downloads of one account.
class QuietHistoryTest : public ::testing::Test
{
protected:
    // Every run in a test goes through this one runner, so the history its earlier runs leave is
    // what its later runs consult.
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    // The export split on \n with empty lines dropped. Element 0 is the header, so data row i is
    // lines[i + 1]; any \r at a line's end stays in it.
    QStringList lines;

    void SetUp() override
    {
        // Stops the test before the shared export is read when the shared data is not there.
        QUIRLON_REQUIRE_SHARED();
        lines = QString::fromUtf8(ReadFileBytes(SharedPath(kStatement))).split(u"\n"_s, Qt::SkipEmptyParts);
        // More than 20 lines keeps every third of the rows non-empty. With 21 lines there are 20
        // rows, the overlap starts at 6 and the first slice ends at 13.
        ASSERT_GT(lines.size(), 20);
    }
    // The lines minus the header.
    int dataRows() const { return int(lines.size()) - 1; }
    QString part(const QString &name, int first, int last)
    {
        const QString path = dir.filePath(name);
        // Lines are joined with \n and no newline follows the last one.
        WriteFileBytes(path, (QStringList{lines.first()} + lines.mid(1 + first, last - first)).join(u'\n').toUtf8());
        return path;
    }
    // Only a path in dir; nothing is written there.
    QString out(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(QuietHistoryTest, TheSecondOfTwoOverlappingDownloadsBooksOnlyTheNewRows)
{
    // With 30 rows, older holds rows 0-19 and newer rows 10-29. The second run books the 10 rows
    // 20-29 and reports the 10 shared rows 10-19.
    const int rows = dataRows();
    const int overlapStart = rows / 3;
    const int firstEnd = 2 * rows / 3;
    const QString older = part(u"older.csv"_s, 0, firstEnd);
    const QString newer = part(u"newer.csv"_s, overlapStart, rows);

    const TRunResult first = quirlon.run(statementRun(u"Checking"_s, older, out(u"1.qbj"_s)));
    ASSERT_EQ(first.exitCode, 0) << first.err.constData();
    // No history holds these rows yet, so every row of older becomes an entry.
    EXPECT_EQ(entriesIn(out(u"1.qbj"_s)), firstEnd);

    const TRunResult second = quirlon.run(statementRun(u"Checking"_s, newer, out(u"2.qbj"_s)));
    ASSERT_EQ(second.exitCode, 0) << second.err.constData();
    EXPECT_EQ(entriesIn(out(u"2.qbj"_s)), rows - firstEnd);
    const QString said = QString::fromUtf8(second.err);
    // The reported count is the overlap, firstEnd - overlapStart.
    EXPECT_TRUE(said.contains(QString::number(firstEnd - overlapStart) + u" rows were converted before"_s))
        << second.err.constData();
    // The message names the journal the rows went into: the first run's output path.
    EXPECT_TRUE(said.contains(u"converted on 2026-01-15 into "_s + out(u"1.qbj"_s))) << second.err.constData();

    // The whole export again: nothing new, said at once, nothing written.
    const QString whole = part(u"whole.csv"_s, 0, rows);
    // The account is given in lower case and still finds the rows booked under Checking.
    const TRunResult third = quirlon.run(statementRun(u"checking"_s, whole, out(u"3.qbj"_s)));
    // Exit code 3 with no output file is how a run ends when it has nothing new to book.
    EXPECT_EQ(third.exitCode, 3) << third.err.constData();
    EXPECT_TRUE(QString::fromUtf8(third.err).contains(u"Every row of "_s + whole + u" was converted on 2026-01-15 into "_s))
        << third.err.constData();
    EXPECT_FALSE(QFile::exists(out(u"3.qbj"_s)));

    // --include-converted books them anyway; another account never saw them.
    const TRunResult again = quirlon.run(QStringList{u"--include-converted"_s} +
                                         statementRun(u"Checking"_s, whole, out(u"4.qbj"_s)));
    ASSERT_EQ(again.exitCode, 0) << again.err.constData();
    // --include-converted books every row, history or not.
    EXPECT_EQ(entriesIn(out(u"4.qbj"_s)), rows);
    const TRunResult savings = quirlon.run(statementRun(u"Savings"_s, whole, out(u"5.qbj"_s)));
    ASSERT_EQ(savings.exitCode, 0) << savings.err.constData();
    EXPECT_EQ(entriesIn(out(u"5.qbj"_s)), rows);
    // Savings has no history of these rows, so its run mentions no conversion at all.
    EXPECT_FALSE(QString::fromUtf8(savings.err).contains(u"converted"_s)) << savings.err.constData();
}

TEST_F(QuietHistoryTest, TwoRunsAtOnceLoseNoRecord)
{
    const int rows = dataRows();
    // Two runs of one account start together, each booking one half; the second half starts at
    // rows / 2, so an odd count loses no row.
    const QList<TRunResult> runs =
        quirlon.runAtOnce({statementRun(u"Checking"_s, part(u"a.csv"_s, 0, rows / 2), out(u"a.qbj"_s)),
                           statementRun(u"Checking"_s, part(u"b.csv"_s, rows / 2, rows), out(u"b.qbj"_s))});
    for (const TRunResult &run : runs)
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const TRunResult whole = quirlon.run(statementRun(u"Checking"_s, part(u"whole.csv"_s, 0, rows), out(u"c.qbj"_s)));
    // Exit 3 holds only if both concurrent runs kept their records. Had either been lost, the
    // whole export would find unbooked rows and exit 0.
    EXPECT_EQ(whole.exitCode, 3) << whole.err.constData();
    EXPECT_TRUE(whole.err.contains("Every row of ")) << whole.err.constData();
}

TEST_F(QuietHistoryTest, AHistoryThatCannotBeOpenedNeverStopsAConversion)
{
    // The history's folder is made first so that the damaged file can be written where the runner
    // looks for it.
    QDir().mkpath(QFileInfo(quirlon.historyPath()).absolutePath());
    const QByteArray damaged(4096, '\x5a');
    WriteFileBytes(quirlon.historyPath(), damaged);
    const QString whole = part(u"whole.csv"_s, 0, dataRows());
    // Two runs in a row: had the first recorded its rows, the second would end with exit 3, so
    // both booking every row shows that nothing was recorded.
    for (const QString &name : {u"1.qbj"_s, u"2.qbj"_s}) {
        const TRunResult run = quirlon.run(statementRun(u"Checking"_s, whole, out(name)));
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(entriesIn(out(name)), dataRows());
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(u"Warning: The conversion history cannot be used ("_s +
                                                        quirlon.historyPath()))
            << run.err.constData();
        EXPECT_TRUE(run.err.contains("This run works without history.")) << run.err.constData();
    }
    // Byte for byte as written: the runs neither repaired nor replaced the file.
    EXPECT_EQ(ReadFileBytes(quirlon.historyPath()), damaged);
}

TEST_F(QuietHistoryTest, NoHistoryNeitherReadsNorWrites)
{
    const QString whole = part(u"whole.csv"_s, 0, dataRows());
    const TRunResult quiet = quirlon.run(QStringList{u"--no-history"_s} + statementRun(u"Checking"_s, whole, out(u"1.qbj"_s)));
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err.constData();
    // No history file is created at all.
    EXPECT_FALSE(QFile::exists(quirlon.historyPath()));

    // A plain run records the rows. The --no-history run after it must still book all of them, so
    // it did not read the history either.
    ASSERT_EQ(quirlon.run(statementRun(u"Checking"_s, whole, out(u"2.qbj"_s))).exitCode, 0);
    const TRunResult again =
        quirlon.run(QStringList{u"--no-history"_s} + statementRun(u"Checking"_s, whole, out(u"3.qbj"_s)));
    ASSERT_EQ(again.exitCode, 0) << again.err.constData();
    EXPECT_EQ(entriesIn(out(u"3.qbj"_s)), dataRows());

    // The window's setting turns it off for the quiet run too.
    WriteFileBytes(quirlon.configFolder() + u"/Tallyworks/Quirlon.ini"_s, "[main]\r\nConversionHistory=0\r\n");
    const TRunResult off = quirlon.run(statementRun(u"Checking"_s, whole, out(u"4.qbj"_s)));
    ASSERT_EQ(off.exitCode, 0) << off.err.constData();
    EXPECT_EQ(entriesIn(out(u"4.qbj"_s)), dataRows());
}

// Two equal coffees of one day are two rows: booking one leaves the other.
TEST(QuietHistory, EqualRowsOfADayAreCounted)
{
    // A runner of its own, so its history starts without these rows.
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QByteArray header = "Date,Description,Amount\n";
    WriteFileBytes(dir.filePath(u"one.csv"_s), header + "2025-03-04,Coffee Corner,-4.50\n"
                                                        "2025-03-04,Bakery,-2.10\n");
    // two.csv repeats both rows of one.csv, adds a coffee that differs only in the case and
    // spacing of its payee, and adds one on the next day. Two rows are reported as converted, rows
    // 1 and 3, and two are booked, so the look-alike coffee counts as a row of its own.
    WriteFileBytes(dir.filePath(u"two.csv"_s), header + "2025-03-04,Coffee Corner,-4.50\n"
                                                        "2025-03-04,COFFEE  CORNER,-4.50\n"
                                                        "2025-03-04,Bakery,-2.10\n"
                                                        "2025-03-05,Coffee Corner,-4.50\n");
    ASSERT_EQ(quirlon.run(statementRun(u"Card"_s, dir.filePath(u"one.csv"_s), dir.filePath(u"1.qbj"_s))).exitCode,
              0);
    const TRunResult second = quirlon.run(statementRun(u"Card"_s, dir.filePath(u"two.csv"_s), dir.filePath(u"2.qbj"_s)));
    ASSERT_EQ(second.exitCode, 0) << second.err.constData();
    EXPECT_TRUE(second.err.contains("2 rows were converted before")) << second.err.constData();
    // Rows are numbered from 1 after the header.
    EXPECT_TRUE(second.err.contains("Row 1: 2025-03-04, -4.50, Coffee Corner: converted")) << second.err.constData();
    EXPECT_TRUE(second.err.contains("Row 3: 2025-03-04, -2.10, Bakery: converted")) << second.err.constData();
    EXPECT_EQ(entriesIn(dir.filePath(u"2.qbj"_s)), 2);
}

// Journal lines are remembered only when asked, by entry number, date and
// amount, and an entry is left out whole or not at all.
TEST(QuietHistory, JournalLinesOnlyWhenTurnedOn)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QByteArray header = "Entry No,Date,Account Name,Account Type,Debit,Credit\n";
    // Entry 1 is a 500.00 debit line and a 500.00 credit line.
    const QByteArray first = "1,2025-03-04,Rent,Expense,500.00,\n1,2025-03-04,Checking,Bank,,500.00\n";
    WriteFileBytes(dir.filePath(u"a.csv"_s), header + first);
    WriteFileBytes(dir.filePath(u"b.csv"_s),
                   header + first + "2,2025-03-05,Fees,Expense,3.00,\n2,2025-03-05,Checking,Bank,,3.00\n");
    // Entry 1 of the same day again, its credit split into 400.00 and 100.00 over two accounts.
    WriteFileBytes(dir.filePath(u"c.csv"_s), header + "1,2025-03-04,Rent,Expense,500.00,\n"
                                                      "1,2025-03-04,Checking,Bank,,400.00\n"
                                                      "1,2025-03-04,Cash,Bank,,100.00\n");
    // No --account is given, unlike in the statement runs; options go before the input and the
    // output.
    const auto run = [&](const QString &input, const QString &output, const QStringList &options = {}) {
        return quirlon.run(options + QStringList{dir.filePath(input), dir.filePath(output)});
    };
    const QStringList on = {u"--history-journal-lines"_s};
    // Without the flag nothing of these lines is recorded, so the next run, with it, still
    // converts and exits 0.
    ASSERT_EQ(run(u"a.csv"_s, u"a1.qbj"_s).exitCode, 0);
    EXPECT_EQ(run(u"a.csv"_s, u"a2.qbj"_s, on).exitCode, 0) << "nothing was recorded while it was off";
    // Now the lines are recorded, so the same file ends with exit 3 and writes no journal.
    const TRunResult again = run(u"a.csv"_s, u"a3.qbj"_s, on);
    EXPECT_EQ(again.exitCode, 3) << again.err.constData();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"a3.qbj"_s)));

    const TRunResult more = run(u"b.csv"_s, u"b.qbj"_s, on);
    ASSERT_EQ(more.exitCode, 0) << more.err.constData();
    // The 2 rows reported are entry 1's two lines; only entry 2 is booked.
    EXPECT_TRUE(more.err.contains("2 rows were converted before")) << more.err.constData();
    EXPECT_EQ(entriesIn(dir.filePath(u"b.qbj"_s)), 1);

    // Entry 1 of that day again, split otherwise: one line matches, the
    // entry does not, so all of it is booked.
    const TRunResult split = run(u"c.csv"_s, u"c.qbj"_s, on);
    ASSERT_EQ(split.exitCode, 0) << split.err.constData();
    EXPECT_FALSE(split.err.contains("converted before")) << split.err.constData();
}
