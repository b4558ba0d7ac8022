/*
 * Tests TDateHelper, which turns date texts into day numbers counted from 30 December 1899 with a
 * time of 13:00, as at13 computes. Most tests use a fixture that fixes the preferred order, the
 * year added to dates without one, and the dot rule. They then feed tables of texts through
 * expectDates, which resets the preferred order before each case so that every case reads as the
 * first date of a file. Other tests follow the per-file state: a date that proves its order sets a
 * confirmed order and RescanNeeded, and SetConfirmedAsPreferredDateFormat makes that order the one
 * tried first. Random and corpus texts check that a rejection leaves the date at 0 and that
 * ConvertDate agrees with ConvertDateByAllSteps; TDateRunReader's handling of runs of equal texts
 * is tested last.
 */
#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"
#include "support/CorpusCells.h"
#include "transactions/DateHelper.h"
#include "support/SharedData.h"

#include <QDate>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the value a successful ConvertDate is expected to write: whole days since 30 December
// 1899 plus 13/24 of a day. For example, 1 January 1900 is two Julian days after 30 December 1899,
// so at13(1900, 1, 1) gives 2 + 0.5417 = 2.5417.
double at13(int y, int m, int d)
{
    return static_cast<double>(QDate(y, m, d).toJulianDay() - QDate(1899, 12, 30).toJulianDay()) + 13.0 / 24.0;
}

// Preferred order m/d/y, YearIfMissing 2024, CurrentYear 2026, dots separate.
class DateHelperTest : public ::testing::Test
{
protected:
    // Members are constructed before SetUp is called, so the three settings below are applied on
    // top of whatever this object sets up.
    ScopedDefaults defaults;

    void SetUp() override
    {
        // Upper-case letters are accepted here; the state tests show the order is kept in the
        // lower-case form m/d/y.
        TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s);
        // Dates written without a year, such as 1/2 or 5 Jan, get 2024 when the case passes
        // yearToUse 0.
        TDateHelper::SetYearIfMissing(2024);
        // Dots count as date separators, so texts such as 12.05.2020 are read as dates;
        // DotFlagDecidesDottedDates switches this off.
        TDateHelper::ConsiderDotAsSeparator(true);
    }
};

// One table row: the text, the date it should give, a label shown in failure traces, and the year
// argument passed to ConvertDate.
struct DateCase
{
    QString text;
    QDate expected; // null: rejected
    const char *rule;
    // 0 lets ConvertDate add the fixture's missing year (1/2 gives 2024-01-02). -1 refuses texts
    // without a year. A positive value such as 2019 is added as given.
    int yearToUse = 0;
};

// Runs every row and reports each failure with both its rule label and its text through the two
// traces.
void expectDates(std::initializer_list<DateCase> cases)
{
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.rule);
        SCOPED_TRACE(c.text.toStdString());
        TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s); // each case as the first date of a file
        // Starting from -1 shows that a rejection writes 0 itself rather than leaving the variable
        // untouched.
        double date = -1;
        // Passes the lower-case m/d/y order explicitly; the return value must be true exactly when
        // the row expects a date.
        EXPECT_EQ(TDateHelper::ConvertDate(c.text, date, u"m/d/y"_s, c.yearToUse), c.expected.isValid());
        // A rejected row expects 0, so the next check covers both the success and the rejection
        // path.
        const double expected = c.expected.isValid() ? at13(c.expected.year(), c.expected.month(), c.expected.day()) : 0;
        EXPECT_DOUBLE_EQ(date, expected);
    }
}

} // namespace

