/*
 * Holds one process-wide TRegionalSettings, built from the system locale the first time it is
 * read, and the factories that derive settings from a QLocale. RegionalSettings and
 * MutableRegionalSettings both reach the same function-local optional, so the first call of either
 * fills it. SetRegionalSettings replaces the value, and ResetRegionalSettings empties it so the
 * next read rebuilds it from QLocale::system(). TListSeparatorScope writes its own list separator
 * on construction and puts the saved one back in its destructor. AnsiCodePageForLanguage gives
 * fromLocale the code page number for the locale's language and script.
 */
#include "services/RegionalSettings.h"

#include <optional>

namespace {

// A function-local static is created on first use, so it does not depend on the order in which
// other translation units initialise. Empty means the settings have not been read from the system
// yet.
std::optional<TRegionalSettings> &current()
{
    static std::optional<TRegionalSettings> settings;
    return settings;
}

// Index 0 holds January and index 11 holds December, because QLocale::monthName takes 1-based
// month numbers.
QStringList monthNames(const QLocale &locale, QLocale::FormatType format)
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << locale.monthName(month, format);
    return names;
}

// The first non-letter in a date format is taken as the separator: "dd.MM.yyyy" gives '.' and
// "yyyy-MM-dd" gives '-'. A format made only of letters, or an empty one, falls back to '/'.
QChar firstSeparatorIn(const QString &format)
{
    for (QChar c : format)
        if (!c.isLetter())
            return c;
    return u'/';
}

// One exception to the default 1252: a language and the code page it gets instead.
struct CodePageRule
{
    QLocale::Language language;
    int codePage;
};

// Languages whose 8-bit code page is not the western one.
constexpr CodePageRule kCodePageRules[] = {
    {QLocale::Polish, 1250},     {QLocale::Czech, 1250},      {QLocale::Slovak, 1250},
    {QLocale::Hungarian, 1250},  {QLocale::Slovenian, 1250},  {QLocale::Croatian, 1250},
    {QLocale::Romanian, 1250},   {QLocale::Albanian, 1250},   {QLocale::Bosnian, 1250},
    {QLocale::Russian, 1251},    {QLocale::Ukrainian, 1251},  {QLocale::Belarusian, 1251},
    {QLocale::Bulgarian, 1251},  {QLocale::Macedonian, 1251}, {QLocale::Kazakh, 1251},
    {QLocale::Kyrgyz, 1251},     {QLocale::Mongolian, 1251},  {QLocale::Tatar, 1251},
    {QLocale::Greek, 1253},      {QLocale::Turkish, 1254},    {QLocale::Azerbaijani, 1254},
    {QLocale::Hebrew, 1255},     {QLocale::Arabic, 1256},     {QLocale::Persian, 1256},
    {QLocale::Urdu, 1256},       {QLocale::Lithuanian, 1257}, {QLocale::Latvian, 1257},
    {QLocale::Estonian, 1257},   {QLocale::Vietnamese, 1258}, {QLocale::Japanese, 932},
    {QLocale::Korean, 949},
};

} // namespace

// Chinese and Serbian depend on the script, so they are decided before the table. Traditional
// Chinese script gives 950 and any other Chinese script gives 936. Serbian in Latin script gives
// 1250, otherwise 1251. All other languages take the first matching table row, and a language not
// listed gets 1252.
int AnsiCodePageForLanguage(QLocale::Language language, QLocale::Script script)
{
    if (language == QLocale::Chinese)
        return script == QLocale::TraditionalChineseScript ? 950 : 936;
    if (language == QLocale::Serbian)
        return script == QLocale::LatinScript ? 1250 : 1251;
    for (const CodePageRule &rule : kCodePageRules)
        if (rule.language == language)
            return rule.codePage;
    return 1252;
}

TRegionalSettings TRegionalSettings::fromLocale(const QLocale &locale)
{
    TRegionalSettings s;
    // QLocale returns separators as strings, and only the first QChar of each is kept.
    s.DecimalSeparator = locale.decimalPoint().at(0);
    s.ThousandSeparator = locale.groupSeparator().at(0);
    // Linux has no list separator setting; follow what desktop platforms do.
    s.ListSeparator = s.DecimalSeparator == u',' ? u';' : u',';
    s.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    // Derived from the format read just above, so the format must be set first; a locale whose
    // short format is "dd.MM.yy" gets '.'.
    s.DateSeparator = firstSeparatorIn(s.ShortDateFormat);
    s.ShortMonthNames = monthNames(locale, QLocale::ShortFormat);
    s.LongMonthNames = monthNames(locale, QLocale::LongFormat);
    s.AnsiCodePage = AnsiCodePageForLanguage(locale.language(), locale.script());
    return s;
}

TRegionalSettings TRegionalSettings::usLike()
{
    // Separators and month names come from the English/United States locale, and the short date
    // format is then pinned. DateSeparator keeps the value fromLocale derived from the locale's
    // own format.
    TRegionalSettings s = fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    s.ShortDateFormat = QStringLiteral("M/d/yyyy");
    return s;
}

TRegionalSettings TRegionalSettings::germanLike()
{
    // As usLike, but from German/Germany, with the short date format pinned to day, month and year
    // separated by dots.
    TRegionalSettings s = fromLocale(QLocale(QLocale::German, QLocale::Germany));
    s.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    return s;
}

// Goes through MutableRegionalSettings, so a first read also fills the value from the system
// locale.
const TRegionalSettings &RegionalSettings()
{
    return MutableRegionalSettings();
}

TRegionalSettings &MutableRegionalSettings()
{
    // The optional is empty only on first use and after ResetRegionalSettings, so the system
    // locale is read again only then. Values written through SetRegionalSettings or through the
    // returned reference last until the next reset.
    if (!current())
        current() = TRegionalSettings::fromLocale(QLocale::system());
    return *current();
}

void SetRegionalSettings(const TRegionalSettings &settings)
{
    // Overwrites the whole value, including a list separator that a live TListSeparatorScope
    // changed; that scope still writes its saved separator back when it is destroyed.
    current() = settings;
}

void ResetRegionalSettings()
{
    // The next RegionalSettings or MutableRegionalSettings call rebuilds the settings from
    // QLocale::system().
    current().reset();
}

// The current separator is saved before the new one is written, so scopes nest: when they end in
// reverse order, each destructor restores the value that was in effect when it was built.
TListSeparatorScope::TListSeparatorScope(QChar separator)
    : FSaved(RegionalSettings().ListSeparator)
{
    MutableRegionalSettings().ListSeparator = separator;
}

TListSeparatorScope::~TListSeparatorScope()
{
    MutableRegionalSettings().ListSeparator = FSaved;
}
