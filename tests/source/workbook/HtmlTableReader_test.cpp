/*
 * Tests ReadHtmlTable, which parses HTML bytes into a TSheetGrid, by exporting the grid as
 * comma-separated text and comparing strings. The cases cover cell placement under colspan and
 * rowspan, entities, dropped markup, whitespace rules, clamping of oversized spans, charset choice
 * and refusal of input without a table. The charset test sets
 * MutableRegionalSettings().AnsiCodePage before each parse, because undeclared non-UTF-8 bytes are
 * decoded with it. The last test checks cell positions in a shared real bank export.
 */
#include "source/workbook/HtmlTableReader.h"
#include "source/workbook/SheetGrid.h"
#include "source/workbook/WorkbookReaderMessages.h"
#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"
#include "support/SharedData.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A parse error fails the calling test, but the export is still returned. ToDelimitedText ends
// every row with CR LF and quotes cells that contain the delimiter, as in "-5,00".
QString exportHtml(const QByteArray &html)
{
    TSheetGrid grid;
    QString error;
    EXPECT_TRUE(ReadHtmlTable(html, grid, error)) << error.toStdString();
    return grid.ToDelimitedText(u',');
}

} // namespace

TEST(HtmlTableReader, TurnsRowsAndCellsIntoTheGrid)
{
    ScopedDefaults defaults;
    struct Case
    {
        const char *rule;
        const char *html;
        const char *expected;
    };
    // Every row is padded to the widest row, which is why trailing empty cells appear. In the
    // rowspan case a fills column 0 of rows 0 and 1, so c moves to column 1, and d in row 2 takes
    // column 0. A nested table ends the current row: a stands alone, the inner rows follow, and d
    // starts a new row. Text that looks numeric keeps its digits; 22,223.62 is quoted only because
    // of its comma.
    const Case cases[] = {
        {"rows and cells", "<table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td>d</td></tr></table>",
         "a,b\r\nc,d\r\n"},
        {"colspan leaves the spanned columns empty",
         "<table><tr><td colspan=\"2\">a</td><td>b</td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>",
         "a,,b\r\nc,d,e\r\n"},
        {"rowspan moves the cells below it right",
         "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr></table>",
         "a,b\r\n,c\r\nd,\r\n"},
        {"entities decoded, unknown ones kept",
         "<table><tr><td>A&amp;B &lt;x&gt; &#228;&#xE9;&euro; &foo; &amp</td></tr></table>",
         "A&B <x> äé€ &foo; &amp\r\n"},
        {"tags inside a cell are dropped",
         "<table><tr><td><b>bold</b> <a href=\"x.html\">link</a><span/></td></tr></table>", "bold link\r\n"},
        {"<br> and paragraphs read as spaces", "<table><tr><td>a<br>b<BR/>c<p>d</p></td></tr></table>",
         "a b c d\r\n"},
        {"white space collapsed and trimmed, no-break spaces trimmed at the ends",
         "<table><tr><td>\n   a \t\r\n b&nbsp; </td></tr></table>", "a b\r\n"},
        {"numeric-looking text stays as written",
         "<table><tr><td>22,223.62</td><td>0.00000</td><td>007</td></tr></table>",
         "\"22,223.62\",0.00000,007\r\n"},
        {"open cells and rows close themselves", "<table><tr><td>a<td>b<tr><td>c</table>", "a,b\r\nc,\r\n"},
        {"upper-case markup", "<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>", "a,b\r\n"},
        {"comments, scripts and styles hide their markup",
         "<style>td{x:1}</style><script>var s='<td>no</td>';</script><table><!-- <tr><td>no</td></tr> -->"
         "<tr><td>yes</td></tr></table>",
         "yes\r\n"},
        {"a '>' inside a quoted attribute", "<table><tr><td title=\"a>b\" class='c'>x</td></tr></table>", "x\r\n"},
        {"nested tables are flattened into rows",
         "<table><tr><td>a<table><tr><td>b</td><td>c</td></tr></table></td><td>d</td></tr></table>",
         "a,\r\nb,c\r\nd,\r\n"},
        {"a layout table around the statement",
         "<table><tr><td><table><tr><th>Date</th><th>Amount</th></tr><tr><td>01.05.</td><td>-5,00</td></tr>"
         "</table></td></tr></table>",
         ",\r\nDate,Amount\r\n01.05.,\"-5,00\"\r\n"},
        {"empty rows stay rows", "<table><tr><td>a</td><td>b</td></tr><tr><td>\n</td></tr><tr><td>c</td></tr></table>",
         "a,b\r\n,\r\nc,\r\n"},
        {"text outside the cells is not a cell", "<h1>Title</h1><table><caption>cap</caption><tr><td>a</td></tr></table>",
         "a\r\n"},
        {"markup closed in the wrong order", "<head></head><html><table><tr><td>a</td></tr></html></table>", "a\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Converting both sides to std::string lets gtest print a differing export in full.
        EXPECT_EQ(exportHtml(QByteArray(c.html)).toStdString(), c.expected);
    }
}

TEST(HtmlTableReader, ClampsSpansToWhatASheetHolds)
{
    ScopedDefaults defaults;
    TSheetGrid grid;
    QString error;
    // The colspan of 99999999 is clamped so b lands at column 1000, giving 1001 columns. The
    // rowspan of 4000000000, beyond int range, adds no rows past the two that are present.
    ASSERT_TRUE(ReadHtmlTable("<table><tr><td colspan=99999999>a</td><td>b</td></tr>"
                              "<tr><td rowspan=4000000000>c</td></tr></table>",
                              grid, error));
    EXPECT_EQ(grid.ColumnCount(), 1001);
    EXPECT_EQ(grid.RowCount(), 2);

    // A span covering more cells than any statement has is read as one row,
    // so a hostile file cannot make every later row skip thousands of cells.
    grid.Clear();
    ASSERT_TRUE(ReadHtmlTable("<table><tr><td colspan=1000 rowspan=65534>a</td></tr><tr><td>b</td></tr></table>",
                              grid, error));
    // Cell takes the row first, then the column: b sits at row 1, column 0, and is not pushed
    // right by the span above it.
    EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("b"));
}

