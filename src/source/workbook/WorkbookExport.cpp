/*
 * Decides what kind of data a byte buffer holds from its first 4096 bytes. For workbook kinds, the
 * matching reader fills a TSheetGrid, which is then rendered as delimited text. Binary signatures
 * are tested before the HTML and text heuristics, and HTML before text, since an HTML page also
 * passes the text test. Plain text and unrecognised data are reported as errors rather than passed
 * through, and ExportActiveSheet only adds reading the file.
 */
#include "source/workbook/WorkbookExport.h"

#include "source/workbook/BiffReader.h"
#include "source/workbook/HtmlTableReader.h"
#include "source/workbook/SheetGrid.h"
#include "source/workbook/XlsxReader.h"

#include <QFile>

const QString kCannotOpenWorkbookMessage = QStringLiteral(
    "It looks like I cannot open this excel file. Please make sure it is not opened in Excel right "
    "now, otherwise save it as CSV or copy to clipboard (press CTRL+A, then CTRL+C) and click Paste "
    "from clipboard here.");

namespace {

// A ZIP archive starts with a local file header, or with the end-of-central-directory record when
// it holds no entries. Both are taken as Office Open XML.
const QByteArray kZipSignature("PK\x03\x04", 4);
const QByteArray kEmptyZipSignature("PK\x05\x06", 4);
const QByteArray kCompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr qsizetype kSniffLength = 4096;

bool looksLikeHtml(const QByteArray &head)
{
    // Lowercasing lets tags in any letter case match.
    const QByteArray lower = head.left(kSniffLength).toLower();
    return lower.contains("<html") || lower.contains("<table") || lower.contains("<!doctype html");
}

// A UTF-16 byte order mark counts as text even though UTF-16 holds many zero bytes. Otherwise, any
// zero byte in the first 4096 bytes marks binary data, and empty data is not text.
bool looksLikeText(const QByteArray &head)
{
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;
    return !head.isEmpty() && !head.left(kSniffLength).contains('\0');
}

} // namespace

TWorkbookContent SniffWorkbookContent(const QByteArray &head)
{
    if (head.startsWith(kZipSignature) || head.startsWith(kEmptyZipSignature))
        return TWorkbookContent::OfficeOpenXml;
    if (head.startsWith(kCompoundFileSignature))
        return TWorkbookContent::CompoundFile;
    if (looksLikeHtml(head))
        return TWorkbookContent::HtmlTable;
    if (looksLikeText(head))
        return TWorkbookContent::DelimitedText;
    return TWorkbookContent::Unknown;
}

bool ExportActiveSheetData(const QByteArray &data, QChar delimiter, QString &text, QString &error,
                           TWorkbookContent *content)
{
    // The kind is reported before reading, so the caller gets it even when the export fails.
    const TWorkbookContent kind = SniffWorkbookContent(data.left(kSniffLength));
    if (content)
        *content = kind;
    TSheetGrid grid;
    bool ok = false;
    switch (kind) {
    case TWorkbookContent::OfficeOpenXml: ok = ReadXlsxWorkbook(data, grid, error); break;
    case TWorkbookContent::CompoundFile: ok = ReadBiffWorkbook(data, grid, error); break;
    case TWorkbookContent::HtmlTable: ok = ReadHtmlTable(data, grid, error); break;
    case TWorkbookContent::DelimitedText: error = QStringLiteral("The file is plain text"); break;
    case TWorkbookContent::Unknown: error = QStringLiteral("The file is no workbook"); break;
    }
    if (!ok)
        return false;
    // A reader can return success after the grid dropped an overlong cell or stopped taking cells
    // at the size limit. Refusing here keeps a partial sheet from being exported.
    if (grid.IsTooLarge()) {
        error = grid.TooLargeReason();
        return false;
    }
    text = grid.ToDelimitedText(delimiter);
    return true;
}

bool ExportActiveSheet(const QString &fileName, QChar delimiter, QString &text, QString &error,
                       TWorkbookContent *content)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        // Content is set on this path too, so it is always filled after a failure.
        if (content)
            *content = TWorkbookContent::Unknown;
        return false;
    }
    return ExportActiveSheetData(file.readAll(), delimiter, text, error, content);
}
