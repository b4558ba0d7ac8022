/*
 * Exercises ReadBiffWorkbook by building workbooks byte by byte with BiffBytes, or loading fixture
 * and shared files. Each result goes into a TSheetGrid and is compared as comma-delimited text, or
 * cell by cell through cellOf. Cases cover every cell record kind and number format, shared
 * strings split over CONTINUE records, the choice of active sheet, embedded charts, dimension and
 * size limits, damaged, encrypted and foreign files, workbooks of an older version with a code
 * page, and oversized format and style tables.
 */
#include "source/workbook/BiffReader.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/SheetGrid.h"
#include "source/workbook/WorkbookReaderMessages.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "BiffBytes.h"
#include "support/SharedData.h"

#include <gtest/gtest.h>

using namespace BiffBytes;

namespace {

// Cell XFs 16.. of the built workbooks, by number format.
constexpr uint16_t XfGeneral = 16, XfTwoDecimals = 17, XfDefaultDate = 18, XfText = 19;

// Cell formats 0, 2, 14 and 49 land at XF 16 to 19, matching XfGeneral, XfTwoDecimals,
// XfDefaultDate and XfText. Extra global records follow the XFs.
QByteArray standardGlobals(const QByteArray &more = {})
{
    return window1(0) + xfRecords({0, 2, 14, 49}) + more;
}

QByteArray oneSheetWorkbook(const QByteArray &cells, const QByteArray &globals = standardGlobals())
{
    // One compound file holding a Workbook stream with a single selected sheet named S.
    return compoundFile({{QStringLiteral("Workbook"), workbookStream(globals, {{QStringLiteral("S"), cells, true}})}});
}

struct TExport
{
    bool ok = false;
    QString text;
    QString error;
};

TExport exportData(const QByteArray &data)
{
    // The guard lives until the export text has been built.
    TShortDateFormatGuard dates;
    TSheetGrid grid;
    TExport result;
    result.ok = ReadBiffWorkbook(data, grid, result.error);
    // Text is filled only on success, so failure cases compare only the error.
    if (result.ok)
        result.text = grid.ToDelimitedText(u',');
    return result;
}

TExport exportFile(const QString &path)
{
    return exportData(ReadFileBytes(path));
}

// Puts the type in byte 0, the value in byte 2, and FF in the last two bytes. The cases show type
// 0 taking its text from a following STRING record, type 1 giving a boolean, type 2 an error code,
// and type 3 an empty cell.
QByteArray formulaResult(uint8_t type, uint8_t value)
{
    QByteArray result(8, '\0');
    result[0] = char(type);
    result[2] = char(value);
    result[6] = result[7] = char(0xFF);
    return result;
}

QByteArray formula(uint16_t row, uint16_t column, uint16_t xf, const QByteArray &result)
{
    // After the 8-byte result come 8 zero bytes, ending in an empty formula.
    return record(0x0006, cell(row, column, xf) + result + le16(0) + le32(0) + le16(0));
}

// Cell (row, column) of a comma export, 0-based, quotes removed.
QString cellOf(const QString &text, int row, int column)
{
    // Splits lines on CR LF first, so only LF may appear inside a cell. A quote toggles quoted
    // mode, two quotes inside quotes add one literal quote, and commas split cells only outside
    // quotes. For example, "a,b","x""y" gives a,b and x"y.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (row >= lines.size())
        return QStringLiteral("<no row>");
    QStringList cells{QString()};
    bool quoted = false;
    const QString line = lines.at(row);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch == u'"' && quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
            cells.last() += ch;
            ++i;
        } else if (ch == u'"') {
            quoted = !quoted;
        } else if (ch == u',' && !quoted) {
            cells.append(QString());
        } else {
            cells.last() += ch;
        }
    }
    return column < cells.size() ? cells.at(column) : QStringLiteral("<no column>");
}

} // namespace

