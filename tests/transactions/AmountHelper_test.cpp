/*
 * Checks the amount reader: TryParseAmount in strict and lenient mode, ReadAmountCell's split into
 * empty, amount and unreadable cells, CleanAmountText, and the exponent and bank-mark checks. It
 * also checks that the reader's shortcuts agree with the full rule path. Most tests pin the
 * regional settings with ScopedDefaults and walk tables of texts with expected results and a rule
 * naming each case in failure traces. The later tests build texts exhaustively, from fixed random
 * seeds and from the shared corpus when it is present, and each failure prints the text that
 * caused it.
 */
#include "services/RegionalSettings.h"
#include "support/CorpusCells.h"
#include "support/SharedData.h"
#include "support/TestEnvironment.h"
#include "transactions/AmountHelper.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct AmountCase
{
    QString text;
    bool ok;
    double value;
    const char *rule;
};

// Runs each case through TryParseAmount. The value starts at -42, so a refusal must write 0 into
// it, and an accepted case must give exactly the expected double. Both traces are pushed, so a
// failure shows the rule and the text.
void expectAmounts(std::initializer_list<AmountCase> cases, bool strict)
{
    for (const AmountCase &c : cases) {
        SCOPED_TRACE(c.rule);
        SCOPED_TRACE(c.text.toStdString());
        double value = -42;
        EXPECT_EQ(TryParseAmount(c.text, value, strict), c.ok);
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : 0.0);
    }
}

} // namespace

TEST(AmountHelper, StrictWithDecimalPoint)
{
    ScopedDefaults defaults;
    // The US-like defaults make the point the regional decimal mark. The table fixes which
    // separators, signs, currency marks and bank suffixes strict mode accepts, and its bounds:
    // 999999999999.99 is accepted with either sign, while one trillion and texts over 120
    // characters are refused.
    expectAmounts(
        {
            {u"12.00"_s, true, 12, "plain"},
            {u"$1,234.56"_s, true, 1234.56, "dollar sign, thousands comma"},
            {u"(1,234.56)"_s, true, -1234.56, "parentheses are negative"},
            {u"(-5.00)"_s, true, 5, "double minus cancels"},
            {u"1,234.56-"_s, true, -1234.56, "trailing minus"},
            {u"-$5.00"_s, true, -5, "minus before currency"},
            {u"1.234,56"_s, true, 1234.56, "dots for thousands, decimal comma"},
            {u"1 234,56"_s, true, 1234.56, "spaces for thousands, decimal comma"},
            {u"1\u00A0234.56"_s, true, 1234.56, "no-break space for thousands"},
            {u"1\u202F234.56"_s, true, 1234.56, "narrow no-break space for thousands"},
            {u"1\u2009234.56"_s, true, 1234.56, "thin space for thousands"},
            {u"\u22125.00"_s, true, -5, "minus sign"},
            {u"\u2013 5.00"_s, true, -5, "en dash as minus"},
            {u"12,5"_s, true, 12.5, "comma before one digit is decimal"},
            {u"1,234"_s, true, 1234, "comma before three digits groups thousands"},
            {u"0,1234"_s, true, 0.1234, "comma before four digits is decimal"},
            {u"1,234,567"_s, true, 1234567, "several thousands commas"},
            {u"100.00 DR"_s, true, -100, "DR suffix"},
            {u"45.20DR"_s, true, -45.2, "DR suffix unspaced"},
            {u"45.20Dr."_s, true, -45.2, "DR suffix unspaced with a closing dot"},
            {u"DR"_s, false, 0, "a lone DR is no amount"},
            {u"100.00DB"_s, true, -100, "DB suffix"},
            {u"100.00OD"_s, true, -100, "OD suffix"},
            {u"100.00D"_s, true, -100, "D suffix"},
            {u"100.00 D"_s, true, -100, "spaced D suffix"},
            {u"100.00 CR"_s, true, -100, "CR suffix"},
            {u"100.00CR"_s, true, -100, "CR suffix unspaced"},
            {u"100.00C"_s, true, 100, "trailing C dropped"},
            {u"CR 100.00"_s, true, -100, "CR prefix"},
            {u"100.00 dr"_s, true, -100, "suffixes ignore case"},
            {u"1,234.56 Dr."_s, true, -1234.56, "DR suffix with a closing dot"},
            {u"1,234.56CR."_s, true, -1234.56, "CR suffix with a closing dot"},
            {u"12.00 DB."_s, true, -12, "DB suffix with a closing dot"},
            {u"USD 12.00"_s, true, 12, "currency code before"},
            {u"12.00 EUR"_s, true, 12, "currency code after"},
            {u"GBP12.00"_s, true, 12, "currency code attached"},
            {u"€ 12,50"_s, true, 12.5, "euro sign"},
            {u"£7"_s, true, 7, "pound sign"},
            {u"1'234.50"_s, true, 1234.5, "apostrophe for thousands"},
            {u"\u00965.00"_s, true, -5, "mis-decoded dash"},
            {u"_$5.00"_s, true, -5, "underscore dollar is minus"},
            {u"¯$5.00"_s, true, -5, "macron dollar is minus"},
            {u"+12.00"_s, true, 12, "plus sign dropped"},
            {u"#12"_s, true, 12, "hash dropped"},
            {u".5"_s, true, 0.5, "no leading digit"},
            {u"  42  "_s, true, 42, "surrounding blanks"},
            {u"999999999999.99"_s, true, 999999999999.99, "largest amount"},
            {u"-999999999999.99"_s, true, -999999999999.99, "smallest amount"},
            {u"-5000000000000"_s, false, 0, "below the lower bound"},
            {u"1000000000000"_s, false, 0, "above the upper bound"},
            {u"1.234.56"_s, false, 0, "two dots with two decimals"},
            {u"1E5"_s, false, 0, "exponent form refused"},
            {u""_s, false, 0, "empty"},
            {u"."_s, false, 0, "decimal mark alone"},
            {u"-"_s, false, 0, "minus alone"},
            {u"abc"_s, false, 0, "letters"},
            {u"Total: 12.00"_s, false, 0, "stray text refused in strict mode"},
            {u"12.00 x"_s, false, 0, "stray tail refused in strict mode"},
            {u"1-2"_s, false, 0, "minus inside"},
            {QString(121, u'1'), false, 0, "longer than 120 characters"},
        },
        true);
}

