#include "source/LineSplitter.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QuotedLines, UnwrapOnlyWholeRecordQuoting)
{
    struct TCase
    {
        QString line;
        QString expected;
        const char *rule;
    };
    const TCase cases[] = {
        {u"\"a,\"\"b\"\",c\"\"\""_s, u"a,\"b\",c\""_s, "outer quotes dropped, pairs halved"},
        {u"\"\"\"\""_s, u"\""_s, "four quotes: one"},
        {u"\"\"\""_s, u"\"\"\""_s, "shorter than four characters"},
        {u"\"a,b\""_s, u"\"a,b\""_s, "must end with three quotes"},
        {u"x\"\"\""_s, u"x\"\"\""_s, "must start with a quote"},
        {u"\"\"\"\"\"x\"\"\""_s, u"\"\"x\""_s, "pairs scanned left to right"},
        {QString(), QString(), "empty"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(UnwrapQuotedLine(c.line), c.expected);
    }
    EXPECT_FALSE(HasOddQuotes(u"no quotes"_s));
    EXPECT_FALSE(HasOddQuotes(u"\"a\",\"b\""_s));
    EXPECT_TRUE(HasOddQuotes(u"\"a,\"\"b"_s));
}

TEST(QuotedLines, JoinWhileQuotesAreUnbalanced)
{
    struct TCase
    {
        QStringList lines;
        QStringList expected;
        const char *rule;
    };
    const TCase cases[] = {
        {{u"a,\"open"_s, u"close\",b"_s, u"c"_s}, {u"a,\"open close\",b"_s, u"c"_s},
         "two lines joined with one space"},
        {{u"\"x"_s, u"y"_s, u"z\""_s, u"next"_s}, {u"\"x y z\""_s, u"next"_s},
         "a third line joins while still odd"},
        {{u"ok"_s, u"last \"open"_s}, {u"ok"_s, u"last \"open"_s}, "an open quote on the last line stays"},
        {{u"\"1,\"\"x\"\"\""_s, u"c"_s}, {u"1,\"x\""_s, u"c"_s}, "a record wrapped whole is unwrapped"},
        {{u"\"a,\"\"q\"\",b\"\"\""_s, u"c"_s}, {u"a,\"q\",b\" c"_s},
         "an unwrapped record left with an odd quote still joins"},
        {{u"\"1,\"\"multi"_s, u"line\"\",2\"\"\""_s}, {u"1,\"multi line\",2\""_s},
         "a wrapped record spanning lines is unwrapped after joining"},
        {{u"\"a\",\"b\""_s, u"c"_s}, {u"\"a\",\"b\""_s, u"c"_s}, "balanced lines stay"},
        {{}, {}, "empty list"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        QStringList lines = c.lines;
        JoinQuotedLines(lines);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST(QuotedLines, WholeFileInsideOneQuoteBecomesOneLine)
{
    QStringList lines{u"head,\"never closed"_s};
    for (int i = 0; i < 200000; ++i)
        lines.append(u"x,y"_s);
    JoinQuotedLines(lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().size(), 18 + 200000 * 4);
    EXPECT_TRUE(lines.first().endsWith(u"x,y x,y"_s));
}

TEST(QuotedLines, DropLeadingBlankLinesOnly)
{
    QStringList lines{QString(), u"  \t"_s, u"\r"_s, u"data"_s, QString(), u"more"_s};
    DropLeadingBlankLines(lines);
    EXPECT_EQ(lines, (QStringList{u"data"_s, QString(), u"more"_s}));

    QStringList blank{u" "_s, QString()};
    DropLeadingBlankLines(blank);
    EXPECT_TRUE(blank.isEmpty());

    QStringList nbsp{u"\u00A0"_s, u"x"_s};
    DropLeadingBlankLines(nbsp);
    EXPECT_EQ(nbsp.size(), 2) << "a no-break space is not blank";
}
