#pragma once

#include <QByteArray>
#include <QString>

class TSheetGrid;

// Banks export ".xls" files that are really an HTML table. Every row (tr)
// becomes a sheet row and every cell (td, th) a cell, honouring colspan and
// rowspan (rows of nested tables become rows too); entities are decoded,
// tags inside a cell dropped, <br> read as a space and white space
// collapsed. Numeric-looking text stays as written.
// The charset comes from a byte-order mark or a meta tag; otherwise UTF-8,
// or the regional code page when the bytes are not valid UTF-8.
bool ReadHtmlTable(const QByteArray &data, TSheetGrid &grid, QString &error);
