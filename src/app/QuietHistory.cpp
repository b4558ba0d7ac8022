/*
 * Sets up the conversion history's command-line options and drives TQuietHistory through a quiet
 * run in a fixed order. Loaded runs after each input and records where that input's rows end.
 * LeaveOutConverted then marks rows converted before and reports them per input and in total.
 * Written records the output using the keys kept from that lookup. FInputs and FKeys carry state
 * between these steps, so every Loaded call must come before LeaveOutConverted, and that before
 * Written.
 */
#include "app/QuietHistory.h"

#include "app/CommandLine.h"
#include "app/ConvertedRows.h"
#include "app/ImportSession.h"
#include "services/TerminalText.h"
#include "services/WindowTexts.h"
#include "services/desktop.h"
#include "services/settings_helper.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kNoHistory = u"no-history"_s;
const QString kIncludeConverted = u"include-converted"_s;
const QString kHistoryJournalLines = u"history-journal-lines"_s;

// The first rows left out tell the story; the count says the rest.
constexpr qsizetype kRowsShown = 10;

QString rowLine(const TParsedTransaction &t, const THistoryConversion &conversion)
{
    // simplified collapses and trims whitespace, so an empty memo leaves no trailing space.
    const QString description = QString(t.RawName() + u' ' + t.RawMemo()).simplified();
    // The date counts days from the base in the code. A count of 0 or less gives an invalid QDate,
    // so the raw date text is shown instead.
    const QDate date = t.Date() > 0 ? QDate(1899, 12, 30).addDays(qint64(t.Date())) : QDate();
    return u"  Row %1: %2, %3, %4: converted on %5 into %6"_s.arg(
        QString::number(t.Row()), date.isValid() ? date.toString(Qt::ISODate) : VisibleControls(t.RawDate()),
        QString::number(t.Amount(), 'f', 2),
        VisibleControls(description), ConversionDate(conversion), QDir::toNativeSeparators(conversion.Output));
}

} // namespace

void AddHistoryOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {kNoHistory, u"Neither read nor write the history of converted rows."_s},
        {kIncludeConverted, u"Book rows converted before for the same account too."_s},
        {kHistoryJournalLines,
         u"Remember journal lines (files without a statement account) by entry number, date and amount."_s},
    });
}

void ApplyHistoryOptions(const QCommandLineParser &parser, THistoryUse &use)
{
    // Stored settings come first; each option only switches one setting, so an absent option
    // leaves the stored value.
    use.ReadSettings(AppStorage());
    if (parser.isSet(kNoHistory))
        use.Enabled = false;
    if (parser.isSet(kIncludeConverted))
        use.IncludeConverted = true;
    if (parser.isSet(kHistoryJournalLines))
        use.JournalLines = true;
}

void TQuietHistory::Loaded(const QString &input)
{
    const qsizetype end = FSession.RowCount();
    // End is cumulative, and an input that adds no rows gets no entry. For example, inputs of 5
    // and 3 rows record ends 5 and 8.
    if (end > (FInputs.isEmpty() ? 0 : FInputs.last().End))
        FInputs.append({input, end});
}

int TQuietHistory::LeaveOutConverted()
{
    THistoryLookup lookup = MarkConvertedRows(FSession);
    // Kept so that Written records the same rows the lookup found.
    FKeys = std::move(lookup.Keys);
    if (!FSession.History.Problem.isEmpty())
        ShowMessageBox(u"Warning: "_s + VisibleMessage(WindowText(txHistoryUnavailable).arg(FSession.History.Problem)),
                       MB_ICONINFORMATION);
    // With no row converted before, there is nothing to report.
    if (lookup.Marked == 0)
        return ExitOk;
    qsizetype start = 0;
    bool anyLeft = false;
    for (const TInputRows &input : std::as_const(FInputs)) {
        // This input's rows lie between the previous end and its own. With ends 5 and 8, the
        // second input's marks are indexes 5 to 7, and -1 marks a row not converted before.
        const QList<int> marks = lookup.ConversionOfRow.mid(start, input.End - start);
        start = input.End;
        if (marks.contains(-1)) {
            anyLeft = true;
            continue;
        }
        const THistoryConversion &latest = FSession.History.Conversions.at(LatestConversion(FSession, marks));
        ShowMessageBox(WindowText(txEveryRowConverted)
                           .arg(VisibleMessage(input.Input), ConversionDate(latest),
                                QDir::toNativeSeparators(latest.Output)),
                       MB_ICONINFORMATION);
    }
    // Every input was fully converted and will not be booked again, so the run fails. With
    // IncludeConverted set, the rows are booked again and the run goes on.
    if (!anyLeft && !FSession.History.IncludeConverted) {
        ShowMessageBox(u"Nothing was written; --include-converted books these rows again."_s,
                       MB_ICONERROR);
        return ExitNoTransactions;
    }
    QString text = FSession.History.IncludeConverted
                       ? u"%1 rows were converted before for this account and are booked again (--include-converted):"_s
                       : u"%1 rows were converted before for this account and are left out (--include-converted "
                         u"books them again):"_s;
    text = text.arg(lookup.Marked);
    qsizetype shown = 0;
    FSession.ForEachLoadedRow([&](qsizetype i, const TParsedTransaction &row) {
        if (const int index = lookup.ConversionOfRow.at(i); index >= 0) {
            text += u'\n' + rowLine(row, FSession.History.Conversions.at(index));
            ++shown;
        }
        // The callback asks to go on only while fewer than kRowsShown rows are listed.
        return shown < kRowsShown;
    });
    if (lookup.Marked > shown)
        text += u"\n  ..."_s;
    ShowMessageBox(text, MB_ICONINFORMATION);
    return ExitOk;
}

void TQuietHistory::Written(const QString &output)
{
    QString problem;
    // A failed record is only a warning; the written journal stands.
    if (!RecordConvertedRows(FSession, output, problem, &FKeys))
        ShowMessageBox(u"Warning: "_s + VisibleMessage(WindowText(txHistoryNotRecorded).arg(problem)),
                       MB_ICONINFORMATION);
}
