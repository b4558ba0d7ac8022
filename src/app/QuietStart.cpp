/*
 * Builds a quiet-run session in the order the window would. It initialises settings storage, sets
 * the profiles folder and list, applies the stored window settings and the history settings and
 * options, and finally lays the command-line input options on top. The encoding, date-order and
 * year options are checked in that order, and the first bad one stops with its message in error.
 */
#include "app/QuietStart.h"

#include "app/ImportSession.h"
#include "app/QuietHistory.h"
#include "app/WindowSettings.h"
#include "services/Clock.h"
#include "services/desktop.h"
#include "services/settings_helper.h"
#include "source/TextFileReader.h"
#include "transactions/DateHelper.h"

#include <QCommandLineParser>

namespace {

// Short names for the items of the input-encoding choice.
struct TEncodingAlias
{
    const char16_t *alias;
    const char16_t *item;
};
// Aliases match case-insensitively, and several can name one item: "UTF-8" and "utf8" both give
// "UTF8".
constexpr TEncodingAlias kEncodingAliases[] = {
    {u"auto", u"[auto]"},     {u"ansi", u"Western (ANSI)"}, {u"western", u"Western (ANSI)"},
    {u"utf8", u"UTF8"},       {u"utf-8", u"UTF8"},          {u"unicode", u"Unicode"},
    {u"utf16", u"Unicode"},   {u"polish", u"Polish"},       {u"hebrew", u"Hebrew"},
    {u"japanese", u"Japanese"},
};

bool applyEncoding(TInputOptions &options, const QString &value, QString &error)
{
    for (const TEncodingAlias &a : kEncodingAliases)
        if (value.compare(QString::fromUtf16(a.alias), Qt::CaseInsensitive) == 0) {
            options.Encoding = QString::fromUtf16(a.item);
            return true;
        }
    // Any other value must be exactly one of InputEncodingNames, compared case-sensitively.
    if (InputEncodingNames().contains(value)) {
        options.Encoding = value;
        return true;
    }
    error = QStringLiteral("Unknown encoding \"") + value +
            QStringLiteral("\". Use auto, ansi, utf8, unicode, polish, hebrew or japanese.");
    return false;
}

bool applyCommandLine(TInputOptions &options, const QCommandLineParser &parser, QString &error)
{
    if (parser.isSet(QStringLiteral("parse-as-is")))
        options.NoBodyDetection = true;
    if (parser.isSet(QStringLiteral("encoding")) && !applyEncoding(options, parser.value(QStringLiteral("encoding")), error))
        return false;
    if (parser.isSet(QStringLiteral("date-order"))) {
        // Upper-casing lets a lower-case order match its upper-case form in InputDateFormats.
        const QString order = parser.value(QStringLiteral("date-order")).toUpper();
        if (!TWindowSettings::InputDateFormats().contains(order)) {
            error = QStringLiteral("Unknown date order \"") + order + QStringLiteral("\". Use M/D/Y, D/M/Y or Y/M/D.");
            return false;
        }
        options.InputDateFormat = order;
    }
    // The year defaults to the clock's, so SetYearIfMissing runs even without --year.
    int year = Clock().CurrentYear();
    if (parser.isSet(QStringLiteral("year"))) {
        bool ok = false;
        year = parser.value(QStringLiteral("year")).toInt(&ok);
        // toInt clears ok for text that is not a number. The upper bound moves with the clock: the
        // current year plus 100.
        if (!ok || year < 1900 || year > Clock().CurrentYear() + 100) {
            error = QStringLiteral("The year must be a number from 1900 to ") +
                    QString::number(Clock().CurrentYear() + 100) + u'.';
            return false;
        }
    }
    // This sets a value held by TDateHelper rather than by the session.
    TDateHelper::SetYearIfMissing(year);
    return true;
}

} // namespace

bool PrepareQuietSession(TImportSession &session, const QCommandLineParser &parser, QString &error)
{
    // Storage must be initialised before any stored setting is read.
    InitSettingsStorage(QStringLiteral("Quirlon"));
    session.SetProfilesFolder(GetDataFolder(QStringLiteral("CSV Mappings"), CompanyStorage().StorageFolder()));
    session.UpdateProfileList();
    TWindowSettings::Read(AppStorage()).ApplyTo(session);
    ApplyHistoryOptions(parser, session.History);
    // Runs last so that command-line options override the stored input options. History is already
    // applied even when this fails.
    return applyCommandLine(session.Options, parser, error);
}
