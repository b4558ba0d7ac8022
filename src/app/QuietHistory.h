#pragma once

#include "journal/ConversionHistory.h"

#include <QList>
#include <QString>

class QCommandLineParser;
class TImportSession;
struct THistoryUse;

// The quiet run's options of the conversion history: --no-history,
// --include-converted and --history-journal-lines.
void AddHistoryOptions(QCommandLineParser &parser);
// The stored settings first ("ConversionHistory", "HistoryJournalLines"),
// then the options given.
void ApplyHistoryOptions(const QCommandLineParser &parser, THistoryUse &use);

// The conversion history in a quiet conversion: which rows each input
// brought, the rows converted before left out (and said, on standard
// error), and the record of the journal once it is written.
class TQuietHistory
{
public:
    explicit TQuietHistory(TImportSession &session) : FSession(session) {}

    // After each input's load: the rows it added are that input's.
    void Loaded(const QString &input);
    // Before the journal is made: leaves out the rows converted before for
    // the same account (unless --include-converted) and says how many and
    // which. ExitOk, or ExitNoTransactions when every row was converted
    // before: nothing may be written then.
    int LeaveOutConverted();
    // After the journal was written whole.
    void Written(const QString &output);

private:
    struct TInputRows
    {
        QString Input;
        qsizetype End = 0; // rows of the inputs so far, in load order
    };
    TImportSession &FSession;
    QList<TInputRows> FInputs;
    QList<THistoryRow> FKeys; // of the lookup, for the record
};
