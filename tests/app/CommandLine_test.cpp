/*
 * Runs the command-line program as its own process through TQuirlonRunner and checks the exit
 * code, standard output, standard error and the files left behind. The tests cover plain
 * conversion, refusal on Critical issues unless --force is given, the capped issue listing,
 * outputs that would replace an input or a profile, and broken inputs and outputs. They also cover
 * the --source, --detect, --explain and --print inspections, and control characters shown as
 * escapes. The exit codes seen here are 1 for bad options or an output that is also read, 2 for
 * inputs that cannot be opened, 3 when nothing can be booked, 4 for Critical issues and 5 when
 * writing fails. Many tests first write "keep me" to the output to prove a failed run leaves it as
 * it was.
 */
#include "support/QuirlonProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A statement with no account name: unless --account is given, the checks raise "Account Name is
// missing" as a Critical issue.
const QByteArray kBankCsv = "Date,Description,Amount\r\n"
                            "01/05/2024,Coffee shop,-4.50\r\n"
                            "01/06/2024,Salary,1200.00\r\n";

// A journal-line file the checks accept: every line has an account with a
// number and a type, and each entry balances.
const QByteArray kJournalCsv = "Entry No,Date,Account Name,Account #,Account Type,Debit,Credit,Memo,Name,Name Type\r\n"
                               "1,2024-01-05,Checking,1000,Bank,,4.50,Coffee,Cafe Rio,Vendor\r\n"
                               "1,2024-01-05,Meals,6100,Expense,4.50,,Coffee,Cafe Rio,Vendor\r\n";

} // namespace

// Only an input and an output path are given, with no options, and the output's upper-case
// extension is accepted. The journal uses CR LF line ends and amounts with two decimals.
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

    // The run is refused with exit code 4 and nothing is created. --force writes the journal but
    // still lists the Critical issue on standard error.
    const TRunResult refused = quirlon.run({input, out});
    EXPECT_EQ(refused.exitCode, 4);
    EXPECT_TRUE(refused.err.contains("The file is not ready for conversion: "));
    EXPECT_TRUE(refused.err.contains("Critical - Account Name is missing"));
    EXPECT_FALSE(QFileInfo::exists(out));

    const TRunResult forced = quirlon.run({QStringLiteral("--force"), input, out});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.constData();
    EXPECT_TRUE(ReadFileBytes(out).contains("<Amount>1200.00</Amount>"));
    // Standard error first says how the columns were found, then names the file that was written.
    EXPECT_TRUE(forced.err.startsWith(
        QByteArray("Quirlon: bank.csv: columns detected, no profile.\nQuirlon: Wrote " + out.toUtf8() + " with ")))
        << forced.err.constData();
    EXPECT_TRUE(forced.err.contains("Critical - Account Name is missing")) << "written, but not in silence";
}

