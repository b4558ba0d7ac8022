#pragma once

#include "services/translator.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// The native name of a locale's language without its regional flavour
// ("English" for Canada as for the United States); empty when unknown.
QString PlainNativeLanguageName(const QLocale &locale);

// The locale the package's installer chose: the first of the system-wide
// configuration folders ($XDG_CONFIG_DIRS, else /etc/xdg) holding
// "Tallyworks/<appName>/installer-language" decides, its first line naming a
// locale ("en_CA", "de-DE"). Nothing when no such file exists or its text
// names no locale.
std::optional<QLocale> ReadInstallerLocale(const QString &appName);

// Every locale of the platform that belongs to a country: those in their
// language's usual script first, each part in Qt's order.
const QList<QLocale> &KnownLocales();

// The Language menu: for each locale its language-country code when that has
// a translation, else its language code when that has one; one entry per
// caption and per code, sorted by caption.
QList<TMyLocaleInfo> LanguageMenuEntries(const TTessalyTranslator &translator);
// The code of the entry the menu ticks: the current language's; when it has
// no translation (the "default" of a first start on a locale without one),
// the windows show their built-in English, so English's. Empty when the
// entries lack it.
QString LanguageMenuTickedCode(const QList<TMyLocaleInfo> &entries, const TTessalyTranslator &translator);

// The translation editor's lists: every language and every language-country
// pair once (by caption ignoring case, and by code), only those with a translation when
// availableOnly; sorted by caption.
QList<TMyLocaleInfo> LanguageListEntries(const TTessalyTranslator &translator, bool availableOnly);