TEST(HtmlTableReader, DecodesTheDeclaredOrDetectedCharset)
{
    ScopedDefaults defaults;
    struct Case
    {
        const char *rule;
        QByteArray bytes;
        int ansiCodePage;
        QString expected;
    };
    const QByteArray cell("<table><tr><td>");
    // A byte-order mark or meta declaration takes precedence over the code page. An ISO-8859-1
    // label is read as Windows-1252 even with code page 1250 set. Without a declaration, valid
    // UTF-8 wins and anything else uses the regional code page. A UTF-8 declaration over invalid
    // bytes and an unknown label both fall back to that detection.
    const Case cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + cell + "Gr\xC3\xBC\xC3\x9F" "e", 1252, QStringLiteral("Grüße")},
        {"UTF-16 little-endian byte-order mark",
         "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(u"<table><tr><td>Ж"), 16 * 2), 1252,
         QStringLiteral("Ж")},
        {"meta charset", "<meta charset=\"windows-1251\">" + cell + "\xC6", 1252, QStringLiteral("Ж")},
        {"meta http-equiv content type", "<meta http-equiv='Content-Type' content='text/html; charset=windows-1250'>"
                                             + cell + "\x9A",
         1252, QStringLiteral("š")},
        {"Latin-1 label read as Windows-1252", "<META CONTENT=\"text/html; charset=ISO-8859-1\">" + cell + "\x80",
         1250, QStringLiteral("€")},
        {"no declaration, valid UTF-8", cell + "\xE0\xB8\xAA", 1252, QStringLiteral("ส")},
        {"no declaration, not UTF-8: the regional code page", cell + "\xB9", 1250, QStringLiteral("ą")},
        {"declared UTF-8 but not UTF-8", "<meta charset=utf-8>" + cell + "\xFC", 1252, QStringLiteral("ü")},
        {"unknown charset name", "<meta charset=\"x-nonsense\">" + cell + "\xC3\xA9", 1252, QStringLiteral("é")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        MutableRegionalSettings().AnsiCodePage = c.ansiCodePage;
        EXPECT_EQ(exportHtml(c.bytes).toStdString(), QString(c.expected + QStringLiteral("\r\n")).toStdString());
    }
}

TEST(HtmlTableReader, RefusesAFileWithoutATable)
{
    ScopedDefaults defaults;
    // Empty input, HTML without a table and binary bytes all fail the same way.
    for (const char *html : {"", "<html><body><p>no table here</p></body></html>", "\x01\x02 binary"}) {
        SCOPED_TRACE(html);
        TSheetGrid grid;
        QString error;
        EXPECT_FALSE(ReadHtmlTable(QByteArray(html), grid, error));
        EXPECT_EQ(error, WorkbookReaderMessages::noTable());
        // A refused file leaves the grid empty.
        EXPECT_TRUE(grid.IsEmpty());
    }
}

TEST(HtmlTableReader, ReadsARealBankExport)
{
    QUIRLON_REQUIRE_SHARED();
    ScopedDefaults defaults;
    QFile file(SharedPath(QStringLiteral("workbooks/ktb_test_xls.xls")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TSheetGrid grid;
    QString error;
    ASSERT_TRUE(ReadHtmlTable(file.readAll(), grid, error)) << error.toStdString();
    // At 14 rows by 9 columns, Cell(13, 8) is the bottom-right cell.
    EXPECT_EQ(grid.RowCount(), 14);
    EXPECT_EQ(grid.ColumnCount(), 9);
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("ชื่อบัญชี"));
    EXPECT_EQ(grid.Cell(0, 3), QStringLiteral("22,223.62")) << "text cells keep their digits as written";
    EXPECT_EQ(grid.Cell(3, 1), QString());
    EXPECT_EQ(grid.Cell(7, 0), QStringLiteral("รายการบัญชีตั้งแต่วันที่")) << "trailing &nbsp; trimmed";
    EXPECT_EQ(grid.Cell(7, 1), QStringLiteral("01-01-2020 ถึง 31-01-2020")) << "spaces collapsed";
    EXPECT_EQ(grid.Cell(13, 8), QStringLiteral("22,223.62"));
}
