/*
 * Table tests for ReplaceNoBreakSpaces, which turns U+00A0 and the single unit U+C2A0 into plain
 * spaces but leaves U+202F and a lone U+00C2 alone, and for MaxOf and IfThenText.
 */
#include "services/utils.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Utils, ReplaceNoBreakSpaces)
{
    struct Case { const char16_t *input; const char16_t *expected; const char *rule; };
    const Case cases[] = {
        {u"1\u00A0234,50", u"1 234,50", "no-break space"},
        {u"a\uC2A0b", u"a b", "UTF-8 no-break space read as one unit"},
        {u"\u202Fx\u00C2\u00A0", u"\u202Fx\u00C2 ", "other characters stay"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ReplaceNoBreakSpaces(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
    }
}

TEST(Utils, MaxOfAndIfThenText)
{
    // Either argument order gives the larger value.
    EXPECT_EQ(MaxOf(3, -7), 3);
    EXPECT_EQ(MaxOf(-7, 3), 3);
    EXPECT_EQ(IfThenText(true, u"yes"_s, u"no"_s), u"yes"_s);
    EXPECT_EQ(IfThenText(false, u"yes"_s, u"no"_s), u"no"_s);
}
