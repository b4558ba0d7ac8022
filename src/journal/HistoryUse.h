#pragma once

#include "journal/ConversionHistory.h"

#include <QList>
#include <QString>

class TStorage;

// How a session uses the conversion history, and what it found there.
struct THistoryUse
{
    bool Enabled = true;           // setting "ConversionHistory"; --no-history turns it off
    bool JournalLines = false;     // setting "HistoryJournalLines"; --history-journal-lines
    bool IncludeConverted = false; // --include-converted: the quiet run books them anyway
    QString Path;                  // empty: TConversionHistory::DefaultPath()
    int BusyTimeoutMs = TConversionHistory::kDefaultBusyTimeoutMs;

    QString path() const { return Path.isEmpty() ? TConversionHistory::DefaultPath() : Path; }

    // Earlier conversions the rows were found in; a review row's
    // ConvertedIn is an index here. Only grows, so a row put back by a
    // cancelled load still points at its own conversion.
    QList<THistoryConversion> Conversions;
    // Why the last lookup worked without the history; empty when it did not.
    QString Problem;

    // "ConversionHistory" (default on) and "HistoryJournalLines" (default off).
    void ReadSettings(const TStorage &store);
    void WriteSettings(TStorage &store) const;
};
