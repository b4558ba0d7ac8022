#pragma once

#include "source/workbook/FormatCode.h"

#include <QString>

// Numbers in one section of a number format: digit placeholders, General,
// fractions, scaling and percent. Values are non-negative; the caller adds
// the sign where the section calls for it.

// General as a standard-width column shows it: at most 11 characters,
// scientific beyond.
QString RenderGeneral(double value);

QString RenderNumberSection(const TFormatSection &section, double value);
