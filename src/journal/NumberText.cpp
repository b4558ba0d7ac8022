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

// The only exact binary ties are values whose eighths are odd; they are
// moved up to the next cent before the correctly rounded formatting.
TNumberText TNumberText::amount(double value)
{
    const double eighths = value * 8;
    if (eighths == std::floor(eighths) && std::fmod(eighths, 2) == 1)
        value = (std::floor(value * 100) + 1) / 100;
    char digits[330];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    TNumberText number;
    number.take(digits, result.ptr);
    return number;
}

void TNumberText::take(const char *first, const char *last)
{
    length = last - first;
    for (qsizetype i = 0; i < length; ++i)
        text[size_t(i)] = char16_t(uchar(first[i]));
}
