/*
 * Checks RowShapeCodes, which turns a row of cells into one letter per cell. An empty or blank
 * cell gets the caller's letter, a date gets D, a whole number N, a fraction F and other text S.
 * The decimal mark it reads comes from the regional settings, as the second test shows by
 * switching them inside a ScopedDefaults guard.
 */
#include "transactions/RowShapeCodes.h"

#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RowShapeCodes, CodesEachCellByItsContent)
{
    struct Case
    {
        const char *rule;
        QStringList cells;
        QString expected;
    };
    // '12.5' codes as D, so the date test runs before the number test. '12.00' stays F, so a
    // decimal mark alone makes a fraction even when the fraction is zero. An empty list gives an
    // empty string.
    const Case cases[] = {
        {"empty and blank cells take the given letter", {QString(), u"  "_s}, u"EE"_s},
        {"dates", {u"01/15/2024"_s, u"2024-01-15"_s}, u"DD"_s},
        {"a whole number", {u"1234"_s}, u"N"_s},
        {"a negative whole number", {u"-3"_s}, u"N"_s},
        {"a thousands comma keeps a whole number", {u"1,234"_s}, u"N"_s},
        {"a fraction", {u"1234.5"_s}, u"F"_s},
        {"a date comes before a number", {u"12.5"_s}, u"D"_s},
        {"a decimal mark with zero fraction", {u"12.00"_s}, u"F"_s},
        {"currency marks around a fraction", {u"$5.25"_s}, u"F"_s},
        {"text", {u"Coffee"_s, u"Total: 12.00"_s}, u"SS"_s},
        {"a lead-in line: account number, then statement date", {u"12345678"_s, u"01/31/2024"_s}, u"ND"_s},
        {"no cells", {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(RowShapeCodes(c.cells, u'E'), c.expected);
    }
    // The blank letter is whatever the caller passes, here '-', and it only affects the empty
    // cell.
    EXPECT_EQ(RowShapeCodes({QString(), u"x"_s}, u'-'), u"-S"_s);
}

TEST(RowShapeCodes, ReadsTheRegionalDecimalMark)
{
    ScopedDefaults defaults;
    SetRegionalSettings(TRegionalSettings::germanLike());
    // Under German-like settings '12,00' codes as F and '1.234' as N, so ',' is read as the
    // decimal mark and '.' as grouping.
    EXPECT_EQ(RowShapeCodes({u"12,00"_s, u"1.234"_s, u"7"_s}, u'E'), u"FFN"_s);
}
