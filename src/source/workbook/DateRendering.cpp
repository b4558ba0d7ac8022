/*
 * Turns a serial date-time into text for one parsed date section. splitSerial rounds the serial to
 * the section's sub-second precision and splits it into a calendar date and clock fields. It sets
 * flags for serial 0 and serial 60, which have no real date, and the *Of helpers read fields back
 * through those flags. RenderDateSection walks the section's tokens in order and appends the text
 * for each one.
 */
#include "source/workbook/DateRendering.h"

#include "source/workbook/NumberFormatTables.h"

#include <QDate>

#include <cmath>

namespace {

constexpr double kDaysFrom1900To1904 = 1462;
constexpr double kFirstSerialAfter9999 = 2958466; // 10000-01-01: spreadsheets stop before

struct TDateTimeParts
{
    QDate date;
    bool dayZero = false; // serial 0 shows as January 0, 1900
    bool leapDay1900 = false; // serial 60: the 29 February 1900 spreadsheets count
    qint64 hour = 0;
    qint64 minute = 0;
    qint64 second = 0;
    qint64 subSecond = 0;
    qint64 elapsedTicks = 0; // since serial 0, in sub-second units
    qint64 unitsPerSecond = 1;
};

// Example: 1.5 with no sub-second digits gives 86400 units a day and 129600 ticks, so days 1 and
// rest 43200, which is 12:00:00. Day 1 is 1899-12-31 + 1 = 1900-01-01, and day 61 is 1899-12-30 +
// 61 = 1900-03-01. Rounding can carry over: 0.9999999 becomes day 1 at 00:00. The 1904 offset is
// added after rounding. Callers pass only non-negative values, so % never goes negative.
TDateTimeParts splitSerial(double value, bool date1904, int subSecondDigits)
{
    TDateTimeParts parts;
    parts.unitsPerSecond = qint64(std::pow(10, subSecondDigits));
    const qint64 unitsPerDay = 86400 * parts.unitsPerSecond;
    // Time is rounded to the precision shown (seconds or their fractions).
    parts.elapsedTicks = std::llround(value * double(unitsPerDay));
    const qint64 days = parts.elapsedTicks / unitsPerDay + (date1904 ? qint64(kDaysFrom1900To1904) : 0);
    qint64 rest = parts.elapsedTicks % unitsPerDay;
    parts.subSecond = rest % parts.unitsPerSecond;
    rest /= parts.unitsPerSecond;
    parts.second = rest % 60;
    parts.minute = rest / 60 % 60;
    parts.hour = rest / 3600;
    if (days == 0)
        parts.dayZero = true;
    else if (days == 60)
        parts.leapDay1900 = true;
    else if (days < 60)
        parts.date = QDate(1899, 12, 31).addDays(days);
    else
        parts.date = QDate(1899, 12, 30).addDays(days);
    return parts;
}

int yearOf(const TDateTimeParts &p)
{
    return p.dayZero || p.leapDay1900 ? 1900 : p.date.year();
}

int monthOf(const TDateTimeParts &p)
{
    return p.dayZero ? 1 : (p.leapDay1900 ? 2 : p.date.month());
}

int dayOf(const TDateTimeParts &p)
{
    return p.dayZero ? 0 : (p.leapDay1900 ? 29 : p.date.day());
}

int weekdayOf(const TDateTimeParts &p)
{
    // Uses the same scale as the last line, where 0 is Sunday.
    if (p.dayZero)
        return 6; // Saturday, as spreadsheets count it
    if (p.leapDay1900)
        return 3;
    return p.date.dayOfWeek() % 7; // 0 = Sunday
}

QString padded(qint64 number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QChar(u'0'));
}

QString renderDatePart(const TFormatToken &t, const TDateTimeParts &p, bool twelveHour)
{
    const QString &code = t.text;
    const int width = int(code.size());
    // Elapsed parts count from serial 0 without wrapping. Example: 1.5 days under [h] shows 36.
    // The width pads but never cuts.
    if (t.elapsed) {
        const qint64 seconds = p.elapsedTicks / p.unitsPerSecond;
        const qint64 total = code.startsWith(u'h') ? seconds / 3600 : (code.startsWith(u'm') ? seconds / 60 : seconds);
        return padded(total, width);
    }
    switch (code.at(0).unicode()) {
    case 'y':
        // A width of 1 or 2 gives the last two digits, and anything wider gives four.
        return width <= 2 ? padded(yearOf(p) % 100, 2) : padded(yearOf(p), 4);
    case 'm':
        // m or mm gives the number, mmm the short name, mmmmm the initial, and any other width the
        // full name.
        if (width <= 2)
            return padded(monthOf(p), width);
        if (width == 3)
            return kMonthNames[monthOf(p) - 1].left(3).toString();
        if (width == 5)
            return kMonthNames[monthOf(p) - 1].left(1).toString();
        return kMonthNames[monthOf(p) - 1].toString();
    case 'd':
        if (width <= 2)
            return padded(dayOf(p), width);
        if (width == 3)
            return kDayNames[weekdayOf(p)].left(3).toString();
        return kDayNames[weekdayOf(p)].toString();
    case 'h': {
        qint64 hour = p.hour;
        // In twelve-hour form, 0 shows as 12 and 13 as 1.
        if (twelveHour)
            hour = hour % 12 == 0 ? 12 : hour % 12;
        return padded(hour, std::min(width, 2));
    }
    // Tokens become n only through the minute resolution done by the format parser.
    case 'n':
        return padded(p.minute, std::min(width, 2));
    case 's':
        return padded(p.second, std::min(width, 2));
    default:
        return {};
    }
}

QString renderAmPm(const QString &marker, qint64 hour)
{
    const bool pm = hour >= 12;
    // With A/P, the letter is taken as written, so a/p stays lower-case.
    if (marker.size() == 3) // A/P
        return QString(pm ? marker.at(2) : marker.at(0));
    const QString text = pm ? QStringLiteral("PM") : QStringLiteral("AM");
    return marker.at(0).isLower() ? text.toLower() : text;
}

} // namespace

QString RenderDateSection(const TFormatSection &section, double value, bool date1904)
{
    // Serials outside 0 up to 9999-12-31 show kUnshowableDate. Token kinds not listed below add
    // nothing.
    if (value < 0 || value >= kFirstSerialAfter9999)
        return kUnshowableDate.toString();
    const TDateTimeParts parts = splitSerial(value, date1904, section.subSecondDigits);
    QString out;
    for (const TFormatToken &t : section.tokens) {
        switch (t.kind) {
        case TFormatTokenKind::DatePart: out += renderDatePart(t, parts, section.hasAmPm); break;
        case TFormatTokenKind::AmPm: out += renderAmPm(t.text, parts.hour); break;
        case TFormatTokenKind::SubSecond: out += u'.' + padded(parts.subSecond, int(t.text.size())); break;
        case TFormatTokenKind::Literal:
        case TFormatTokenKind::Percent: out += t.text; break;
        case TFormatTokenKind::DecimalPoint: out += u'.'; break;
        default: break;
        }
    }
    return out;
}
