/*
 * Tests TNumberFormat, which renders numbers and text through spreadsheet number-format codes.
 * Most tests pass value, code and expected string to checkCases, which calls FormatNumber in the
 * 1900 or 1904 date system. Built-in ids go through FormatCellNumber, text through FormatText, and
 * IsDateTimeFormat classifies codes. Id 14 follows RegionalSettings().ShortDateFormat, which
 * TShortDateFormatGuard sets to YYYY/MM/DD while it lives and restores when it goes.
 */
#include "source/workbook/NumberFormat.h"

#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The rule text appears only in failure traces; expected must match the output exactly.
struct FormatCase
{
    double value;
    const char *format;
    const char *expected;
    const char *rule;
};

// date1904 applies to every case in the list. The trace pairs each rule with its format code so a
// failing case can be found.
void checkCases(const std::vector<FormatCase> &cases, bool date1904 = false)
{
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " [" + c.format + "]");
        EXPECT_EQ(TNumberFormat::FormatNumber(c.value, QString::fromUtf8(c.format), date1904).toStdString(),
                  c.expected);
    }
}

TEST(NumberFormat, GeneralShowsAboutElevenCharacters)
{
    // The width limit is 11 characters. 12345678901 fits as 11 digits, while 123456789012 has 12
    // and becomes 1.23457E+11. 99999999999.6 rounds to 100000000000, which also needs 12 digits,
    // so it prints 1E+11. 0.1 + 0.2 carries a binary tail beyond 0.3 that rounding to the shown
    // width must remove.
    checkCases({
        {0, "General", "0", "zero"},
        {42, "General", "42", "integer"},
        {-42, "General", "-42", "negative integer"},
        {1234.5, "General", "1234.5", "decimal"},
        {0.1 + 0.2, "General", "0.3", "binary noise rounded away"},
        {1.0 / 3, "General", "0.333333333", "repeating fraction cut at 11 characters"},
        {2.0 / 3, "General", "0.666666667", "rounded at the last digit shown"},
        {1234.56789012, "General", "1234.56789", "long decimal"},
        {12345678901, "General", "12345678901", "eleven digits fit"},
        {123456789012, "General", "1.23457E+11", "twelve digits switch to scientific"},
        {1e20, "General", "1E+20", "mantissa zeros dropped"},
        {0.0001, "General", "0.0001", "small decimal"},
        {0.000012345, "General", "0.000012345", "small decimal within width"},
        {1.23456789e-7, "General", "1.23457E-07", "very small switches to scientific"},
        {-0.5, "General", "-0.5", "negative fraction"},
        {99999999999.6, "General", "1E+11", "rounding carries into a new digit"},
        {5, "", "5", "empty code is General"},
    });
}

TEST(NumberFormat, DigitPlaceholdersDecimalsAndGrouping)
{
    checkCases({
        {1234.567, "0", "1235", "rounds to integer"},
        {2.5, "0", "3", "half rounds up"},
        {2.675, "0.00", "2.68", "half up on the decimal value, not the binary one"},
        {1234.567, "0.00", "1234.57", "two decimals"},
        {1234.567, "#,##0", "1,235", "grouping"},
        {1234567.891, "#,##0.00", "1,234,567.89", "grouping and decimals"},
        {-1234.5, "#,##0.00", "-1,234.50", "single section shows the minus"},
        {0.5, "#.##", ".5", "no integer zero under #"},
        {0.5, "0.##", "0.5", "optional decimals dropped"},
        {3, "0.##", "3.", "the point stays"},
        {5, "000", "005", "zero padding"},
        {5, "0,000", "0,005", "grouping pads with zeros"},
        {12345, "0", "12345", "digits beyond the placeholders"},
        {1.5, "???.??", "  1.5 ", "question marks pad with spaces"},
        {0, "#", "", "zero under # only is empty"},
        {0, "0.00", "0.00", "zero with decimals"},
        {-0.001, "0.00", "-0.00", "negative rounding to zero keeps the sign"},
        {123456789, "000-00-0000", "123-45-6789", "literals between placeholders"},
        {5551234567, "(###) ###-####", "(555) 123-4567", "phone number"},
    });
}

