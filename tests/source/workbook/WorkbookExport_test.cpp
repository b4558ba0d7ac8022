#include "source/workbook/WorkbookExport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkbookExport, SniffsTheContentNotTheExtension)
{
    const struct
    {
        QByteArray head;
        TWorkbookContent expected;
        const char *rule;
    } cases[] = {
        {QByteArray("PK\x03\x04\x14\0", 6), TWorkbookContent::OfficeOpenXml, "zip package"},
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), TWorkbookContent::CompoundFile, "compound file"},
        {QByteArray("<html><body><table><tr><td>1</td></tr></table>"), TWorkbookContent::HtmlTable, "html page"},
        {QByteArray("\xEF\xBB\xBF<TABLE border=1>"), TWorkbookContent::HtmlTable, "bare table, upper case"},
        {QByteArray("Date\tAmount\r\n2021-05-01\t5\r\n"), TWorkbookContent::DelimitedText, "tab-separated text"},
        {QByteArray("\xFF\xFE" "D\0a\0", 6), TWorkbookContent::DelimitedText, "UTF-16 text"},
        {QByteArray("\x01\x02\0\x03", 4), TWorkbookContent::Unknown, "binary"},
        {QByteArray(), TWorkbookContent::Unknown, "empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SniffWorkbookContent(c.head), c.expected);
    }
}

TEST(WorkbookExport, ReportsWhatAFailedFileHolds)
{
    QString text;
    QString error;
    TWorkbookContent content = TWorkbookContent::OfficeOpenXml;
    EXPECT_FALSE(ExportActiveSheetData(QByteArray("a,b\r\n1,2\r\n"), u',', text, error, &content));
    EXPECT_EQ(content, TWorkbookContent::DelimitedText);

    EXPECT_FALSE(ExportActiveSheet(QStringLiteral("/nonexistent/book.xlsx"), u',', text, error, &content));
    EXPECT_FALSE(error.isEmpty());

    EXPECT_FALSE(ExportActiveSheetData(QByteArray("PK\x03\x04 broken", 11), u',', text, error, &content));
    EXPECT_EQ(content, TWorkbookContent::OfficeOpenXml);
    EXPECT_EQ(error, QStringLiteral("Can't open zip archive"));
}

} // namespace
