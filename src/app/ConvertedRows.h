#pragma once

#include "journal/ConversionHistory.h"

#include <QList>
#include <QString>

class TImportSession;

// What the history said of a session's rows.
struct THistoryLookup
{
    // Per transaction in load order: an index of the session's
    // History.Conversions, or -1.
    QList<int> ConversionOfRow;
    qsizetype Marked = 0;
    bool Changed = false; // a mark, a tick or the history's problem changed
    // The rows' keys in load order, for a record of the same rows unchanged.
    QList<THistoryRow> Keys;
};

// Looks the session's rows up in the history and marks the review rows
// converted before for the same account: a newly marked row is unticked
// (unless History.IncludeConverted), a row that lost its mark is ticked
// again. Without a statement account only journal lines are looked up, and
// only with History.JournalLines; a journal entry counts as converted only
// when each of its lines does, as leaving out a part would unbalance it. A
// history that cannot be read leaves no mark and says why in
// History.Problem.
THistoryLookup MarkConvertedRows(TImportSession &session);

// After the journal was written whole to output: records the checked rows
// for the account they were booked for. False with problem when the history
// could not take them; nothing is recorded then. keys: those of the last
// lookup, when no amount, date or text changed since (the quiet run).
bool RecordConvertedRows(TImportSession &session, const QString &output, QString &problem,
                         const QList<THistoryRow> *keys = nullptr);

// The conversion among indexes (of the session's History.Conversions) that
// happened last; -1 when indexes holds none.
int LatestConversion(const TImportSession &session, const QList<int> &indexes);
// "2026-01-15": the local date of a conversion.
QString ConversionDate(const THistoryConversion &conversion);
// The mark of a row it booked: "Converted on 2026-01-15 into /data/bank.qbj".
QString ConvertedText(const THistoryConversion &conversion);