TEST(CommandLine, PrintsWarningsWithTheirCountAndTheFirstTwenty)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    // Adds count entries numbered from 2, each made of two balancing lines dated "soon", which the
    // checks flag line by line. A count of 1 gives Warnings on rows 3 and 4; a count of 30 gives
    // 60 Warnings.
    const auto entriesWithoutDates = [](int count) {
        QByteArray lines = kJournalCsv;
        for (int entry = 2; entry < 2 + count; ++entry) {
            const QByteArray number = QByteArray::number(entry);
            lines += number + ",soon,Checking,1000,Bank,,2.00,Tea,Cafe Rio,Vendor\r\n" + number +
                     ",soon,Meals,6100,Expense,2.00,,Tea,Cafe Rio,Vendor\r\n";
        }
        return lines;
    };
    const QString out = dir.filePath(QStringLiteral("out.qbj"));

    const QString few = dir.filePath(QStringLiteral("few.csv"));
    WriteFileBytes(few, entriesWithoutDates(1));
    const TRunResult written = quirlon.run({few, out});
    EXPECT_EQ(written.exitCode, 0) << written.err.constData();
    // Up to 20 issues, the whole list follows the "Wrote" line, with no "more" line and no hint.
    EXPECT_EQ(written.err, "Quirlon: few.csv: columns detected, no profile.\n"
                           "Quirlon: Wrote " + out.toUtf8() +
                               " with 2 Warnings.\n"
                               "Row 3: Warning - Date does not look correct\n"
                               "Row 4: Warning - Date does not look correct\n");
    EXPECT_TRUE(ReadFileBytes(out).contains("<Amount>2.00</Amount>"));

    const QString many = dir.filePath(QStringLiteral("many.csv"));
    WriteFileBytes(many, entriesWithoutDates(30));
    const TRunResult cut = quirlon.run({many, out});
    EXPECT_EQ(cut.exitCode, 0) << cut.err.constData();
    const QList<QByteArray> lines = cut.err.trimmed().split('\n');
    // The output has 24 lines: two head lines, the first 20 Warnings, the "and 40 more" line (60
    // minus 20) and the hint. The Warnings start on row 3, so index 21 is the twentieth Warning,
    // on row 22.
    ASSERT_EQ(lines.size(), 2 + 20 + 2) << cut.err.constData();
    EXPECT_EQ(lines.first(), "Quirlon: many.csv: columns detected, no profile.");
    EXPECT_EQ(lines.at(1), "Quirlon: Wrote " + out.toUtf8() + " with 60 Warnings.");
    EXPECT_EQ(lines.at(21), "Row 22: Warning - Date does not look correct");
    EXPECT_EQ(lines.at(22), "... and 40 more Warnings.");
    EXPECT_EQ(lines.at(23), "quirlon --print with the same inputs lists every issue.");

    // Entry 2 now debits 2.50 against a credit of 2.00, giving one Critical and the same two
    // Warnings. The Critical names the entry instead of a row and is listed before the Warnings,
    // and the existing output stays untouched.
    QByteArray unbalanced = entriesWithoutDates(1);
    unbalanced.replace("Meals,6100,Expense,2.00", "Meals,6100,Expense,2.50");
    WriteFileBytes(few, unbalanced);
    WriteFileBytes(out, "keep me");
    const TRunResult refused = quirlon.run({few, out});
    EXPECT_EQ(refused.exitCode, 4);
    EXPECT_TRUE(refused.err.startsWith("Quirlon: few.csv: columns detected, no profile.\n"
                                       "Quirlon: The file is not ready for conversion: 1 Critical issue and 2 Warnings."))
        << refused.err.constData();
    EXPECT_TRUE(refused.err.contains("\nCritical - Debits and Credits are not balanced within entry #2\n"
                                     "Row 3: Warning - Date does not look correct\n"))
        << refused.err.constData();
    EXPECT_EQ(ReadFileBytes(out), QByteArray("keep me"));
}