TEST(BiffReader, ExportsTheActiveSheetAsTheSpreadsheetShowsIt)
{
    ScopedDefaults defaults;
    const TExport result = exportFile(FixturePath(QStringLiteral("workbook/active_second_of_three.xls")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The second of three sheets is active. Rows are padded with empty cells to six columns, and
    // cells holding a comma, quote or line break are quoted with inner quotes doubled.
    EXPECT_EQ(result.text.toStdString(),
              ",,,,,\r\n"
              "Date,\"Payee, Inc.\",Amount,Booked,,\r\n"
              "2021/05/01,\"He said \"\"hi\"\"\",\"1,234.50\",03.05.2021,,\r\n"
              "2021/12/31,\"two\nlines\",-42,TRUE,,\r\n"
              ",,,,,\r\n,,,,,\r\n,,,,,\r\n"
              ",,,,,end\r\n");
}

TEST(BiffReader, HonoursThe1904DateSystem)
{
    ScopedDefaults defaults;
    const TExport result = exportFile(FixturePath(QStringLiteral("workbook/dates_1904.xls")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("2021/05/01,2021-05-01\r\n"));
}

TEST(BiffReader, ReadsSharedStringsContinuedOverSeveralRecords)
{
    ScopedDefaults defaults;
    const TExport result = exportFile(FixturePath(QStringLiteral("workbook/long_strings.xls")));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Rows 0 to 39 plus the "plain bold tail" row give 41 lines, and the empty text after the
    // final CR LF makes 42. Odd rows hold the German piece and even rows the Cyrillic one, each
    // repeated 20 times.
    const QStringList lines = result.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 42);
    for (int row = 0; row < 40; ++row) {
        SCOPED_TRACE(row);
        const QString piece = row % 2 ? QStringLiteral("Zeile %1 äöü ").arg(row, 2, 10, QChar(u'0'))
                                      : QStringLiteral("Строка %1 € ").arg(row, 2, 10, QChar(u'0'));
        EXPECT_EQ(lines.at(row), piece.repeated(20).trimmed());
    }
    EXPECT_EQ(lines.at(40), QStringLiteral("plain bold tail"));
}

TEST(BiffReader, SplitStringsRereadTheirWidthAndSkipRunsAndPhoneticData)
{
    ScopedDefaults defaults;
    // String 1: rich, "ABCDEF" 8-bit, then "ЖЗИ" 16-bit in the CONTINUE,
    // its one formatting run split over two CONTINUE records.
    // String 2: with phonetic data. String 3 plain. The table claims
    // billions of strings; only three are there.
    const QByteArray sst = record(0x00FC, le32(3) + le32(0xFFFFFFF0) + le16(9) + QByteArray(1, 0x08) + le16(1)
                                              + chars(QStringLiteral("ABCDEF"), false))
                           + record(0x003C, QByteArray(1, 0x01) + chars(QStringLiteral("ЖЗИ"), true) + le16(0))
                           + record(0x003C, le16(1) + le16(3) + QByteArray(1, 0x04) + le32(5)
                                                + chars(QStringLiteral("xyz"), false) + QByteArray(5, 'p')
                                                + string16(QStringLiteral("last")));
    // Index 99 names no string. The expected row ends after three cells, so that cell adds no
    // column.
    const QByteArray cells = record(0x00FD, cell(0, 0, XfGeneral) + le32(0))
                             + record(0x00FD, cell(0, 1, XfGeneral) + le32(1))
                             + record(0x00FD, cell(0, 2, XfGeneral) + le32(2))
                             + record(0x00FD, cell(0, 3, XfGeneral) + le32(99)); // no such string
    const TExport result = exportData(oneSheetWorkbook(cells, standardGlobals(sst)));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("ABCDEFЖЗИ,xyz,last\r\n"));
}

TEST(BiffReader, RendersEveryKindOfCellRecord)
{
    ScopedDefaults defaults;
    struct Case
    {
        const char *rule;
        QByteArray records;
        const char *expected; // the cells of row 1 from column A
    };
    // Ten zero bytes under id 0x04BC, placed between a FORMULA and its STRING, to show the string
    // still pairs with its formula.
    const QByteArray shared = record(0x04BC, QByteArray(10, '\0'));
    // RK values: with bit 1 set, the upper 30 bits are a signed integer, and with bit 0 set, the
    // value is divided by 100, so 12345 << 2 | 3 gives 123.45. With both clear, 0x3FF80000 becomes
    // the top half of the double 1.5. MULRK lists a row and first column, then XF and RK pairs,
    // then the last column. A blank cell widens no row. Column 300 lies past IV and is dropped.
    const Case cases[] = {
        {"NUMBER in General", record(0x0203, cell(0, 0, XfGeneral) + f64(1234.5)), "1234.5"},
        {"NUMBER in 0.00", record(0x0203, cell(0, 0, XfTwoDecimals) + f64(-3.14159)), "-3.14"},
        {"NUMBER in the default date", record(0x0203, cell(0, 0, XfDefaultDate) + f64(44317)), "2021/05/01"},
        {"RK integer", record(0x027E, cell(0, 0, XfGeneral) + le32(uint32_t(-25) << 2 | 0x02)), "-25"},
        {"RK integer divided by 100", record(0x027E, cell(0, 0, XfGeneral) + le32(12345u << 2 | 0x03)), "123.45"},
        {"RK float from the top bits of a double", record(0x027E, cell(0, 0, XfGeneral) + le32(0x3FF80000)), "1.5"},
        {"MULRK spreads over columns",
         record(0x00BD, le16(0) + le16(1) + le16(XfGeneral) + le32(7u << 2 | 2) + le16(XfTwoDecimals)
                            + le32(8u << 2 | 2) + le16(2)),
         ",7,8.00"},
        {"LABEL", record(0x0204, cell(0, 0, XfGeneral) + string16(QStringLiteral("Grüße"), true)), "Grüße"},
        {"LABEL in a text format keeps digits", record(0x0204, cell(0, 0, XfText) + string16(QStringLiteral("007"))), "007"},
        {"BOOLERR true and an error",
         record(0x0205, cell(0, 0, XfGeneral) + QByteArray(1, 1) + QByteArray(1, 0))
             + record(0x0205, cell(0, 1, XfGeneral) + QByteArray(1, 0x07) + QByteArray(1, 1)),
         "TRUE,#DIV/0!"},
        {"FORMULA with a cached number", formula(0, 0, XfTwoDecimals, f64(2.5)), "2.50"},
        {"FORMULA string result in the STRING record after a shared formula",
         formula(0, 0, XfGeneral, formulaResult(0, 0)) + shared
             + record(0x0207, string16(QStringLiteral("from formula"))),
         "from formula"},
        {"FORMULA boolean, error and empty results",
         formula(0, 0, XfGeneral, formulaResult(1, 0)) + formula(0, 1, XfGeneral, formulaResult(2, 0x2A))
             + formula(0, 2, XfGeneral, formulaResult(3, 0)) + formula(0, 3, XfGeneral, formulaResult(2, 0x1D)),
         "FALSE,#N/A,,#NAME?"},
        {"a STRING without its FORMULA is ignored", record(0x0207, string16(QStringLiteral("stray"))), ""},
        {"BLANK and MULBLANK only carry formatting",
         record(0x0203, cell(0, 0, XfGeneral) + f64(1)) + record(0x0201, cell(0, 5, XfGeneral))
             + record(0x00BE, le16(3) + le16(0) + le16(XfGeneral) + le16(XfGeneral) + le16(1)),
         "1"},
        {"cells beyond column IV are not there",
         record(0x0203, cell(0, 0, XfGeneral) + f64(1)) + record(0x0203, cell(0, 300, XfGeneral) + f64(2)), "1"},
        {"a later write to the same cell wins",
         record(0x0203, cell(0, 0, XfGeneral) + f64(1)) + record(0x0203, cell(0, 0, XfGeneral) + f64(2)), "2"},
        {"an XF index outside the table renders as General", record(0x0203, cell(0, 0, 999) + f64(0.5)), "0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TExport result = exportData(oneSheetWorkbook(c.records));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        // Only the first exported line is compared, because every case writes into row 0.
        EXPECT_EQ(result.text.section(QStringLiteral("\r\n"), 0, 0), QString::fromUtf8(c.expected));
    }
}

TEST(BiffReader, ChoosesTheSheetThatWasActive)
{
    ScopedDefaults defaults;
    struct Case
    {
        const char *rule;
        uint16_t activeTab;
        QVector<bool> selected;
        const char *expected;
    };
    // The cases show the order of preference. The WINDOW1 tab wins when that sheet is selected;
    // otherwise a selected sheet; otherwise the WINDOW1 tab if it exists; otherwise the first
    // sheet.
    const Case cases[] = {
        {"the tab WINDOW1 names, selected", 1, {false, true, false}, "B"},
        {"WINDOW1 and WINDOW2 disagree: the selected sheet", 2, {true, false, false}, "A"},
        {"nothing selected: the tab WINDOW1 names", 2, {false, false, false}, "C"},
        {"a tab that does not exist: the selected sheet", 7, {false, true, false}, "B"},
        {"neither: the first sheet", 9, {false, false, false}, "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        QVector<TSheet> sheets;
        for (int i = 0; i < 3; ++i) {
            const QString name = QString(QChar(u'A' + i));
            sheets.append({name, record(0x0204, cell(0, 0, XfGeneral) + string16(name)), c.selected.at(i)});
        }
        const QByteArray stream = workbookStream(window1(c.activeTab) + xfRecords({0}), sheets);
        const TExport result = exportData(compoundFile({{QStringLiteral("Workbook"), stream}}));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.text, QString::fromUtf8(c.expected) + QStringLiteral("\r\n"));
    }
}

TEST(BiffReader, SkipsChartsEmbeddedInTheSheet)
{
    ScopedDefaults defaults;
    // The chart's cell at row 9, column 9 must not reach the sheet, so the export has just two
    // rows.
    const QByteArray chart = bof(0x0020) + record(0x0203, cell(9, 9, XfGeneral) + f64(99)) + eof();
    const QByteArray cells = record(0x0203, cell(0, 0, XfGeneral) + f64(1)) + chart
                             + record(0x0203, cell(1, 0, XfGeneral) + f64(2));
    const TExport result = exportData(oneSheetWorkbook(cells));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("1\r\n2\r\n"));
}

TEST(BiffReader, AbsurdDimensionsGiveOnlyWhatIsThere)
{
    ScopedDefaults defaults;
    // DIMENSIONS claims 65536 rows and 256 columns, but the export stops at the last written cell:
    // two rows by two columns.
    const QByteArray dimensions = record(0x0200, le32(0) + le32(65536) + le16(0) + le16(256) + le16(0));
    const TExport result = exportData(oneSheetWorkbook(dimensions + record(0x0203, cell(1, 1, XfGeneral) + f64(5))));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral(",\r\n,5\r\n"));
}