TEST_F(DateHelperTest, ReadsNumericOrdersAndLayouts)
{
    // Each row is read as a first date, so a row such as 13/02/2020 that proves day first does not
    // change how 01/02/2020 is read. The two-digit year window maps 49 to 2049 and maps 55 and 99
    // to the 1900s; it rejects 56. Four-digit years must be 1902 or later.
    expectDates({
        {u"01/02/2020"_s, QDate(2020, 1, 2), "preferred order m/d/y"},
        {u"13/02/2020"_s, QDate(2020, 2, 13), "m/d/y fails, d/m/y succeeds"},
        {u"2020-01-02"_s, QDate(2020, 1, 2), "year first with dashes"},
        {u"2020-01-02T10:30:00"_s, QDate(2020, 1, 2), "ISO time tail dropped"},
        {u"20200102"_s, QDate(2020, 1, 2), "compact year first"},
        {u"01022020"_s, QDate(2020, 1, 2), "eight digits cut 2+2+4"},
        {u"13012020"_s, QDate(2020, 1, 13), "eight digits, day 13 first"},
        {u"25122020"_s, QDate(2020, 12, 25), "no date year first: day, month, year"},
        {u"19052019"_s, QDate(2019, 5, 19), "day 19 looks like a year"},
        {u"31012021"_s, QDate(2021, 1, 31), "day 31 looks like a year"},
        {u"12252020"_s, QDate(2020, 12, 25), "eight digits month first"},
        {u"20200229"_s, QDate(2020, 2, 29), "compact year first, leap day"},
        {u"29022020"_s, QDate(2020, 2, 29), "leap day, day first"},
        {u"010220"_s, QDate(2020, 1, 2), "six digits cut 2+2+2"},
        {u"01/06/2020 10:30:00 EST"_s, QDate(2020, 1, 6), "time and zone dropped"},
        {u"01/06/2020 10:30"_s, QDate(2020, 1, 6), "short time dropped"},
        {u"12.05.2020"_s, QDate(2020, 5, 12), "dots as separators, day first"},
        {u"02.03.2018"_s, QDate(2018, 3, 2), "dotted dates are day first"},
        {u"02.03.18"_s, QDate(2018, 3, 2), "dotted two-digit year, day first"},
        {u"12.25.2018"_s, QDate(2018, 12, 25), "dotted, no day 25th month: month first"},
        {u"2.3"_s, QDate(2024, 3, 2), "dotted day and month, year added"},
        {u"13.5.2020"_s, QDate(2020, 5, 13), "dot at the third position"},
        {u"2020.01.02"_s, QDate(2020, 1, 2), "dotted year first"},
        {u"1/2"_s, QDate(2024, 1, 2), "missing year added"},
        {u"01/02/55"_s, QDate(1955, 1, 2), "two-digit year 55 is 1955"},
        {u"01/02/49"_s, QDate(2049, 1, 2), "two-digit year below 50 is 20xx"},
        {u"01/02/99"_s, QDate(1999, 1, 2), "two-digit year 99 is 1999"},
        {u"01/02/56"_s, QDate(), "two-digit year 56 is outside the window"},
        {u"01/02/1901"_s, QDate(), "1901 is outside the window"},
        {u"01/02/1902"_s, QDate(1902, 1, 2), "four-digit year above 1901"},
        {u"02/30/2020"_s, QDate(), "impossible calendar date"},
        {u"13/13/2020"_s, QDate(), "no order fits"},
        {u"1/2/3/4"_s, QDate(), "four parts"},
        {u"10:30"_s, QDate(), "a time alone"},
        {u""_s, QDate(), "empty"},
        {u"00/00/0000"_s, QDate(), "no significant digit"},
        {u"$12/05"_s, QDate(), "currency sign before the digits"},
        {u"+12/05"_s, QDate(), "plus sign before the digits"},
        {u"Opening Balance 01/01/2020"_s, QDate(), "balance lines are no dates"},
        {u"1/2"_s, QDate(), "no default year", -1},
        {u"1/2"_s, QDate(2019, 1, 2), "explicit default year", 2019},
    });
}

// Digits that name no real date stay no date: nothing is guessed.
TEST_F(DateHelperTest, GuessesNoDateFromDigitsThatNameNone)
{
    // A byte-order mark before the digits is rejected. Arabic-Indic and full-width digits in the
    // same layout read as 2024-01-15, so digits of other scripts count as digits but that mark
    // does not.
    expectDates({
        {u"0001-01-01"_s, QDate(), "the year 1 is no 2001, and 0001 no month"},
        {u"1900-01-01"_s, QDate(), "a year before any the journal books"},
        {u"2/29/1900"_s, QDate(), "spreadsheet serial 60, a day that never was"},
        {u"01/02/0024"_s, QDate(), "a year written in four digits is taken as written"},
        {u"01/02/124"_s, QDate(), "three digits are no two-digit year"},
        {u"19,008"_s, QDate(), "a number with a thousands comma"},
        {u"2024-02-30"_s, QDate(), "no such day"},
        {u"\uFEFF2024-01-15"_s, QDate(), "a stray byte-order mark"},
        {u"\u0662\u0660\u0662\u0664-\u0660\u0661-\u0661\u0665"_s, QDate(2024, 1, 15), "Arabic-Indic digits"},
        {u"\uFF12\uFF10\uFF12\uFF14/\uFF10\uFF11/\uFF11\uFF15"_s, QDate(2024, 1, 15), "full-width digits"},
    });
}

