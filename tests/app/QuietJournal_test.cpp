/*
 * Converts CSV text held in memory through the quiet run and checks the written journal as a
 * parser reads it. convert() writes each input string to its own numbered temporary file, passes
 * them in order followed by one output path, hands back the process result through its second
 * argument, and returns the parsed journal. The tests check how lines without entry numbers are
 * grouped and how an unnumbered account shared by two files is declared.
 */
#include "support/JournalReader.h"
#include "support/QuirlonProcess.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Journals the quiet conversion writes, read back with an XML parser.
namespace {

// The temporary folder goes away when convert returns, so the journal is read and parsed before
// that. The bytes are read as Latin-1 here.
TReadJournal convert(const QStringList &inputs, TRunResult &run)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    QStringList arguments;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // The inputs become in0.csv, in1.csv and so on, in the order given.
        const QString path = dir.filePath(QStringLiteral("in%1.csv").arg(i));
        WriteFileBytes(path, inputs.at(i).toUtf8());
        arguments << path;
    }
    const QString out = dir.filePath(QStringLiteral("out.qbj"));
    // operator<< appends out to arguments and returns them, so the output path is the last
    // argument.
    run = quirlon.run(arguments << out);
    return ReadJournal(QString::fromLatin1(ReadFileBytes(out)));
}

} // namespace

// Lines without entry numbers form one entry per date, as the writer
// groups them; a balanced file of them is ready.
TEST(QuietJournal, BalancedLinesWithoutEntryNumbersConvert)
{
    const QString csv = QStringLiteral(
        "Date,Account Name,Account #,Account Type,Debit,Credit,Memo\r\n"
        "2024-01-05,Checking,1000,Bank,,4.50,Coffee\r\n"
        "2024-01-05,Meals,6100,Expense,4.50,,Coffee\r\n"
        "2024-01-06,Checking,1000,Bank,,12.00,Lunch\r\n"
        "2024-01-06,Meals,6100,Expense,12.00,,Lunch\r\n");
    TRunResult run;
    const TReadJournal read = convert({csv}, run);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    ASSERT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
    ASSERT_EQ(read.entries.size(), 2);
    for (const TReadJournalEntry &entry : read.entries) {
        EXPECT_FALSE(entry.hasRefNumber);
        ASSERT_EQ(entry.lines.size(), 2);
        // One line of each entry debits and the other credits, both with the same amount.
        EXPECT_NE(entry.lines.at(0).debit, entry.lines.at(1).debit);
        EXPECT_EQ(entry.lines.at(0).amount, entry.lines.at(1).amount);
    }
    EXPECT_EQ(read.entries.at(0).date, QStringLiteral("2024-01-05"));
    EXPECT_EQ(read.entries.at(1).date, QStringLiteral("2024-01-06"));

    // Changing the Lunch debit to 11.00 unbalances the lines of the second date only.
    const QString unbalanced = QString(csv).replace(QStringLiteral(",12.00,,Lunch"), QStringLiteral(",11.00,,Lunch"));
    convert({unbalanced}, run);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains("Debits and Credits are not balanced within the lines of 2024-01-06 without an entry "
                                 "number"))
        << run.err.constData();
    // The lines are grouped by date, so no complaint about dates within an entry may appear.
    EXPECT_FALSE(run.err.contains("Dates must be the same within an entry."));
}

// An account without a number in two input files is one account with one
// generated number.
TEST(QuietJournal, TheSameUnnumberedAccountInTwoFilesIsDeclaredOnce)
{
    const QString first = QStringLiteral(
        "Entry No,Date,Account Name,Account #,Account Type,Debit,Credit\r\n"
        "1,2024-01-05,Checking,,Bank,,4.50\r\n"
        "1,2024-01-05,Meals,6100,Expense,4.50,\r\n");
    // The same file with the entry number and date changed; Checking has an empty account number
    // in both.
    const QString second = QString(first).replace(QStringLiteral("1,2024-01-05"), QStringLiteral("2,2024-01-06"));
    TRunResult run;
    const TReadJournal read = convert({first, second}, run);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    ASSERT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
    QStringList checking;
    for (const TReadListRequest &request : read.requests) {
        if (request.name == QStringLiteral("Checking"))
            checking << request.accountNumbers.value(0);
    }
    // A single Checking request with one generated number, though the account appears in both
    // files.
    EXPECT_EQ(checking, QStringList{QStringLiteral("10000001")});
    ASSERT_EQ(read.entries.size(), 2);
    // The first line of each entry, Checking in both inputs, refers to the same list entry.
    EXPECT_EQ(read.entries.at(0).lines.at(0).accountListId, read.entries.at(1).lines.at(0).accountListId);
}
