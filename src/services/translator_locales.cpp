/*
 * Supplies locale data for the language menu and the translation editor: the plain native name of
 * a language, the locale an installer recorded, and the platform's country locales.
 * LanguageMenuEntries and LanguageListEntries walk KnownLocales and turn each locale into codes
 * and captions with GetMyLocaleInfo. They ask the translator once per code through TAvailability,
 * drop repeats through TOffered and sort the result by caption.
 */
#include "services/translator_locales.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kDefaultSystemConfigFolder = u"/etc/xdg"_s;
const QString kMakerFolderName = u"Tallyworks"_s;
const QString kInstallerLanguageFileName = u"installer-language"_s;
constexpr qint64 kMaxInstallerFileBytes = 256; // one locale name

// Qt names the language of regional locales with their flavour ("Canadian
// English"); the shortest name among the locales of one language and script
// is the plain one.
QHash<QPair<int, int>, QString> buildPlainNames()
{
    QHash<QPair<int, int>, QString> names;
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : all) {
        const QString name = locale.nativeLanguageName();
        if (name.isEmpty())
            continue;
        QString &plain = names[{locale.language(), locale.script()}];
        // Keyed by language and script, so Serbian in Cyrillic and in Latin get separate names; on
        // equal length the first locale in Qt's order keeps its name.
        if (plain.isEmpty() || name.size() < plain.size())
            plain = name;
    }
    return names;
}

QStringList systemConfigFolders()
{
    QStringList folders;
    // Relative entries are dropped, and an empty or unset variable falls back to /etc/xdg.
    // Example: "/opt/x:conf:/etc/xdg" gives "/opt/x" and "/etc/xdg".
    const QStringList listed = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : listed)
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    return folders.isEmpty() ? QStringList{kDefaultSystemConfigFolder} : folders;
}

std::optional<QLocale> localeNamed(const QByteArray &firstLine)
{
    QString name = QString::fromUtf8(firstLine).trimmed();
    // Encoding and modifier suffixes are cut, so "de_DE.UTF-8" and "sr_RS@latin" become "de_DE"
    // and "sr_RS".
    const qsizetype modifier = name.indexOf(QRegularExpression(u"[.@]"_s));
    if (modifier >= 0)
        name.truncate(modifier);
    if (name.isEmpty())
        return std::nullopt;
    const QLocale locale(name);
    // A locale whose language comes out as C counts as no locale.
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return locale;
}

bool hasCountryCode(const QLocale &locale)
{
    const QString code = QLocale::territoryToCode(locale.territory());
    // Numeric region codes such as "001" and empty codes do not count.
    return code.size() == 2 && code[0].isLetter() && code[1].isLetter();
}

bool captionLess(const TMyLocaleInfo &a, const TMyLocaleInfo &b)
{
    return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0;
}

// Availability looked up once per code: the lists ask for hundreds of locales.
class TAvailability
{
public:
    explicit TAvailability(const TTessalyTranslator &translator) : FTranslator(translator) {}
    bool operator()(const QString &code)
    {
        // Results are cached only for this object's life, so each list that is built sees the disk
        // as it is at that moment.
        auto it = FKnown.constFind(code);
        if (it == FKnown.cend())
            it = FKnown.insert(code, FTranslator.IsTranslationAvailable(code));
        return it.value();
    }

private:
    const TTessalyTranslator &FTranslator;
    QHash<QString, bool> FKnown;
};

// Each caption once (ignoring case), and each code once: a language written
// in a second script ("sr" in Latin letters) would offer one code under two
// captions; the usual script comes first and wins.
struct TOffered
{
    QList<TMyLocaleInfo> entries;
    QSet<QString> captions;
    QSet<QString> codes;