// The first two rows show that a named month without a year takes the fixture's 2024 unless
// yearToUse is -1. Ordinal suffixes and weekday names are removed, along with the weekday's comma.
// Letters that only look like an ordinal, such as the ST inside AUGUST, are kept.
TEST_F(DateHelperTest, ReadsMonthNamesWeekdaysAndOrdinals)
{
    expectDates({
        {u"5 Jan"_s, QDate(2024, 1, 5), "day and month, year added"},
        {u"5 Jan"_s, QDate(), "no default year", -1},
        {u"Jan 06, 2020"_s, QDate(2020, 1, 6), "US long form"},
        {u"January 5th, 2020"_s, QDate(2020, 1, 5), "ordinal suffix"},
        {u"2nd March 2021"_s, QDate(2021, 3, 2), "ordinal before month name"},
        {u"05JAN2020"_s, QDate(2020, 1, 5), "letters and digits run together"},
        {u"05-Jan-2020"_s, QDate(2020, 1, 5), "dashed month abbreviation"},
        {u"Mon Jan 06 10:30:00 EST 2020"_s, QDate(2020, 1, 6), "the year after the time and zone stays"},
        {u"Tue Jan 07 10:30:00 2020"_s, QDate(2020, 1, 7), "the year right after the time stays"},
        {u"10-Nov-9"_s, QDate(2009, 11, 10), "one-digit year"},
        {u"13-janv.-20"_s, QDate(2020, 1, 13), "French abbreviation closed by a dot"},
        {u"1 févr. 2021"_s, QDate(2021, 2, 1), "French February abbreviated"},
        {u"5-juil.-2021"_s, QDate(2021, 7, 5), "French July abbreviated"},
        {u"3 ene. 2021"_s, QDate(2021, 1, 3), "Spanish abbreviation closed by a dot"},
        {u"Sept. 3, 2021"_s, QDate(2021, 9, 3), "English abbreviation closed by a dot"},
        {u"Monday 6 January 2020"_s, QDate(2020, 1, 6), "weekday name removed"},
        {u"Monday, 6 January 2020"_s, QDate(2020, 1, 6), "the weekday's comma goes with it"},
        {u"Thu, 13 Feb 2020"_s, QDate(2020, 2, 13), "abbreviated weekday and its comma"},
        {u"August 21st, 2020"_s, QDate(2020, 8, 21), "ST of August stays, only the ordinal goes"},
        {u"21 agosto 2020"_s, QDate(2020, 8, 21), "Spanish, Portuguese and Italian August"},
        {u"21 augustus 2020"_s, QDate(2020, 8, 21), "Dutch August"},
        {u"3rd March 2021"_s, QDate(2021, 3, 3), "RD after a digit"},
        {u"03/janvier/2021"_s, QDate(2021, 1, 3), "French month name"},
        {u"15 août 2021"_s, QDate(2021, 8, 15), "French month with accent"},
        {u"15 AOÛT 2021"_s, QDate(2021, 8, 15), "accented capitals"},
        {u"3 de enero de 2021"_s, QDate(), "Spanish 'de' form is not read"},
        {u"1 fŽvr 2021"_s, QDate(2021, 2, 1), "mis-decoded French abbreviation"},
        {u"Jan.05"_s, QDate(2024, 1, 5), "dot after a month abbreviation"},
        {u"12 Dic 2020"_s, QDate(2020, 12, 12), "Spanish abbreviation"},
    });
}

// Forms of real exports: bank stamps, colon-separated and dot-closed dates,
// Italian and Spanish month names.
TEST_F(DateHelperTest, ReadsStampsAndMoreMonthNames)
{
    // Fourteen digits read as a date only with the bracketed zone after them; alone they are
    // refused. A dot closing a year-first or named-month date is accepted, but a bare number with
    // one is not. A colon-separated text reads as a date only when its first part has four digits.
    expectDates({
        {u"20091224120000[0:GMT]"_s, QDate(2009, 12, 24), "stamp with time and a bracketed zone"},
        {u"200912241200[-5:EST]"_s, QDate(2009, 12, 24), "stamp with hours and minutes"},
        {u"20091224120000"_s, QDate(), "fourteen digits alone are an id, no date"},
        {u"2012:03:01"_s, QDate(2012, 3, 1), "year first with colons"},
        {u"12:03:01"_s, QDate(), "a time of day stays no date"},
        {u"2019.04.19."_s, QDate(2019, 4, 19), "year first closed by a dot"},
        {u"24 lug 2024. 02:59:45"_s, QDate(2024, 7, 24), "Italian abbreviation, dot after the year, time"},
        {u"1 mar 2022."_s, QDate(2022, 3, 1), "dot closing the text after the year"},
        {u"5 giugno 2021"_s, QDate(2021, 6, 5), "Italian month name"},
        {u"12 dicembre 2020"_s, QDate(2020, 12, 12), "Italian name before the Spanish abbreviation"},
        {u"3 ottobre 2020"_s, QDate(2020, 10, 3), "Italian name before its abbreviation"},
        {u"3 gen 2021"_s, QDate(2021, 1, 3), "Italian January"},
        {u"3 ene 2021"_s, QDate(2021, 1, 3), "Spanish January"},
        {u"1234."_s, QDate(), "a number closed by a dot stays no date"},
    });
}

TEST_F(DateHelperTest, DotFlagDecidesDottedDates)
{
    // With dots off, the dotted text is rejected and the date is set to 0, while the same digits
    // with slashes still read.
    TDateHelper::ConsiderDotAsSeparator(false);
    EXPECT_FALSE(TDateHelper::IsDotConsideredAsSeparator());
    double date = -1;
    EXPECT_FALSE(TDateHelper::ConvertDate(u"12.05.2020"_s, date, 0));
    EXPECT_EQ(date, 0.0);
    EXPECT_TRUE(TDateHelper::ConvertDate(u"12/05/2020"_s, date, 0));
    // The separator list drops the dot, and the dot returns between the dash and the apostrophe
    // when the flag is set again.
    EXPECT_EQ(TDateHelper::GetDateSeparators(), (QStringList{u"/"_s, u"-"_s, u"'"_s}));
    TDateHelper::ConsiderDotAsSeparator(true);
    EXPECT_EQ(TDateHelper::GetDateSeparators(), (QStringList{u"/"_s, u"-"_s, u"."_s, u"'"_s}));
}

