/*
 * Tests how locales turn into language entries. Each entry has a code (the language, or
 * language-country, in lower case joined by '-') and a caption (the code, the native language name
 * and, optionally, the native country name). The menu and editor lists are built from a translator
 * whose search path can include a folder of extra .lng files. The tests check which codes the
 * lists offer, that captions are unique and sorted without case, and which entry the menu ticks
 * for the language set.
 */
#include "services/translator_locales.h"

#include "support/TestFiles.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The entries' codes, sorted, as "de en en-ca".
std::string codesOf(const QList<TMyLocaleInfo> &entries)
{
    QStringList codes;
    for (const TMyLocaleInfo &info : entries)
        codes.append(info.CountryLanguage);
    codes.sort();
    return codes.join(u' ').toStdString();
}

std::string sortedCodes(QStringList codes)
{
    codes.sort();
    return codes.join(u' ').toStdString();
}

// Returns a pointer into entries, valid only while that list lives.
const TMyLocaleInfo *findCode(const QList<TMyLocaleInfo> &entries, const QString &code)
{
    for (const TMyLocaleInfo &info : entries)
        if (info.CountryLanguage == code)
            return &info;
    return nullptr;
}

void expectSortedAndUniqueCaptions(const QList<TMyLocaleInfo> &entries)
{
    // Captions are compared case-folded, so two that differ only in case count as duplicates, and
    // no caption may sort before its predecessor when case is ignored.
    QSet<QString> captions;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_FALSE(captions.contains(entries[i].Caption.toCaseFolded())) << entries[i].Caption.toStdString();
        captions.insert(entries[i].Caption.toCaseFolded());
        if (i > 0) {
            EXPECT_LE(entries[i - 1].Caption.compare(entries[i].Caption, Qt::CaseInsensitive), 0)
                << entries[i - 1].Caption.toStdString() << " before " << entries[i].Caption.toStdString();
        }
    }
}

} // namespace

TEST(TranslatorLocales, DescribesALocaleWithOrWithoutItsCountry)
{
    struct Case
    {
        const char16_t *locale;
        bool withCountry;
        const char16_t *code;
        const char16_t *caption;
    };
    // Passing false drops the country from both code and caption, so en_US gives "en". The
    // language is always the code before '-', and the country is the territory code in lower case
    // even when the code leaves it out.
    const Case cases[] = {
        {u"en_CA", true, u"en-ca", u"en - English (Canada)"},
        {u"en_US", false, u"en", u"en - English"},
        {u"de_AT", true, u"de-at", u"de - Deutsch (Österreich)"},
        {u"de_DE", false, u"de", u"de - Deutsch"},
        {u"fr_CA", true, u"fr-ca", u"fr - français (Canada)"},
        {u"pt_BR", true, u"pt-br", u"pt - português (Brasil)"},
        {u"uk_UA", false, u"uk", u"uk - українська"},
    };
    for (const Case &c : cases) {
        const QLocale locale(QString::fromUtf16(c.locale));
        SCOPED_TRACE(locale.name().toStdString());
        const TMyLocaleInfo info = TTessalyTranslator::GetMyLocaleInfo(locale, c.withCountry);
        EXPECT_EQ(info.CountryLanguage, QString::fromUtf16(c.code));
        EXPECT_EQ(info.Caption, QString::fromUtf16(c.caption));
        EXPECT_EQ(info.Language, info.CountryLanguage.section(u'-', 0, 0));
        EXPECT_EQ(info.Country, QLocale::territoryToCode(locale.territory()).toLower());
    }
    // GetLanguageForLocale gives just the code of the same description.
    EXPECT_EQ(TTessalyTranslator::GetLanguageForLocale(QLocale(u"pt_BR"_s), true), u"pt-br"_s);
    EXPECT_EQ(TTessalyTranslator::GetLanguageForLocale(QLocale(u"pt_BR"_s), false), u"pt"_s);
}

