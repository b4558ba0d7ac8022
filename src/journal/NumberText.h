#pragma once

#include <QStringView>

#include <array>
#include <cstdint>

// A number's decimal text kept on the stack: the journal writes several
// numbers on each of a million lines, and none needs a string of its own.
class TNumberText
{
public:
    static TNumberText integer(int64_t value);
    // A non-negative amount with two decimals, ties away from zero, always
    // with a period: the importing side reads an XML number.
    static TNumberText amount(double value);
    // The whole cents that amount() writes for a non-negative value, so the
    // balance check adds up exactly what the file says. False (and 0) when
    // the value is not finite or too large to count in cents.
    static bool cents(double value, int64_t &cents);

    QStringView view() const { return {text.data(), length}; }

private:
    // Room for every double in fixed notation with two decimals.
    std::array<char16_t, 330> text;
    qsizetype length = 0;

    void take(const char *first, const char *last);
};