TEST(BiffReader, GivesUpOnASheetTooLargeToExport)
{
    ScopedDefaults defaults;
    // One long shared string in 40,000 cells: a small file whose export
    // would need gigabytes.
    const QString longText(8000, u'x');
    // The one shared string has 8000 characters: 7000 in the SST record and the rest in a CONTINUE
    // that opens with an 8-bit flag. 400 rows of 100 cells referring to it would export 320
    // million characters.
    QByteArray sst = le32(40000) + le32(1) + string16(longText.left(7000));
    QByteArray continued = QByteArray(1, 0) + chars(longText.mid(7000), false);
    QByteArray cells;
    for (int i = 0; i < 40000; ++i)
        cells += record(0x00FD, cell(uint16_t(i / 100), uint16_t(i % 100), XfGeneral) + le32(0));
    const QByteArray globals = standardGlobals(record(0x00FC, sst) + record(0x003C, continued));
    const TExport result = exportData(oneSheetWorkbook(cells, globals));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, kSheetTooLargeMessage);
}

TEST(BiffReader, RefusesDamagedEncryptedAndForeignFiles)
{
    ScopedDefaults defaults;
    const QByteArray good = oneSheetWorkbook(record(0x0203, cell(0, 0, XfGeneral) + f64(1)));
    QByteArray pastTheEnd = workbookStream(standardGlobals(), {{QStringLiteral("S"), QByteArray(), true}});
    pastTheEnd.chop(10); // inside the sheet's WINDOW2
    QByteArray oldBof = workbookStream(standardGlobals(), {});
    // Bytes 4 and 5 are the BOF's first field, the version, written by bof() as 0x0600. Setting
    // them to 0x0200 gives an older version, which must be refused as unsupported.
    oldBof[4] = 0x00;
    oldBof[5] = 0x02;
    struct Case
    {
        const char *rule;
        QByteArray data;
        QString error;
    };
    const Case cases[] = {
        {"FILEPASS: an encrypted workbook",
         compoundFile({{QStringLiteral("Workbook"), workbookStream(record(0x002F, le16(1) + QByteArray(52, 'k')), {})}}),
         WorkbookReaderMessages::passwordProtected()},
        {"a password-protected Office Open XML package",
         compoundFile({{QStringLiteral("EncryptionInfo"), QByteArray(100, 'i')},
                       {QStringLiteral("EncryptedPackage"), QByteArray(5000, 'p')}}),
         WorkbookReaderMessages::passwordProtected()},
        {"truncated file", good.left(1024), WorkbookReaderMessages::damaged()},
        {"not a compound file", QByteArray("PK\x03\x04 zip"), WorkbookReaderMessages::notCompoundFile()},
        {"no workbook stream", compoundFile({{QStringLiteral("Other"), QByteArray(10, 'x')}}),
         WorkbookReaderMessages::noWorkbookStream()},
        {"a record running past the stream", compoundFile({{QStringLiteral("Workbook"), pastTheEnd}}),
         WorkbookReaderMessages::damaged()},
        {"a stream that is not BIFF", compoundFile({{QStringLiteral("Workbook"), QByteArray(600, '\x7F')}}),
         WorkbookReaderMessages::damaged()},
        {"a BIFF2 workbook", compoundFile({{QStringLiteral("Workbook"), oldBof}}),
         WorkbookReaderMessages::unsupportedVersion()},
        {"no sheets", compoundFile({{QStringLiteral("Workbook"), workbookStream(standardGlobals(), {})}}),
         WorkbookReaderMessages::noWorksheet()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TExport result = exportData(c.data);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.toStdString(), c.error.toStdString());
    }
}

