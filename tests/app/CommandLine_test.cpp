#include "support/QuirlonProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kBankCsv = "Date,Description,Amount\r\n"
                            "01/05/2024,Coffee shop,-4.50\r\n"
                            "01/06/2024,Salary,1200.00\r\n";

// A journal-line file the checks accept: every line has an account with a
// number and a type, and each entry balances.
const QByteArray kJournalCsv = "Entry No,Date,Account Name,Account #,Account Type,Debit,Credit,Memo,Name,Name Type\r\n"
                               "1,2024-01-05,Checking,1000,Bank,,4.50,Coffee,Cafe Rio,Vendor\r\n"
                               "1,2024-01-05,Meals,6100,Expense,4.50,,Coffee,Cafe Rio,Vendor\r\n";

} // namespace

TEST(CommandLine, ConvertsQuietlyIntoTheNamedJournal)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath(QStringLiteral("journal.csv")), kJournalCsv);
    const QString out = dir.filePath(QStringLiteral("out.QBJ"));
    const TRunResult run = quirlon.run({dir.filePath(QStringLiteral("journal.csv")), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QByteArray journal = ReadFileBytes(out);
    EXPECT_TRUE(journal.startsWith("<SGJEChangeList>\r\n")) << journal.left(80).constData();
    EXPECT_TRUE(journal.contains("<JournalDebitLine>"));
    EXPECT_TRUE(journal.contains("<Amount>4.50</Amount>"));
    EXPECT_TRUE(journal.endsWith("</SGJEChangeList>\r\n"));
}

TEST(CommandLine, RefusesCriticalIssuesUnlessForced)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bank.csv"));
    WriteFileBytes(input, kBankCsv);
    const QString out = dir.filePath(QStringLiteral("out.qbj"));

    const TRunResult refused = quirlon.run({input, out});
    EXPECT_EQ(refused.exitCode, 4);
    EXPECT_TRUE(refused.err.contains("The file is not ready for conversion."));
    EXPECT_TRUE(refused.err.contains("Critical - Account Name is missing"));
    EXPECT_FALSE(QFileInfo::exists(out));

    const TRunResult forced = quirlon.run({QStringLiteral("--force"), input, out});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.constData();
    EXPECT_TRUE(ReadFileBytes(out).contains("<Amount>1200.00</Amount>"));
}

TEST(CommandLine, BadInputEndsWithItsOwnCodeAndKeepsExistingFiles)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    WriteFileBytes(good, kJournalCsv);
    WriteFileBytes(dir.filePath(QStringLiteral("empty.csv")), QByteArray());
    WriteFileBytes(dir.filePath(QStringLiteral("binary.csv")), QByteArray("\x00\x01\x02\xff\xfe\x00PK\x03\x04", 11));
    WriteFileBytes(dir.filePath(QStringLiteral("notafolder")), "x");
    WriteFileBytes(dir.filePath(QStringLiteral("nul.csv")), QByteArray("Date,Amount\r\n\0\0\0,1.00\r\n", 22));
    WriteFileBytes(dir.filePath(QStringLiteral("badutf8.csv")), "Date,Amount\r\n\xff\xfe\xc3(,\x80\r\n");
    WriteFileBytes(dir.filePath(QStringLiteral("badutf16.csv")), QByteArray("\xff\xfe\x00\xd8" "D\x00", 6));
    QByteArray openQuote = "Date,Memo,Amount\r\n01/01/2024,\"never closed,1.00\r\n";
    for (int i = 0; i < 2000; ++i)
        openQuote += "01/02/2024,x,2.00\r\n";
    WriteFileBytes(dir.filePath(QStringLiteral("openquote.csv")), openQuote);
    WriteFileBytes(dir.filePath(QStringLiteral("oneline.csv")), QByteArray(3'000'000, 'x') + "\n");
    QByteArray wide = "Date";
    for (int i = 0; i < 20'000; ++i)
        wide += ",1.5";
    WriteFileBytes(dir.filePath(QStringLiteral("wide.csv")), wide + "\r\n");
    QDir(dir.path()).mkdir(QStringLiteral("folder.qbj"));
    QDir(dir.path()).mkdir(QStringLiteral("folder.csv"));
    const QString existing = dir.filePath(QStringLiteral("existing.qbj"));

    struct Case
    {
        const char *rule;
        QStringList arguments;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {"missing input", {dir.filePath(QStringLiteral("nothere.csv")), existing}, 2, "No input file found."},
        {"input that cannot be read as a file", {dir.filePath(QStringLiteral("folder.csv")), existing}, 2, "No input file found."},
        {"empty file", {dir.filePath(QStringLiteral("empty.csv")), existing}, 3, "I could not find any transactions"},
        {"binary file", {dir.filePath(QStringLiteral("binary.csv")), existing}, 3, "I could not find any transactions"},
        {"output folder missing", {good, dir.filePath(QStringLiteral("no/such/out.qbj"))}, 5, "Could not write"},
        {"output is a folder", {good, dir.filePath(QStringLiteral("folder.qbj"))}, 5, "Could not write"},
        {"output folder is a file", {good, dir.filePath(QStringLiteral("notafolder/out.qbj"))}, 5, "Could not write"},
        {"profile without input", {QStringLiteral("NoSuchProfile"), existing}, 2, "No input file found."},
        {"one line of megabytes", {dir.filePath(QStringLiteral("oneline.csv")), existing}, 3, "I could not find any transactions"},
        {"NUL bytes", {dir.filePath(QStringLiteral("nul.csv")), existing}, 3, "I could not find any transactions"},
        {"invalid UTF-8", {dir.filePath(QStringLiteral("badutf8.csv")), existing}, 3, "I could not find any transactions"},
        {"invalid UTF-16", {dir.filePath(QStringLiteral("badutf16.csv")), existing}, 3, "I could not find any transactions"},
        {"a quote open over the whole file", {dir.filePath(QStringLiteral("openquote.csv")), existing}, 4, "not ready"},
        {"a line of 20,000 cells: read as the ASCII it is, one row",
         {dir.filePath(QStringLiteral("wide.csv")), existing}, 4, "not ready"},
    };
    TQuirlonRunner quirlon;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        WriteFileBytes(existing, "keep me");
        const TRunResult run = quirlon.run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
        EXPECT_EQ(ReadFileBytes(existing), QByteArray("keep me"));
    }
}

