// How the command line reads its inputs: several files at once, TAB files,
// quotes that never close, and profiles with non-ASCII column names.
#include "support/QuirlonProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The printed review row whose text holds marker, empty when none does.
QByteArray printedRow(const TRunResult &run, const QByteArray &marker)
{
    for (const QByteArray &line : run.out.split('\n'))
        if (line.contains(marker))
            return line;
    return {};
}

qsizetype printedRowCount(const TRunResult &run)
{
    // The output starts with a header row. It is trimmed first so that a final newline adds no
    // empty row; empty output still splits into one line and counts as 0.
    return run.out.trimmed().split('\n').size() - 1; // without the header
}

} // namespace

// Each file's date order must come from its own rows. us.csv holds "12/31/2024", which only
// month-first reads, and eu.csv holds "31/01/2024", which only day-first reads. Printed month
// first, eu's "01/02/2024" becomes "02/01/2024".
TEST(CommandLineReading, ASecondFileNeverChangesTheDatesOfTheFirst)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString us = dir.filePath(u"us.csv"_s);
    const QString eu = dir.filePath(u"eu.csv"_s);
    WriteFileBytes(us, "Date,Description,Amount\r\n01/02/2024,Coffee,-4.50\r\n12/31/2024,Rent,-500.00\r\n");
    WriteFileBytes(eu, "Date,Description,Amount\r\n01/02/2024,Bread,-2.00\r\n31/01/2024,Salary,1200.00\r\n");
    // Both orders are run, so the file read first cannot decide the order for the second.
    const QList<QStringList> orders = {{us, eu}, {eu, us}};
    for (const QStringList &inputs : orders) {
        SCOPED_TRACE(inputs.first().toStdString());
        const TRunResult run = quirlon.run(QStringList{u"--print"_s} + inputs);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(printedRowCount(run), 4) << run.out.constData();
        EXPECT_TRUE(printedRow(run, "Coffee").contains("01/02/2024")) << "month first, as its own file proves";
        EXPECT_TRUE(printedRow(run, "Rent").contains("12/31/2024"));
        EXPECT_TRUE(printedRow(run, "Bread").contains("02/01/2024")) << "day first, as its own file proves";
        EXPECT_TRUE(printedRow(run, "Salary").contains("01/31/2024"));
    }
}

TEST(CommandLineReading, EmptyTabCellsAtTheEndsOfALineKeepTheirColumns)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(u"pasted.txt"_s);
    WriteFileBytes(input, "Ref\tDate\tDescription\tAmount\tNote\r\n"
                          "\t01/05/2024\tCoffee\t-4.50\t\r\n"
                          "A2\t01/06/2024\tSalary\t1200.00\tmonthly\r\n"
                          "\t01/07/2024\tBank fee\t-1.25\t\r\n");
    const TRunResult run = quirlon.run({u"--print"_s, input});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(printedRowCount(run), 3) << run.out.constData();
    const QByteArray coffee = printedRow(run, "Coffee");
    EXPECT_TRUE(coffee.contains("01/05/2024")) << coffee.constData();
    EXPECT_TRUE(coffee.contains("4.50")) << coffee.constData();
    const QByteArray fee = printedRow(run, "Bank fee");
    EXPECT_TRUE(fee.contains("01/07/2024")) << fee.constData();
    EXPECT_TRUE(fee.contains("1.25")) << fee.constData();
}

TEST(CommandLineReading, AQuoteNeverClosedKeepsTheLinesAfterItAndIsNamed)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(u"stray.csv"_s);
    WriteFileBytes(input, "Date,Description,Amount\r\n"
                          "01/05/2024,\"Coffee shop\r\n"
                          "01/06/2024,Salary,1200.00\r\n"
                          "01/07/2024,Rent,-500.00\r\n");
    const TRunResult run = quirlon.run({u"--print"_s, input});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_FALSE(printedRow(run, "Salary").isEmpty()) << run.out.constData();
    EXPECT_TRUE(printedRow(run, "Rent").contains("500.00")) << run.out.constData();
    EXPECT_TRUE(run.err.contains("Warning - Line 2 of stray.csv opens a quote that is never closed"))
        << run.err.constData();

    // --source prints the lines unchanged, the quote included, with LF line ends instead of CR LF.
    const TRunResult source = quirlon.run({u"--source"_s, input});
    EXPECT_EQ(source.out, "Date,Description,Amount\n01/05/2024,\"Coffee shop\n01/06/2024,Salary,1200.00\n"
                          "01/07/2024,Rent,-500.00\n")
        << "the lines are kept as they were";
}

TEST(CommandLineReading, DetectedProfileWithNonAsciiNamesServesAsTheProfileArgument)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(u"statement.csv"_s);
    // Title lines above the header: only the profile's start line finds the
    // rows once header detection is off.
    WriteFileBytes(input, (u"Выписка по счёту\r\nRelevé 2024\r\n"
                           u"Дата;Описание;Débit;Crédit\r\n"
                           u"05.01.2024;Кофе;4,50;\r\n"
                           u"06.01.2024;Зарплата;;1200,00\r\n"_s)
                              .toUtf8());
    // --detect writes the profile it found to standard output; below, it is saved as a profile
    // file.
    const TRunResult detect = quirlon.run({u"--detect"_s, input});
    ASSERT_EQ(detect.exitCode, 0) << detect.err.constData();
    // The profile starts with a UTF-8 byte order mark and maps the debit and credit columns to OUT
    // and IN by their accented names. It gives STARTLINE=3 because the header follows two title
    // lines.
    const QByteArray start = QByteArray("\xEF\xBB\xBF") + (u"DATE=Дата\r\n"_s).toUtf8();
    EXPECT_TRUE(detect.out.startsWith(start)) << "UTF-8 with its mark";
    EXPECT_TRUE(detect.out.contains((u"\r\nIN=Crédit\r\nOUT=Débit\r\n"_s).toUtf8())) << detect.out.constData();
    EXPECT_TRUE(detect.out.contains("STARTLINE=3\r\n")) << detect.out.constData();
    EXPECT_FALSE(detect.out.contains("\n\n")) << "CR LF line ends";

    ASSERT_TRUE(QDir().mkpath(quirlon.profilesFolder()));
    // Both the file name and the argument naming it are Cyrillic; the profile is found by that
    // name without its .csvmap extension.
    WriteFileBytes(quirlon.profilesFolder() + u"/Счёт.csvmap"_s, detect.out);
    // D/M/Y reads 05.01.2024 as 5 January, which is printed as "01/05/2024".
    const QStringList options = {u"--print"_s, u"--parse-as-is"_s, u"--date-order"_s, u"D/M/Y"_s};
    const TRunResult withProfile = quirlon.run(options + QStringList{u"Счёт"_s, input});
    ASSERT_EQ(withProfile.exitCode, 0) << withProfile.err.constData();
    EXPECT_EQ(printedRowCount(withProfile), 2) << withProfile.out.constData();
    // The debit of 4,50 and the credit of 1200,00 land in different printed columns, each with a
    // point as the decimal sign.
    EXPECT_TRUE(printedRow(withProfile, "01/05/2024").contains(",,4.50,")) << withProfile.out.constData();
    EXPECT_TRUE(printedRow(withProfile, "01/06/2024").contains(",1200.00,,")) << withProfile.out.constData();

    // The same options without the profile find no amount, so the amounts above came from the
    // profile.
    const TRunResult withoutProfile = quirlon.run(options + QStringList{input});
    EXPECT_FALSE(withoutProfile.out.contains("4.50")) << "the amounts above came from the profile";
}
