/*
 * Turns a day count or a number into text by the two pattern notations. A date pattern is read
 * from left to right: quoted text and characters that are not date letters are copied, and each
 * run of one date letter becomes a day, month or year part. A number pattern is split at its first
 * semicolon into sections, and each section is read into a prefix, a suffix, digit counts and a
 * grouping flag. The absolute value is then rounded to that section's decimals and laid out with
 * the decimal and thousands separators from RegionalSettings.
 */
#include "transactions/PatternFormat.h"

#include "services/RegionalSettings.h"

#include <QDate>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QDate dateOf(double date)
{
    // Truncation drops the time of day, so 1.75 gives 1899-12-31; a negative count truncates
    // toward zero, so -1.5 gives 1899-12-29.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::trunc(date)));
}

QString datePart(QChar letter, qsizetype run, const QDate &date)
{
    switch (letter.toUpper().unicode()) {
    case u'D':
        return run == 1 ? QString::number(date.day()) : u"%1"_s.arg(date.day(), 2, 10, QChar(u'0'));
    case u'M':
        return run == 1 ? QString::number(date.month()) : u"%1"_s.arg(date.month(), 2, 10, QChar(u'0'));
    default:
        // A run of one or two year letters prints the year modulo 100 in two digits (2019 gives
        // "19"), and three or more print it in four. Likewise any day or month run longer than one
        // gives two digits.
        return run <= 2 ? u"%1"_s.arg(date.year() % 100, 2, 10, QChar(u'0'))
                        : u"%1"_s.arg(date.year(), 4, 10, QChar(u'0'));
    }
}

bool isDateLetter(QChar c)
{
    const char16_t upper = c.toUpper().unicode();
    return upper == u'D' || upper == u'M' || upper == u'Y';
}

struct NumberSection
{
    QString prefix;
    QString suffix;
    int requiredIntegerDigits = 0;
    int requiredDecimals = 0;
    int decimals = 0;
    bool grouping = false;
};

bool isNumberPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Prefix and suffix are the text outside the first and last placeholder, with quotes removed. For
// "$"#,##0.00 this gives prefix "$", grouping, one required integer digit and two decimals, both
// required. A section without placeholders becomes its prefix alone.
NumberSection readSection(const QString &section)
{
    NumberSection s;
    qsizetype first = 0;
    while (first < section.size() && !isNumberPlaceholder(section.at(first)))
        ++first;
    qsizetype last = section.size() - 1;
    while (last >= first && !isNumberPlaceholder(section.at(last)))
        --last;
    s.prefix = section.left(first).remove(u'"');
    s.suffix = section.mid(last + 1).remove(u'"');

    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = section.at(i);
        if (c == u'.')
            afterPoint = true;
        else if (c == u',' && !afterPoint)
            s.grouping = true;
        else if (c == u'0' || c == u'#') {
            if (!afterPoint) {
                // A "#" before the point adds nothing; only each "0" raises the minimum integer
                // width.
                s.requiredIntegerDigits += c == u'0';
                continue;
            }
            ++s.decimals;
            // requiredDecimals is the position of the last "0" after the point, so "0.0#" gives 2
            // decimals with 1 required.
            if (c == u'0')
                s.requiredDecimals = s.decimals;
        }
    }
    return s;
}

QString groupThousands(const QString &digits, QChar separator)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each position whose count of remaining digits is a multiple of
        // three, so "1234567" becomes "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits.at(i);
    }
    return grouped;
}

QString formatAbsolute(const QString &rounded, const NumberSection &s)
{
    const qsizetype point = rounded.indexOf(u'.');
    QString integer = point < 0 ? rounded : rounded.left(point);
    QString fraction = point < 0 ? QString() : rounded.mid(point + 1);
    // Trailing zeros are trimmed down to the required count: with "0.0#", 1.50 prints "1.5", and
    // with "0.##", 2.00 prints "2" with no separator.
    while (fraction.size() > s.requiredDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // With no required integer digit, a zero integer part vanishes, so "#.##" prints 0.5 as the
    // separator followed by "5".
    if (integer == u"0"_s && s.requiredIntegerDigits == 0)
        integer.clear();
    if (integer.size() < s.requiredIntegerDigits)
        integer = QString(s.requiredIntegerDigits - integer.size(), u'0') + integer;

    const TRegionalSettings &regional = RegionalSettings();
    if (s.grouping)
        integer = groupThousands(integer, regional.ThousandSeparator);
    // The rounded text always uses "."; only here is it replaced by the regional separator.
    QString number = fraction.isEmpty() ? integer : integer + regional.DecimalSeparator + fraction;
    return s.prefix + number + s.suffix;
}

} // namespace

QString formatDatePattern(double date, const QString &pattern)
{
    const QDate day = dateOf(date);
    QString text;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // A quote only toggles quoting and is not printed; an unclosed quote keeps the rest of the
        // pattern literal.
        if (c == u'"') {
            quoted = !quoted;
            ++i;
        } else if (quoted || !isDateLetter(c)) {
            text += c;
            ++i;
        } else {
            qsizetype run = 1;
            // The run counts the same letter in either case, so "Dd" is a two-letter day.
            while (i + run < pattern.size() && pattern.at(i + run).toUpper() == c.toUpper())
                ++run;
            text += datePart(c, run, day);
            i += run;
        }
    }
    return text;
}

QString formatNumberPattern(double value, const QString &pattern)
{
    const qsizetype semicolon = pattern.indexOf(u';');
    const NumberSection positive = readSection(semicolon < 0 ? pattern : pattern.left(semicolon));
    // A trailing semicolon with nothing after it, as in "0.00;", counts as no negative section, so
    // the positive one is used with a leading "-".
    const bool hasNegativeSection = semicolon >= 0 && semicolon + 1 < pattern.size();
    const NumberSection negative = hasNegativeSection ? readSection(pattern.mid(semicolon + 1)) : positive;

    // The section follows the rounded value, so no "-0.00" is printed.
    const QString roundedPositive = QString::number(std::fabs(value), 'f', positive.decimals);
    const QString roundedNegative = QString::number(std::fabs(value), 'f', negative.decimals);
    // For example, -0.004 under "0.00" rounds to zero, so it prints through the positive section
    // as "0.00".
    const bool isNegative = value < 0 && roundedNegative.toDouble() != 0;
    if (!isNegative)
        return formatAbsolute(roundedPositive, positive);
    const QString text = formatAbsolute(roundedNegative, negative);
    // A negative section carries its own sign text: "0.00;(0.00)" prints -5 as "(5.00)".
    return hasNegativeSection ? text : u"-"_s + text;
}
