#include "source/workbook/NumberFormat.h"

#include "services/RegionalSettings.h"
#include "source/workbook/FormatCode.h"
#include "source/workbook/NumberFormatTables.h"

#include <QDate>

#include <cmath>

namespace {

constexpr int kSignificantDigits = 15; // what a spreadsheet keeps of a double
constexpr int kGeneralWidth = 11;      // characters of a standard-width column
constexpr double kDaysFrom1900To1904 = 1462;

// ---------------------------------------------------------------------------
// Decimal digits of a non-negative value, rounded half up on its
// 15-significant-digit form (so 2.675 with two decimals gives 2.68).

struct TDigits
{
    QString integer;  // without leading zeros; "0" for zero
    QString fraction; // exactly the requested number of decimals
};

TDigits decimalDigits(double value, int decimals)
{
    QString digits;
    int pointPosition = 0; // digits before the decimal point
    if (value > 0 && std::isfinite(value)) {
        const QString e = QString::number(value, 'e', kSignificantDigits - 1);
        digits = e.left(1) + e.mid(2, kSignificantDigits - 1);
        pointPosition = e.mid(e.indexOf(u'e') + 1).toInt() + 1;
    }
    const int keep = pointPosition + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool roundUp = digits.at(keep) >= u'5';
        digits.truncate(keep);
        if (roundUp) {
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits.at(i) == u'9')
                digits[i--] = u'0';
            if (i >= 0)
                digits[i] = QChar(digits.at(i).unicode() + 1);
            else
                digits.prepend(u'1');
        }
    } else {
        digits += QString(keep - digits.size(), u'0');
    }
    if (digits.size() < decimals + 1)
        digits.prepend(QString(decimals + 1 - digits.size(), u'0'));
    TDigits result;
    result.integer = digits.left(digits.size() - decimals);
    result.fraction = digits.right(decimals);
    qsizetype leading = 0;
    while (leading + 1 < result.integer.size() && result.integer.at(leading) == u'0')
        ++leading;
    result.integer.remove(0, leading);
    return result;
}

QString joinDigits(const TDigits &digits)
{
    return digits.fraction.isEmpty() ? digits.integer : digits.integer + u'.' + digits.fraction;
}

QString stripTrailingZeros(QString text)
{
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

int decimalExponent(double value)
{
    const QString e = QString::number(value, 'e', kSignificantDigits - 1);
    return e.mid(e.indexOf(u'e') + 1).toInt();
}

// ---------------------------------------------------------------------------
// General: at most 11 characters, scientific beyond that.

QString generalScientific(double value)
{
    int exponent = decimalExponent(value);
    TDigits mantissa = decimalDigits(value / std::pow(10.0, exponent), 5);
    if (mantissa.integer.size() > 1) { // 9.999996 rounded up to 10
        ++exponent;
        mantissa = decimalDigits(value / std::pow(10.0, exponent), 5);
    }
    const QString sign = exponent < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return stripTrailingZeros(joinDigits(mantissa)) + u'E' + sign
        + QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QChar(u'0'));
}

QString generalPositive(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    const int exponent = decimalExponent(value);
    if (exponent < -5 || exponent >= kGeneralWidth)
        return generalScientific(value);
    // The point and the leading "0." of small numbers take room too.
    const int decimals = exponent >= 0 ? kGeneralWidth - 2 - exponent : kGeneralWidth - 2;
    const QString text = stripTrailingZeros(joinDigits(decimalDigits(value, std::max(0, decimals))));
    // Too small for 11 characters, or rounded up into a twelfth digit.
    if (text == u"0" || text.size() > kGeneralWidth)
        return generalScientific(value);
    return text;
}

// ---------------------------------------------------------------------------
// Numbers by digit placeholders.

bool isDigit(const TFormatToken &t)
{
    return t.kind == TFormatTokenKind::Digit;
}