// Each case converts one text as a first date and checks the confirmed order it leaves.
// RescanNeeded must be true exactly when that order differs from the preferred m/d/y, because the
// earlier dates of such a file were read in the other order.
TEST_F(DateHelperTest, UnambiguousDatesConfirmTheirOrder)
{
    const struct
    {
        QString text;
        QString confirmed;
        const char *rule;
    } cases[] = {
        {u"01/02/2020"_s, u"m/d/y"_s, "ambiguous day confirms nothing"},
        {u"13/02/2020"_s, u"d/m/y"_s, "day 13 proves day first"},
        {u"2020-02-13"_s, u"y/m/d"_s, "day 13 proves year first"},
        {u"13/02/24"_s, u"d/m/y"_s, "recent two-digit year"},
        {u"13/02/20"_s, u"m/d/y"_s, "older two-digit year proves nothing"},
        {u"13 Feb 2020"_s, u"m/d/y"_s, "named month proves nothing"},
        {u"13022020"_s, u"d/m/y"_s, "eight digits with a recent year prove day first"},
        {u"25122020"_s, u"d/m/y"_s, "eight digits read day-month-year prove day first"},
        {u"20200213"_s, u"y/m/d"_s, "compact year first proves year first"},
        {u"130220"_s, u"m/d/y"_s, "six digits prove nothing"},
        {u"13.02.2018"_s, u"d/m/y"_s, "dotted day 13 proves day first"},
        {u"02.03.2018"_s, u"m/d/y"_s, "dotted dates read day first prove nothing"},
    };
    // Setting the preferred order before each text clears the confirmed order the previous text
    // left.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s);
        double date = 0;
        EXPECT_TRUE(TDateHelper::ConvertDate(c.text, date, 0));
        EXPECT_EQ(TDateHelper::GetConfirmedDateFormat(), c.confirmed);
        EXPECT_EQ(TDateHelper::RescanNeeded(), c.confirmed != u"m/d/y"_s);
    }

    TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s);
    double date = 0;
    ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/2020"_s, date, 0));
    // Copies the proven d/m/y into the preferred order and clears the rescan flag, so the next
    // ambiguous text is tried day first: 01/02/2020 then gives 1 February.
    TDateHelper::SetConfirmedAsPreferredDateFormat();
    EXPECT_EQ(TDateHelper::GetPreferredDateFormat(), u"d/m/y"_s);
    EXPECT_FALSE(TDateHelper::RescanNeeded());
    ASSERT_TRUE(TDateHelper::ConvertDate(u"01/02/2020"_s, date, 0));
    EXPECT_DOUBLE_EQ(date, at13(2020, 2, 1)) << "the proven order is tried first";
}

// A file of dotted dates reads them day first; one date that proves month
// first makes every date of the file be read again month first.
TEST_F(DateHelperTest, DottedDatesFollowTheOrderTheFileProves)
{
    double date = 0;
    // Dotted dates are read day first by default without confirming anything: 02.03.2018 gives 2
    // March and the rescan flag stays off.
    ASSERT_TRUE(TDateHelper::ConvertDate(u"02.03.2018"_s, date, 0));
    EXPECT_DOUBLE_EQ(date, at13(2018, 3, 2));
    EXPECT_FALSE(TDateHelper::RescanNeeded()) << "nothing proven yet";
    // Day 25 cannot be a month, so this text proves month first. A rescan is needed even though
    // the confirmed order equals the preferred one, because the earlier dotted date was read day
    // first.
    ASSERT_TRUE(TDateHelper::ConvertDate(u"12.25.2018"_s, date, 0));
    EXPECT_EQ(TDateHelper::GetConfirmedDateFormat(), u"m/d/y"_s);
    EXPECT_TRUE(TDateHelper::RescanNeeded());
    TDateHelper::SetConfirmedAsPreferredDateFormat();
    EXPECT_FALSE(TDateHelper::RescanNeeded());
    ASSERT_TRUE(TDateHelper::ConvertDate(u"02.03.2018"_s, date, 0));
    EXPECT_DOUBLE_EQ(date, at13(2018, 2, 3)) << "the proven order holds for dotted dates";

    // Setting the preferred order starts a new file, which drops the proven month-first order for
    // dotted dates.
    TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s);
    ASSERT_TRUE(TDateHelper::ConvertDate(u"02.03.2018"_s, date, 0));
    EXPECT_DOUBLE_EQ(date, at13(2018, 3, 2)) << "a new file starts day first again";
    // With dots off, the same text is rejected outright.
    TDateHelper::ConsiderDotAsSeparator(false);
    EXPECT_FALSE(TDateHelper::ConvertDate(u"02.03.2018"_s, date, 0));
}

