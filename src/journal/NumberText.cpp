#include "journal/NumberText.h"

#include <charconv>
#include <cmath>

TNumberText TNumberText::integer(int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    TNumberText number;
    number.take(digits, result.ptr);
    return number;
}

namespace {

// Away from a half cent, value * 100 rounds like the written digits: its
// error stays far below the margin. Near one, the digits themselves decide.
bool centsAwayFromHalf(double value, int64_t &cents)
{
    constexpr double fastLimit = 1e9;
    const double scaled = value * 100;
    if (!(value >= 0 && value < fastLimit) || std::abs(scaled - std::floor(scaled) - 0.5) <= 1e-3)
        return false;
    cents = static_cast<int64_t>(std::nearbyint(scaled));
    return true;
}

} // namespace

// The only exact binary ties are values whose eighths are odd; they are
// moved up to the next cent before the correctly rounded formatting.
TNumberText TNumberText::amount(double value)
{
    if (int64_t cents = 0; centsAwayFromHalf(value, cents)) {
        char digits[24];
        char *end = std::to_chars(digits, digits + sizeof digits, cents / 100).ptr;
        *end++ = '.';
        *end++ = char('0' + cents % 100 / 10);
        *end++ = char('0' + cents % 10);
        TNumberText number;
        number.take(digits, end);
        return number;
    }
    const double eighths = value * 8;
    if (eighths == std::floor(eighths) && std::fmod(eighths, 2) == 1)
        value = (std::floor(value * 100) + 1) / 100;
    char digits[330];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    TNumberText number;
    number.take(digits, result.ptr);
    return number;
}

bool TNumberText::cents(double value, int64_t &cents)
{
    constexpr double countLimit = 1e15;
    cents = 0;
    if (!std::isfinite(value) || value < 0 || value >= countLimit)
        return false;
    if (centsAwayFromHalf(value, cents))
        return true;
    const TNumberText text = amount(value);
    int64_t digits = 0;
    for (QChar c : text.view()) {
        if (c != u'.')
            digits = digits * 10 + (c.unicode() - u'0');
    }
    cents = digits;
    return true;
}

void TNumberText::take(const char *first, const char *last)
{
    length = last - first;
    for (qsizetype i = 0; i < length; ++i)
        text[size_t(i)] = char16_t(uchar(first[i]));
}