TEST(NumberFormat, ScalingPercentAndScientific)
{
    // A whole number blanks the four characters of " ?/?". (1e14 + 0.5) * 987654321 is about
    // 9.9e22 and 9.9e14 * 9999 about 9.9e18, both above 2^63, about 9.2e18, so they fall back to
    // General. 123456.5 * 987654321 = 121932345680536.5, which rounds to the numerator shown.
    checkCases({
        {1234567, "#,##0,", "1,235", "trailing comma divides by 1000"},
        {1234567, "0.0,,\"M\"", "1.2M", "two commas divide by a million"},
        {0.256, "0%", "26%", "percent"},
        {0.2567, "0.00%", "25.67%", "percent with decimals"},
        {12345, "0.00E+00", "1.23E+04", "scientific"},
        {0.000123, "0.00E+00", "1.23E-04", "negative exponent"},
        {12345, "0.00E-00", "1.23E04", "E- hides the plus"},
        {12345, "##0.0E+0", "12.3E+3", "engineering steps of three"},
        {1234.5, "##0.0E+0", "1.2E+3", "engineering with one integer digit"},
        {9.9999, "0.00E+00", "1.00E+01", "mantissa rounding carries"},
        {0, "0.00E+00", "0.00E+00", "zero in scientific"},
        {0.75, "# ?/?", " 3/4", "fraction without whole part"},
        {1.5, "# ?/?", "1 1/2", "mixed fraction"},
        {3.14159, "# ?\?/?\?", "3 14/99", "two-digit denominator"},
        {2, "# ?/?", "2    ", "whole number pads the fraction"},
        {0.3, "# ?/8", " 2/8", "fixed denominator"},
        {1e300, "# ?/?", "1E+300", "far beyond any whole number"},
        {-1e300, "# ?/?", "-1E+300", "far below any whole number"},
        {1e14 + 0.5, "?/987654321", "1E+14", "numerator beyond 64 bits"},
        {9.9e14, "?/????", "9.9E+14", "numerator beyond 64 bits with four-digit denominators"},
        {123456.5, "?/987654321", "121932345680537/987654321", "large numerator still exact"},
    });
}