// Each case names an output that resolves to a file the run reads: a symbolic link, a hard link,
// the input among other arguments, or a link to the profile. Each run must end with 1 and leave
// the input and the profile as they were.
TEST(CommandLine, RefusesAnOutputThatIsOneOfTheFilesRead)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("journal.csv"));
    WriteFileBytes(input, kJournalCsv);
    QDir().mkpath(quirlon.profilesFolder());
    const QString profile = quirlon.profilesFolder() + QStringLiteral("/Mine.csvmap");
    WriteFileBytes(profile, "DATE=Date\r\n");
    const QString symbolic = dir.filePath(QStringLiteral("link.qbj"));
    const QString hard = dir.filePath(QStringLiteral("hard.qbj"));
    const QString toProfile = dir.filePath(QStringLiteral("profile.qbj"));
    ASSERT_TRUE(QFile::link(input, symbolic));
    // QFile::link makes symbolic links, so POSIX link is used to give the input a second name in
    // the same folder.
    ASSERT_EQ(::link(QFile::encodeName(input).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(profile, toProfile));

    struct Case
    {
        const char *rule;
        QStringList arguments;
    };
    // In the third case, a missing file listed first still leads to exit code 1 for the overlap,
    // not 2.
    const Case cases[] = {
        {"a link to the input", {input, symbolic}},
        {"a second name of the input", {input, hard}},
        {"the input among others", {dir.filePath(QStringLiteral("missing.csv")), input, symbolic}},
        {"a link to the profile", {QStringLiteral("Mine"), input, toProfile}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TRunResult run = quirlon.run(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.constData();
        EXPECT_TRUE(run.err.contains("which it would replace")) << run.err.constData();
        EXPECT_EQ(ReadFileBytes(input), kJournalCsv);
        EXPECT_EQ(ReadFileBytes(profile), QByteArray("DATE=Date\r\n"));
    }
}

// The bytes of a workbook saved under a .csv name read exactly as they do under their own name, so
// the kind of file is taken from its content.
TEST(CommandLine, AWorkbookIsReadAsOneWhateverItsName)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("book.csv"));
    WriteFileBytes(named, ReadFileBytes(FixturePath(QStringLiteral("workbook/dates_1904.xlsx"))));
    const TRunResult asCsv = quirlon.run({QStringLiteral("--source"), named});
    const TRunResult asBook =
        quirlon.run({QStringLiteral("--source"), FixturePath(QStringLiteral("workbook/dates_1904.xlsx"))});
    EXPECT_EQ(asBook.exitCode, 0) << asBook.err.constData();
    EXPECT_TRUE(asBook.out.startsWith("2021/05/01")) << asBook.out.constData();
    EXPECT_EQ(asCsv.out, asBook.out);
}

// Control bytes in a cell or in a file name must come out as \x escapes in every stream: in
// printed rows, in --source lines, in issue messages and in the message for a missing file.
TEST(CommandLine, ControlCharactersFromTheInputShowAsEscapes)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.txt"));
    WriteFileBytes(bank, "Date\tDescription\tAmount\r\n"
                         "01/05/2024\tBig \x1b[31mRed\x1b[0m\x07 shop\t-4.50\r\n"
                         "01/06/2024\t\xc2\x9b" "2J, done\t1200.00\r\n");
    const QString journal = dir.filePath(QStringLiteral("journal.csv"));
    // The name gets control bytes and loses its Name Type, so the conversion stops on a Critical
    // issue that quotes the name.
    WriteFileBytes(journal, QByteArray(kJournalCsv).replace("Cafe Rio,Vendor", "Cafe\x1b]2\x07 Rio,"));

    const TRunResult print = quirlon.run({QStringLiteral("--encoding"), QStringLiteral("utf8"),
                                          QStringLiteral("--print"), bank});
    EXPECT_TRUE(print.out.contains(",Big \\x1B[31mRed\\x1B[0m\\x07 shop,")) << print.out.constData();
    // The escaped cell holds a comma, so the printed row quotes it.
    EXPECT_TRUE(print.out.contains(",\"\\x9B2J, done\",")) << print.out.constData();

    const TRunResult source = quirlon.run({QStringLiteral("--encoding"), QStringLiteral("utf8"),
                                           QStringLiteral("--source"), bank});
    EXPECT_TRUE(source.out.contains("01/05/2024\tBig \\x1B[31mRed\\x1B[0m\\x07 shop\t-4.50\n"))
        << "TABs stay, as the separator they are: " << source.out.constData();

    const TRunResult issues = quirlon.run({journal, dir.filePath(QStringLiteral("out.qbj"))});
    EXPECT_EQ(issues.exitCode, 4);
    EXPECT_TRUE(issues.err.contains("Name Type for \"Cafe\\x1B]2\\x07 Rio\" is missing")) << issues.err.constData();

    // The file name holds ESC and CR and does not exist; only the message about it is checked.
    const QString oddName = dir.filePath(QStringLiteral("odd\x1b[2Jname\r.csv"));
    const TRunResult skipped = quirlon.run({QStringLiteral("--print"), oddName});
    EXPECT_TRUE(skipped.err.contains("odd\\x1B[2Jname\\r.csv: no such file.")) << skipped.err.constData();

    // None of the raw bytes, CR included, may reach either stream of the four runs.
    for (const TRunResult *run : {&print, &source, &issues, &skipped}) {
        const QByteArray both = run->out + run->err;
        for (const char *raw : {"\x1b", "\x07", "\xc2\x9b", "\r"})
            EXPECT_FALSE(both.contains(raw)) << both.constData();
    }
}

