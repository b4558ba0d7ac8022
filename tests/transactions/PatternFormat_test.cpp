/*
 * Checks the two pattern formatters against tables of cases. formatDatePattern turns a serial day
 * number into text using letter codes and quoted literals. formatNumberPattern renders a value
 * through a positive;negative pattern, using the decimal and grouping marks of the regional
 * settings. Each table loops its cases under SCOPED_TRACE, so a failing expectation names the rule
 * it broke. The regional test changes the settings inside a ScopedDefaults guard.
 */
#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"
#include "transactions/PatternFormat.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// 2024-03-05 counted from 1899-12-30.
const double kMarch5th2024 = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5));
} // namespace

TEST(PatternFormat, Dates)
{
    // The rule text of each case goes to SCOPED_TRACE, so a failure report shows which formatting
    // rule broke and not just a value.
    struct Case { double date; QString pattern; QString expected; const char *rule; };
    // Upper- and lower-case letters give the same output. One letter prints without a zero pad,
    // and YY prints two digits. The 0.54 added to the day number is a fraction of a day, and the
    // expected text shows it is dropped. Day 0 still formats as a real date.
    const Case cases[] = {
        {kMarch5th2024, u"MM\"/\"DD\"/\"YYYY"_s, u"03/05/2024"_s, "quoted separators, two-digit parts"},
        {kMarch5th2024 + 0.54, u"dd\".\"mm\".\"yyyy"_s, u"05.03.2024"_s, "lower-case letters, time ignored"},
        {kMarch5th2024, u"YYYY\"-\"MM\"-\"DD"_s, u"2024-03-05"_s, "year first"},
        {kMarch5th2024, u"M/D/YY"_s, u"3/5/24"_s, "single letters, two-digit year, unquoted separator"},
        {kMarch5th2024, u"DD\"Day MY\""_s, u"05Day MY"_s, "letters inside quotes are literal"},
        {0, u"MM\"/\"DD\"/\"YYYY"_s, u"12/30/1899"_s, "no date is day zero"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(formatDatePattern(c.date, c.pattern), c.expected);
    }
}

TEST(PatternFormat, Numbers)
{
    struct Case { double value; QString pattern; QString expected; const char *rule; };
    // The part of ',0.00;-,0.00' before ';' formats positives, and the part after it formats
    // negatives on the absolute value. Worked: -0.004 rounds to 0.00 and the expected text has no
    // minus, so the section is chosen after rounding. 999.999 rounds to 1000.00, which gains a
    // thousands group and gives 1,000.00.
    const Case cases[] = {
        {1234.5, u",0.00;-,0.00"_s, u"1,234.50"_s, "grouping"},
        {-1234.5, u",0.00;-,0.00"_s, u"-1,234.50"_s, "negative section on the absolute value"},
        {1234.5, u"0.00;-0.00"_s, u"1234.50"_s, "no grouping"},
        {-0.004, u"0.00;-0.00"_s, u"0.00"_s, "rounds to zero: no minus"},
        {1234567.125, u",0.000000;-,0.000000"_s, u"1,234,567.125000"_s, "six decimals, two groups"},
        {0.5, u"0.00"_s, u"0.50"_s, "leading zero kept"},
        {-7, u"0.00"_s, u"-7.00"_s, "no negative section prints a minus"},
        {2.675, u"0"_s, u"3"_s, "no decimals rounds"},
        {12.5, u"#.##"_s, u"12.5"_s, "optional digits"},
        {999.999, u",0.00"_s, u"1,000.00"_s, "rounding carries into a new group"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(formatNumberPattern(c.value, c.pattern), c.expected);
    }
}

TEST(PatternFormat, NumbersUseRegionalSeparators)
{
    // The guard lives until the end of the test and spans the regional change made on the next
    // line.
    ScopedDefaults defaults;
    SetRegionalSettings(TRegionalSettings::germanLike());
    // The pattern still writes ',' for grouping and '.' for decimals, but the output uses the
    // regional marks instead.
    EXPECT_EQ(formatNumberPattern(-1234567.5, u",0.00;-,0.00"_s), u"-1.234.567,50"_s);
}
