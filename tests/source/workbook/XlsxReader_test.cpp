#include "source/workbook/XlsxReader.h"

#include "source/workbook/NumberFormat.h"
#include "source/workbook/WorkbookExport.h"
#include "source/workbook/WorkbookReaderMessages.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TestZip.h"
#include "support/SharedData.h"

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
    QUIRLON_REQUIRE_SHARED();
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

// A one-sheet package built in memory, its parts deflated: a few kilobytes
// that may inflate to megabytes.
QByteArray hostileWorkbook(const QByteArray &sheetData, const QByteArray &styles = {},
                           const QByteArray &sharedStrings = {})
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    QList<TestEntry> parts = {
        {"xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>", 8},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>", 8},
    };
    if (!styles.isEmpty())
        parts.append({"xl/styles.xml", "<styleSheet " + ns + ">" + styles + "</styleSheet>", 8});
    if (!sharedStrings.isEmpty())
        parts.append({"xl/sharedStrings.xml", "<sst " + ns + ">" + sharedStrings + "</sst>", 8});
    return buildZip(parts);
}

QByteArray customFormat(const QByteArray &code)
{
    return "<numFmts><numFmt numFmtId=\"164\" formatCode=\"" + code
        + "\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>";
}

struct ExportedData
{
    bool ok = false;
    QString text;
    QString error;

    explicit ExportedData(const QByteArray &data)
    {
        ScopedDefaults defaults;
        TShortDateFormatGuard shortDates;
        ok = ExportActiveSheetData(data, u',', text, error);
    }
};

TEST(XlsxReader, RefusesHostileWorkbooksWithAReason)
{
    const QByteArray row = "<row r=\"1\">" + QByteArray("<c s=\"1\"><v>1</v></c>").repeated(20) + "</row>";
    const QByteArray textRow = "<row r=\"1\">" + QByteArray("<c s=\"1\" t=\"s\"><v>0</v></c>").repeated(20) + "</row>";
    const QByteArray longString = "<si><t>" + QByteArray(30000, 'x') + "</t></si>";
    const struct
    {
        QByteArray workbook;
        QString error;
        const char *rule;
    } cases[] = {
        {hostileWorkbook(row, customFormat(QByteArray(60000, '0'))), WorkbookReaderMessages::formatCodeTooLong(),
         "a row of cells whose format renders 60,000 digits each"},
        {hostileWorkbook(row, customFormat(QByteArray("General ").repeated(300))),
         WorkbookReaderMessages::formatCodeTooLong(), "General repeated in one format"},
        {hostileWorkbook(textRow, customFormat(QByteArray(1000, '@')), longString), kCellTooLongMessage,
         "a format that repeats a 30,000-character text a thousand times"},
        {hostileWorkbook(row, "<cellXfs>" + QByteArray("<xf/>").repeated(WorkbookLimits::kMaxCellStyles + 1) + "</cellXfs>"),
         WorkbookReaderMessages::tooManyStyles(), "empty cell styles beyond any workbook's count"},
        {hostileWorkbook(row, {}, QByteArray("<si/>").repeated(WorkbookLimits::kMaxSharedStrings + 1)),
         WorkbookReaderMessages::tooManySharedStrings(), "empty shared strings beyond any workbook's count"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        const ExportedData result(c.workbook);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(XlsxReader, KeepsOneCellForAMillionCopiesOfIt)
{
    const ExportedData result(hostileWorkbook("<row r=\"1\">" + QByteArray("<c r=\"B1\"><v>7</v></c>").repeated(1000000) + "</row>"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral(",7\r\n"));
}

// A formula saved without its result shows as the formula, never as an
// empty cell that would read as nothing; errors show as the spreadsheet's
// words.
TEST(XlsxReader, AFormulaWithoutItsResultShowsAsTheFormula)
{
    const ExportedData result(hostileWorkbook(
        "<row r=\"1\"><c r=\"A1\"><f>B1/C1</f></c><c r=\"B1\"><f t=\"shared\" si=\"0\"/></c>"
        "<c r=\"C1\"><f>1+1</f><v>2</v></c><c r=\"D1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("=B1/C1,=,2,#DIV/0!\r\n"));
}

TEST(XlsxReader, RendersALongFormatCodeUpToTheLimit)
{
    // Up to the limit a long code is an ordinary format.
    const QByteArray code = "0" + QByteArray("\\-").repeated(300);
    const ExportedData result(hostileWorkbook("<row r=\"1\"><c s=\"1\"><v>5</v></c></row>", customFormat(code)));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, u'5' + QString(300, u'-') + QStringLiteral("\r\n"));
}

TEST(WorkbookExport, LeavesAWorkbookNamedTextFileToTheTextReader)
{
    // A million separators under a workbook's name: told apart by content at
    // once, without building a sheet of a million cells.
    TWorkbookContent content = TWorkbookContent::Unknown;
    QString text;
    QString error;
    EXPECT_FALSE(ExportActiveSheetData(QByteArray(1000000, ',') + "\n", u',', text, error, &content));
    EXPECT_EQ(content, TWorkbookContent::DelimitedText);
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
