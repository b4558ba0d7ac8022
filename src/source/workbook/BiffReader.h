#pragma once

#include <QByteArray>
#include <QString>

class TSheetGrid;

// Reads an Excel 97-2003 workbook (BIFF8; BIFF5/7 as well) held in a
// compound file and puts the rendered cell texts of its active sheet (the
// one selected when it was last saved) into the grid. Returns false with the
// reason in error for a damaged, encrypted or foreign file.
bool ReadBiffWorkbook(const QByteArray &data, TSheetGrid &grid, QString &error);

// The same for the bare workbook stream, without the container.
bool ReadBiffStream(const QByteArray &stream, TSheetGrid &grid, QString &error);