TEST(TranslatorLocales, LanguageMenuOffersEachAvailableTranslationOnce)
{
    QTemporaryDir maker;
    // A de-at.lng file in an added folder provides that translation through the translator's
    // search path.
    WriteFileBytes(maker.filePath(u"de-at.lng"_s), "[TfmMain]\n10003=Suchen\n");
    TTessalyTranslator translator(u"QuirlonTest"_s);
    translator.AddPathInFront(maker.path());

    const QList<TMyLocaleInfo> entries = LanguageMenuEntries(translator);
    // The menu holds exactly the built-in languages plus de-at, each once.
    EXPECT_EQ(codesOf(entries), sortedCodes(BuiltInLanguages() << u"de-at"_s)) << "each locale offers its country code when translated, else its language";
    expectSortedAndUniqueCaptions(entries);
    ASSERT_NE(findCode(entries, u"en-ca"_s), nullptr);
    EXPECT_EQ(findCode(entries, u"en-ca"_s)->Caption, u"en - English (Canada)"_s);
    EXPECT_EQ(findCode(entries, u"de"_s)->Caption, u"de - Deutsch"_s);
    EXPECT_EQ(findCode(entries, u"de-at"_s)->Caption, u"de - Deutsch (Österreich)"_s);
}

// The menu ticks what the windows show: a language without a translation
// (the first start's "default") shows the built-in English texts.
TEST(TranslatorLocales, LanguageMenuTicksTheLanguageShown)
{
    QTemporaryDir maker;
    WriteFileBytes(maker.filePath(u"de-at.lng"_s), "[TfmMain]\n10003=Suchen\n");
    TTessalyTranslator translator(u"QuirlonTest"_s);
    translator.AddPathInFront(maker.path());
    const QList<TMyLocaleInfo> entries = LanguageMenuEntries(translator);
    // Any language without its own translation ticks the English entry, whether it is "default", a
    // country with no file of its own, or an unknown code.
    const struct
    {
        const char16_t *language;
        const char16_t *ticked;
    } cases[] = {
        {u"default", u"en"}, {u"de", u"de"}, {u"de-at", u"de-at"}, {u"en-ca", u"en-ca"},
        {u"en-us", u"en"},   // no such translation: English shows
        {u"xx", u"en"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.language).toStdString());
        translator.SetLanguage(QString::fromUtf16(c.language));
        EXPECT_EQ(LanguageMenuTickedCode(entries, translator), QString::fromUtf16(c.ticked));
    }
}

TEST(TranslatorLocales, EditorListsEveryLanguageOrOnlyTranslatedOnes)
{
    TTessalyTranslator translator(u"QuirlonTest"_s);
    // Passing true limits the list to languages that have a translation, here the built-in ones.
    // Passing false lists locales with their countries, but no region codes such as en-001.
    const QList<TMyLocaleInfo> existing = LanguageListEntries(translator, true);
    EXPECT_EQ(codesOf(existing), sortedCodes(BuiltInLanguages()));
    expectSortedAndUniqueCaptions(existing);

    const QList<TMyLocaleInfo> all = LanguageListEntries(translator, false);
    expectSortedAndUniqueCaptions(all);
    for (const char16_t *code : {u"de", u"de-at", u"de-ch", u"en", u"en-ca", u"en-us", u"ja-jp", u"uk-ua"})
        EXPECT_NE(findCode(all, QString::fromUtf16(code)), nullptr) << QString::fromUtf16(code).toStdString();
    EXPECT_EQ(findCode(all, u"en-001"_s), nullptr) << "regions are no countries";
}

TEST(TranslatorLocales, PlainNativeNameDropsTheRegionalFlavour)
{
    EXPECT_EQ(PlainNativeLanguageName(QLocale(u"en_GB"_s)), u"English"_s);
    EXPECT_EQ(PlainNativeLanguageName(QLocale(u"es_MX"_s)), u"español"_s);
    EXPECT_EQ(PlainNativeLanguageName(QLocale(u"ru_RU"_s)), u"русский"_s);
    // Serbian in Latin and in Cyrillic script must give different names.
    EXPECT_NE(PlainNativeLanguageName(QLocale(u"sr_Latn_RS"_s)), PlainNativeLanguageName(QLocale(u"sr_Cyrl_RS"_s)))
        << "each script keeps its own spelling";
}

TEST(TranslatorLocales, ALanguageInASecondScriptDoesNotTakeItsCode)
{
    TTessalyTranslator translator(u"QuirlonTest"_s);
    const QList<TMyLocaleInfo> all = LanguageListEntries(translator, false);
    // A locale in a second script must not take over the entry for a code: "en" stays "English",
    // and sr-rs keeps the Cyrillic caption expected here.
    ASSERT_NE(findCode(all, u"en"_s), nullptr);
    EXPECT_EQ(findCode(all, u"en"_s)->Caption, u"en - English"_s);
    ASSERT_NE(findCode(all, u"sr-rs"_s), nullptr);
    EXPECT_EQ(findCode(all, u"sr-rs"_s)->Caption, u"sr - српски (Србија)"_s);
}