QString padFor(QChar placeholder)
{
    if (placeholder == u'0')
        return QStringLiteral("0");
    if (placeholder == u'?')
        return QStringLiteral(" ");
    return {};
}

struct TPlaceholders
{
    QString integer;  // placeholder characters before the point
    QString fraction; // after the point
    QString exponent; // after E
};

TPlaceholders placeholdersOf(const TFormatSection &section)
{
    TPlaceholders p;
    QString *current = &p.integer;
    for (const TFormatToken &t : section.tokens) {
        if (t.kind == TFormatTokenKind::DecimalPoint && current == &p.integer)
            current = &p.fraction;
        else if (t.kind == TFormatTokenKind::Exponent)
            current = &p.exponent;
        else if (isDigit(t))
            *current += t.text;
    }
    return p;
}

// Shown decimals: trailing zeros vanish under "#" and become spaces under "?".
QString renderFraction(const QString &digits, const QString &placeholders)
{
    qsizetype lastSignificant = digits.size() - 1;
    while (lastSignificant >= 0 && digits.at(lastSignificant) == u'0')
        --lastSignificant;
    QString out;
    for (qsizetype i = 0; i < placeholders.size(); ++i)
        out += i <= lastSignificant ? QString(digits.at(i)) : padFor(placeholders.at(i));
    return out;
}

class TNumberRenderer
{
public:
    TNumberRenderer(const TFormatSection &section, double value) : FSection(section), FValue(value) {}

    QString Render()
    {
        FPlaceholders = placeholdersOf(FSection);
        if (FSection.hasExponent)
            splitExponent();
        const TDigits digits = decimalDigits(FValue, int(FPlaceholders.fraction.size()));
        FInteger = digits.integer == u"0" ? QString() : digits.integer;
        FFraction = renderFraction(digits.fraction, FPlaceholders.fraction);
        return emit();
    }

private:
    bool engineering() const
    {
        return FPlaceholders.integer.size() > 1 && FPlaceholders.integer.startsWith(u'#');
    }

    // Chooses the exponent so the mantissa fills the integer placeholders
    // (engineering steps when they start with "#").
    void splitExponent()
    {
        const int width = std::max(1, int(FPlaceholders.integer.size()));
        const int decimals = int(FPlaceholders.fraction.size());
        if (FValue == 0)
            return;
        const int magnitude = decimalExponent(FValue);
        const int step = engineering() ? width : 1;
        FExponent = engineering() ? int(std::floor(double(magnitude) / width)) * width
                                  : magnitude - (width - 1);
        const TDigits mantissa = decimalDigits(FValue / std::pow(10.0, FExponent), decimals);
        if (mantissa.integer.size() > (engineering() ? width : std::max(1, width)))
            FExponent += step;
        FValue = FValue / std::pow(10.0, FExponent);
    }

    QString exponentText(const QString &marker) const
    {
        QString sign;
        if (FExponent < 0)
            sign = QStringLiteral("-");
        else if (marker.endsWith(u'+'))
            sign = QStringLiteral("+");
        const int width = int(FPlaceholders.exponent.count(u'0'));
        return marker.left(1) + sign
            + QStringLiteral("%1").arg(std::abs(FExponent), width, 10, QChar(u'0'));
    }

    // Appends the integer digit for placeholder number index (0 = leftmost),
    // the leftmost one taking any digits that have no placeholder.
    void emitIntegerPlaceholder(QString &out, int index)
    {
        const int count = int(FPlaceholders.integer.size());
        const int length = int(FInteger.size());
        const int place = count - 1 - index; // 0 = ones
        if (index == 0)
            for (int p = length - 1; p > place; --p)
                emitDigit(out, FInteger.at(length - 1 - p), p);
        if (place < length)
            emitDigit(out, FInteger.at(length - 1 - place), place);
        else if (const QString pad = padFor(FPlaceholders.integer.at(index)); !pad.isEmpty())
            emitDigit(out, pad.at(0), place);
    }

