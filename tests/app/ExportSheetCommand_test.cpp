#include "source/workbook/WorkbookExport.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The command runs as users run it: the built program, its output and exit code.
namespace {

struct CommandResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CommandResult runQuirlon(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUIRLON_BINARY), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(ExportSheetCommand, PrintsTheActiveSheetWithDefaultDatesAsYearFirst)
{
    const CommandResult result = runQuirlon(
        {QStringLiteral("--export-sheet"), FixturePath(QStringLiteral("workbook/dates_1904.xlsx"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QByteArray("2021/05/01,01.01.1904,2021/05/01 6:00\r\n"));
}

TEST(ExportSheetCommand, UsesTheSeparatorAskedFor)
{
    const CommandResult result = runQuirlon({QStringLiteral("--export-sheet"),
                                             FixturePath(QStringLiteral("workbook/absurd_dimension.xlsx")),
                                             QStringLiteral("--separator"), QStringLiteral(";")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, QByteArray("top;\r\n;\r\n;5\r\n"));
}

TEST(ExportSheetCommand, ExplainsAFailureOnStandardErrorAndExitsNonZero)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("broken.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 not really a workbook");
    file.close();
    const CommandResult result = runQuirlon({QStringLiteral("--export-sheet"), path});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(result.err).startsWith(kCannotOpenWorkbookMessage)) << result.err.toStdString();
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
    EXPECT_EQ(result.out, QByteArray("Date,Memo\r\n01.05.2021,\"Rent, May\"\r\n"));

    // The same as UTF-16 with a byte order mark.
    const QString text = QStringLiteral("Date\tMemo\r\n01.05.2021\tMiete \u00e4\r\n");
    QFile wide(path);
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly | QIODevice::Truncate));
    wide.write("\xFF\xFE");
    wide.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    wide.close();
    const CommandResult wideResult = runQuirlon({QStringLiteral("--export-sheet"), path});
    EXPECT_EQ(wideResult.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(wideResult.out), QStringLiteral("Date,Memo\r\n01.05.2021,Miete \u00e4\r\n"));
}

} // namespace
