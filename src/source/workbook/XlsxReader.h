#pragma once

#include "source/workbook/SheetGrid.h"

#include <QByteArray>
#include <QString>

// Reads the active sheet of an Office Open XML workbook (.xlsx, .xlsm) into
// rendered cell texts: shared and inline strings, numbers through their
// number formats (1900 or 1904 date system), cached formula results,
// booleans and errors as the spreadsheet shows them. The sheet XML is
// streamed, never held as a tree. False with a reason when the package is
// damaged or no workbook.
bool ReadXlsxWorkbook(const QByteArray &data, TSheetGrid &grid, QString &error);

// A cell reference such as "AB12" as 0-based row and column; false when it
// is malformed or outside the largest sheet (1,048,576 rows, 16,384 columns).
bool ParseCellReference(QStringView reference, int &row, int &column);