    void emitDigit(QString &out, QChar digit, int place)
    {
        out += digit;
        if (FSection.grouping && place > 0 && place % 3 == 0)
            out += digit == u' ' ? u' ' : u',';
    }

    QString emit()
    {
        QString out;
        int integerIndex = 0;
        bool inInteger = true;
        bool inExponent = false;
        bool fractionDone = false;
        for (const TFormatToken &t : FSection.tokens) {
            switch (t.kind) {
            case TFormatTokenKind::Digit:
                if (inExponent)
                    break;
                if (inInteger)
                    emitIntegerPlaceholder(out, integerIndex++);
                else if (!fractionDone) {
                    out += FFraction;
                    fractionDone = true;
                }
                break;
            case TFormatTokenKind::DecimalPoint:
                if (inInteger) {
                    inInteger = false;
                    out += u'.';
                }
                break;
            case TFormatTokenKind::Exponent:
                inInteger = false;
                inExponent = true;
                out += exponentText(t.text);
                break;
            case TFormatTokenKind::General:
                out += generalPositive(FValue);
                break;
            case TFormatTokenKind::Literal:
            case TFormatTokenKind::Percent:
                out += t.text;
                break;
            default:
                break;
            }
        }
        return out;
    }

    const TFormatSection &FSection;
    double FValue;
    TPlaceholders FPlaceholders;
    QString FInteger;
    QString FFraction;
    int FExponent = 0;
};

// ---------------------------------------------------------------------------
// Fractions: "# ?/?", "# ??/??", "?/8".

struct TFractionParts
{
    qint64 whole = 0;
    qint64 numerator = 0;
    qint64 denominator = 1;
};

TFractionParts nearestFraction(double value, bool withWhole, int maxDenominator, int fixedDenominator)
{
    TFractionParts parts;
    parts.whole = withWhole ? qint64(std::floor(value)) : 0;
    const double rest = value - double(parts.whole);
    if (fixedDenominator > 0) {
        parts.denominator = fixedDenominator;
        parts.numerator = std::llround(rest * fixedDenominator);
    } else {
        double bestError = 2;
        for (int d = 1; d <= maxDenominator; ++d) {
            const qint64 n = std::llround(rest * d);
            const double error = std::abs(rest - double(n) / d);
            if (error < bestError - 1e-12) {
                bestError = error;
                parts.numerator = n;
                parts.denominator = d;
            }
        }
    }
    if (withWhole && parts.numerator == parts.denominator) {
        ++parts.whole;
        parts.numerator = 0;
    }
    return parts;
}