// Eight digits with a day of 13 or more prove day first for the whole file.
TEST_F(DateHelperTest, EightDigitDayFirstDatesConfirmTheirOrder)
{
    double date = 0;
    // 13 cannot be a month, so 13012020 is cut as 13/01/2020 and proves day first. After that
    // order is adopted, 01022020 reads as 1 February 2020 instead of 2 January.
    ASSERT_TRUE(TDateHelper::ConvertDate(u"13012020"_s, date, 0));
    ASSERT_TRUE(TDateHelper::RescanNeeded());
    TDateHelper::SetConfirmedAsPreferredDateFormat();
    ASSERT_TRUE(TDateHelper::ConvertDate(u"01022020"_s, date, 0));
    EXPECT_DOUBLE_EQ(date, at13(2020, 2, 1));
}

TEST_F(DateHelperTest, LeapDayOfACommonYearIsTrueWithoutADate)
{
    double date = -1;
    // With an explicit d/m/y, 29 February of a common year still returns true but writes 0. In the
    // leap year 2024 the real day is written. This is the one success that writes 0, as
    // NeverFailsHalfway allows.
    EXPECT_TRUE(TDateHelper::ConvertDate(u"29/02/2023"_s, date, u"d/m/y"_s, 0));
    EXPECT_EQ(date, 0.0);
    EXPECT_TRUE(TDateHelper::ConvertDate(u"29/02/2024"_s, date, u"d/m/y"_s, 0));
    EXPECT_DOUBLE_EQ(date, at13(2024, 2, 29));
}

// LocateMonth returns 1 to 12 for a month name or prefix in several languages, or 0. Names shorter
// than three letters, or letters that match more than one month, give 0.
TEST_F(DateHelperTest, MonthNames)
{
    const struct
    {
        QString text;
        int month;
        const char *rule;
    } cases[] = {
        {u"Sept"_s, 9, "prefix of the English name"},
        {u"Ma"_s, 0, "shorter than three letters"},
        {u"JU"_s, 0, "ambiguous two letters"},
        {u"JUL"_s, 7, "abbreviation"},
        {u"juillet"_s, 7, "French"},
        {u"dŽc"_s, 12, "mis-decoded French"},
        {u"Maart"_s, 3, "Afrikaans"},
        {u"Dezember"_s, 12, "German"},
        {u"xyz"_s, 0, "no month"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TDateHelper::LocateMonth(c.text), c.month);
    }

    // MonthToEnglish rewrites foreign month names, mis-decoded ones included, to English. A full
    // name becomes a full name, while the abbreviated mis-decoded août becomes Aug. English names
    // and text without a month come back unchanged, case included.
    const struct
    {
        QString text;
        QString english;
        const char *rule;
    } translations[] = {
        {u"Januar 2020"_s, u"January 2020"_s, "German January"},
        {u"January 2020"_s, u"January 2020"_s, "English January is not extended"},
        {u"FEBRUARY"_s, u"FEBRUARY"_s, "English February is not extended"},
        {u"1 aožt"_s, u"1 Aug"_s, "mis-decoded août"},
        {u"März"_s, u"March"_s, "German March"},
        {u"12/05/2020"_s, u"12/05/2020"_s, "digits only"},
    };
    for (const auto &c : translations) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TDateHelper::MonthToEnglish(c.text), c.english);
    }
}

TEST_F(DateHelperTest, RegionalMonthNamesAndSeparator)
{
    // With German-like regional settings, regional abbreviations such as Mär and Okt are found.
    // The regional dot separator leads the separator list and stays there even with the dot flag
    // off.
    SetRegionalSettings(TRegionalSettings::germanLike());
    EXPECT_EQ(TDateHelper::LocateMonth(u"Mär"_s), 3);
    EXPECT_EQ(TDateHelper::LocateMonth(u"Okt"_s), 10);
    EXPECT_EQ(TDateHelper::GetDateSeparators(), (QStringList{u"."_s, u"/"_s, u"-"_s, u"'"_s}));
    TDateHelper::ConsiderDotAsSeparator(false);
    EXPECT_EQ(TDateHelper::GetDateSeparators(), (QStringList{u"."_s, u"/"_s, u"-"_s, u"'"_s}))
        << "the regional separator stays";
    TDateHelper::ConsiderDotAsSeparator(true);
    // 15 cannot be a month, so the German numeric date reads as 15 March under any order.
    expectDates({
        {u"15.03.2020"_s, QDate(2020, 3, 15), "German numeric date"},
        {u"3 Mär 2021"_s, QDate(2021, 3, 3), "German regional abbreviation"},
    });
}

