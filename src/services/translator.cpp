/*
 * Holds the process's interface language and applies it to registered windows. SetLanguage stores
 * the code and re-runs Translate on every window already translated. Translate reads the current
 * language file through GetTranslateStrings, hands each numbered text to the window, then
 * registers the window. Language files are looked up first in the folder list, where the front
 * entry wins, and then among the built-in resources named LNG_<CODE>. The starting language comes
 * from the installer's locale, then the user's, each tried with and then without its country. One
 * shared instance is created on first use by Translator() and dropped by ResetTranslator().
 */
#include "services/translator.h"

#include "services/translator_file.h"
#include "services/translator_locales.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kDefaultLanguage = u"default"_s;
const QString kLanguageFileExtension = u".lng"_s;
const QString kResourceNamePrefix = u"LNG_"_s;
const QString kResourceRoot = u":/"_s;

QString withSeparator(const QString &folder)
{
    // An empty folder gives "/"; TranslatorWithPath never passes one.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

TTessalyTranslator::TTessalyTranslator(const QString &AppName, const QLocale &userLocale)
    : FLanguage(kDefaultLanguage), FCurrentLocale(userLocale), FAppName(AppName)
{
}

void TTessalyTranslator::SetLanguage(const QString &Value)
{
    FLanguage = Value;
    // The loop walks a copy, so a window whose Translate or PostTranslate registers or removes
    // windows cannot disturb the iteration; a window added that way is not translated in this
    // pass.
    const QList<ITranslatable *> forms = FTranslatedForms;
    for (ITranslatable *form : forms)
        Translate(form);
}

void TTessalyTranslator::AddPathInFront(const QString &folder)
{
    const QString path = withSeparator(folder);
    // The check compares exact text after the separator is added, so "/x" and "/x/" count as one
    // folder, and a folder already listed keeps its place instead of moving to the front.
    if (!FPathList.contains(path))
        FPathList.prepend(path);
}

bool TTessalyTranslator::Translate(ITranslatable *O)
{
    // A null window is ignored and still counts as success; every path returns true.
    if (!O)
        return true;
    const QStringList lines = GetTranslateStrings(O->GetTranslateSectionName());
    for (const QString &line : lines) {
        // A line without "=" arrives as key 0 with empty text, and a key that is not a number
        // arrives as key 0, so windows see key 0 for both.
        const TLanguageEntry entry = ParseLanguageEntry(line);
        O->Translate(entry.key, entry.text);
    }
    O->PostTranslate();
    // Registering lets SetLanguage repeat the pass later, and a window is kept once however often
    // it is translated. The list holds raw pointers, so RemoveForm has to run before a window goes
    // away.
    if (!FTranslatedForms.contains(O))
        FTranslatedForms.append(O);
    return true;
}

void TTessalyTranslator::RemoveForm(ITranslatable *O)
{
    FTranslatedForms.removeAll(O);
}

// A header without entries leaves no section behind; entries before the first
// header form the pseudo-section that serves every window.
void TTessalyTranslator::LoadLanguageFile()
{
    // The file is parsed again on each call; when neither a file nor a resource exists, the
    // content stays empty.
    FLanguageFileContent.clear();
    QStringList lines;
    GetLanguageFile(FLanguage, lines);
    QString section = kDefaultSectionName;
    QStringList *current = nullptr;
    for (const QString &line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        if (IsSectionHeader(line)) {
            section = SectionNameOfHeader(line);
            current = nullptr;
            continue;
        }
        if (!current) {
            // A section is created at its first entry and current is reset at every header, so the
            // pointer into the last pair is taken right after the append that could move it and is
            // never used across another append. A header repeated later opens a second pair of the
            // same name, which GetTranslateStrings never reaches.
            FLanguageFileContent.append({section, QStringList()});
            current = &FLanguageFileContent.last().second;
        }
        current->append(line);
    }
}

QStringList TTessalyTranslator::GetTranslateStrings(const QString &Name)
{
    // The window's own section wins, matched ignoring case, and only otherwise do the lines before
    // the first header serve. Example: a file "1=OK", "[Main]", "2=Open" gives window "main" only
    // "2=Open" and any other window "1=OK".
    LoadLanguageFile();
    for (const auto &[section, lines] : std::as_const(FLanguageFileContent))
        if (section.compare(Name, Qt::CaseInsensitive) == 0)
            return lines;
    for (const auto &[section, lines] : std::as_const(FLanguageFileContent))
        if (section == kDefaultSectionName)
            return lines;
    return QStringList();
}

void TTessalyTranslator::GetLanguageFile(const QString &aLanguage, QStringList &list) const
{
    const QString fileName = GetFileName(aLanguage);
    // A file on disk overrides the built-in resource of the same language; when neither exists,
    // list keeps what it held.
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        list = ReadLanguageFileLines(fileName);
        return;
    }
    if (IsResourceLanguageFileAvailable(aLanguage))
        list = ReadLanguageFileLines(kResourceRoot + GetResourceLanguageFileName(aLanguage));
}

