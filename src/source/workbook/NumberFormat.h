#pragma once

#include <QString>

// Renders cell values the way the spreadsheet shows them, for every reader
// (XLSX and BIFF8). Format codes are Excel's; output uses "." as decimal
// point and "," for grouping, as in US English.
class TNumberFormat
{
public:
    // The code of a built-in number format (0-49), empty for unknown ids.
    // Id 14 (the locale's short date) yields the process-wide ShortDateFormat.
    static QString BuiltInFormatCode(int id);

    // A number in the given format code; dates count from 1899-12-30, or
    // from 1904-01-01 when date1904.
    static QString FormatNumber(double value, const QString &formatCode, bool date1904);

    // A text cell: the text section of the format ("@" replaced), or the text
    // unchanged when the format has none. Rendering stops once the result
    // is longer than a cell holds (WorkbookLimits::kMaxCellLength).
    static QString FormatText(const QString &text, const QString &formatCode);

    // The format shows a date or a time (used to tell date cells apart).
    static bool IsDateTimeFormat(const QString &formatCode);

    // A number cell by its format id and code: ids without a code use
    // BuiltInFormatCode; ids 14 and 22 (the locale's short date, and with a
    // time) always follow ShortDateFormat, whatever code a file stored.
    static QString FormatCellNumber(double value, int formatId, const QString &formatCode,
                                    bool date1904);

    // "General" as Excel shows it in a standard-width column.
    static QString FormatGeneral(double value);
};

// Sets the process-wide ShortDateFormat for the life of the guard (a
// workbook load renders default short dates as "YYYY/MM/DD") and restores
// the previous value on every exit path.
class TShortDateFormatGuard
{
public:
    explicit TShortDateFormatGuard(const QString &format = QStringLiteral("YYYY/MM/DD"));
    ~TShortDateFormatGuard();
    TShortDateFormatGuard(const TShortDateFormatGuard &) = delete;
    TShortDateFormatGuard &operator=(const TShortDateFormatGuard &) = delete;

private:
    QString FSaved;
};