TEST(DateHelperState, StartsFromTheRegionalShortDateFormatAndTheClock)
{
    // Runs without the fixture to see the starting state: m/d/y, dots on, and both the current
    // year and the missing-year value at 2026.
    ScopedDefaults defaults;
    EXPECT_EQ(TDateHelper::GetPreferredDateFormat(), u"m/d/y"_s);
    EXPECT_EQ(TDateHelper::GetCurrentYear(), 2026);
    EXPECT_EQ(TDateHelper::GetYearIfMissing(), 2026);
    EXPECT_TRUE(TDateHelper::IsDotConsideredAsSeparator());

    TRegionalSettings yearFirst = TRegionalSettings::usLike();
    yearFirst.ShortDateFormat = u"yyyy-MM-dd"_s;
    SetRegionalSettings(yearFirst);
    // After ResetState, a year-first regional short date format gives y/m/d as both the preferred
    // and the confirmed order.
    TDateHelper::ResetState();
    EXPECT_EQ(TDateHelper::GetPreferredDateFormat(), u"y/m/d"_s);
    EXPECT_EQ(TDateHelper::GetConfirmedDateFormat(), u"y/m/d"_s);
}

TEST(DateHelperState, FormatLookups)
{
    ScopedDefaults defaults;
    // The three built-in orders, in the index order the lookups below use.
    EXPECT_EQ(TDateHelper::GetDefaultDateFormats(), (QStringList{u"m/d/y"_s, u"d/m/y"_s, u"y/m/d"_s}));
    // Lookups accept upper case and regional patterns: yyyy-MM-dd maps to index 2, y/m/d. Unknown
    // text gives -1.
    EXPECT_EQ(TDateHelper::GetDateFormatIndex(u"D/M/Y"_s), 1);
    EXPECT_EQ(TDateHelper::GetDateFormatIndex(u"yyyy-MM-dd"_s), 2);
    EXPECT_EQ(TDateHelper::GetDateFormatIndex(u"x"_s), -1);
    // A negative index gives the first order, and an index past the end gives an empty string. A
    // caller's own list replaces the built-in one.
    EXPECT_EQ(TDateHelper::GetDateFormatByIndex(-5), u"m/d/y"_s);
    EXPECT_EQ(TDateHelper::GetDateFormatByIndex(3), QString());
    const QStringList own = {u"a"_s, u"b"_s};
    EXPECT_EQ(TDateHelper::GetDateFormatByIndex(1, &own), u"b"_s);

    TDateHelper::SetPreferredDateFormat(u"Y/M/D"_s);
    EXPECT_EQ(TDateHelper::GetCurrentDateFormat(), u"y/m/d"_s);
    TDateHelper::SetPreferredDateFormat(u"Q"_s);
    EXPECT_EQ(TDateHelper::GetPreferredDateFormat(), u"m/d/y"_s) << "unknown letters give m/d/y";

    EXPECT_TRUE(TDateHelper::IsDate(u"12/31/2020"_s));
    EXPECT_FALSE(TDateHelper::IsDate(u"hello"_s));

    // With the missing year at 0 and yearToUse 0, a text without a year has no year to add and is
    // rejected.
    TDateHelper::SetYearIfMissing(0);
    double date = 0;
    EXPECT_FALSE(TDateHelper::ConvertDate(u"5 Jan"_s, date, 0)) << "no year to add";
}

TEST(DateHelperState, NormalizeDateFormat)
{
    const struct
    {
        QString format;
        QString expected;
    } cases[] = {
        {u"MM/DD/YYYY"_s, uR"(MM"/"DD"/"YYYY)"_s},
        {u"DD.MM.YYYY"_s, uR"(DD"."MM"."YYYY)"_s},
        {u"YYYY-MM-DD"_s, uR"(YYYY"-"MM"-"DD)"_s},
        {uR"(d"/"m)"_s, uR"(d"/"m)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(TDateHelper::NormalizeDateFormat(c.format), c.expected);
    }
}

TEST_F(DateHelperTest, LongTextsAreRefused)
{
    // Texts of 100000 characters and long repeats of slashes, month names or times must all be
    // refused with the date set to 0.
    const QString texts[] = {QString(100000, u'1'), u"1/"_s.repeated(50000), u"Jan 1 "_s.repeated(20000),
                             u"12:30:45 "_s.repeated(10000)};
    for (const QString &text : texts) {
        double date = -1;
        EXPECT_FALSE(TDateHelper::ConvertDate(text, date, 0));
        EXPECT_EQ(date, 0.0);
    }
}

TEST_F(DateHelperTest, NeverFailsHalfway)
{
    // Texts built from the characters the rules react to: a rejection always
    // leaves the date at 0, a success gives a positive date or the leap-day 0.
    const QString alphabet = u"0123456789/.-, :T'#()$+€JANFEBDECMONUTCSTNDRDaoûtŽž\u00A0\u0080"_s;
    // The fixed seed makes the 20000 texts the same on every run, so a failure can be replayed.
    // The ASSERT stops at the first bad text and prints it.
    QRandomGenerator random(1234);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // bounded(0, 24) gives lengths 0 to 23, so the empty text can also be drawn.
        const int length = random.bounded(0, 24);
        for (int k = 0; k < length; ++k)
            text.append(alphabet.at(random.bounded(alphabet.size())));
        double date = -1;
        const bool ok = TDateHelper::ConvertDate(text, date, 0);
        if (!ok)
            ASSERT_EQ(date, 0.0) << text.toStdString();
        else
            ASSERT_GE(date, 0.0) << text.toStdString();
    }
}

