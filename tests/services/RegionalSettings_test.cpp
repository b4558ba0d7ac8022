/*
 * Tests that TRegionalSettings built from a QLocale picks the decimal separator, list separator,
 * ANSI code page and twelve short month names. It also checks the germanLike preset and that
 * EncodeAnsi and DecodeAnsi follow the code page of the settings made current with
 * SetRegionalSettings.
 */
#include "services/CodePage.h"
#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(RegionalSettings, FollowsTheLocale)
{
    // Each case pairs a locale with the expected decimal and list separators and the ANSI code
    // page; rule labels the failure trace.
    struct Case { QLocale locale; QChar decimal; QChar list; int codePage; const char *rule; };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), u'.', u',', 1252, "western, decimal point"},
        {QLocale(QLocale::German, QLocale::Germany), u',', u';', 1252, "decimal comma gives ; as list separator"},
        {QLocale(QLocale::Polish, QLocale::Poland), u',', u';', 1250, "central European"},
        {QLocale(QLocale::Russian, QLocale::Russia), u',', u';', 1251, "Cyrillic"},
        {QLocale(QLocale::Japanese, QLocale::Japan), u'.', u',', 932, "Japanese"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), u'.', u',', 950, "traditional Chinese"},
        {QLocale(QLocale::Hebrew, QLocale::Israel), u'.', u',', 1255, "Hebrew"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TRegionalSettings s = TRegionalSettings::fromLocale(c.locale);
        EXPECT_EQ(s.DecimalSeparator, c.decimal);
        EXPECT_EQ(s.ListSeparator, c.list);
        EXPECT_EQ(s.AnsiCodePage, c.codePage);
        // Every locale must supply exactly twelve short month names.
        EXPECT_EQ(s.ShortMonthNames.size(), 12);
    }
}

TEST(RegionalSettings, GermanLikeSetHasGermanMonthsAndDateSeparator)
{
    const TRegionalSettings s = TRegionalSettings::germanLike();
    EXPECT_EQ(s.DateSeparator, u'.');
    // Month names are indexed from zero, so index 2 is the third month.
    EXPECT_EQ(s.LongMonthNames.at(2), QStringLiteral("März"));
}

TEST(CodePage, EncodesInTheRegionalCodePageWithQuestionMarksForMissingCharacters)
{
    ScopedDefaults defaults;
    // Under the default settings € maps to 0x80 and ü to 0xFC, while 中, which has no byte in that
    // page, becomes '?'.
    EXPECT_EQ(EncodeAnsi(QStringLiteral("a€ü中")), QByteArray("a\x80\xfc?"));
    TRegionalSettings polish = TRegionalSettings::usLike();
    polish.AnsiCodePage = 1250;
    // Only the code page of a US-like set is changed, so what follows tests the page alone.
    SetRegionalSettings(polish);
    // With code page 1250, ł encodes to 0xB3 and decodes back, so both directions use the page
    // that is current now.
    EXPECT_EQ(EncodeAnsi(QStringLiteral("ł")), QByteArray("\xb3"));
    EXPECT_EQ(DecodeAnsi(QByteArray("\xb3")), QStringLiteral("ł"));
}
