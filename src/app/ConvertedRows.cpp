/*
 * Connects an import session to its conversion history. MarkConvertedRows builds a key for each
 * loaded row and asks the history which keys were already converted for the target account. It
 * registers each conversion it finds in History.Conversions, marks the rows with that index and
 * ticks or unticks them. After an output is written, RecordConvertedRows stores the keys of the
 * checked rows, reusing the lookup's keys when their count still matches. Rows are addressed in
 * load order throughout, whether the session keeps them packed or as review rows.
 */
#include "app/ConvertedRows.h"

#include "app/ImportSession.h"
#include "journal/HistoryRows.h"
#include "services/Clock.h"
#include "services/WindowTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <utility>

namespace {

struct THistoryTarget
{
    bool Use = false;
    THistoryAccount Account;
    THistoryRowKind Kind = THistoryRowKind::Statement;
};

// A chosen statement account takes precedence; journal lines are keyed only when there is none and
// History.JournalLines is set. Otherwise the default target has Use false and the history is
// skipped.
THistoryTarget targetOf(const TImportSession &session)
{
    if (!session.History.Enabled)
        return {};
    const TStatementChoices choices = session.EffectiveStatementChoices();
    if (choices.HasStatementAccount())
        return {true, {choices.AccountName, choices.AccountNumber}, THistoryRowKind::Statement};
    if (session.History.JournalLines)
        return {true, THistoryAccount::JournalLines(), THistoryRowKind::JournalLine};
    return {};
}

QList<THistoryRow> keysOf(const TImportSession &session, THistoryRowKind kind)
{
    QList<THistoryRow> keys;
    keys.reserve(session.RowCount());
    session.ForEachLoadedRow([&](qsizetype, const TParsedTransaction &row) {
        keys.append(HistoryRowOf(row, kind));
        return true;
    });
    CountOccurrences(keys);
    return keys;
}

// A journal entry is its lines of one entry number and day: left out whole
// or not at all.
void keepEntriesWhole(const QList<THistoryRow> &keys, QList<int> &conversionOfRow)
{
    // An entry, keyed by Description and Day, stays converted only while every line seen so far
    // has a conversion. For example, an entry whose three lines carry 2, 2 and -1 ends false, and
    // all three of its lines become -1.
    QHash<QPair<QString, int>, bool> wholeEntry;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QPair<QString, int> entry{keys.at(i).Description, keys.at(i).Day};
        auto it = wholeEntry.find(entry);
        if (it == wholeEntry.end())
            it = wholeEntry.insert(entry, true);
        it.value() = it.value() && conversionOfRow.at(i) >= 0;
    }
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (!wholeEntry.value({keys.at(i).Description, keys.at(i).Day}))
            conversionOfRow[i] = -1;
}

// The session's index of each conversion found, added when new.
QList<int> sessionIndexes(THistoryUse &use, const QList<THistoryConversion> &found)
{
    QList<int> indexes;
    for (const THistoryConversion &conversion : found) {
        // A conversion the session already knows keeps its index. A new one is appended, so at
        // then equals its new last position.
        qsizetype at = 0;
        while (at < use.Conversions.size() && use.Conversions.at(at).Id != conversion.Id)
            ++at;
        if (at == use.Conversions.size())
            use.Conversions.append(conversion);
        indexes.append(int(at));
    }
    return indexes;
}

// The check marks in load order; the quiet run never sorts, the window may.
QList<bool> checkedInLoadOrder(const TImportSession &session)
{
    if (session.PackedRows())
        return QList<bool>(session.PackedChecked.cbegin(), session.PackedChecked.cend());
    const QList<TParsedTransaction *> &loaded = session.transactions();
    const QList<TReviewRow> &rows = std::as_const(session).ReviewRows();
    QList<bool> checked(loaded.size(), false);
    // Fast path: while the review rows still sit in load order, ticks copy across by index. The
    // first mismatch stops the loop, and the pointer map below takes over.
    bool sameOrder = rows.size() == loaded.size();
    for (qsizetype i = 0; sameOrder && i < rows.size(); ++i) {
        sameOrder = rows.at(i).Transaction == loaded.at(i);
        checked[i] = rows.at(i).Checked;
    }
    if (sameOrder)
        return checked;
    QHash<const TParsedTransaction *, qsizetype> position;
    position.reserve(loaded.size());
    for (qsizetype i = 0; i < loaded.size(); ++i)
        position.insert(loaded.at(i), i);
    // Clears the ticks copied before the mismatch. A loaded row that has no review row stays
    // unticked.
    checked.fill(false);
    for (const TReviewRow &row : rows)
        if (const auto at = position.constFind(row.Transaction); at != position.cend())
            checked[at.value()] = row.Checked;
    return checked;
}

