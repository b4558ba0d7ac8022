#pragma once

#include <QStringList>

// quirlon --export-sheet BOOK [--separator X]: prints the active sheet of a
// workbook as delimited text (UTF-8), the way the workbook loader sees it
// before any line clean-up, with default short dates as YYYY/MM/DD. Returns
// the process exit code. arguments: the command line without the program.
int RunExportSheet(const QStringList &arguments);