TEST(BiffReader, ReadsRealWorkbooksAsLibreOfficeShowsThem)
{
    // Reads files from the shared data set and compares single cells against the values a
    // reference spreadsheet program shows for them.
    QUIRLON_REQUIRE_SHARED();
    ScopedDefaults defaults;
    struct Case
    {
        const char *file;
        int row;
        int column;
        const char *expected;
        const char *rule;
    };
    const Case cases[] = {
        {"poi_39634.xls", 0, 0, "EQUIPMENT DATASHEET", "the second of two sheets was active"},
        {"poi_finance.xls", 5, 0, "-75.62", "cached formula result, active sheet PPMT"},
        {"poi_finance.xls", 1, 0, "10%", "percent"},
        {"poi_44958.xls", 2, 1, "$30,000 ", "currency with padding"},
        {"libxls_dates-1904.xls", 0, 1, "01/01/00", "1904 date system, explicit format"},
        {"libxls_dates-1904.xls", 0, 2, "1-Jan", "1904 date system, d-mmm"},
        {"poi_Formatting.xls", 1, 1, "2006/11/24", "built-in format 14 is the default short date"},
        {"poi_12561-1.xls", 3, 12, "2002/06/30", "default date among Japanese text"},
        {"poi_12561-1.xls", 2, 0, "作業NO", "16-bit shared strings"},
        {"reds_uob_ACC_TXN_History_1234_clean.xls", 9, 1, "Cash Withdrawal-ATM\nNFC Mobile WDL", "line break inside a cell"},
        {"fineco_my-cards.xls", 3, 10, "-50", "written by another spreadsheet program"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.rule);
        const TExport result = exportFile(SharedPath(QStringLiteral("workbooks/") + QString::fromUtf8(c.file)));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(cellOf(result.text, c.row, c.column), QString::fromUtf8(c.expected));
    }
}

