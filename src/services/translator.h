#pragma once

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

// A window whose texts come from the language files. Its section is named by
// GetTranslateSectionName; Translate receives one numbered text at a time and
// PostTranslate runs once after the last one of a pass.
class ITranslatable
{
public:
    virtual ~ITranslatable() = default;
    virtual void Translate(uint16_t iKey, const QString &value) = 0;
    virtual QString GetTranslateSectionName() const = 0;
    virtual void PostTranslate() {}
};

enum TTranlationLanguageFileType { tlftFile, tlftResource, tlftNotAvailable };

// One locale as the language lists show it.
struct TMyLocaleInfo
{
    uint32_t LocaleID = 0; // not filled: locales are QLocale values here
    QString Language;        // lower-case ISO 639
    QString Country;         // lower-case ISO 3166
    QString CountryLanguage; // the code offered: Language or Language-Country
    QString Caption;
};

// The locale items MyGetLocaleStr reads.
enum TLocaleItem { liIsoLanguage, liIsoCountry, liNativeLanguage, liNativeCountry };

// The process's interface language. The current language's file is read and
// parsed again for every pass, so a file changed on disk applies at the next
// pass; files hold a few hundred lines.
class TTessalyTranslator
{
public:
    // userLocale stands for the user's default locale (tests pass their own).
    explicit TTessalyTranslator(const QString &AppName, const QLocale &userLocale = QLocale::system());
    TTessalyTranslator(const TTessalyTranslator &) = delete;
    TTessalyTranslator &operator=(const TTessalyTranslator &) = delete;

    QString Language() const { return FLanguage; }
    void SetLanguage(const QString &Value);
    const QStringList &PathList() const { return FPathList; }
    // Puts folder (a separator is added) in front unless the list holds it.
    void AddPathInFront(const QString &folder);

    bool Translate(ITranslatable *O);
    void RemoveForm(ITranslatable *O);

    void LoadLanguageFile();
    QStringList GetTranslateStrings(const QString &Name);
    void GetLanguageFile(const QString &aLanguage, QStringList &list) const;

    bool IsTranslationAvailable(const QString &aLanguage) const;
    TTranlationLanguageFileType GetTranslationType(const QString &aLanguage = QString()) const;
    QString GetFileName(const QString &aLang = QString(), const QString &aPath = QString()) const;
    QString GetPathToWrite() const;

    static QString GetResourceLanguageName(const QString &aLang);
    QString GetResourceLanguageFileName(const QString &aLang = QString()) const;
    bool IsResourceLanguageFileAvailable(const QString &aLang) const;

    QLocale GetInstallerLocale() const;
    QString GetDefaultAvailableLanguage() const;
    static QString GetLanguageForLocale(const QLocale &Locale, bool AddCountry);
    static TMyLocaleInfo GetMyLocaleInfo(const QLocale &Locale, bool CaptionCountry);
    QString GetDefaultLanguage() const;
    QString GetDefaultCountry() const;
    static QString MyGetLocaleStr(const QLocale &Locale, TLocaleItem LocaleType, const QString &Default);

private:
    QString FLanguage;
    QLocale FCurrentLocale;
    QString FAppName;
    QList<ITranslatable *> FTranslatedForms;
    QList<QPair<QString, QStringList>> FLanguageFileContent;
    QStringList FPathList;

    QString availableCodeFor(const QLocale &locale) const;
};

// The name the translator created by Translator() looks its installer value up
// under; set it before the first Translator() call.
void SetTranslatorAppName(const QString &name);
// Created on first use: the program's folder on the path list and the language
// GetDefaultAvailableLanguage picks.
TTessalyTranslator &Translator();
TTessalyTranslator &TranslatorWithPath(const QString &folder);
// Drops the translator, so the next Translator() call creates a new one (tests).
void ResetTranslator();

// The built-in language codes, in the order of their resources.
QStringList BuiltInLanguages();
