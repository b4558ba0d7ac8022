/*
 * Runs the built quirlon program with --export-sheet as a separate process and checks only what a
 * user would see: standard output, standard error and the exit code. runQuirlon collects these
 * into a CommandResult for each test. The tests cover the CSV text written for workbooks and for
 * tab-separated text saved under a workbook name. They also cover the exit codes and messages for
 * paths that cannot be read as a sheet: 1 for usage, 2 for a path that is not a regular file, and
 * 3 for content that cannot be read as a workbook.
 */
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// The command runs as users run it: the built program, its output and exit code.
namespace {

// What one run of the program left behind; the default exitCode of -1 marks a run that never
// finished.
struct CommandResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CommandResult runQuirlon(const QStringList &arguments)
{
    // A process that does not finish within 60000 ms is killed and waited for again so it is
    // reaped, and the default result is returned. A program that fails to start also lands here,
    // so every exact exit-code check then fails.
    QProcess process;
    process.start(QStringLiteral(QUIRLON_BINARY), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// ASSERT_TRUE inside this void helper ends only the helper on failure; the calling test keeps
// running with the file unwritten.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ExportSheetCommand, PrintsTheActiveSheetWithDefaultDatesAsYearFirst)
{
    const CommandResult result = runQuirlon(
        {QStringLiteral("--export-sheet"), FixturePath(QStringLiteral("workbook/dates_1904.xlsx"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Date cells come out year first, with the time added when the cell has one, and each row ends
    // in CRLF.
    EXPECT_EQ(result.out, QByteArray("2021/05/01,01.01.1904,2021/05/01 6:00\r\n"));
}

TEST(ExportSheetCommand, UsesTheSeparatorAskedFor)
{
    const CommandResult result = runQuirlon({QStringLiteral("--export-sheet"),
                                             FixturePath(QStringLiteral("workbook/absurd_dimension.xlsx")),
                                             QStringLiteral("--separator"), QStringLiteral(";")});
    EXPECT_EQ(result.exitCode, 0);
    // Three rows of two fields each; empty cells become empty fields between the asked-for
    // separators.
    EXPECT_EQ(result.out, QByteArray("top;\r\n;\r\n;5\r\n"));
}

TEST(ExportSheetCommand, RefusesWhatItCannotReadWithTheExitCodesOfTheCommandLine)
{
    // Each odd input is made inside a temporary folder so the missing, pipe and oversized cases
    // have known paths.
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.xlsx"));
    writeFile(broken, "PK\x03\x04 not really a workbook");
    const QString big = folder.filePath(QStringLiteral("big.xlsx"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 300 MB is above the 256 MB named in the expected message, so the size check has to
        // refuse it without reading it.
        ASSERT_TRUE(file.resize(qint64(300) * 1024 * 1024)) << "sparse: no disk space is used";
    }
    const QString pipe = folder.filePath(QStringLiteral("pipe.xlsx"));
    // Opening a FIFO with no writer would block the reader, so the command must refuse it by its
    // file type. A failed mkfifo stops the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case
    {
        const char *rule;
        QStringList arguments;
        int exitCode;
        QString message;
    };
    const QString sheet = QStringLiteral("--export-sheet");
    // The "missing" message is built with filePath on "none.xlsx: no such file.", which gives the
    // folder path followed by the file name and the message text, the same prefix the program
    // prints.
    const Case cases[] = {
        {"no book named", {sheet}, 1, QStringLiteral("usage: quirlon --export-sheet BOOK")},
        {"missing", {sheet, folder.filePath(QStringLiteral("none.xlsx"))}, 2, folder.filePath(QStringLiteral("none.xlsx: no such file."))},
        {"a folder", {sheet, folder.path()}, 2, folder.path() + QStringLiteral(": it is a folder, not a file.")},
        {"a device that never ends", {sheet, QStringLiteral("/dev/zero")}, 2, QStringLiteral("/dev/zero: not a regular file")},
        {"a pipe nobody writes to", {sheet, pipe}, 2, pipe + QStringLiteral(": not a regular file")},
        {"larger than any sheet", {sheet, big}, 3, QStringLiteral("Cannot read ") + big + QStringLiteral(" as a workbook: it is larger than 256 MB.")},
        {"damaged", {sheet, broken}, 3, QStringLiteral("Cannot read ") + broken + QStringLiteral(" as a workbook: Can't open zip archive.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const CommandResult result = runQuirlon(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // In every case nothing reaches standard output, so a refused book never leaves part of a
        // sheet behind.
        EXPECT_TRUE(result.out.isEmpty());
        // Only the start of standard error is compared, so the program may add more detail after
        // the message.
        EXPECT_TRUE(QString::fromUtf8(result.err).startsWith(c.message)) << result.err.toStdString();
    }
}

TEST(ExportSheetCommand, RecutsTextSavedWithAWorkbookExtension)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("statement.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Date\tMemo\r\n01.05.2021\tRent, May\r\n");
    file.close();
    const CommandResult result = runQuirlon({QStringLiteral("--export-sheet"), path});
    EXPECT_EQ(result.exitCode, 0);
    // The tab-separated text is written out again with commas, and the memo that holds a comma is
    // quoted.
    EXPECT_EQ(result.out, QByteArray("Date,Memo\r\n01.05.2021,\"Rent, May\"\r\n"));

    // The same as UTF-16 with a byte order mark.
    const QString text = QStringLiteral("Date\tMemo\r\n01.05.2021\tMiete \u00e4\r\n");
    QFile wide(path);
    // Truncate replaces the plain-text content written above under the same path.
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly | QIODevice::Truncate));
    wide.write("\xFF\xFE");
    // The UTF-16 code units are written as they lie in memory, text.size() * 2 bytes, after the
    // two marker bytes.
    wide.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    wide.close();
    const CommandResult wideResult = runQuirlon({QStringLiteral("--export-sheet"), path});
    EXPECT_EQ(wideResult.exitCode, 0);
    // The output is decoded as UTF-8 before comparing, so the non-ASCII letter must come out in
    // UTF-8.
    EXPECT_EQ(QString::fromUtf8(wideResult.out), QStringLiteral("Date,Memo\r\n01.05.2021,Miete \u00e4\r\n"));
}

TEST(ExportSheetCommand, RefusesTextUnderAWorkbookNameThatWouldBeCutShort)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("statement.xls"));
    // A row long enough that the command refuses the book with exit code 3 instead of printing a
    // sheet cut short.
    writeFile(path, "Date\tMemo\r\n01.05.2021\t" + QByteArray(40000, 'x') + "\r\n");
    const CommandResult result = runQuirlon({QStringLiteral("--export-sheet"), path});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.out.isEmpty()) << "nothing printed as if it were the whole sheet";
    EXPECT_TRUE(result.err.contains("statement.xls")) << result.err.constData();
}

} // namespace