// Each row of the table is an input or output the program cannot use, with its exit code and a
// text its message must contain. Before each run, "keep me" is written to the existing output, and
// it must survive the run.
TEST(CommandLine, BadInputEndsWithItsOwnCodeAndKeepsExistingFiles)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    WriteFileBytes(good, kJournalCsv);
    WriteFileBytes(dir.filePath(QStringLiteral("empty.csv")), QByteArray());
    // Bytes that are not text; the message points to --source to see the file's lines.
    WriteFileBytes(dir.filePath(QStringLiteral("binary.csv")), QByteArray("\x00\x01\x02\xff\xfe\x00PK\x03\x04", 11));
    WriteFileBytes(dir.filePath(QStringLiteral("notafolder")), "x");
    // The length is given explicitly so that the embedded NUL bytes stay in the array.
    WriteFileBytes(dir.filePath(QStringLiteral("nul.csv")), QByteArray("Date,Amount\r\n\0\0\0,1.00\r\n", 22));
    // Invalid UTF-8 here and invalid UTF-16 on the next line each end with 3, as no transactions
    // are found.
    WriteFileBytes(dir.filePath(QStringLiteral("badutf8.csv")), "Date,Amount\r\n\xff\xfe\xc3(,\x80\r\n");
    WriteFileBytes(dir.filePath(QStringLiteral("badutf16.csv")), QByteArray("\xff\xfe\x00\xd8" "D\x00", 6));
    QByteArray openQuote = "Date,Memo,Amount\r\n01/01/2024,\"never closed,1.00\r\n";
    for (int i = 0; i < 2000; ++i)
        openQuote += "01/02/2024,x,2.00\r\n";
    WriteFileBytes(dir.filePath(QStringLiteral("openquote.csv")), openQuote);
    // A single line of 3,000,000 bytes with no separator.
    WriteFileBytes(dir.filePath(QStringLiteral("oneline.csv")), QByteArray(3'000'000, 'x') + "\n");
    QByteArray wide = "Date";
    for (int i = 0; i < 20'000; ++i)
        wide += ",1.5";
    // A single line of 20,001 cells: "Date" followed by 20,000 copies of 1.5.
    WriteFileBytes(dir.filePath(QStringLiteral("wide.csv")), wide + "\r\n");
    // The content is a CSV statement, yet the .pdf name alone makes it a kind of file the program
    // does not read.
    WriteFileBytes(dir.filePath(QStringLiteral("statement.pdf")), kBankCsv);
    // A workbook name on content that is no readable workbook; the message names the archive
    // error.
    WriteFileBytes(dir.filePath(QStringLiteral("broken.xlsx")), "PK\x03\x04 not really a workbook");
    // A named pipe: opening it for reading would wait for a writer, so it must be refused as not a
    // regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.csv"))).constData(), 0600), 0);
    // Folders named like an output and like an input.
    QDir(dir.path()).mkdir(QStringLiteral("folder.qbj"));
    QDir(dir.path()).mkdir(QStringLiteral("folder.csv"));
    // Most cases use this as their output, and it is rewritten before each run.
    const QString existing = dir.filePath(QStringLiteral("existing.qbj"));

    struct Case
    {
        const char *rule;
        QStringList arguments;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {"missing input", {dir.filePath(QStringLiteral("nothere.csv")), existing}, 2, "nothere.csv: no such file."},
        {"input that is a folder", {dir.filePath(QStringLiteral("folder.csv")), existing}, 2, "folder.csv: it is a folder, not a file."},
        {"input that is a device", {QStringLiteral("/dev/zero"), existing}, 2, "/dev/zero: not a regular file"},
        {"input that is a pipe", {dir.filePath(QStringLiteral("pipe.csv")), existing}, 2, "pipe.csv: not a regular file"},
        {"input of another kind", {dir.filePath(QStringLiteral("statement.pdf")), existing}, 2, "statement.pdf: not a kind of file Quirlon reads"},
        {"empty file", {dir.filePath(QStringLiteral("empty.csv")), existing}, 3, "I could not find any transactions in "},
        {"binary file", {dir.filePath(QStringLiteral("binary.csv")), existing}, 3, "quirlon --source shows its lines"},
        {"damaged workbook", {dir.filePath(QStringLiteral("broken.xlsx")), existing}, 3, "broken.xlsx as a workbook: Can't open zip archive."},
        {"output folder missing", {good, dir.filePath(QStringLiteral("no/such/out.qbj"))}, 5, "out.qbj: No such file or directory."},
        {"output is a folder", {good, dir.filePath(QStringLiteral("folder.qbj"))}, 5, "folder.qbj: Filename refers to a directory."},
        {"output folder is a file", {good, dir.filePath(QStringLiteral("notafolder/out.qbj"))}, 5, "out.qbj: Not a directory."},
        {"profile without input", {QStringLiteral("NoSuchProfile"), existing}, 2, "No input file found."},
        {"one line of megabytes", {dir.filePath(QStringLiteral("oneline.csv")), existing}, 3, "I could not find any transactions"},
        {"NUL bytes", {dir.filePath(QStringLiteral("nul.csv")), existing}, 3, "I could not find any transactions"},
        {"invalid UTF-8", {dir.filePath(QStringLiteral("badutf8.csv")), existing}, 3, "I could not find any transactions"},
        {"invalid UTF-16", {dir.filePath(QStringLiteral("badutf16.csv")), existing}, 3, "I could not find any transactions"},
        {"a quote open over the whole file", {dir.filePath(QStringLiteral("openquote.csv")), existing}, 4, "not ready"},
        {"a line of 20,000 cells: read as the ASCII it is, one row without an amount",
         {dir.filePath(QStringLiteral("wide.csv")), existing}, 3, "No row has an amount to book"},
    };
    TQuirlonRunner quirlon;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        WriteFileBytes(existing, "keep me");
        const TRunResult run = quirlon.run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
        // Command-line messages must not point to the window's tabs, the clipboard or a
        // spreadsheet program.
        for (const char *windowWords : {"source tab", "issues tab", "Excel", "clipboard"})
            EXPECT_FALSE(run.err.contains(windowWords)) << run.err.constData();
        EXPECT_EQ(ReadFileBytes(existing), QByteArray("keep me"));
    }
}

