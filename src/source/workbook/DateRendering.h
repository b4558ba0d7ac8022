#pragma once

#include "source/workbook/FormatCode.h"

#include <QString>

// A date or time section of a number format applied to a serial date (days
// since 1899-12-30, or since 1904-01-01 when date1904), in US English names.
// Time is rounded to the precision shown; a negative serial cannot be shown.
QString RenderDateSection(const TFormatSection &section, double value, bool date1904);
