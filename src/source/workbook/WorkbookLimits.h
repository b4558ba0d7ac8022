#pragma once

#include <QtGlobal>

// How much of a workbook's shared tables the readers keep. Excel stops far
// below each of these; a file beyond them was made to exhaust memory or
// time, and is refused (WorkbookReaderMessages says which limit it broke).
namespace WorkbookLimits {
// The most text a spreadsheet cell holds. Rendering stops soon after it, so
// a format that repeats a text ("@@@@") cannot multiply it into gigabytes.
inline constexpr qsizetype kMaxCellLength = 32767;
// Excel stores number format codes of at most 255 characters; every cell
// rendered walks its code, so the code's length multiplies the work.
inline constexpr qsizetype kMaxFormatCodeLength = 1024;
// Excel holds at most 65,490 cell formats and a few hundred number formats.
inline constexpr qsizetype kMaxCellStyles = 65536;
inline constexpr qsizetype kMaxNumberFormats = 65536;
// Distinct shared strings: eight for every row of the largest sheet.
inline constexpr qsizetype kMaxSharedStrings = 8 * 1024 * 1024;
} // namespace WorkbookLimits
