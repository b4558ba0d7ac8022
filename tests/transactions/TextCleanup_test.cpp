/*
 * Table tests for three text helpers. ExtractCheckNumber finds a check number after a check
 * keyword. CleanCheckNumber strips the decoration around a number. ApplyMappingRules rewrites text
 * by the first matching key=value rule, or returns the default when none matches.
 */
#include "transactions/TextCleanup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TextCleanup, ExtractCheckNumber)
{
    struct Case { QString text; QString expected; const char *rule; };
    // The keyword may be glued to the number, and NO, NUMBER, '.', ':' and '#' are skipped; only
    // the first word after them counts. When a candidate fails, as 'ABC' does, the search goes on
    // past that keyword, so the later 'chk 42' still gives 42. Zero and 99999999999, which lies
    // beyond the 32-bit int range, both give an empty string.
    const Case cases[] = {
        {u"Check #1234"_s, u"1234"_s, "keyword, hash"},
        {u"CHK1001"_s, u"1001"_s, "keyword glued to the number"},
        {u"Cheque no. 77"_s, u"77"_s, "NO and dot are noise"},
        {u"chq number: 5 paid"_s, u"5"_s, "NUMBER and colon are noise, first word only"},
        {u"1234"_s, QString(), "no keyword"},
        {u"Check 12A"_s, QString(), "candidate not an integer"},
        {u"Payment for checks 500"_s, QString(), "payment for checks"},
        {u"CHECK 0"_s, QString(), "zero is no check number"},
        {u"CHECK"_s, QString(), "keyword without number"},
        {u"Check ABC chk 42"_s, u"42"_s, "next keyword tried on the shortened text"},
        {u"Check 99999999999"_s, QString(), "too large for an integer"},
        {QString(), QString(), "empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // The streamed text names the input when the expectation fails.
        EXPECT_EQ(ExtractCheckNumber(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(TextCleanup, CleanCheckNumber)
{
    struct Case { QString text; QString expected; const char *rule; };
    // Only the ends are cleaned: stars, spaces, bullets, the marks ^ < > | and a trailing T in
    // either case are removed. A space between digits stays.
    const Case cases[] = {
        {u"  *1234* "_s, u"1234"_s, "stars and spaces"},
        {u"1234 T"_s, u"1234"_s, "trailing T marker"},
        {u"1234 t"_s, u"1234"_s, "T marker ignoring case"},
        {u"^<1234>|"_s, u"1234"_s, "decoration"},
        {u"\u20221234\u2022"_s, u"1234"_s, "bullets"},
        {u"12 34"_s, u"12 34"_s, "inner space kept"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CleanCheckNumber(c.text), c.expected);
    }
}

TEST(TextCleanup, ApplyMappingRules)
{
    struct Case { QString text; QStringList rules; QString defaultValue; QString expected; const char *rule; };
    // Keys match ignoring case. Stars on both sides replace the whole text on a contained match. A
    // key without stars replaces only the matched span and keeps the text's own case around it. A
    // trailing star keeps what precedes the match and a leading star keeps what follows. Rules
    // with an empty key, an empty value or no '=' are skipped, and the first match wins. The key
    // is trimmed but the value is kept as written.
    const Case cases[] = {
        {u"ACME MART STORE"_s, {u"*ACME MART*=Shopping"_s}, u"Misc"_s, u"Shopping"_s, "contains"},
        {u"ACME MART STORE"_s, {u"ACME MART=Shopping"_s}, u"Misc"_s, u"Shopping STORE"_s, "no star replaces the match"},
        {u"ACME MART STORE"_s, {u"*FUEL*=Car"_s}, u"Misc"_s, u"Misc"_s, "no match gives the default"},
        {u"ACME MART STORE"_s, {u"*=Other"_s, u"*ACME*=Shopping"_s}, u"Misc"_s, u"Other"_s, "catch-all first"},
        {u"ACME MART STORE"_s, {u"*ACME*="_s, u"*MART*=Food"_s}, u"Misc"_s, u"Food"_s, "empty value ignored"},
        {u"ACME MART STORE"_s, {u"=Food"_s, u"no equals sign"_s}, u"Misc"_s, u"Misc"_s, "empty key and no = ignored"},
        {u"Acme Mart Online"_s, {u"*acme mart*=Shopping"_s}, u"Misc"_s, u"Shopping"_s, "case ignored"},
        {u"Acme Mart Online"_s, {u"mart=Store"_s}, u"Misc"_s, u"Acme Store Online"_s, "replacement keeps the text's case"},
        {u"Shop ACME 123"_s, {u"ACME*=Acme Inc"_s}, u"Misc"_s, u"Shop Acme Inc"_s, "trailing star keeps what precedes"},
        {u"Shop ACME 123"_s, {u"*ACME=Acme"_s}, u"Misc"_s, u"Acme 123"_s, "leading star keeps what follows"},
        {u"ACME"_s, {u"*B*=x"_s, u"*A*=first"_s, u"*C*=second"_s}, u"Misc"_s, u"first"_s, "first matching rule wins"},
        {u"ACME"_s, {u" *CM* = Pad"_s}, u"Misc"_s, u" Pad"_s, "key trimmed, value as written"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ApplyMappingRules(c.text, c.rules, c.defaultValue), c.expected);
    }
}
