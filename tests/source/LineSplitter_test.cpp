/*
 * Tests the delimited-line tools. SplitDelimitedLine cuts one line into cells by quoting and
 * trimming rules. DetectSeparator picks a separator from the first lines and reorders a
 * process-wide candidate list. JoinQuotedLines merges the file lines that a quoted field spans.
 * ScopedDefaults gives each test the default candidates and date rule. Inside a TDateDotRuleScope,
 * splitting a line that holds a slash or dash date turns the date dot rule off; outside a scope
 * the rule stays as set.
 */
#include "source/LineSplitter.h"

#include "support/TestEnvironment.h"
#include "transactions/DateHelper.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The list starts with a stale entry, so each case also shows that SplitDelimitedLine replaces the
// list rather than appending; an empty line leaves it empty.
QStringList split(const QString &line, QChar separator)
{
    QStringList cells{u"stale"_s};
    SplitDelimitedLine(line, cells, separator);
    return cells;
}

} // namespace

TEST(SplitDelimitedLine, CutsCellsByTheQuotingRules)
{
    ScopedDefaults defaults;
    struct TCase
    {
        QString line;
        QChar separator;
        QStringList expected;
        const char *rule;
    };
    // A quote toggles quoting anywhere in a cell, a doubled quote inside quotes is one quote, and
    // cells are trimmed. A line wrapped whole in quotes with a separator inside is split as if
    // unwrapped. Empty cells at either end stay, except that blanks at the ends count as padding
    // even when a blank is the separator.
    const TCase cases[] = {
        {u"a,\"b,c\",d"_s, u',', {u"a"_s, u"b,c"_s, u"d"_s}, "a quoted separator stays in its cell"},
        {u"\"say \"\"hi\"\"\",x"_s, u',', {u"say \"hi\""_s, u"x"_s}, "a doubled quote in quotes is one quote"},
        {u"a,b,"_s, u',', {u"a"_s, u"b"_s, QString()}, "a trailing separator gives a trailing empty cell"},
        {u"a,b, "_s, u',', {u"a"_s, u"b"_s, QString()}, "also when blanks follow it"},
        {u",a"_s, u',', {QString(), u"a"_s}, "a leading separator gives a leading empty cell"},
        {u"\t\ta\tb"_s, u'\t', {QString(), QString(), u"a"_s, u"b"_s}, "empty TAB cells at the start stay"},
        {u"a\tb\t\t"_s, u'\t', {u"a"_s, u"b"_s, QString(), QString()}, "empty TAB cells at the end stay"},
        {u" \ta\t "_s, u'\t', {QString(), u"a"_s, QString()}, "spaces around the end TABs are trimmed"},
        {u"\ta,b"_s, u',', {u"a"_s, u"b"_s}, "a TAB that does not separate is trimmed"},
        {u"\t"_s, u'\t', {QString(), QString()}, "a lone TAB: two empty cells"},
        {u"a\t\tb"_s, u'\t', {u"a"_s, QString(), u"b"_s}, "inner empty TAB cell"},
        {u"  a  b "_s, u' ', {u"a"_s, QString(), u"b"_s}, "spaces at the ends are padding even as separator"},
        {u"\"a,b,c\""_s, u',', {u"a"_s, u"b"_s, u"c"_s}, "a line wrapped whole in quotes"},
        {u"\"a;b\""_s, u',', {u"a;b"_s}, "wrapped, but no separator inside: one cell"},
        {u"\"a\",\"b\""_s, u',', {u"a"_s, u"b"_s}, "quotes at both ends with quotes inside: normal cells"},
        {u"ab\"c,d\"e"_s, u',', {u"abc,de"_s}, "a quote in mid-cell toggles quoting"},
        {u"\"\""_s, u',', {QString()}, "two quotes: one empty cell"},
        {QString(), u',', {}, "an empty line: no cell"},
        {u"   "_s, u',', {QString()}, "only spaces: one empty cell"},
        {u" a , b "_s, u',', {u"a"_s, u"b"_s}, "cells are trimmed"},
        {u"a\u00A0,\uC2A0b"_s, u',', {u"a"_s, u"b"_s}, "no-break spaces become spaces"},
        {u"x,\"\"\"\"\"q\"\"\"\"\""_s, u',', {u"x"_s, u"q"_s}, "quotes around a cell are peeled"},
        {u"\"open,never closed"_s, u',', {u"open,never closed"_s}, "an unclosed quote runs to the end"},
        {u"\"a\"\""_s, u',', {u"a\""_s}, "a doubled quote at the very end"},
        {u"a;b,c"_s, u';', {u"a"_s, u"b,c"_s}, "other separators are plain text"},
        {u"a|b"_s, u'|', {u"a"_s, u"b"_s}, "vertical bar"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(split(c.line, c.separator), c.expected);
    }
}

TEST(SplitDelimitedLine, HugeLinesStayLinear)
{
    ScopedDefaults defaults;
    QString line;
    // Gives 100000 cells of quoted v, each followed by a comma; the last comma adds an empty cell,
    // 100001 in all.
    for (int i = 0; i < 100000; ++i)
        line += u"\"v\",";
    const QStringList cells = split(line, u',');
    ASSERT_EQ(cells.size(), 100001);
    EXPECT_EQ(cells.first(), u"v"_s);
    EXPECT_TRUE(cells.last().isEmpty());
}

TEST(SplitDelimitedLine, SlashOrDashDateSwitchesTheDateDotRuleOffOnlyWhileDetectingOrParsing)
{
    ScopedDefaults defaults;
    TDateHelper::ConsiderDotAsSeparator(true);
    split(u"12/24/2020,x"_s, u',');
    EXPECT_TRUE(TDateHelper::IsDotConsideredAsSeparator()) << "a view splitting a line changes no rule";

    // A split changes the rule only while this scope lives.
    const TDateDotRuleScope parsing;
    struct TCase
    {
        QString line;
        bool dotStaysSeparator;
        const char *rule;
    };
    const TCase cases[] = {
        {u"12/24/2020,x"_s, false, "slash date"},
        {u"x,2020-12-24"_s, false, "dash date"},
        {u"24.12.2020,x"_s, true, "dot date"},
        {u"a-b,1/x"_s, true, "slashes and dashes that are no date"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        // The rule is switched on before each case, so each result shows only that case's line.
        TDateHelper::ConsiderDotAsSeparator(true);
        split(c.line, u',');
        EXPECT_EQ(TDateHelper::IsDotConsideredAsSeparator(), c.dotStaysSeparator);
    }
}

TEST(DetectSeparator, CountsCellsOverTheFirstLines)
{
    ScopedDefaults defaults;
    struct TCase
    {
        QStringList lines;
        QChar seed;
        QChar expected;
        const char *rule;
    };
    // Each candidate is counted in cells over the lines, with quoting respected. The most cells
    // win, a tie goes to the seed, and a seed that is not yet a candidate still competes.
    const TCase cases[] = {
        {{u"a;b;c"_s, u"1;2;3"_s}, u',', u';', "three semicolon cells beat one comma cell"},
        {{u"a,b"_s, u"c;d"_s}, u';', u';', "a tie goes to the seed"},
        {{u"a,b"_s, u"c;d"_s}, u',', u',', "the other seed wins the same tie"},
        {{u"\"1;2\",\"3;4\""_s}, u';', u',', "quoting is respected"},
        {{u"a\tb\tc"_s}, u',', u'\t', "TAB"},
        {{u"a|b|c"_s}, u',', u'|', "vertical bar"},
        {{u"a,b; ; ; ; ,c"_s}, u';', u',', "semicolon padding is ignored"},
        {{}, u'#', u'#', "no lines: the seed"},
        {{u"a#b#c"_s}, u'#', u'#', "a seed outside the candidates competes"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DetectSeparator(c.lines, c.seed), c.expected);
    }
}

// 20 semicolon lines of 2 cells come first, then 100 comma lines of 4. Only the first 20 are
// counted, so ; wins.
TEST(DetectSeparator, OnlyTheFirstTwentyLinesCount)
{
    ScopedDefaults defaults;
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines.append(u"a;b"_s);
    for (int i = 0; i < 100; ++i)
        lines.append(u"a,b,c,d"_s);
    EXPECT_EQ(DetectSeparator(lines, u','), u';');
}

TEST(DetectSeparator, SeedMovesToTheFrontAndStays)
{
    ScopedDefaults defaults;
    EXPECT_EQ(SeparatorCandidates(), (QStringList{u","_s, u"\t"_s, u";"_s, u"|"_s}));
    // The seed moves to the front of the candidates and stays there for later calls; a new seed is
    // inserted in front, making five.
    DetectSeparator({u"x"_s}, u';');
    EXPECT_EQ(SeparatorCandidates(), (QStringList{u";"_s, u","_s, u"\t"_s, u"|"_s}));
    DetectSeparator({u"x"_s}, u'#');
    EXPECT_EQ(SeparatorCandidates(), (QStringList{u"#"_s, u";"_s, u","_s, u"\t"_s, u"|"_s}));
    // Equal counts: the earlier candidate wins, so the order of past seeds matters.
    EXPECT_EQ(DetectSeparator({u"a;b,c"_s}, u'|'), u';');
    // The call above still moved | to the front. An empty list moves nothing, not even its new
    // seed !.
    DetectSeparator({}, u'!');
    EXPECT_EQ(SeparatorCandidates().first(), u"|"_s) << "an empty list leaves the candidates alone";
    // This restores the four defaults.
    ResetSeparatorCandidates();
    EXPECT_EQ(SeparatorCandidates().size(), 4);
}

TEST(QuotedLines, UnwrapOnlyWholeRecordQuoting)
{
    struct TCase
    {
        QString line;
        QString expected;
        const char *rule;
    };
    // Unwrapping needs at least four characters, a leading quote and three trailing quotes. It
    // drops the outer quotes and halves the pairs left to right. For example, five quotes, x,
    // three quotes lose their ends to four quotes, x, two quotes, and halving gives two quotes, x,
    // one quote.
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
    // HasOddQuotes counts every quote character; the third line holds three.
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
    // Lines join with one space while the record's quote count is odd. A quote still open at the
    // end leaves that record and every line after it as read. A record wrapped whole is unwrapped
    // after joining, and if that leaves an odd count it keeps joining.
    const TCase cases[] = {
        {{u"a,\"open"_s, u"close\",b"_s, u"c"_s}, {u"a,\"open close\",b"_s, u"c"_s},
         "two lines joined with one space"},
        {{u"\"x"_s, u"y"_s, u"z\""_s, u"next"_s}, {u"\"x y z\""_s, u"next"_s},
         "a third line joins while still odd"},
        {{u"ok"_s, u"last \"open"_s}, {u"ok"_s, u"last \"open"_s}, "an open quote on the last line stays"},
        {{u"a,\"b"_s, u"c\""_s, u"d,\"never"_s, u"e,f"_s, u"g"_s},
         {u"a,\"b c\""_s, u"d,\"never"_s, u"e,f"_s, u"g"_s},
         "a quote open at the end: the lines from its record on stay as they were"},
        {{u"\"x,\"\"\""_s, u"z"_s}, {u"\"x,\"\"\""_s, u"z"_s},
         "the record's first line is kept as read, not unwrapped"},
        {{u"\"1,\"\"x\"\"\""_s, u"c"_s}, {u"1,\"x\""_s, u"c"_s}, "a record wrapped whole is unwrapped"},
        {{u"\"a,\"\"q\"\",b\"\"\""_s, u"c\""_s}, {u"a,\"q\",b\" c\""_s},
         "an unwrapped record left with an odd quote still joins"},
        {{u"\"1,\"\"multi"_s, u"line\"\",2\"\"\""_s, u"\",3"_s}, {u"1,\"multi line\",2\" \",3"_s},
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

TEST(QuotedLines, JoiningNamesTheLineOfAQuoteNeverClosed)
{
    struct TCase
    {
        QStringList lines;
        qsizetype unclosedLine;
        const char *rule;
    };
    const TCase cases[] = {
        {{u"a,\"b"_s, u"c\",d"_s}, 0, "every quote closes"},
        {{u"h"_s, u"a,\"b"_s, u"c\",d"_s, u"e,\"open"_s, u"f"_s}, 4,
         "the file's line number, counted before joining"},
        {{u"h"_s, u"last \"open"_s}, 2, "the last line itself"},
        {{}, 0, "empty list"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        QStringList lines = c.lines;
        EXPECT_EQ(JoinQuotedLines(lines), c.unclosedLine);
    }
}

TEST(QuotedLines, AQuoteNeverClosedKeepsTheRestOfALargeFile)
{
    QStringList lines{u"head"_s, u"a,\"never closed"_s};
    // After an open quote come 200000 lines; the list comes back unchanged and the second line is
    // named.
    for (int i = 0; i < 200000; ++i)
        lines.append(u"x,y"_s);
    const QStringList original = lines;
    EXPECT_EQ(JoinQuotedLines(lines), 2);
    EXPECT_EQ(lines, original);
}

TEST(QuotedLines, DropLeadingBlankLinesOnly)
{
    // Empty, blank-and-TAB and lone-CR lines at the top are dropped; the empty line between data
    // lines stays.
    QStringList lines{QString(), u"  \t"_s, u"\r"_s, u"data"_s, QString(), u"more"_s};
    DropLeadingBlankLines(lines);
    EXPECT_EQ(lines, (QStringList{u"data"_s, QString(), u"more"_s}));

    // A list of only blank lines ends empty.
    QStringList blank{u" "_s, QString()};
    DropLeadingBlankLines(blank);
    EXPECT_TRUE(blank.isEmpty());

    QStringList nbsp{u"\u00A0"_s, u"x"_s};
    DropLeadingBlankLines(nbsp);
    EXPECT_EQ(nbsp.size(), 2) << "a no-break space is not blank";
}