// True when a mark or a tick changed. Packed rows keep their marks for the
// journal, which leaves them out as the review list would untick them.
bool applyMarks(TImportSession &session, const QList<int> &conversionOfRow)
{
    if (session.PackedRows()) {
        QHash<qsizetype, int> marks;
        for (qsizetype i = 0; i < conversionOfRow.size(); ++i)
            if (conversionOfRow.at(i) >= 0)
                marks.insert(i, conversionOfRow.at(i));
        const bool changed = marks != session.PackedConvertedIn;
        session.PackedConvertedIn = std::move(marks);
        return changed;
    }
    const QList<TParsedTransaction *> &loaded = session.transactions();
    QHash<const TParsedTransaction *, int> marks;
    for (qsizetype i = 0; i < loaded.size(); ++i)
        if (conversionOfRow.at(i) >= 0)
            marks.insert(loaded.at(i), conversionOfRow.at(i));
    const bool untick = !session.History.IncludeConverted;
    bool changed = false;
    for (TReviewRow &row : session.ReviewRows()) {
        const int mark = marks.value(row.Transaction, -1);
        if (mark == row.ConvertedIn)
            continue;
        // A tick changes only when a row gains or loses a mark, not when it moves between
        // conversions: gaining a mark unticks the row, losing one ticks it again.
        if (untick && (mark < 0) != (row.ConvertedIn < 0))
            row.Checked = mark < 0;
        row.ConvertedIn = mark;
        changed = true;
    }
    return changed;
}

} // namespace

THistoryLookup MarkConvertedRows(TImportSession &session)
{
    THistoryLookup lookup;
    // Every row starts at -1. A disabled history, no target, an empty session or a failed Find
    // therefore leaves exactly one -1 per row.
    lookup.ConversionOfRow.fill(-1, session.RowCount());
    // The old problem is taken out so that a successful lookup clears it. The comparison at the
    // end then reports a problem that appeared, vanished or changed its wording.
    const QString problemBefore = std::exchange(session.History.Problem, {});
    const THistoryTarget target = targetOf(session);
    if (target.Use && session.RowCount() > 0) {
        lookup.Keys = keysOf(session, target.Kind);
        const QList<THistoryRow> &keys = lookup.Keys;
        TConversionHistory history(session.History.path(), session.History.BusyTimeoutMs);
        THistoryMatches matches;
        QString problem;
        if (history.Find(target.Account, keys, matches, problem)) {
            // matches.ConversionOfRow indexes matches.Conversions; indexes translates each of
            // those positions into a position in session.History.Conversions.
            const QList<int> indexes = sessionIndexes(session.History, matches.Conversions);
            for (qsizetype i = 0; i < keys.size(); ++i)
                if (const int found = matches.ConversionOfRow.at(i); found >= 0)
                    lookup.ConversionOfRow[i] = indexes.at(found);
            if (target.Kind == THistoryRowKind::JournalLine)
                keepEntriesWhole(keys, lookup.ConversionOfRow);
        } else {
            session.History.Problem = QDir::toNativeSeparators(session.History.path()) + u": " + problem;
        }
    }
    lookup.Marked = std::count_if(lookup.ConversionOfRow.cbegin(), lookup.ConversionOfRow.cend(),
                                  [](int index) { return index >= 0; });
    // applyMarks stands on the left of the ||, so it always runs even when the problem also
    // changed.
    lookup.Changed = applyMarks(session, lookup.ConversionOfRow) || session.History.Problem != problemBefore;
    return lookup;
}

bool RecordConvertedRows(TImportSession &session, const QString &output, QString &problem,
                         const QList<THistoryRow> *known)
{
    const THistoryTarget target = targetOf(session);
    if (!target.Use)
        return true;
    const QList<THistoryRow> keys =
        known && known->size() == session.RowCount() ? *known : keysOf(session, target.Kind);
    const QList<bool> checked = checkedInLoadOrder(session);
    QList<THistoryRow> booked;
    booked.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (checked.at(i))
            booked.append(keys.at(i));
    // With no checked row there is nothing to record. This counts as success, and the history is
    // never opened.
    if (booked.isEmpty())
        return true;
    TConversionHistory history(session.History.path(), session.History.BusyTimeoutMs);
    // The output is stored as an absolute path, so a later mark names the same file whatever
    // folder the run started in.
    if (!history.Record(target.Account, QFileInfo(output).absoluteFilePath(), Clock().Now(), booked, problem)) {
        problem = QDir::toNativeSeparators(session.History.path()) + u": " + problem;
        return false;
    }
    return true;
}

int LatestConversion(const TImportSession &session, const QList<int> &indexes)
{
    // Entries of -1 are skipped. Only a strictly later When replaces the current pick, so among
    // equal times the first index wins: indexes {-1, 3, 1} with equal times yield 3.
    int latest = -1;
    for (int index : indexes) {
        if (index < 0)
            continue;
        if (latest < 0 || session.History.Conversions.at(index).When > session.History.Conversions.at(latest).When)
            latest = index;
    }
    return latest;
}

QString ConversionDate(const THistoryConversion &conversion)
{
    // The time is converted to local time before its date is taken, so the date shown is the
    // user's calendar day.
    return conversion.When.toLocalTime().date().toString(Qt::ISODate);
}

QString ConvertedText(const THistoryConversion &conversion)
{
    return WindowText(txConvertedBefore).arg(ConversionDate(conversion), QDir::toNativeSeparators(conversion.Output));
}

QStringList TImportSession::HistoryWarnings() const
{
    QStringList warnings;
    if (!History.Problem.isEmpty())
        AddIssue(&warnings, 0, JournalSeverity::Warning, WindowText(txHistoryUnavailable).arg(History.Problem));
    for (const TReviewRow &row : FRows) {
        if (row.ConvertedIn < 0 || !row.Transaction)
            continue;
        AddIssue(&warnings, row.Transaction->Row(), JournalSeverity::Warning,
                 ConvertedText(History.Conversions.at(row.ConvertedIn)));
    }
    return warnings;
}
