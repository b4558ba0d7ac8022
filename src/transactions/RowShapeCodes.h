#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// One letter per cell: emptyLetter for an empty cell, "D" a date, "F" a
// number with a fraction or a decimal mark, "N" a whole number, "S" any other
// text. Layout detection compares the shapes of neighbouring lines.
QString RowShapeCodes(const QStringList &cells, QChar emptyLetter);