// Texts a reader must not take for a number, in either mode: each was
// once read as one (or as zero) and booked.
TEST(AmountHelper, RefusesWhatIsNoAmount)
{
    // Each text is tried in both modes and through ReadAmountCell. The value starts at -1, so the
    // test also shows that a refusal writes 0 and does not keep the old value.
    ScopedDefaults defaults;
    const struct
    {
        QString text;
        const char *rule;
    } cases[] = {
        {u"N/A"_s, "not available"},
        {u"1e5"_s, "exponent form"},
        {u"1e308"_s, "exponent form near the largest double"},
        {u"0x10"_s, "hexadecimal"},
        {u"12..50"_s, "two dots in a row"},
        {u"--5"_s, "a doubled minus as written"},
        {u"5--"_s, "a doubled trailing minus"},
        {u"5,5,5"_s, "commas that group no thousands"},
        {u"1,234,5"_s, "the last group is short"},
        {u"1.2.3,00"_s, "dots that group no thousands"},
        {u"12 34"_s, "a blank that groups no thousands"},
        {u"12345678901234567890"_s, "twenty digits"},
        {u"-12345678901234567890"_s, "twenty digits, negative"},
        {u"#DIV/0!"_s, "spreadsheet error: division by zero"},
        {u"#VALUE!"_s, "spreadsheet error: wrong value"},
        {u"#n/a"_s, "spreadsheet error in small letters"},
        {u"#REF!"_s, "spreadsheet error: reference"},
        {u"Err:502"_s, "LibreOffice error"},
        {u"="_s, "formula without a result"},
        {u"=A1/B1"_s, "formula text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        SCOPED_TRACE(c.text.toStdString());
        for (const bool strict : {true, false}) {
            double value = -1;
            EXPECT_FALSE(TryParseAmount(c.text, value, strict)) << "read as " << value;
            EXPECT_EQ(value, 0.0);
        }
        double value = -1;
        // Besides refusing these texts, the cell reader must class each one as Unreadable, not as
        // Empty or Amount.
        EXPECT_EQ(ReadAmountCell(c.text, value), TAmountCell::Unreadable);
    }
}

// Digits of other scripts are the digits they are; grouping that does
// group thousands stays an amount.
TEST(AmountHelper, ReadsDigitsOfEveryScriptAndRealGrouping)
{
    // Digits, decimal marks and minus signs of other scripts are read as their values, e.g.
    // Arabic-Indic 123 with the Arabic decimal separator and 45 gives 123.45. Irregular but real
    // groupings such as the Indian 1,23,456.78 stay amounts, unlike the short groups refused
    // above.
    ScopedDefaults defaults;
    expectAmounts(
        {
            {u"\u0661\u0662\u0663.\u0664\u0665"_s, true, 123.45, "Arabic-Indic digits"},
            {u"\u0661\u0662\u0663\u066B\u0664\u0665"_s, true, 123.45, "Arabic decimal separator"},
            {u"-\u06F1\u06F2"_s, true, -12, "Persian digits"},
            {u"\uFF11\uFF12\uFF13\uFF0E\uFF15\uFF10"_s, true, 123.5, "full-width digits and dot"},
            {u"\uFF0D\uFF17"_s, true, -7, "full-width minus"},
            {u"\u0967\u0968"_s, true, 12, "Devanagari digits"},
            {u"1,23,456.78"_s, true, 123456.78, "Indian grouping"},
            {u"1 234 567,89"_s, true, 1234567.89, "blank thousands"},
            {u"1.234.567,89"_s, true, 1234567.89, "dot thousands"},
            {u"(-5.00)"_s, true, 5, "a minus inside parentheses is no doubled minus"},
        },
        true);
}

TEST(AmountHelper, ReadAmountCellTellsEmptyFromUnreadable)
{
    // Empty covers blank text and a lone dash of any kind, as spreadsheets show a zero. A cell is
    // Amount whenever lenient reading finds a number, 0.00 included, and Unreadable otherwise. The
    // expected 0 for every non-amount shows that the output is reset on each call.
    ScopedDefaults defaults;
    const struct
    {
        QString text;
        TAmountCell kind;
        double value;
        const char *rule;
    } cases[] = {
        {QString(), TAmountCell::Empty, 0, "empty"},
        {u"   "_s, TAmountCell::Empty, 0, "blanks"},
        {u"-"_s, TAmountCell::Empty, 0, "a dash, as spreadsheets show a zero"},
        {u" \u2013 "_s, TAmountCell::Empty, 0, "an en dash"},
        {u"--"_s, TAmountCell::Empty, 0, "two dashes"},
        {u"Total: -3.50"_s, TAmountCell::Amount, -3.5, "read leniently"},
        {u"0.00"_s, TAmountCell::Amount, 0, "a zero is an amount"},
        {u"N/A"_s, TAmountCell::Unreadable, 0, "no amount"},
        {u"#DIV/0!"_s, TAmountCell::Unreadable, 0, "a digit inside an error word"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        double value = -1;
        EXPECT_EQ(ReadAmountCell(c.text, value), c.kind);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(AmountHelper, LenientSkipsStrayText)
{
    ScopedDefaults defaults;
    // Lenient mode skips words around the number. "approx. 7" gives 0.7 because the stray dot sits
    // right before the digits and is kept as a decimal mark.
    expectAmounts(
        {
            {u"Total: 12.00"_s, true, 12, "leading words skipped"},
            {u"12.00 x"_s, true, 12, "trailing words skipped"},
            {u"approx. 7"_s, true, 0.7, "a stray dot before the number is kept as decimal mark"},
            {u"abc"_s, false, 0, "no number at all"},
            {u"â‚¬12.00"_s, true, 12, "mis-decoded euro sign is skipped as stray text"},
        },
        false);
    // AmountOrZero reads leniently and turns a refusal into 0.
    EXPECT_EQ(AmountOrZero(u"abc"_s), 0.0);
    EXPECT_EQ(AmountOrZero(u"Total: -3.50"_s), -3.5);
}

TEST(AmountHelper, DecimalCommaRegion)
{
    ScopedDefaults defaults;
    // With German-like settings the comma is the regional decimal mark, so "1,234" changes from
    // 1234 in the US table to 1.234. A text holding both marks is still read by their order.
    SetRegionalSettings(TRegionalSettings::germanLike());
    expectAmounts(
        {
            {u"1,234"_s, true, 1.234, "comma before three digits is the regional decimal mark"},
            {u"1.234,56"_s, true, 1234.56, "German thousands and decimals"},
            {u"1,234.56"_s, true, 1234.56, "US layout still read by its separators"},
            {u"12,50 €"_s, true, 12.5, "euro after"},
            {u"1 234,56"_s, true, 1234.56, "space thousands"},
            {u"12.5"_s, true, 12.5, "point becomes the regional comma"},
            {u","_s, false, 0, "decimal mark alone"},
        },
        true);
}

TEST(AmountHelper, CleanAmountTextNormalisesMarks)
{
    // CleanAmountText returns normalised text, not a number. Negative marks become a minus, a
    // decimal comma before two digits becomes a point, and dropped words leave their blanks
    // behind, e.g. "12 KT" gives "12 ".
    const struct
    {
        QString text;
        QString expected;
        const char *rule;
    } cases[] = {
        {u" (12.00) "_s, u"-12.00"_s, "parentheses"},
        {u"100.00 dr"_s, u"100.00-"_s, "DR to trailing minus"},
        {u"DR 100.00"_s, u"100.00-"_s, "a mark before the number reads like one after it"},
        {u"CR100.00"_s, u"100.00-"_s, "unspaced, before the number"},
        {u"1.234,56"_s, u"1234.56"_s, "decimal comma before two digits"},
        {u"12 KT"_s, u"12 "_s, "KT dropped"},
        {u"POS 12"_s, u" 12"_s, "POS dropped"},
        {u"â‚¬12"_s, u"‚¬12"_s, "lower-case pattern cannot match the upper-cased text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CleanAmountText(c.text), c.expected);
    }
}

TEST(AmountHelper, IsAmountAndIsExponentNumber)
{
    ScopedDefaults defaults;
    // IsAmount is the strict reading, so stray text makes it false even where lenient parsing
    // succeeds.
    EXPECT_FALSE(IsAmount(QString()));
    EXPECT_TRUE(IsAmount(u"12.00"_s));
    EXPECT_FALSE(IsAmount(u"Total: 12.00"_s));

    const struct
    {
        QString text;
        bool expected;
        const char *rule;
    } cases[] = {
        {u"4.12345E+15"_s, true, "card number in exponent form"},
        {u"4.12345e15"_s, true, "lower-case exponent"},
        {u"1E5"_s, false, "too small"},
        {u"12.00"_s, false, "no exponent"},
        {u"E15"_s, false, "no mantissa"},
        {u"4.1E"_s, false, "no exponent digits"},
        {u"1E999"_s, false, "overflow is a conversion error"},
        {u"4,12345E+15"_s, false, "comma is not the regional decimal mark"},
        {u"1"_s + QString(300, u'0') + u"E0"_s, true, "very long mantissa"},
    };
    // Only exponent texts large enough to be card numbers count: "1E5" is too small, "1E999"
    // overflows, and the mantissa must use the regional decimal mark.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(IsExponentNumber(c.text), c.expected);
    }
    // Switching to German-like settings makes the comma mantissa valid.
    SetRegionalSettings(TRegionalSettings::germanLike());
    EXPECT_TRUE(IsExponentNumber(u"4,12345E+15"_s));
}

TEST(AmountHelper, NeverFailsHalfway)
{
    // Texts built from the characters the rules react to: a refusal leaves the
    // value at 0, an acceptance stays within the upper bound.
    ScopedDefaults defaults;
    // Each character here is one that some rule reacts to, so the random texts hit rule boundaries
    // far more often than arbitrary text would.
    const QString alphabet = u"0123456789.,- '()$€£+#CRDBOKTUSE\u00A0\u0096¯_â‚¬Â"_s;
    // A fixed seed gives the same 20000 texts on every run, so a failure can be reproduced from
    // the printed text.
    QRandomGenerator random(99);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // Lengths run from 0 to 19, since the upper bound is exclusive.
        const int length = random.bounded(0, 20);
        for (int k = 0; k < length; ++k)
            text.append(alphabet.at(random.bounded(alphabet.size())));
        for (const bool strict : {true, false}) {
            double value = -1;
            // ASSERT stops at the first failing text rather than reporting thousands of them.
            if (TryParseAmount(text, value, strict))
                ASSERT_LE(std::abs(value), 999999999999.99) << text.toStdString();
            else
                ASSERT_EQ(value, 0.0) << text.toStdString();
        }
    }
}

TEST(AmountHelper, RealStatementAmounts)
{
    // Skips the test, or fails it when shared data is required, before ReadCorpusColumns is
    // reached.
    QUIRLON_REQUIRE_SHARED();
    ScopedDefaults defaults;
    const QList<TCorpusColumn> columns = ReadCorpusColumns();
    // At least 28 delimited-text entries must be found, so an empty or short manifest fails and
    // does not pass with no cells checked.
    ASSERT_GE(columns.size(), 28);
    for (const TCorpusColumn &column : columns) {
        SCOPED_TRACE(column.file.toStdString());
        for (const QString &text : column.amounts) {
            SCOPED_TRACE(text.toStdString());
            // Every amount cell of a real export must pass the strict reading.
            EXPECT_TRUE(IsAmount(text));
            // "0.80Dr" is a debit like "0.80 Dr".
            if (text.endsWith(u"Dr"_s)) {
                EXPECT_LT(AmountOrZero(text), 0.0);
            }
        }
    }
}

namespace {

// Every text over alphabet up to maxLength characters long.
QStringList allTexts(QStringView alphabet, int maxLength)
{
    // The empty text stands for length zero. Each layer extends every text of the previous length
    // by each character, so an alphabet of 7 up to length 6 gives 1+7+49+...+117649 = 137257
    // texts.
    QStringList texts = {QString()};
    QStringList layer = {QString()};
    for (int length = 1; length <= maxLength; ++length) {
        QStringList next;
        for (const QString &prefix : std::as_const(layer))
            for (const QChar c : alphabet)
                next << prefix + c;
        texts << next;
        layer = next;
    }
    return texts;
}

// A copy of text with a few characters inserted, replaced or removed.
QString mutated(const QString &text, QStringView alphabet, QRandomGenerator &random)
{
    QString s = text;
    // One to three edits. A position equal to the size appends on insert and does nothing on
    // replace or remove.
    const int edits = 1 + int(random.bounded(3));
    for (int e = 0; e < edits; ++e) {
        const QChar c = alphabet[random.bounded(int(alphabet.size()))];
        const int at = int(random.bounded(int(s.size()) + 1));
        switch (random.bounded(3)) {
        case 0:
            s.insert(at, c);
            break;
        case 1:
            if (at < s.size())
                s[at] = c;
            break;
        default:
            if (at < s.size())
                s.remove(at, 1);
        }
    }
    return s;
}

} // namespace

// The shortcut for plain numbers must give what every rule gives, for every
// short text of digits, marks and signs, for real cells and for noisy copies.
// Noise that leaves the shortcut's alphabet (digits, "." and ",", a sign)
// would only send a text through every rule on both sides, so the noise
// here stays inside it: doubled signs, stray marks, signs in the middle.
TEST(AmountHelper, PlainNumberShortcutAgreesWithAllRules)
{
    ScopedDefaults defaults;
    // The 137257 exhaustive texts over the digits 0, 1 and 9, both marks and both signs.
    QStringList texts = allTexts(u"019.,+-", 6);
    QRandomGenerator random(20261214);
    static constexpr QStringView noise = u"0123456789.,+-";
    // Each round adds a random plain number of 1 to 14 characters and four variants of it: a
    // leading minus, a trailing minus, a leading plus and a noisy copy.
    for (int i = 0; i < 20000; ++i) {
        QString plain;
        for (int n = 1 + int(random.bounded(14)); n > 0; --n)
            plain += QChar(u"0123456789.,"[random.bounded(12)]);
        texts << plain << u'-' + plain << plain + u'-' << u'+' + plain << mutated(plain, noise, random);
    }
    // Real cells, and their digits, marks and signs alone: what a cell is
    // once its currency and blanks are gone.
    const QList<TCorpusColumn> real = QUIRLON_SHARED_AVAILABLE() ? ReadCorpusColumns() : QList<TCorpusColumn>();
    // Without shared data the list is empty and only the generated texts are checked.
    // QUIRLON_SHARED_AVAILABLE still fails the test when shared data is required.
    for (const TCorpusColumn &column : real) {
        for (const QString &cell : column.amounts + column.dates) {
            QString bare = cell;
            // Keeps only digits, marks and signs, e.g. "$1,234.56 CR" becomes "1,234.56".
            bare.removeIf([](QChar c) { return !noise.contains(c); });
            texts << cell << bare << mutated(bare, noise, random) << mutated(bare, noise, random);
        }
    }
    // CleanAmountTextByAllRules is the reference, and ASSERT ends the test on the first text where
    // the shortcut differs.
    for (const QString &text : std::as_const(texts))
        ASSERT_EQ(CleanAmountText(text), CleanAmountTextByAllRules(text)) << text.toStdString();
}

// The shortcut for amounts as exports write them ("-5,216.21") must read
// what every rule reads, in either regional decimal mark, for every short
// text of digits, marks and a minus, for random longer ones and for near
// misses: three decimals, groups of two or four, a group without decimals.
TEST(AmountHelper, WrittenAmountShortcutAgreesWithAllRules)
{
    ScopedDefaults defaults;
    // The 19531 exhaustive texts over five characters, up to length 6.
    QStringList texts = allTexts(u"09.,-", 6);
    QRandomGenerator random(20261215);
    static constexpr QStringView noise = u"0123456789.,-";
    for (int i = 0; i < 20000; ++i) {
        // Numbers below one billion get commas every third position, counting back from 3, 6 or 9
        // characters before the end, each with even odds. This gives well-formed groups like
        // "123,456,789" and near misses like "123,456789".
        QString number = QString::number(random.bounded(1000000000));
        for (qsizetype at = number.size() - 3 * qsizetype(1 + random.bounded(3)); at > 0; at -= 3)
            if (random.bounded(2))
                number.insert(at, u',');
        // Then comes a decimal part of one to three digits cut from a number below 1000, e.g. 457
        // cut to two gives ".45".
        number += u'.' + QString::number(random.bounded(1000)).left(int(1 + random.bounded(3)));
        // Besides the number and its negative, the texts hold a noisy copy and the part before the
        // point, which is a group without decimals.
        texts << number << u'-' + number << mutated(number, noise, random) << number.section(u'.', 0, 0);
    }
    // Edge texts: the largest accepted amount, one past the upper bound, a negative zero and
    // leading zeros.
    texts << u"999999999999.99"_s << u"1000000000000"_s << u"-0.00"_s << u"00012.5"_s;
    // Every text is read with both regional decimal marks and in both modes, since the shortcut
    // must agree with the full rules in all four combinations.
    for (const TRegionalSettings &region : {TRegionalSettings::usLike(), TRegionalSettings::germanLike()}) {
        SetRegionalSettings(region);
        for (const bool strict : {true, false}) {
            for (const QString &text : std::as_const(texts)) {
                double shortcut = -42;
                double allRules = -42;
                const bool read = TryParseAmount(text, shortcut, strict);
                ASSERT_EQ(read, TryParseAmountByAllRules(text, allRules, strict)) << text.toStdString();
                // ASSERT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared on its own;
                // this is the check that covers "-0.00".
                ASSERT_EQ(std::signbit(shortcut), std::signbit(allRules)) << text.toStdString();
                ASSERT_EQ(shortcut, allRules) << text.toStdString();
            }
        }
    }
}

TEST(AmountHelper, BankMarkBeforeOrAfterTheAmount)
{
    // AmountBankMark finds CR, DR or DB before or after the number, in any case, with or without a
    // blank or a closing dot. A word that only begins with CR, or a mark with no number, gives
    // None.
    const struct
    {
        QString text;
        TAmountMark expected;
    } cases[] = {
        {u"12.00 CR"_s, TAmountMark::Credit}, {u"CR 12.00"_s, TAmountMark::Credit}, {u"cr12.00"_s, TAmountMark::Credit},
        {u"45.20DR."_s, TAmountMark::Debit},  {u"DR 45.20"_s, TAmountMark::Debit},  {u"DB 1.00"_s, TAmountMark::Debit},
        {u"12.00"_s, TAmountMark::None},      {u"CRUISE 12"_s, TAmountMark::None},  {u"CR"_s, TAmountMark::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(AmountBankMark(c.text), c.expected);
    }
}