bool TTessalyTranslator::IsTranslationAvailable(const QString &aLanguage) const
{
    return GetTranslationType(aLanguage) != tlftNotAvailable;
}

TTranlationLanguageFileType TTessalyTranslator::GetTranslationType(const QString &aLanguage) const
{
    // An empty code means the current language.
    const QString language = aLanguage.isEmpty() ? FLanguage : aLanguage;
    const QString fileName = GetFileName(language);
    if (!fileName.isEmpty() && QFileInfo::exists(fileName))
        return tlftFile;
    if (IsResourceLanguageFileAvailable(language))
        return tlftResource;
    return tlftNotAvailable;
}

// Without a folder: the first folder that holds the file, else the candidate
// in the last folder.
QString TTessalyTranslator::GetFileName(const QString &aLang, const QString &aPath) const
{
    // Example with folders "/a/" and "/b/" and language "de": "/a/de.lng" if it exists, else
    // "/b/de.lng" whether it exists or not. With no folders the result is empty, which callers
    // treat as no file.
    const QString fileName = (aLang.isEmpty() ? FLanguage : aLang) + kLanguageFileExtension;
    if (!aPath.isEmpty())
        return aPath + fileName;
    QString candidate;
    for (const QString &folder : FPathList) {
        candidate = folder + fileName;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return candidate;
}

QString TTessalyTranslator::GetPathToWrite() const
{
    // The front folder is the one most recently added by AddPathInFront.
    return FPathList.isEmpty() ? QString() : FPathList.first();
}

QString TTessalyTranslator::GetResourceLanguageName(const QString &aLang)
{
    // Example: "en-ca" becomes "EN_CA", so ":/LNG_EN_CA" is looked for; only the first dash is
    // replaced.
    QString name = aLang.toUpper();
    const qsizetype dash = name.indexOf(u'-');
    if (dash >= 0)
        name[dash] = u'_';
    return name;
}

QString TTessalyTranslator::GetResourceLanguageFileName(const QString &aLang) const
{
    return kResourceNamePrefix + GetResourceLanguageName(aLang.isEmpty() ? FLanguage : aLang);
}

bool TTessalyTranslator::IsResourceLanguageFileAvailable(const QString &aLang) const
{
    // An empty code is refused here because GetResourceLanguageFileName would otherwise substitute
    // the current language.
    return !aLang.isEmpty() && QFile::exists(kResourceRoot + GetResourceLanguageFileName(aLang));
}

QLocale TTessalyTranslator::GetInstallerLocale() const
{
    return ReadInstallerLocale(FAppName).value_or(FCurrentLocale);
}

// The language-country code when it has a translation, else the language
// code when that has one; empty when neither has.
QString TTessalyTranslator::availableCodeFor(const QLocale &locale) const
{
    // Example: a Canadian English locale tries "en-ca", then "en".
    for (const bool addCountry : {true, false}) {
        const QString code = GetLanguageForLocale(locale, addCountry);
        if (IsTranslationAvailable(code))
            return code;
    }
    return QString();
}

QString TTessalyTranslator::GetDefaultAvailableLanguage() const
{
    // Example: installer en_CA and user de_DE try "en-ca", "en", "de-de", "de" in that order, else
    // "default".
    for (const QLocale &locale : {GetInstallerLocale(), FCurrentLocale}) {
        const QString code = availableCodeFor(locale);
        if (!code.isEmpty())
            return code;
    }
    return kDefaultLanguage;
}

QString TTessalyTranslator::GetLanguageForLocale(const QLocale &Locale, bool AddCountry)
{
    const QString language = MyGetLocaleStr(Locale, liIsoLanguage, QString());
    if (!AddCountry)
        return language;
    // Both parts are lower case as MyGetLocaleStr gives them, e.g. "de-at".
    return language + u'-' + MyGetLocaleStr(Locale, liIsoCountry, QString());
}

QString TTessalyTranslator::GetDefaultLanguage() const
{
    return GetLanguageForLocale(FCurrentLocale, true);
}

QString TTessalyTranslator::GetDefaultCountry() const
{
    return MyGetLocaleStr(FCurrentLocale, liIsoCountry, QString());
}

TMyLocaleInfo TTessalyTranslator::GetMyLocaleInfo(const QLocale &Locale, bool CaptionCountry)
{
    TMyLocaleInfo info;
    info.Language = MyGetLocaleStr(Locale, liIsoLanguage, QString());
    info.Country = MyGetLocaleStr(Locale, liIsoCountry, QString());
    // Native names fall back to the codes when the platform knows none. Example for de_AT with
    // country: CountryLanguage "de-at", Caption "de - Deutsch (Österreich)"; without country: "de"
    // and "de - Deutsch".
    const QString nativeLanguage = MyGetLocaleStr(Locale, liNativeLanguage, info.Language);
    if (CaptionCountry) {
        info.CountryLanguage = info.Language + u'-' + info.Country;
        const QString nativeCountry = MyGetLocaleStr(Locale, liNativeCountry, info.Country);
        info.Caption = u"%1 - %2 (%3)"_s.arg(info.Language, nativeLanguage, nativeCountry);
    } else {
        info.CountryLanguage = info.Language;
        info.Caption = u"%1 - %2"_s.arg(info.Language, nativeLanguage);
    }
    return info;
}

QString TTessalyTranslator::MyGetLocaleStr(const QLocale &Locale, TLocaleItem LocaleType, const QString &Default)
{
    QString value;
    switch (LocaleType) {
    case liIsoLanguage:
        value = QLocale::languageToCode(Locale.language()).toLower();
        break;
    case liIsoCountry:
        value = QLocale::territoryToCode(Locale.territory()).toLower();
        break;
    case liNativeLanguage:
        value = PlainNativeLanguageName(Locale);
        break;
    case liNativeCountry:
        value = Locale.nativeTerritoryName();
        break;
    }
    // Any item that comes out empty yields Default.
    return value.isEmpty() ? Default : value;
}

namespace {

QString &translatorAppName()
{
    // Read only when Translator() creates the instance, so a later change does not reach an
    // existing one.
    static QString name;
    return name;
}

std::unique_ptr<TTessalyTranslator> &translatorInstance()
{
    static std::unique_ptr<TTessalyTranslator> translator;
    return translator;
}

} // namespace

void SetTranslatorAppName(const QString &name)
{
    translatorAppName() = name;
}

// Only the program's folder and the built-in files count while the starting
// language is chosen; the maker folder comes later through TranslatorWithPath.
TTessalyTranslator &Translator()
{
    std::unique_ptr<TTessalyTranslator> &translator = translatorInstance();
    if (!translator) {
        translator = std::make_unique<TTessalyTranslator>(translatorAppName());
        // applicationDirPath needs a QCoreApplication; without one the list starts empty and only
        // built-in resources are found.
        if (QCoreApplication::instance())
            translator->AddPathInFront(QCoreApplication::applicationDirPath());
        // No window is registered yet, so this call only fixes the starting language.
        translator->SetLanguage(translator->GetDefaultAvailableLanguage());
    }
    return *translator;
}

TTessalyTranslator &TranslatorWithPath(const QString &folder)
{
    TTessalyTranslator &translator = Translator();
    // A folder already listed keeps its place, and the language chosen at creation is not
    // reconsidered.
    if (!folder.isEmpty())
        translator.AddPathInFront(folder);
    return translator;
}

void ResetTranslator()
{
    // Registered windows are forgotten together with the instance.
    translatorInstance().reset();
}

QStringList BuiltInLanguages()
{
    return {u"de"_s, u"en"_s, u"en-ca"_s, u"es"_s, u"fr"_s, u"it"_s, u"pl"_s, u"pt"_s, u"ru"_s, u"uk"_s};
}
