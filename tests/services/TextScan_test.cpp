/*
 * Tests the text helpers. Integer parsing accepts leading spaces and a sign but nothing after the
 * digits. Trimming removes ASCII blanks only. Replacement works on the first match or on all
 * matches, with or without case. A letter mask serves as a quick test before a search. The
 * replacement helpers are compared with Qt's own search over a grid of texts and words, in both
 * case modes.
 */
#include "services/TextScan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TextScan, TryParseInteger)
{
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int, and negating it would give a long.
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
        // The seed of -1 shows that a failed parse still writes the value, since every failing
        // case expects 0.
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
    // The mask records which ASCII letters occur, without case. "JAN 5" has no D, E or C, so "DEC"
    // cannot occur and no search is needed. A false answer is definite; a true one only means a
    // search must follow.
    EXPECT_FALSE(MayContain(LetterMaskOf(u"JAN 5"), LetterMaskOf(u"DEC")));
    EXPECT_TRUE(MayContain(LetterMaskOf(u"dec 5"), LetterMaskOf(u"DEC")));
    EXPECT_TRUE(MayContain(LetterMaskOf(u"\u00E9t\u00E9"), LetterMaskOf(u"DEC"))) << "other characters: search";
}

// The replacements search on their own; they must find what Qt's search
// finds, with and without case, also where case folding leaves ASCII.
TEST(TextScan, ReplacementsFindWhatQtFinds)
{
    // The Kelvin sign and the long s fold to ASCII k and s. A case-insensitive search for "k" or
    // "SUN" therefore finds them, although they hold no ASCII letters. The empty text and "--"
    // check the edges.
    const QString texts[] = {u"01-02-2020"_s, u"JAN 5TH"_s, u"aab"_s, u"ab"_s, u""_s, u"DE C 12"_s,
                             u"\u212A"_s /* Kelvin sign */, u"\u017Fun"_s /* long s */, u"x-"_s, u"--"_s};
    const QString words[] = {u"-"_s, u"AB"_s, u"ab"_s, u"b"_s, u"TH"_s, u"DE C"_s, u"k"_s, u"SUN"_s, u"- "_s,
                             u"aab!"_s, u"--"_s};
    for (const QString &text : texts) {
        for (const QString &word : words) {
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                QString first = text;
                QString expectedFirst = text;
                // Qt's indexOf gives the reference position, and the expected text replaces just
                // that span.
                const qsizetype at = expectedFirst.indexOf(word, 0, cs);
                if (at >= 0)
                    expectedFirst.replace(at, word.size(), u"/"_s);
                EXPECT_EQ(ReplaceFirst(first, word, u"/", cs), at >= 0) << text.toStdString() << " " << word.toStdString();
                EXPECT_EQ(first, expectedFirst) << text.toStdString() << " " << word.toStdString();
                QString all = text;
                ReplaceAll(all, word, u"/", cs);
                // QString::replace gives the reference for replacing every match, taken left to
                // right without overlap.
                EXPECT_EQ(all, QString(text).replace(word, u"/"_s, cs)) << text.toStdString() << " " << word.toStdString();
            }
        }
    }
}
