#include "services/TextScan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TextScan, TryParseInteger)
{
    const struct
    {
        QString text;
        bool ok;
        int value;
        const char *rule;
    } cases[] = {
        {u"42"_s, true, 42, "digits"},
        {u"  42"_s, true, 42, "leading spaces"},
        {u"42 "_s, false, 0, "trailing space"},
        {u"-7"_s, true, -7, "minus"},
        {u"+7"_s, true, 7, "plus"},
        {u"+"_s, false, 0, "sign alone"},
        {u""_s, false, 0, "empty"},
        {u"$1F"_s, false, 0, "no hexadecimal"},
        {u"1.5"_s, false, 0, "no fraction"},
        {u"2147483647"_s, true, 2147483647, "largest int"},
        {u"-2147483648"_s, true, -2147483647 - 1, "smallest int"},
        {u"2147483648"_s, false, 0, "overflow"},
        {u"99999999999999999999"_s, false, 0, "long overflow"},
        {u"١٢"_s, false, 0, "only ASCII digits"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        int value = -1;
        EXPECT_EQ(TryParseInteger(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(TextScan, TrimAndReplace)
{
    EXPECT_EQ(TrimmedBlanks(u"\t a\u00A0 \r\n"_s), u"a\u00A0"_s) << "no-break space is no blank";
    QString s = u"a-b-c"_s;
    EXPECT_TRUE(ReplaceFirst(s, u"-", u"/"));
    EXPECT_EQ(s, u"a/b-c"_s);
    ReplaceAll(s, u"B", u"x", Qt::CaseInsensitive);
    EXPECT_EQ(s, u"a/x-c"_s);
    EXPECT_FALSE(RemoveFirst(s, u"zz"));
    EXPECT_FALSE(MayContain(LetterMaskOf(u"JAN 5"), LetterMaskOf(u"DEC")));
    EXPECT_TRUE(MayContain(LetterMaskOf(u"dec 5"), LetterMaskOf(u"DEC")));
    EXPECT_TRUE(MayContain(LetterMaskOf(u"\u00E9t\u00E9"), LetterMaskOf(u"DEC"))) << "other characters: search";
}