TEST(CommandLine, AFullDiskKeepsTheExistingJournal)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    QByteArray lines = kJournalCsv;
    for (int i = 0; i < 200; ++i)
        lines += "1,2024-01-05,Checking,1000,Bank,,4.50\r\n1,2024-01-05,Meals,6100,Expense,4.50,\r\n";
    const QString input = dir.filePath(QStringLiteral("journal.csv"));
    WriteFileBytes(input, lines);
    const QString out = dir.filePath(QStringLiteral("out.qbj"));
    WriteFileBytes(out, "keep me");
    const TRunResult run = quirlon.runWithFileSizeLimit({input, out}, 8);
    EXPECT_EQ(run.exitCode, 5) << run.err.constData();
    EXPECT_TRUE(run.err.contains("Could not write"));
    EXPECT_EQ(ReadFileBytes(out), QByteArray("keep me"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

TEST(CommandLine, UsesANamedProfileForEveryInput)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.csv"));
    const QString b = dir.filePath(QStringLiteral("b.csv"));
    // Headerless, so only the profile knows the columns.
    WriteFileBytes(a, "05.01.2024;Coffee;-4,50\r\n");
    WriteFileBytes(b, "06.01.2024;Salary;1200,00\r\n");
    QDir().mkpath(quirlon.profilesFolder());
    WriteFileBytes(quirlon.profilesFolder() + QStringLiteral("/MyBank.csvmap"),
             "DATE=Field1\r\nMEMO=Field2\r\nAMOUNT=Field3\r\nHASHEADER=0\r\nSTARTLINE=1\r\nFIELDSEPARATOR=;\r\n");
    const TRunResult run =
        quirlon.run({QStringLiteral("--print"), QStringLiteral("--date-order"), QStringLiteral("D/M/Y"),
                     QStringLiteral("MyBank"), a, b});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << run.out.constData();
    EXPECT_TRUE(lines.at(1).contains("01/05/2024")) << lines.at(1).constData();
    EXPECT_TRUE(lines.at(2).contains("1200.00")) << lines.at(2).constData();
}

TEST(CommandLine, InspectionCommandsShowSourceMappingAndRows)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bank.csv"));
    WriteFileBytes(input, "\r\n\r\n" + kBankCsv);

    const TRunResult source = quirlon.run({QStringLiteral("--source"), input});
    EXPECT_EQ(source.exitCode, 0);
    EXPECT_EQ(source.out, QByteArray(kBankCsv).replace("\r\n", "\n")) << "blank lead lines dropped";

    const TRunResult detect = quirlon.run({QStringLiteral("--detect"), input});
    EXPECT_EQ(detect.exitCode, 0);
    EXPECT_TRUE(detect.out.contains("DATE=Date")) << detect.out.constData();
    EXPECT_TRUE(detect.out.contains("AMOUNT=Amount")) << detect.out.constData();

    const TRunResult print = quirlon.run({QStringLiteral("--print"), input});
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_TRUE(print.out.startsWith("Row #,Date,")) << print.out.constData();
    EXPECT_TRUE(print.err.contains("Critical - Account Name is missing")) << "issues go to stderr";
}

TEST(CommandLine, RejectsUnknownOptionValues)
{
    TQuirlonRunner quirlon;
    EXPECT_EQ(quirlon.run({QStringLiteral("--encoding"), QStringLiteral("klingon"), QStringLiteral("a.csv"),
                           QStringLiteral("b.qbj")})
                  .exitCode,
              1);
    EXPECT_EQ(quirlon.run({QStringLiteral("--date-order"), QStringLiteral("Q/Q/Q"), QStringLiteral("a.csv"),
                           QStringLiteral("b.qbj")})
                  .exitCode,
              1);
    const TRunResult version = quirlon.run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains("Quirlon"));
}