TEST(BiffReader, ReadsExcel5WorkbooksInTheirCodePage)
{
    ScopedDefaults defaults;
    // This BOF has version 0x0500 and a shorter body than bof() writes.
    auto bof5 = [](uint16_t substream) { return record(0x0809, le16(0x0500) + le16(substream) + le16(0x0DBB) + le16(1994)); };
    const QByteArray cp1251Name = QByteArray::fromHex("cbe8f1f231"); // "Лист1" in Windows-1251
    // A 0x0042 record with 1251 sets the code page used for the 8-bit names and labels below.
    const QByteArray globalsHead = bof5(0x0005) + record(0x0042, le16(1251)) + xfRecords({0, 2});
    // This BOUNDSHEET has no flags byte before the raw name. With the 4-byte record header, it
    // totals 4 + 4 + 1 + 1 + 1 + 5 = 16 bytes.
    const qsizetype boundSheetSize = 4 + 4 + 1 + 1 + 1 + cp1251Name.size();
    // The sheet starts right after the globals EOF. The ASSERT below checks that the precomputed
    // offset matches the bytes actually built.
    const uint32_t sheetOffset = uint32_t(globalsHead.size() + boundSheetSize + eof().size());
    const QByteArray globals = globalsHead
                               + record(0x0085, le32(sheetOffset) + QByteArray(1, 0) + QByteArray(1, 0)
                                                    + QByteArray(1, char(cp1251Name.size())) + cp1251Name)
                               + eof();
    const QByteArray sheet = bof5(0x0010)
                             + record(0x0204, cell(0, 0, XfGeneral) + le16(6) + QByteArray::fromHex("c4e0f2e0203a")) // "Дата :"
                             + record(0x0203, cell(0, 1, XfTwoDecimals) + f64(7)) + eof();
    ASSERT_EQ(globals.size(), sheetOffset);
    // The stream is named Book instead of Workbook, and the reader must still find it.
    const TExport result = exportData(compoundFile({{QStringLiteral("Book"), globals + sheet}}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, QStringLiteral("Дата :,7.00\r\n"));
}

namespace {

TEST(BiffReader, RefusesHostileTablesWithinTheLimits)
{
    ScopedDefaults defaults;
    // A format code one character longer than WorkbookLimits::kMaxFormatCodeLength must be refused
    // with the format-code message.
    const QByteArray formatRecord =
        record(0x041E, le16(200) + string16(QString(WorkbookLimits::kMaxFormatCodeLength + 1, u'0')));
    // A text format repeating its text a thousand times over a 1,000-character
    // label: a small file whose one cell would render a million characters.
    const QByteArray repeatingFormat = record(0x041E, le16(201) + string16(QString(1000, u'@')));
    // XF 16, the first cell XF, is bound here to format 201. A thousand @ signs each repeat the
    // 1000-character label, giving one million characters in one cell.
    const QByteArray longLabel = record(0x0204, cell(0, 0, 16) + string16(QString(1000, u'x')));
    const struct
    {
        QByteArray workbook;
        QString error;
        const char *rule;
    } cases[] = {
        {oneSheetWorkbook(record(0x0203, cell(0, 0, XfGeneral) + f64(1)), standardGlobals(formatRecord)),
         WorkbookReaderMessages::formatCodeTooLong(), "a format code longer than any writer stores"},
        {oneSheetWorkbook(longLabel, window1(0) + repeatingFormat + xfRecords({201})), kCellTooLongMessage,
         "a format that multiplies its text"},
        {oneSheetWorkbook(QByteArray(), window1(0) + xfRecords(QVector<uint16_t>(WorkbookLimits::kMaxCellStyles))),
         WorkbookReaderMessages::tooManyStyles(), "more cell styles than a workbook holds"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        const TExport result = exportData(c.workbook);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
}

} // namespace
