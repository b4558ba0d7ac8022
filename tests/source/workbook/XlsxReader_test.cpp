#include "source/workbook/XlsxReader.h"

#include "source/workbook/NumberFormat.h"
#include "source/workbook/WorkbookExport.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Exports a workbook the way the loader does: default short dates as
// YYYY/MM/DD, comma as delimiter.
struct Export
{
    bool ok = false;
    QString text;
    QString error;

    explicit Export(const QString &path, QChar delimiter = u',')
    {
        ScopedDefaults defaults;
        TShortDateFormatGuard shortDates;
        ok = ExportActiveSheet(path, delimiter, text, error);
    }
};

const char *const kActiveSheetExport =
    ",,,,\r\n"
    "Date,\"Payee, Inc.\",\"He said \"\"hi\"\"\",,\r\n"
    "2021/05/01,03.05.2021,\"-1,234.50\",2021/05/01 18:00,\r\n"
    "TRUE,FALSE,#N/A,X,2\r\n"
    "inline,12.50%,Tokyo,,\r\n"
    ",,,,\r\n"
    ",,,,\r\n"
    "\"line one\r\nline two\",[Date],-,36:00,(7.00)\r\n";

TEST(XlsxReader, ExportsOnlyTheActiveSheetAsTheSpreadsheetShowsIt)
{
    // Row 1 is empty but exported; rich runs are joined and phonetic hints
    // dropped; cells without references follow the previous cell; the last
    // row holds only formatted empty cells and is not exported.
    const Export result(FixturePath(QStringLiteral("workbook/active_second_of_three.xlsx")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text.toStdString(), kActiveSheetExport);
}

TEST(XlsxReader, TellsTheFormatByContentNotExtension)
{
    const Export result(FixturePath(QStringLiteral("workbook/ooxml_saved_as.xls")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text.toStdString(), kActiveSheetExport);
}

TEST(XlsxReader, FallsBackToTheSelectedTabWhenTheWorkbookHasNoView)
{
    const Export result(FixturePath(QStringLiteral("workbook/tab_selected_without_view.xlsx")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("3\r\n"));
}

TEST(XlsxReader, UsesTheDelimiterGiven)
{
    const Export result(FixturePath(QStringLiteral("workbook/active_second_of_three.xlsx")), u';');
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.text.startsWith(QStringLiteral(";;;;\r\nDate;Payee, Inc.;\"He said \"\"hi\"\"\";;\r\n")))
        << result.text.left(80).toStdString();
}

TEST(XlsxReader, CountsDatesFrom1904WhenTheWorkbookSaysSo)
{
    const Export result(FixturePath(QStringLiteral("workbook/dates_1904.xlsx")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("2021/05/01,01.01.1904,2021/05/01 6:00\r\n"));
}

TEST(XlsxReader, IgnoresAClaimedDimensionAndKeepsOnlyWhatIsThere)
{
    const Export result(FixturePath(QStringLiteral("workbook/absurd_dimension.xlsx")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("top,\r\n,\r\n,5\r\n"));
}

TEST(XlsxReader, ExportsEveryRowAboveADeepCell)
{
    const Export result(FixturePath(QStringLiteral("workbook/row_one_million.xlsx")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text.count(QStringLiteral("\r\n")), 1000000);
    EXPECT_TRUE(result.text.endsWith(QStringLiteral("\r\n\r\ndeep\r\n")));
}

TEST(XlsxReader, RefusesCleanly)
{
    const struct
    {
        const char *fixture;
        const char *error;
        const char *rule;
    } cases[] = {
        {"workbook/far_corner.xlsx", "The sheet is too large to export", "one cell in the far corner"},
        {"workbook/lying_size_bomb.xlsx", "larger than announced", "inflates beyond its announced size"},
        {"workbook/long_text_run.xlsx", "too long", "megabytes of text between two tags"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        const Export result(FixturePath(QString::fromLatin1(c.fixture)));
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.error))) << result.error.toStdString();
    }
}

TEST(XlsxReader, RefusesTruncatedAndDamagedPackagesWithoutCrashing)
{
    const QByteArray whole = ReadFileBytes(FixturePath(QStringLiteral("workbook/active_second_of_three.xlsx")));
    ASSERT_FALSE(whole.isEmpty());
    for (qsizetype length : {qsizetype(4), qsizetype(100), whole.size() / 2, whole.size() - 30}) {
        SCOPED_TRACE(length);
        TSheetGrid grid;
        QString error;
        EXPECT_FALSE(ReadXlsxWorkbook(whole.left(length), grid, error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Damage inside every part in turn: either a clean refusal or a result.
    for (qsizetype at = 40; at < whole.size(); at += 97) {
        QByteArray damaged = whole;
        damaged[at] = char(damaged.at(at) ^ 0x5A);
        TSheetGrid grid;
        QString error;
        if (!ReadXlsxWorkbook(damaged, grid, error)) {
            EXPECT_FALSE(error.isEmpty()) << at;
        }
    }
}

TEST(XlsxReader, ParsesCellReferences)
{
    const struct
    {
        const char *reference;
        bool ok;
        int row;
        int column;
    } cases[] = {
        {"A1", true, 0, 0},        {"Z9", true, 8, 25},        {"AA10", true, 9, 26},
        {"XFD1048576", true, 1048575, 16383},                  {"$B$2", true, 1, 1},
        {"XFE1", false, 0, 0},     {"A1048577", false, 0, 0},  {"A0", false, 0, 0},
        {"1", false, 0, 0},        {"A", false, 0, 0},         {"", false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference);
        int row = 0;
        int column = 0;
        ASSERT_EQ(ParseCellReference(QString::fromLatin1(c.reference), row, column), c.ok);
        if (c.ok) {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
}

// Lines without trailing empty rows, for comparing with reference exports.
QStringList contentLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && QString(lines.last()).remove(u',').isEmpty())
        lines.removeLast();
    return lines;
}

TEST(XlsxReader, MatchesWhatTheSpreadsheetShowsForRealWorkbooks)
{
    // Workbooks without default short dates, whose reference export is the
    // text we must produce.
    const char *const workbooks[] = {
        "oca_sample_statement_en.xlsx", // sizes in data descriptors
        "poi_58747.xlsx",
        "poi_64508.xlsx",
        "poi_simple-monthly-budget.xlsx", // currency, percent, cached formulas
        "sheetjs_formulae_test_simple.xlsx",
        "sheetjs_rich_text_stress.xlsx",
    };
    for (const char *name : workbooks) {
        SCOPED_TRACE(name);
        const QString path = SharedPath(QStringLiteral("workbooks/") + QString::fromLatin1(name));
        const Export result(path);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        const QString reference = QString::fromUtf8(ReadFileBytes(path + QStringLiteral(".libreoffice.csv")));
        EXPECT_EQ(contentLines(result.text), contentLines(reference));
    }
}

} // namespace