TEST(NumberFormat, SectionsLiteralsAndTags)
{
    checkCases({
        {-5, "0;(0)", "(5)", "negative section shows no minus"},
        {0, "0;(0);\"zero\"", "zero", "zero section"},
        {5, "0;(0);\"zero\"", "5", "positive section"},
        {-5, "0;;", "", "empty negative section hides"},
        {-1234.5, "#,##0.00_);[Red](#,##0.00)", "(1,234.50)", "colour ignored, padding"},
        {1234.5, "#,##0.00_);[Red](#,##0.00)", "1,234.50 ", "padding becomes a space"},
        {1234.5, "\"$\"#,##0.00", "$1,234.50", "quoted currency"},
        {1234.5, "[$€-407]#,##0.00", "€1,234.50", "locale currency tag shows its symbol"},
        {1234.5, "#,##0.00 [$€-1]", "1,234.50 €", "currency tag after the number"},
        {1234.5, "[$-409]#,##0", "1,235", "locale-only tag shows nothing"},
        {5, "\\A0", "A5", "escaped character"},
        {5, "**0", "5", "fill dropped"},
        {150, "[>=100]\"big\";[<0]\"neg\";0", "big", "first condition"},
        {-3, "[>=100]\"big\";[<0]\"neg\";0", "neg", "second condition"},
        {7, "[>=100]\"big\";[<0]\"neg\";0", "7", "remaining section"},
        {-7, "[>=100]0;0", "-7", "default section after a condition keeps the sign"},
        {1234.5, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", " $1,234.50 ", "accounting positive"},
        {-1234.5, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", " $(1,234.50)", "accounting negative"},
        {0, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", " $-   ", "accounting zero"},
        {5, "@", "5", "a number in text format is shown as General"},
        {5, "0 \"pcs\"", "5 pcs", "literal suffix"},
    });
}

TEST(NumberFormat, DatesAndTimes)
{
    // 44317 = 2021-05-01 (a Saturday), .5 = noon.
    checkCases({
        {44317, "yyyy-mm-dd", "2021-05-01", "iso date"},
        {44317, "d.m.yy", "1.5.21", "unpadded day and month"},
        {44317, "dd/mm/yyyy", "01/05/2021", "padded"},
        {44317, "ddd, mmm d, yyyy", "Sat, May 1, 2021", "short names"},
        {44317, "dddd mmmm", "Saturday May", "long names"},
        {44317, "mmmmm", "M", "first letter of the month"},
        {44317.5, "h:mm AM/PM", "12:00 PM", "noon is 12 PM"},
        {44317.25, "h:mm a/p", "6:00 a", "lower-case A/P"},
        {44317.75, "hh:mm:ss", "18:00:00", "24-hour"},
        {0.5 + 1.0 / 1440, "h:mm", "12:01", "m after h is minutes"},
        {1.0 / 1440 * 5 + 7.0 / 86400, "mm:ss", "05:07", "m before s is minutes"},
        {1.5, "[h]:mm:ss", "36:00:00", "elapsed hours"},
        {0.0625, "[mm]:ss", "90:00", "elapsed minutes"},
        {1.0 / 86400 * 12.345, "mm:ss.00", "00:12.35", "fractional seconds"},
        {1.0 / 86400 * 59.6, "h:mm:ss", "0:01:00", "seconds round"},
        {1.0 / 86400 * 45, "h:mm", "0:00", "minutes are cut, not rounded"},
        {44317.99999999, "yyyy-mm-dd hh:mm", "2021-05-02 00:00", "rounding carries into the next day"},
        {60, "yyyy-mm-dd", "1900-02-29", "the 1900 leap day spreadsheets invented"},
        {59, "yyyy-mm-dd", "1900-02-28", "before the leap day"},
        {61, "yyyy-mm-dd", "1900-03-01", "after the leap day"},
        {1, "d-mmm-yy", "1-Jan-00", "first day"},
        {44317, "[$-409]mmmm d, yyyy;@", "May 1, 2021", "locale tag before a date"},
        {-1, "yyyy-mm-dd", "########", "negative date cannot be shown"},
        {2958465.5, "yyyy-mm-dd", "9999-12-31", "the last day"},
        {2958466, "yyyy-mm-dd", "########", "after the year 9999"},
        {1e300, "h:mm", "########", "far beyond any date"},
        {44317, "[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", "Saturday, May 1, 2021", "system long date"},
        {44317.75, "[$-F400]h:mm:ss\\ AM/PM", "6:00:00 PM", "system time"},
        {44317, "[$-x-sysdate]dddd, mmmm dd, yyyy", "Saturday, May 1, 2021", "newer system long date tag"},
    });
}

TEST(NumberFormat, Dates1904CountFromAnotherDay)
{
    // The same date is 1462 days lower in the 1904 system: 44317 - 42855 = 1462.
    checkCases({{0, "yyyy-mm-dd", "1904-01-01", "day zero"},
                {42855, "yyyy-mm-dd", "2021-05-01", "four years and a day later"}},
               true);
}

TEST(NumberFormat, BuiltInFormats)
{
    ScopedDefaults defaults;
    // Id 8 puts negatives in parentheses with $, and id 39 does the same without the symbol. Id 46
    // is elapsed hours, so 1.5 days shows as 36:00:00. Id 24 is unassigned and renders as General.
    const struct
    {
        double value;
        int id;
        const char *expected;
        const char *rule;
    } cases[] = {
        {1234.5, 0, "1234.5", "General"},
        {1234.5, 3, "1,235", "#,##0"},
        {-1234.5, 8, "($1,234.50)", "currency negative"},
        {0.5, 9, "50%", "percent"},
        {1234.5, 11, "1.23E+03", "scientific"},
        {44317, 15, "1-May-21", "d-mmm-yy"},
        {44317.75, 18, "6:00 PM", "h:mm AM/PM"},
        {44317.75, 21, "18:00:00", "h:mm:ss"},
        {-1234.5, 39, "(1,234.50)", "accounting without symbol"},
        {1.5, 46, "36:00:00", "elapsed"},
        {12345, 48, "12.3E+3", "engineering"},
        {44317, 14, "2021/05/01", "short date follows the regional setting"},
        {44317.75, 22, "2021/05/01 18:00", "short date and time"},
        {7, 24, "7", "unassigned ids render as General"},
        {37438, 56, "7/1/2002", "East Asian date ids show a plain date"},
    };
    // With the guard alive, ids 14 and 22 render the date part as 2021/05/01, whatever the
    // machine's setting is.
    TShortDateFormatGuard guard;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TNumberFormat::FormatCellNumber(c.value, c.id, QString(), false).toStdString(), c.expected);
    }
    // A code passed alongside id 14 does not override it: m/d/yy is ignored and the regional short
    // date still applies.
    EXPECT_EQ(TNumberFormat::FormatCellNumber(44317, 14, QStringLiteral("m/d/yy"), false),
              QStringLiteral("2021/05/01"));
}

TEST(NumberFormat, ShortDateGuardRestoresTheSetting)
{
    ScopedDefaults defaults;
    const QString before = RegionalSettings().ShortDateFormat;
    {
        TShortDateFormatGuard guard;
        EXPECT_EQ(RegionalSettings().ShortDateFormat, QStringLiteral("YYYY/MM/DD"));
        EXPECT_EQ(TNumberFormat::BuiltInFormatCode(14), QStringLiteral("YYYY/MM/DD"));
    }
    // Once the guard is gone, the earlier setting is back, and under ScopedDefaults id 14 renders
    // as 5/1/2021.
    EXPECT_EQ(RegionalSettings().ShortDateFormat, before);
    EXPECT_EQ(TNumberFormat::FormatCellNumber(44317, 14, QString(), false), QStringLiteral("5/1/2021"));
}

TEST(NumberFormat, TextSections)
{
    // Text takes the fourth section, or a sole section containing @. Without a text section the
    // text passes through unchanged, and _( and _) pad it with one space on each side.
    const struct
    {
        const char *text;
        const char *format;
        const char *expected;
        const char *rule;
    } cases[] = {
        {"abc", "0.00", "abc", "no text section: unchanged"},
        {"abc", "0;-0;0;\"<\"@\">\"", "<abc>", "fourth section"},
        {"abc", "\"Acct \"@", "Acct abc", "single text section"},
        {"abc", "_(@_)", " abc ", "padding around text"},
        {"abc", "@", "abc", "plain text format"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TNumberFormat::FormatText(QString::fromUtf8(c.text), QString::fromUtf8(c.format)).toStdString(),
                  c.expected);
    }
}

TEST(NumberFormat, TellsDateFormatsApart)
{
    // The cases show date or time tokens making a code a date even behind [Red], while letters
    // inside quotes, General and @ do not.
    const struct
    {
        const char *format;
        bool isDate;
    } cases[] = {
        {"yyyy-mm-dd", true},  {"h:mm", true},         {"[h]:mm:ss", true}, {"mmm-yy", true},
        {"0.00", false},       {"General", false},     {"\"day\"0", false}, {"#,##0;[Red]-#,##0", false},
        {"[Red]d/m/yy", true}, {"@", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TNumberFormat::IsDateTimeFormat(QString::fromUtf8(c.format)), c.isDate);
    }
}

} // namespace
