#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

// The user's regional format settings, read by amounts, dates, splitting and
// the writer. One process-wide value, initialised from the system locale;
// tests set it explicitly.
struct TRegionalSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u','; // grouping in formatted numbers
    QChar ListSeparator = u',';
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QChar DateSeparator = u'/';
    QStringList ShortMonthNames; // 12 entries, January first
    QStringList LongMonthNames;  // 12 entries, January first
    int AnsiCodePage = 1252;     // the 8-bit code page of files we read and write

    static TRegionalSettings fromLocale(const QLocale &locale);
    static TRegionalSettings usLike();
    static TRegionalSettings germanLike();
};

const TRegionalSettings &RegionalSettings();
// Replaces the process-wide settings (tests; the clipboard paste and the
// workbook export change single values for their duration).
void SetRegionalSettings(const TRegionalSettings &settings);
TRegionalSettings &MutableRegionalSettings();
// Back to the values of the system locale.
void ResetRegionalSettings();

// Sets the list separator for the life of the scope (a clipboard paste
// reads with TAB) and puts the previous one back on every exit path.
class TListSeparatorScope
{
public:
    explicit TListSeparatorScope(QChar separator);
    ~TListSeparatorScope();
    TListSeparatorScope(const TListSeparatorScope &) = delete;
    TListSeparatorScope &operator=(const TListSeparatorScope &) = delete;

private:
    QChar FSaved;
};

// The code page a desktop platform assigns to a language for 8-bit text.
int AnsiCodePageForLanguage(QLocale::Language language, QLocale::Script script);
