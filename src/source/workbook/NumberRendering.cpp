#include "source/workbook/NumberRendering.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSignificantDigits = 15; // what a spreadsheet keeps of a double
constexpr int kGeneralWidth = 11;      // characters of a standard-width column
constexpr double kLargestFractionWhole = 1e15;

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
    if (!(value < kLargestFractionWhole)) // no fraction left to show
        return generalPositive(value);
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
    // Four digits already mean 9,999 candidates per cell.
    const int maxDenominator = int(std::pow(10, std::clamp(denominatorWidth, 1, 4))) - 1;
    // A numerator beyond the whole numbers a double holds exactly has no fraction to show either.
    const double largestNumerator =
        (withWhole ? 1.0 : value) * (fixedDenominator > 0 ? fixedDenominator : maxDenominator);
    if (!(largestNumerator < kLargestFractionWhole))
        return generalPositive(value);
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


// Literal text and General, for sections without digit placeholders.
QString renderWithoutPlaceholders(const TFormatSection &section, double value)
{
    QString out;
    for (const TFormatToken &t : section.tokens) {
        if (t.kind == TFormatTokenKind::General)
            out += generalPositive(value);
        else if (t.kind == TFormatTokenKind::Literal || t.kind == TFormatTokenKind::Percent)
            out += t.text;
    }
    return out;
}

} // namespace

QString RenderGeneral(double value)
{
    return generalPositive(value);
}

QString RenderNumberSection(const TFormatSection &section, double magnitude)
{
    const double value =
        magnitude * std::pow(100.0, section.percentCount) / std::pow(1000.0, section.scaleCommas);
    if (section.hasFraction)
        return renderFractionSection(section, value);
    if (section.hasDigits)
        return TNumberRenderer(section, value).Render();
    return renderWithoutPlaceholders(section, value);
}