TEST_F(DateHelperTest, RealStatementDatesConfirmTheirOrder)
{
    QUIRLON_REQUIRE_SHARED();
    // Files whose dates the rules do not read, or read without proving the
    // order a careful reader sees.
    const QHash<QString, QPair<int, QString>> exceptions = {
        {u"at_raiffeisen_header_footer.csv"_s, {1, u"d/m/y"_s}}, // a junk row in the date column
        {u"au_woolworths_money.csv"_s, {2, u"m/d/y"_s}},         // "Pending"; named months prove nothing
        {u"ca_bmo_credit_title.csv"_s, {0, u"m/d/y"_s}},         // compact yyyymmdd proves nothing
        {u"cd_tmb_drcr_suffix.csv"_s, {0, u"m/d/y"_s}},          // named months
        {u"cn_bocom_debit_jiedai_flag.csv"_s, {0, u"m/d/y"_s}},  // days 01-05 equal their months
        {u"de_gls.csv"_s, {0, u"m/d/y"_s}},                      // one row, day 10
        {u"es_paypal_decimal_comma.csv"_s, {0, u"m/d/y"_s}},     // only "2/1/2020"
        {u"eu_tab_noheader.csv"_s, {0, u"m/d/y"_s}},             // plain digits
        {u"in_sbi_tsv_lakh_year3213.tsv"_s, {0, u"m/d/y"_s}},    // named months
        {u"it_satispay_month_names.csv"_s, {0, u"m/d/y"_s}},     // named months
        {u"lt_danske_multiline.csv"_s, {2, u"m/d/y"_s}},         // two continuation lines of quoted cells
        {u"monefy_app.csv"_s, {0, u"m/d/y"_s}},                  // only 06/12/2021
        {u"uk_johnlewis_card_2020.csv"_s, {0, u"m/d/y"_s}},      // named months
        {u"us_capitalone.csv"_s, {0, u"m/d/y"_s}},               // day 02 only
    };
    const QList<TCorpusColumn> columns = ReadCorpusColumns();
    // At least 28 columns must be found, so a shrunken corpus fails instead of passing with little
    // read.
    ASSERT_GE(columns.size(), 28);
    for (const TCorpusColumn &column : columns) {
        SCOPED_TRACE(column.file.toStdString());
        ASSERT_FALSE(column.dates.isEmpty());
        const auto expected = exceptions.value(column.file, {0, column.dateOrder});
        // Each file starts fresh, so its confirmed order comes only from its own dates.
        TDateHelper::SetPreferredDateFormat(u"M/D/Y"_s);
        int refused = 0;
        for (const QString &text : column.dates) {
            double date = 0;
            refused += TDateHelper::ConvertDate(text, date, 0) ? 0 : 1;
        }
        EXPECT_EQ(refused, expected.first);
        EXPECT_EQ(TDateHelper::GetConfirmedDateFormat(), expected.second);
    }
}

namespace {

// Everything one conversion shows: the return value, the written date and the confirmed order left
// afterwards. The defaulted == compares all three, the date exactly.
struct DateReading
{
    bool ok = false;
    double date = 0;
    QString confirmed;

    bool operator==(const DateReading &) const = default;
};

// Reads one text through the given converter from a fresh file state and captures the result.
template <typename Convert>
DateReading readDate(const QString &text, const QString &format, int yearToUse, Convert convert)
{
    // Setting the preferred order to its own value starts a new file without changing the order. A
    // reading therefore never inherits the confirmed order of the text read before it, and both
    // converters begin alike.
    TDateHelper::SetPreferredDateFormat(TDateHelper::GetPreferredDateFormat());
    DateReading reading;
    reading.ok = convert(text, reading.date, format, yearToUse);
    reading.confirmed = TDateHelper::GetConfirmedDateFormat();
    return reading;
}

// Builds the texts for the shortcut comparison: every short text drawn from a few digits and
// separators, then random numeric dates.
QStringList numericDateTexts()
{
    QStringList texts = {QString()};
    QStringList layer = {QString()};
    // Each pass appends one character to every text of the previous layer, so the layer for a
    // given length holds every combination of that length.
    for (int length = 1; length <= 5; ++length) {
        QStringList next;
        for (const QString &prefix : std::as_const(layer))
            for (const QChar c : u"0139/-.,")
                next << prefix + c;
        texts << next;
        layer = next;
    }
    // Fixed seed, so the random texts repeat on every run.
    QRandomGenerator random(20261214);
    const QStringView separators = u"/-.,";
    auto number = [&](int digits) {
        QString s;
        for (int i = 0; i < digits; ++i)
            s += QChar(u'0' + random.bounded(10));
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const QChar a = separators[random.bounded(4)];
        // The second separator is redrawn in about one case in four (it may still equal the
        // first), so mixed layouts such as 1/2-3 are covered.
        const QChar b = random.bounded(4) == 0 ? separators[random.bounded(4)] : a;
        // Parts get 1 to 4, 1 to 2 and 1 to 4 digits. With the two-part text and a lone run of 4
        // to 8 digits, each pass adds three texts.
        const int d1 = 1 + int(random.bounded(4));
        const int d2 = 1 + int(random.bounded(2));
        const int d3 = 1 + int(random.bounded(4));
        texts << number(d1) + a + number(d2) + b + number(d3) << number(d1) + a + number(d2)
              << number(4 + int(random.bounded(5)));
    }
    return texts;
}

} // namespace

