#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The account whose rows a conversion booked: a statement account (a name,
// a number or both), or the journal lines of files converted without one,
// which share one entry with neither.
struct THistoryAccount
{
    QString Name;
    QString Number;

    static THistoryAccount JournalLines() { return {}; }
    bool IsJournalLines() const { return Name.trimmed().isEmpty() && Number.trimmed().isEmpty(); }
    // Names differ in case and blanks around them only when they are one account.
    QString Key() const;
};

// One booked row as the history knows it. Description is normalised (or
// the entry number, for journal lines); Occurrence counts identical rows of
// the same day from 1, so two equal coffees stay two rows.
struct THistoryRow
{
    int Day = 0; // days since 30 December 1899
    qint64 Cents = 0;
    QString Description;
    int Occurrence = 1;
    friend bool operator==(const THistoryRow &, const THistoryRow &) = default;
};
size_t qHash(const THistoryRow &row, size_t seed = 0);

struct THistoryConversion
{
    qint64 Id = 0;
    QDateTime When; // UTC
    QString Output; // the journal file written
};

// What the history holds of one account, for "Forget conversions...".
struct THistoryAccountSummary
{
    THistoryAccount Account;
    int Conversions = 0;
    qint64 Rows = 0;
};

// For each row asked about: the index of its conversion in Conversions, or -1.
struct THistoryMatches
{
    QList<int> ConversionOfRow;
    QList<THistoryConversion> Conversions;
};

// The local history of converted rows: a SQLite file reached through Qt's
// SQL module. Each object is one connection on the thread that made it.
// Several processes may use one file at once (write-ahead log, busy
// timeout). A file that cannot be opened, is damaged, locked for longer
// than the timeout, or was written by a newer schema leaves the object
// closed with Problem() saying why; it is never changed then.
class TConversionHistory
{
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kDefaultBusyTimeoutMs = 10000;

    // $XDG_DATA_HOME/Tallyworks/Quirlon-history.sqlite
    static QString DefaultPath();

    explicit TConversionHistory(const QString &path = DefaultPath(), int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~TConversionHistory();
    TConversionHistory(const TConversionHistory &) = delete;
    TConversionHistory &operator=(const TConversionHistory &) = delete;

    bool IsOpen() const { return FOpen; }
    const QString &Problem() const { return FProblem; }
    const QString &Path() const { return FPath; }

    // The rows of account converted before. Reads only the account's rows
    // between the earliest and the latest day asked about.
    bool Find(const THistoryAccount &account, const QList<THistoryRow> &rows, THistoryMatches &matches,
              QString &problem);
    // Records one written journal: its rows of account, all or none. A row
    // recorded before now names this conversion.
    bool Record(const THistoryAccount &account, const QString &output, const QDateTime &when,
                const QList<THistoryRow> &rows, QString &problem);
    QList<THistoryAccountSummary> Accounts(QString &problem);
    // Forgets every conversion of account, or of every account (nullptr).
    bool Forget(const THistoryAccount *account, QString &problem);

private:
    bool open(int busyTimeoutMs);
    bool prepareSchema();
    bool fail(const QString &what, QString &problem) const;
    bool accountId(const THistoryAccount &account, qint64 &id, QString &problem);

    QString FPath;
    QString FConnection;
    QString FProblem;
    bool FOpen = false;
};
