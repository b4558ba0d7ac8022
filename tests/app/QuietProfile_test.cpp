/*
 * Checks how the quiet run chooses the column profile for an input file and how it reports that
 * choice. Before each test the fixture makes the profiles folder and writes a settings file with
 * an empty main section. storeSettings rewrites that file with the given lines, and input() writes
 * a CSV into the temporary folder. Each test names a profile on the command line or in the
 * settings, or leaves the file to detection, and checks the message on standard error.
 */
#include "support/QuirlonProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Headerless, so only a profile knows which column is which.
const QByteArray kHeaderless = "05.01.2024;Coffee;-4,50\r\n06.01.2024;Salary;1200,00\r\n";
// Maps the three headerless fields by position, with ; as the separator.
const QByteArray kMyBankProfile =
    "DATE=Field1\r\nMEMO=Field2\r\nAMOUNT=Field3\r\nHASHEADER=0\r\nSTARTLINE=1\r\nFIELDSEPARATOR=;\r\n";
// A header and comma-separated rows, which the MyBank profile's ; separator does not split.
const QByteArray kBankCsv = "Date,Description,Amount\r\n01/05/2024,Coffee shop,-4.50\r\n01/06/2024,Salary,1200.00\r\n";

class QuietProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(quirlon.profilesFolder());
        // An empty main section, so no stored profile applies unless a test stores one.
        storeSettings("");
    }

    void storeSettings(const QByteArray &mainSection)
    {
        // Overwrites the whole file; the [main] line is always written first, then the given
        // lines.
        WriteFileBytes(quirlon.configFolder() + u"/Tallyworks/Quirlon.ini"_s, "[main]\r\n" + mainSection);
    }

    QString input(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    TQuirlonRunner quirlon;
    QTemporaryDir dir;
};

} // namespace

TEST_F(QuietProfileTest, TheStoredProfileAppliesAndTheRunSaysWhichItUsed)
{
    WriteFileBytes(quirlon.profilesFolder() + u"/MyBank.csvmap"_s, kMyBankProfile);
    // The stored D/M/Y order reads the first field of the headerless rows as day, then month.
    storeSettings("CurrentProfile=MyBank\r\ninputdateformat=D/M/Y\r\n");
    const QString out = dir.filePath(u"out.qbj"_s);
    const TRunResult run = quirlon.run({u"--force"_s, input(u"bank.csv"_s, kHeaderless), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.contains("bank.csv: profile \"MyBank\" used.")) << run.err.constData();
    const QByteArray journal = ReadFileBytes(out);
    EXPECT_TRUE(journal.contains("<TxnDate>2024-01-05</TxnDate>")) << "read with the stored date order";
    EXPECT_TRUE(journal.contains("<Amount>1200.00</Amount>")) << "the profile's columns";
}

TEST_F(QuietProfileTest, AStoredProfileWhoseFileIsGoneLeavesDetectionToIt)
{
    // Names a stored profile that has no file in the profiles folder.
    storeSettings("CurrentProfile=Gone\r\n");
    const TRunResult run =
        quirlon.run({u"--force"_s, input(u"bank.csv"_s, kBankCsv), dir.filePath(u"out.qbj"_s)});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.contains("bank.csv: columns detected, no profile.")) << run.err.constData();
}

TEST_F(QuietProfileTest, AProfileThatFindsNothingSaysDetectionTookOver)
{
    WriteFileBytes(quirlon.profilesFolder() + u"/MyBank.csvmap"_s, kMyBankProfile);
    // MyBank on the command line against a comma file: its fields split on ; find no transactions,
    // so the columns are detected instead.
    const TRunResult run = quirlon.run(
        {u"--force"_s, u"MyBank"_s, input(u"bank.csv"_s, kBankCsv), dir.filePath(u"out.qbj"_s)});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.contains("Profile \"MyBank\" found no transactions in bank.csv; its columns were detected"))
        << run.err.constData();
}

TEST_F(QuietProfileTest, AnUnreadableProfileIsReportedWithItsReasonAndDetectionReadsTheFile)
{
    // The profile's bytes, a text the error must contain, and a label for the trace.
    struct Case
    {
        QByteArray profile;
        const char *reason;
        const char *rule;
    };
    const Case cases[] = {
        {QByteArray(1024 * 1024 + 1, ';'), "larger than", "too big"},
        {QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16), "maps no column", "damaged"},
    };
    const QString bank = input(u"bank.csv"_s, kBankCsv);
    // The --print output of plain detection is what each run with a broken profile must reproduce.
    const TRunResult detected = quirlon.run({u"--print"_s, bank});
    ASSERT_EQ(detected.exitCode, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        WriteFileBytes(quirlon.profilesFolder() + u"/Broken.csvmap"_s, c.profile);
        const TRunResult run = quirlon.run({u"--print"_s, u"Broken"_s, bank});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.constData();
        EXPECT_TRUE(run.err.contains("Columns of bank.csv were detected instead.")) << run.err.constData();
        // A broken profile must not change the rows read, only add the message.
        EXPECT_EQ(run.out, detected.out) << "the rows detection reads, not rows of today without amounts";
    }
}