// The shortcuts for dates of digits and separators and for texts without a
// significant digit must read what every step reads, confirmed order
// included, whatever the order, year and dot rule.
TEST_F(DateHelperTest, ShortcutsAgreeWithAllSteps)
{
    QStringList texts = numericDateTexts();
    // Real column dates and amounts are added when the shared corpus is available; otherwise only
    // the built texts are compared.
    const QList<TCorpusColumn> real = QUIRLON_SHARED_AVAILABLE() ? ReadCorpusColumns() : QList<TCorpusColumn>();
    for (const TCorpusColumn &column : real)
        texts << column.dates << column.amounts;
    // Texts without a significant digit are refused at once.
    texts << u"20091224120000[0:GMT]"_s << u"2012:03:01"_s << u"2019.04.19."_s << u"24 lug 2024. 02:59:45"_s
          << u"20091224120000"_s << u"2020.01.02."_s;
    texts << u"OPENING BALANCE"_s << u"Auftraggeber / Empfänger"_s << u"JAN 00"_s << u"00.00.0000"_s
          << u"TRANSFER FROM SMITH, JOHN"_s << u"Wednesday, January"_s << u"0/0/0"_s << u"dec-00"_s;
    // The two lambdas give both member functions one call shape, so readDate can take either.
    const auto fast = [](const QString &s, double &d, const QString &f, int y) {
        return TDateHelper::ConvertDate(s, d, f, y);
    };
    const auto full = [](const QString &s, double &d, const QString &f, int y) {
        return TDateHelper::ConvertDateByAllSteps(s, d, f, y);
    };
    // Every combination of dot rule, order (the empty one included) and year argument 0 or -1 is
    // checked. DateReading's equality includes the confirmed order, so a shortcut that writes the
    // right date but confirms a different order still fails.
    for (const bool dots : {true, false}) {
        TDateHelper::ConsiderDotAsSeparator(dots);
        for (const QString &format : {u"m/d/y"_s, u"d/m/y"_s, u"y/m/d"_s, QString()}) {
            for (const int year : {0, -1}) {
                SCOPED_TRACE(format.toStdString() + (dots ? " dots" : " no dots") + " year " + std::to_string(year));
                for (const QString &text : std::as_const(texts))
                    ASSERT_EQ(readDate(text, format, year, fast), readDate(text, format, year, full))
                        << text.toStdString();
            }
        }
    }
}

// A run of equal texts reads as each alone would, and the rows of the run
// keep one shared text; a new text starts a new run.
TEST_F(DateHelperTest, DateRunsReadOnceAndShareTheirText)
{
    // The reader is built with D/M/Y, the same order passed to ConvertDate below.
    TDateRunReader reader(u"D/M/Y"_s);
    // Texts of their own, as cells are, not shared literals.
    QStringList texts;
    // Two equal dates, two equal non-dates, then a new date, each built by fromUtf8 so that equal
    // texts hold separate data.
    for (const char *text : {"13.01.2024", "13.01.2024", "OPENING", "OPENING", "02.03.2024"})
        texts << QString::fromUtf8(text);
    QStringList kept;
    for (const QString &text : texts) {
        double fromRun = -1;
        double alone = -1;
        // The run reader must agree with ConvertDate on validity and, for valid texts, on the
        // date. The non-date OPENING still becomes the reader's current text.
        const bool valid = reader.read(text, fromRun);
        EXPECT_EQ(valid, TDateHelper::ConvertDate(text, alone, u"D/M/Y"_s, 0)) << text.toStdString();
        if (valid) {
            EXPECT_EQ(fromRun, alone) << text.toStdString();
        }
        EXPECT_EQ(reader.text(), text);
        kept << reader.text();
    }
    // Within a run the reader keeps the first text, so the second row's kept text shares that
    // text's data rather than the later copy's. OPENING starts a new run and shares nothing with
    // it.
    EXPECT_TRUE(kept.at(0).isSharedWith(kept.at(1)));
    EXPECT_FALSE(kept.at(0).isSharedWith(texts.at(1))) << "the run's first text is kept, not the later copies";
    EXPECT_FALSE(kept.at(1).isSharedWith(kept.at(2)));
}