// 200 more balanced pairs make the journal too large for the file size limit set on the process,
// so the write fails with "File too large" and exit code 5. The old output stays, and the folder
// holds only the input and the output, so no temporary file is left behind.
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
    EXPECT_TRUE(run.err.contains(QByteArray("Could not write " + out.toUtf8() + ": File too large."))) << run.err.constData();
    EXPECT_EQ(ReadFileBytes(out), QByteArray("keep me"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

// The columns of these semicolon-separated files are named only by the profile, as Field1 to
// Field3. The profile applies to both inputs, which gives a header and 2 rows, and D/M/Y turns
// 05.01.2024 into "01/05/2024".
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

// Two blank lines lead the file. --source drops them and prints LF line ends, --detect maps Date
// and Amount, and --print writes rows to standard output and issues to standard error.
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

// The keyword WERT fits both "Wertstellung" and "Wert in EUR". --explain must say on standard
// error why the whole-word match wins, while the profile on standard output stays the same as
// without it.
TEST(CommandLine, DetectExplainsItsChoicesOnStandardError)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bank.csv"));
    WriteFileBytes(input, "Buchungsdatum;Wertstellung;Verwendungszweck;Wert in EUR\r\n"
                          "02.01.2020;03.01.2020;Miete;-750,00\r\n"
                          "05.01.2020;05.01.2020;Gehalt;2.100,00\r\n");

    const TRunResult plain = quirlon.run({QStringLiteral("--detect"), input});
    const TRunResult explained = quirlon.run({QStringLiteral("--detect"), QStringLiteral("--explain"), input});
    EXPECT_EQ(explained.exitCode, 0) << explained.err.constData();
    EXPECT_EQ(explained.out, plain.out) << "the profile on standard output stays as it is";
    EXPECT_TRUE(plain.err.isEmpty()) << plain.err.constData();
    const QList<QByteArray> lines = explained.err.split('\n');
    for (const QByteArray &line : {QByteArray("Separator: \";\""), QByteArray("Header row: line 1"),
                                   QByteArray("AMOUNT = \"Wert in EUR\": keyword \"WERT\" is a whole word "
                                              "(starting-text pass)"),
                                   QByteArray("  passed over \"Wertstellung\": keyword \"WERT\" is inside a "
                                              "longer word, a weaker fit")})
        EXPECT_TRUE(lines.contains(line)) << line.constData() << "\nin:\n" << explained.err.constData();

    // With a profile nothing is detected, and --explain says only that.
    QDir().mkpath(quirlon.profilesFolder());
    WriteFileBytes(quirlon.profilesFolder() + QStringLiteral("/MyBank.csvmap"),
                   "DATE=Buchungsdatum\r\nAMOUNT=Wert in EUR\r\nHASHEADER=1\r\nSTARTLINE=1\r\nFIELDSEPARATOR=;\r\n");
    const TRunResult profiled =
        quirlon.run({QStringLiteral("--detect"), QStringLiteral("--explain"), QStringLiteral("MyBank"), input});
    EXPECT_EQ(profiled.exitCode, 0);
    EXPECT_EQ(profiled.err, QByteArray("Nothing was detected: the mapping comes from the profile \"MyBank\".\n"));

    // --explain without --detect is an option error and ends with 1.
    const TRunResult alone = quirlon.run({QStringLiteral("--explain"), input});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.err.contains("--explain works with --detect")) << alone.err.constData();

    const TRunResult help = quirlon.run({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains("--explain")) << help.out.constData();
}

// A file neither marked nor UTF-8 reads in the code page its bytes show,
// and --explain says so.
TEST(CommandLine, DetectExplainsACodePageToldByContent)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("alipay.csv"));
    // The file is encoded in GB18030 with no byte order mark, so only the bytes show the code
    // page.
    QStringEncoder gbk("GB18030");
    WriteFileBytes(input, gbk.encode(QStringLiteral("交易时间,交易对方,商品说明,收/支,金额\r\n"
                                                    "2023-02-12 21:32:14,张三,亲情卡,支出,49.74\r\n"
                                                    "2023-01-18 10:17:29,李四,转账,收入,28.50\r\n")));
    const TRunResult explained = quirlon.run({QStringLiteral("--detect"), QStringLiteral("--explain"), input});
    EXPECT_EQ(explained.exitCode, 0) << explained.err.constData();
    EXPECT_TRUE(explained.out.contains("DATE=交易时间")) << explained.out.constData();
    // Standard error names the code page and says it was found from the content.
    EXPECT_TRUE(explained.err.contains("Encoding: code page 54936 (by content: the detector proposes GB18030"))
        << explained.err.constData();

    const TRunResult print = quirlon.run({QStringLiteral("--print"), input});
    // --print decodes the file the same way, so the amount shows.
    EXPECT_TRUE(print.out.contains("49.74")) << print.out.constData();
}

