#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// What a file given as a workbook really holds, judged by its first bytes
// (never by its extension).
enum class TWorkbookContent {
    Unknown,       // empty or unrecognised binary
    OfficeOpenXml, // a zip package (.xlsx, .xlsm)
    CompoundFile,  // OLE2 compound file: BIFF8 workbook or encrypted OOXML
    HtmlTable,     // HTML saved with a workbook extension
    DelimitedText, // plain text saved with a workbook extension
};

// The bytes to pass: the start of the file (a few hundred bytes suffice).
TWorkbookContent SniffWorkbookContent(const QByteArray &head);

// What the user is told when a workbook cannot be read.
extern const QString kCannotOpenWorkbookMessage;

// Exports the active sheet of a workbook file as delimited text (see
// TSheetGrid::ToDelimitedText). Callers set the short date format for the
// duration (TShortDateFormatGuard). Returns false with a reason in error;
// content, when given, tells what the file holds, so a caller can read a
// DelimitedText file with the text reader instead.
bool ExportActiveSheet(const QString &fileName, QChar delimiter, QString &text, QString &error,
                       TWorkbookContent *content = nullptr);

// The same for workbook bytes already in memory.
bool ExportActiveSheetData(const QByteArray &data, QChar delimiter, QString &text, QString &error,
                           TWorkbookContent *content = nullptr);