QString renderFractionSection(const TFormatSection &section, double value)
{
    const QVector<TFormatToken> &tokens = section.tokens;
    qsizetype bar = 0;
    while (tokens.at(bar).kind != TFormatTokenKind::FractionBar)
        ++bar;
    qsizetype numeratorStart = bar;
    while (numeratorStart > 0 && isDigit(tokens.at(numeratorStart - 1)))
        --numeratorStart;
    const bool withWhole = std::any_of(tokens.begin(), tokens.begin() + numeratorStart, isDigit);
    int denominatorWidth = 0;
    qsizetype end = bar + 1;
    while (end < tokens.size() && isDigit(tokens.at(end))) {
        ++denominatorWidth;
        ++end;
    }
    int fixedDenominator = 0;
    if (denominatorWidth == 0 && end < tokens.size() && tokens.at(end).kind == TFormatTokenKind::Literal) {
        QString number;
        for (QChar c : tokens.at(end).text) {
            if (!c.isDigit())
                break;
            number += c;
        }
        fixedDenominator = number.toInt();
    }
    const int maxDenominator = int(std::pow(10, std::max(1, denominatorWidth))) - 1;
    const TFractionParts parts = nearestFraction(value, withWhole, maxDenominator, fixedDenominator);
    const int numeratorWidth = int(bar - numeratorStart);

    QString out;
    bool wholeDone = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const TFormatToken &t = tokens.at(i);
        if (i < numeratorStart) {
            if (isDigit(t) && !wholeDone) {
                if (parts.whole != 0 || parts.numerator == 0)
                    out += QString::number(parts.whole);
                wholeDone = true;
            } else if (!isDigit(t)) {
                out += t.text;
            }
        } else if (i == numeratorStart) {
            if (parts.numerator == 0 && withWhole) {
                out += QString(numeratorWidth + 1 + std::max(denominatorWidth, 1), u' ');
                i = end - 1;
                continue;
            }
            out += QStringLiteral("%1").arg(parts.numerator, numeratorWidth, 10, QChar(u' '))
                + u'/';
            if (fixedDenominator == 0)
                out += QStringLiteral("%1").arg(parts.denominator, -denominatorWidth, 10, QChar(u' '));
            i = end - 1;
        } else if (t.kind == TFormatTokenKind::Literal || t.kind == TFormatTokenKind::Percent) {
            out += t.text;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Dates and times.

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
    if (t.elapsed) {
        const qint64 seconds = p.elapsedTicks / p.unitsPerSecond;
        const qint64 total = code.startsWith(u'h') ? seconds / 3600 : (code.startsWith(u'm') ? seconds / 60 : seconds);
        return padded(total, width);
    }
    switch (code.at(0).unicode()) {
    case 'y':
        return width <= 2 ? padded(yearOf(p) % 100, 2) : padded(yearOf(p), 4);
    case 'm':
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
        if (twelveHour)
            hour = hour % 12 == 0 ? 12 : hour % 12;
        return padded(hour, std::min(width, 2));
    }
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
    if (marker.size() == 3) // A/P
        return QString(pm ? marker.at(2) : marker.at(0));
    const QString text = pm ? QStringLiteral("PM") : QStringLiteral("AM");
    return marker.at(0).isLower() ? text.toLower() : text;
}

QString renderDateSection(const TFormatSection &section, double value, bool date1904)
{
    if (value < 0)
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

// ---------------------------------------------------------------------------
// Choosing the section.

bool isTextOnly(const TFormatSection &s)
{
    return s.hasText && !s.hasDigits && !s.isDate;
}

QString renderLiterals(const TFormatSection &section)
{
    QString out;
    for (const TFormatToken &t : section.tokens)
        if (t.kind == TFormatTokenKind::Literal || t.kind == TFormatTokenKind::Percent)
            out += t.text;
    return out;
}

bool isGeneral(const TFormatSection &section)
{
    for (const TFormatToken &t : section.tokens)
        if (t.kind == TFormatTokenKind::General)
            return true;
    return false;
}

// The section for a number, and whether the number is shown with its sign
// (only a section that also serves negatives shows a minus).
const TFormatSection *chooseSection(const TFormatCode &format, double value, bool &showSign)
{
    QVector<const TFormatSection *> sections;
    for (const TFormatSection &s : format.sections)
        if (sections.size() < 3 && !(isTextOnly(s) && !sections.isEmpty()))
            sections.append(&s);
    showSign = false;
    const bool conditional = std::any_of(sections.begin(), sections.end(),
                                         [](const TFormatSection *s) { return s->conditionOp != TConditionOp::None; });
    if (conditional) {
        for (const TFormatSection *s : sections) {
            if (s->Accepts(value)) {
                // A section whose test catches negatives shows them unsigned.
                const bool catchesNegatives =
                    (s->conditionOp == TConditionOp::Less || s->conditionOp == TConditionOp::LessEqual)
                    && s->conditionValue <= 0;
                showSign = !catchesNegatives;
                return s;
            }
        }
        return nullptr;
    }
    if (sections.size() == 1 || value > 0 || (value == 0 && sections.size() == 2)) {
        showSign = sections.size() == 1;
        return sections.first();
    }
    if (value < 0)
        return sections.at(1);
    return sections.size() >= 3 ? sections.at(2) : sections.first();
}

QString renderSection(const TFormatSection &section, double magnitude, bool date1904)
{
    if (section.isDate)
        return renderDateSection(section, magnitude, date1904);
    double value = magnitude * std::pow(100.0, section.percentCount) / std::pow(1000.0, section.scaleCommas);
    if (section.hasFraction)
        return renderFractionSection(section, value);
    if (section.hasDigits)
        return TNumberRenderer(section, value).Render();
    if (isGeneral(section)) {
        QString out;
        for (const TFormatToken &t : section.tokens)
            out += t.kind == TFormatTokenKind::General ? generalPositive(value) : (t.kind == TFormatTokenKind::Literal ? t.text : QString());
        return out;
    }
    return renderLiterals(section);
}

} // namespace

QString TNumberFormat::BuiltInFormatCode(int id)
{
    if (id == kShortDateFormatId)
        return RegionalSettings().ShortDateFormat;
    if (id == kShortDateTimeFormatId)
        return RegionalSettings().ShortDateFormat + QStringLiteral(" h:mm");
    if (id < 0 || id >= int(kBuiltInFormatCodes.size()))
        return {};
    return kBuiltInFormatCodes[std::size_t(id)].toString();
}

QString TNumberFormat::FormatGeneral(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    return value < 0 ? u'-' + generalPositive(-value) : generalPositive(value);
}

QString TNumberFormat::FormatNumber(double value, const QString &formatCode, bool date1904)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (formatCode.isEmpty() || formatCode.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        return FormatGeneral(value);
    const std::shared_ptr<const TFormatCode> format = TFormatCode::Cached(formatCode);
    bool showSign = false;
    const TFormatSection *section = chooseSection(*format, value, showSign);
    if (!section)
        return FormatGeneral(value);
    if (section->IsEmpty())
        return {};
    if (isTextOnly(*section))
        return FormatGeneral(value);
    if (section->isDate)
        return renderSection(*section, value, date1904);
    const QString text = renderSection(*section, std::abs(value), date1904);
    return showSign && value < 0 ? u'-' + text : text;
}

QString TNumberFormat::FormatText(const QString &text, const QString &formatCode)
{
    if (formatCode.isEmpty())
        return text;
    const std::shared_ptr<const TFormatCode> format = TFormatCode::Cached(formatCode);
    const TFormatSection *section = nullptr;
    if (format->sections.size() >= 4)
        section = &format->sections.at(3);
    else
        for (const TFormatSection &s : format->sections)
            if (s.hasText && !section)
                section = &s;
    if (!section)
        return text;
    QString out;
    for (const TFormatToken &t : section->tokens) {
        if (t.kind == TFormatTokenKind::TextValue)
            out += text;
        else if (t.kind == TFormatTokenKind::Literal)
            out += t.text;
    }
    return out;
}

bool TNumberFormat::IsDateTimeFormat(const QString &formatCode)
{
    if (formatCode.isEmpty())
        return false;
    const std::shared_ptr<const TFormatCode> format = TFormatCode::Cached(formatCode);
    return !format->sections.isEmpty() && format->sections.first().isDate;
}

QString TNumberFormat::FormatCellNumber(double value, int formatId, const QString &formatCode, bool date1904)
{
    // The locale's short date always follows the regional setting, whatever
    // code a file stores for it.
    if (formatId == kShortDateFormatId || formatId == kShortDateTimeFormatId || formatCode.isEmpty())
        return FormatNumber(value, BuiltInFormatCode(formatId), date1904);
    return FormatNumber(value, formatCode, date1904);
}

TShortDateFormatGuard::TShortDateFormatGuard(const QString &format)
    : FSaved(RegionalSettings().ShortDateFormat)
{
    MutableRegionalSettings().ShortDateFormat = format;
}

TShortDateFormatGuard::~TShortDateFormatGuard()
{
    MutableRegionalSettings().ShortDateFormat = FSaved;
}