// The "Pending" row has no date, so it is left out with a Warning instead of booked on the zero
// date; the journal holds a single transaction date.
TEST(CommandLine, APendingRowWithoutADateIsNotBookedAndSaysSo)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("card.csv"));
    WriteFileBytes(input, "Date,Description,Amount\r\nPending,PETROL STATION,-45.63\r\n01/03/2020,Salary,100.00\r\n");
    const QString out = dir.filePath(QStringLiteral("out.qbj"));
    // --account and --account-type give the statement its account, so no "Account Name is missing"
    // Critical stops the run.
    const TRunResult run = quirlon.run({QStringLiteral("--account"), QStringLiteral("Checking"),
                                        QStringLiteral("--account-type"), QStringLiteral("Bank"), input, out});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.contains("with 1 Warning.\nRow 1: Warning - No date (a pending transaction?): left out "
                                 "of the journal\n"))
        << run.err.constData();
    const QByteArray journal = ReadFileBytes(out);
    EXPECT_EQ(journal.count("<TxnDate>"), 1) << journal.constData();
    EXPECT_FALSE(journal.contains("1899")) << "no entry on the zero date";
}

// Unknown values for --encoding or --date-order end with 1 even though the named input does not
// exist.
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

// A cell that cannot be read stops the conversion, named with its row,
// column and text; forced, the run leaves those rows out and names each,
// and books the rest whole.
TEST(CommandLine, CellsThatCannotBeReadAreNamedAndForcedRunsLeaveTheirRowsOut)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bank.csv"));
    // Row 1's amount is not a number, row 2's has 20 digits and row 4's date is 30 February; only
    // row 3 is readable.
    WriteFileBytes(input, "Date,Description,Amount\r\n"
                          "2024-01-05,Rent,N/A\r\n"
                          "2024-01-06,Salary,12345678901234567890\r\n"
                          "2024-01-07,Shop,-7.25\r\n"
                          "2024-02-30,Refund,3.00\r\n");
    const QString out = dir.filePath(QStringLiteral("out.qbj"));
    const QStringList statement = {QStringLiteral("--account"), QStringLiteral("Checking"),
                                   QStringLiteral("--account-type"), QStringLiteral("Bank")};

    const TRunResult refused = quirlon.run(statement + QStringList{input, out});
    EXPECT_EQ(refused.exitCode, 4) << refused.err.constData();
    for (const char *line : {"Row 1: Critical - Amount \"N/A\" in column \"Amount\" cannot be read\n",
                             "Row 2: Critical - Amount \"12345678901234567890\" in column \"Amount\" cannot be read\n",
                             "Row 4: Critical - Date \"2024-02-30\" in column \"Date\" cannot be read as a date\n"})
        EXPECT_TRUE(refused.err.contains(line)) << line << "\nin:\n" << refused.err.constData();
    EXPECT_FALSE(QFileInfo::exists(out));

    const TRunResult forced = quirlon.run(QStringList{QStringLiteral("--force")} + statement + QStringList{input, out});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.constData();
    for (const char *line : {"Row 1: Warning - Left out of the journal: Amount \"N/A\"",
                             "Row 2: Warning - Left out of the journal: Amount \"12345678901234567890\"",
                             "Row 4: Warning - Left out of the journal: Date \"2024-02-30\""})
        EXPECT_TRUE(forced.err.contains(line)) << line << "\nin:\n" << forced.err.constData();
    const QByteArray journal = ReadFileBytes(out);
    // Only row 3 is booked, as one entry; no left-out row appears as a zero amount or on the zero
    // date.
    EXPECT_EQ(journal.count("<JournalEntryAdd>"), 1) << journal.constData();
    EXPECT_TRUE(journal.contains("<Amount>7.25</Amount>"));
    EXPECT_FALSE(journal.contains("1899-12-30"));
    EXPECT_FALSE(journal.contains("<Amount>0.00</Amount>"));
}