    void add(const TMyLocaleInfo &info)
    {
        // Captions are compared case-folded and codes as given; the first entry to claim either
        // wins, so the order of KnownLocales decides between scripts.
        const QString caption = info.Caption.toCaseFolded();
        if (captions.contains(caption) || codes.contains(info.CountryLanguage))
            return;
        captions.insert(caption);
        codes.insert(info.CountryLanguage);
        entries.append(info);
    }
};

} // namespace

QString PlainNativeLanguageName(const QLocale &locale)
{
    // Built once, on first use, from every platform locale.
    static const QHash<QPair<int, int>, QString> names = buildPlainNames();
    return names.value({locale.language(), locale.script()});
}

std::optional<QLocale> ReadInstallerLocale(const QString &appName)
{
    if (appName.isEmpty())
        return std::nullopt;
    const QString relative = u'/' + kMakerFolderName + u'/' + appName + u'/' + kInstallerLanguageFileName;
    for (const QString &folder : systemConfigFolders()) {
        QFile file(folder + relative);
        // The first folder whose file opens decides, even when its line names no locale; later
        // folders are not tried, and at most kMaxInstallerFileBytes are read.
        if (file.open(QIODevice::ReadOnly))
            return localeNamed(file.readLine(kMaxInstallerFileBytes));
    }
    return std::nullopt;
}

const QList<QLocale> &KnownLocales()
{
    static const QList<QLocale> locales = [] {
        QList<QLocale> known =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        known.removeIf([](const QLocale &l) { return l.language() == QLocale::C || !hasCountryCode(l); });
        // QLocale(l.language()) takes the language's usual script. Locales written in it move
        // ahead, each part keeping Qt's order, so their captions and codes are claimed before
        // those of a second script.
        std::stable_partition(known.begin(), known.end(), [](const QLocale &l) {
            return l.script() == QLocale(l.language()).script();
        });
        return known;
    }();
    return locales;
}

QList<TMyLocaleInfo> LanguageMenuEntries(const TTessalyTranslator &translator)
{
    TAvailability available(translator);
    TOffered offered;
    for (const QLocale &locale : KnownLocales()) {
        TMyLocaleInfo info = TTessalyTranslator::GetMyLocaleInfo(locale, true);
        // Example: en_CA offers "en-ca" when that translation exists, else "en". Locales that fall
        // back to the same code share one entry.
        if (!available(info.CountryLanguage))
            info = TTessalyTranslator::GetMyLocaleInfo(locale, false);
        if (available(info.CountryLanguage))
            offered.add(info);
    }
    QList<TMyLocaleInfo> entries = offered.entries;
    std::stable_sort(entries.begin(), entries.end(), captionLess);
    return entries;
}

QString LanguageMenuTickedCode(const QList<TMyLocaleInfo> &entries, const TTessalyTranslator &translator)
{
    const QString current = translator.Language();
    // Example: a current "default" with neither file nor resource is shown as "en". The match
    // ignores case and returns the entry's own spelling.
    const QString shown = translator.IsTranslationAvailable(current) ? current : u"en"_s;
    for (const TMyLocaleInfo &entry : entries)
        if (entry.CountryLanguage.compare(shown, Qt::CaseInsensitive) == 0)
            return entry.CountryLanguage;
    return {};
}

QList<TMyLocaleInfo> LanguageListEntries(const TTessalyTranslator &translator, bool availableOnly)
{
    TAvailability available(translator);
    TOffered offered;
    for (const QLocale &locale : KnownLocales()) {
        // Each locale offers its language code before its language-country code, so the first
        // locale of a language claims the bare code and later ones only add their pairs.
        for (const bool withCountry : {false, true}) {
            const TMyLocaleInfo info = TTessalyTranslator::GetMyLocaleInfo(locale, withCountry);
            // With availableOnly false every locale is offered, with a translation or without.
            if (!availableOnly || available(info.CountryLanguage))
                offered.add(info);
        }
    }
    QList<TMyLocaleInfo> entries = offered.entries;
    std::stable_sort(entries.begin(), entries.end(), captionLess);
    return entries;
}
