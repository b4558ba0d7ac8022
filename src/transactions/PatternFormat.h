#pragma once

#include <QString>

// The two small pattern notations of the transaction table.

// Date patterns: "D"/"DD" day, "M"/"MM" month, "YY"/"YYYY" year, letters in
// either case; text between double quotes and any other character print as
// written. The date counts days since 1899-12-30.
QString formatDatePattern(double date, const QString &pattern);

// Number patterns: "0" an always printed digit, "#" an optional one, "." the
// place of the regional decimal separator, a "," before it asks for regional
// thousands grouping; "positive;negative", the negative section applied to
// the absolute value. Text around the digits prints as written.
QString formatNumberPattern(double value, const QString &pattern);