// A journal without a single entry is no conversion: the run says why,
// writes nothing and ends with exit code 3.
TEST(CommandLine, ARunThatBooksNothingWritesNothing)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    struct Case
    {
        const char *rule;
        QByteArray csv;
        QStringList options;
        const char *why;
    };
    const QStringList statement = {QStringLiteral("--account"), QStringLiteral("Checking"),
                                   QStringLiteral("--account-type"), QStringLiteral("Bank")};
    // Each case leaves nothing to book: zero amounts, no amount column, every date missing or
    // pending, or every amount unreadable under --force.
    const Case cases[] = {
        {"every amount zero", "Date,Description,Amount\r\n2024-01-05,Rent,0.00\r\n2024-01-06,Fee,0\r\n", statement,
         "No row has an amount to book: each is empty, zero or cannot be read, so nothing was written to "},
        {"no amount column at all", "Date,Description\r\n2024-01-05,Rent\r\n", statement,
         "No row has an amount to book"},
        {"every row pending", "Date,Description,Amount\r\nPending,Rent,-5.00\r\n,Fee,-1.00\r\n", statement,
         "Every row was left out"},
        {"every row unreadable, forced", "Date,Description,Amount\r\n2024-01-05,Rent,N/A\r\n",
         QStringList{QStringLiteral("--force")} + statement, "Every row was left out"},
    };
    const QString input = dir.filePath(QStringLiteral("bank.csv"));
    const QString out = dir.filePath(QStringLiteral("out.qbj"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        WriteFileBytes(input, c.csv);
        WriteFileBytes(out, "keep me");
        const TRunResult run = quirlon.run(QStringList(c.options) << input << out);
        EXPECT_EQ(run.exitCode, 3) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.why)) << run.err.constData();
        // A run that books nothing leaves the existing output's bytes as they were.
        EXPECT_EQ(ReadFileBytes(out), QByteArray("keep me"));
    }
}

