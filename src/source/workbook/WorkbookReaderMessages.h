#pragma once

#include "source/workbook/WorkbookLimits.h"

#include <QString>

// Why a workbook reader gave up. The user sees the general message of the
// workbook load; these say what was wrong with the file, for logs and tests.
namespace WorkbookReaderMessages {
inline QString notCompoundFile()
{
    return QStringLiteral("The file is not an Excel 97-2003 workbook (no compound-file header).");
}
inline QString cancelled()
{
    return QStringLiteral("The reading was cancelled.");
}
inline QString damaged()
{
    return QStringLiteral("The workbook file is damaged or incomplete.");
}
inline QString passwordProtected()
{
    return QStringLiteral("The workbook is password protected.");
}
inline QString noWorkbookStream()
{
    return QStringLiteral("The file holds no Excel workbook stream.");
}
inline QString unsupportedVersion()
{
    return QStringLiteral("The workbook is in an Excel format older than Excel 5.");
}
inline QString noWorksheet()
{
    return QStringLiteral("The workbook has no worksheet.");
}
inline QString formatCodeTooLong()
{
    return QStringLiteral("A number format of the workbook is longer than %1 characters.")
        .arg(WorkbookLimits::kMaxFormatCodeLength);
}
inline QString tooManyStyles()
{
    return QStringLiteral("The workbook defines more than %1 cell styles or number formats.")
        .arg(WorkbookLimits::kMaxCellStyles);
}
inline QString tooManySharedStrings()
{
    return QStringLiteral("The workbook holds more than %1 shared strings.")
        .arg(WorkbookLimits::kMaxSharedStrings);
}
inline QString noTable()
{
    return QStringLiteral("The file holds no HTML table.");
}
} // namespace WorkbookReaderMessages