// --detect ends as the conversion of the same input would when it cannot
// read it, prints no profile then, and names a profile only when one was used.
TEST(CommandLine, DetectEndsAsTheConversionWould)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath(QStringLiteral("empty.csv")), QByteArray());
    WriteFileBytes(dir.filePath(QStringLiteral("broken.xlsx")), "PK\x03\x04 not really a workbook");
    WriteFileBytes(dir.filePath(QStringLiteral("bank.csv")), kBankCsv);
    struct Case
    {
        const char *file;
        int exitCode;
    };
    // bank.csv converts with exit code 4 because of Critical issues that --detect does not check,
    // so only the failing cases compare the two exit codes.
    const Case cases[] = {{"missing.csv", 2}, {"empty.csv", 3}, {"broken.xlsx", 3}, {"bank.csv", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString input = dir.filePath(QString::fromLatin1(c.file));
        const TRunResult detect = quirlon.run({QStringLiteral("--detect"), QStringLiteral("--explain"), input});
        const TRunResult convert = quirlon.run({input, dir.filePath(QStringLiteral("out.qbj"))});
        EXPECT_EQ(detect.exitCode, c.exitCode) << detect.err.constData();
        if (c.exitCode != 0) {
            EXPECT_EQ(convert.exitCode, c.exitCode) << convert.err.constData();
        }
        // Standard output holds a profile exactly when --detect succeeds, and since no profile is
        // used, standard error never mentions one.
        EXPECT_EQ(detect.out.isEmpty(), c.exitCode != 0) << detect.out.constData();
        EXPECT_FALSE(detect.err.contains("profile")) << detect.err.constData();
    }
}

// A memo longer than the journal takes is cut there, with a Warning that
// names its row; the rest of the row is booked as it is.
TEST(CommandLine, AMemoLongerThanTheJournalTakesIsCutThere)
{
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bank.csv"));
    // The second memo is 100,000 characters long.
    WriteFileBytes(input, "Date,Description,Amount\r\n2024-01-05,Coffee,-4.50\r\n2024-01-06," +
                              QByteArray(100'000, 'm') + ",-1.00\r\n");
    const QString out = dir.filePath(QStringLiteral("out.qbj"));
    const TRunResult run = quirlon.run({QStringLiteral("--account"), QStringLiteral("Checking"),
                                        QStringLiteral("--account-type"), QStringLiteral("Bank"), input, out});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.contains("Row 2: Warning - Memo longer than 4095 characters")) << run.err.constData();
    const QByteArray journal = ReadFileBytes(out);
    // Both lines of the entry carry the memo cut to 4095 characters, and a journal under 20,000
    // bytes shows the whole memo appears nowhere in it.
    EXPECT_EQ(journal.count(QByteArray("<Memo>" + QByteArray(4095, 'm') + "</Memo>")), 2) << "both lines of the entry";
    EXPECT_LT(journal.size(), 20'000);
}
