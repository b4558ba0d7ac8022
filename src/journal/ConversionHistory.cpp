/*
 * Keeps a SQLite history of which statement rows were already written to a journal, per account,
 * so that a later conversion can find rows booked before. The constructor opens a connection under
 * a name of its own and prepares the schema. Each public method first checks FOpen and, when
 * opening failed, returns the stored problem. Record packs a file's rows into one blob per day and
 * writes the account, the conversion and its days inside one write transaction. Find reads the
 * blobs of the rows' date range and maps each row to the latest conversion that booked it; Forget
 * deletes one account's data or everything, child tables first.
 */
#include "journal/ConversionHistory.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>

namespace {

// Accounts, one row per written journal, and per journal and day the rows
// it booked that day. A day's rows travel together: a lookup reads the days
// of the file's date range for one account, and a million-row journal is a
// few thousand inserts, not a million. Every value reaches SQL as a bound
// parameter.
const char *const kCreateSchema[] = {
    "CREATE TABLE accounts("
    " id INTEGER PRIMARY KEY,"
    " key TEXT NOT NULL UNIQUE," // the upper-cased name, '#', the number; '' for journal lines
    " name TEXT NOT NULL,"
    " number TEXT NOT NULL)",
    "CREATE TABLE conversions("
    " id INTEGER PRIMARY KEY,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id),"
    " output TEXT NOT NULL,"
    " converted_at TEXT NOT NULL," // ISO 8601, UTC
    " row_count INTEGER NOT NULL)",
    "CREATE INDEX conversions_by_account ON conversions(account_id)",
    // rows: per booked row, little-endian, the amount in cents (8 bytes),
    // the occurrence (4), the length of the description in UTF-8 bytes (4)
    // and those bytes.
    "CREATE TABLE booked_days("
    " id INTEGER PRIMARY KEY,"
    " account_id INTEGER NOT NULL,"
    " day INTEGER NOT NULL," // days since 30 December 1899
    " conversion_id INTEGER NOT NULL REFERENCES conversions(id),"
    " row_count INTEGER NOT NULL,"
    " rows BLOB NOT NULL)",
    "CREATE INDEX booked_days_by_day ON booked_days(account_id, day)",
};

// Per row in a blob: 8 bytes of cents, 4 of occurrence and 4 of description length, followed by
// the description bytes.
constexpr int kRowHeaderBytes = 16;

// QSqlDatabase keys connections by name, so each instance needs its own name; the atomic counter
// keeps names distinct across threads.
QString nextConnectionName()
{
    static QAtomicInt next;
    return QStringLiteral("quirlon-history-") + QString::number(next.fetchAndAddRelaxed(1));
}

// Prefers the driver's own message and falls back to Qt's text when it is empty.
QString sqlError(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// A null QString binds as SQL NULL; every text column holds text.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Writes the low size bytes of value, lowest first; 0x0102 with size 4 gives the bytes 02 01 00
// 00.
void putLittleEndian(char *at, qint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

// Assembles the value from the highest byte down. A 4-byte field is sign-extended, so FF FF FF FF
// reads as -1, which forEachRow rejects as a length.
qint64 readLittleEndian(const char *at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(at[i]);
    return size == 4 ? qint64(qint32(quint32(value))) : qint64(value);
}

void appendRow(QByteArray &bytes, const THistoryRow &row)
{
    const QString &text = row.Description;
    // An all-ASCII description is copied byte for byte, since its UTF-8 bytes equal its code
    // units; any other text is encoded first, and its byte count rather than its character count
    // is stored.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QByteArray other = ascii ? QByteArray() : text.toUtf8();
    const qsizetype length = ascii ? text.size() : other.size();
    char header[kRowHeaderBytes];
    putLittleEndian(header, row.Cents, 8);
    putLittleEndian(header + 8, row.Occurrence, 4);
    putLittleEndian(header + 12, length, 4);
    bytes.append(header, kRowHeaderBytes);
    if (!ascii) {
        bytes.append(other);
        return;
    }
    // Grows the array once and writes each character's low byte in place.
    const qsizetype at = bytes.size();
    bytes.resize(at + length);
    char *out = bytes.data() + at;
    for (QChar c : text)
        *out++ = char(c.unicode());
}

// Each row of one day's blob; a damaged blob yields the rows before the damage.
template <typename Visit>
void forEachRow(int day, const QByteArray &bytes, Visit visit)
{
    const char *at = bytes.constData();
    const char *const end = at + bytes.size();
    // Stops when fewer bytes than a header remain, so a short tail is ignored.
    while (end - at >= kRowHeaderBytes) {
        THistoryRow row;
        row.Day = day;
        row.Cents = readLittleEndian(at, 8);
        row.Occurrence = int(readLittleEndian(at + 8, 4));
        const qint64 length = readLittleEndian(at + 12, 4);
        at += kRowHeaderBytes;
        // A negative or overlong length counts as damage: rows already visited stand and the rest
        // is dropped.
        if (length < 0 || length > end - at)
            return;
        row.Description = QString::fromUtf8(at, length);
        at += length;
        visit(std::move(row));
    }
}

// BEGIN IMMEDIATE takes the write lock at once, waiting out other writers
// within the busy timeout; a deferred transaction that later writes could
// fail without waiting.
class TWriteTransaction
{
public:
    // FBegun records whether BEGIN succeeded; a transaction that never began is neither committed
    // nor rolled back.
    explicit TWriteTransaction(QSqlDatabase db) : FQuery(db) { FBegun = FQuery.exec(QStringLiteral("BEGIN IMMEDIATE")); }
    // Leaving scope without a successful commit rolls back, so every early return in the callers
    // undoes its writes.
    ~TWriteTransaction()
    {
        if (FBegun && !FCommitted)
            FQuery.exec(QStringLiteral("ROLLBACK"));
    }
    bool begun() const { return FBegun; }
    QString error() const { return sqlError(FQuery); }
    bool commit()
    {
        FCommitted = FQuery.exec(QStringLiteral("COMMIT"));
        return FCommitted;
    }

private:
    QSqlQuery FQuery;
    bool FBegun = false;
    bool FCommitted = false;
};

} // namespace

// Case and surrounding spaces in the name, and spaces around the number, do not make a new
// account; ' Giro ' with ' 123 ' gives GIRO#123.
QString THistoryAccount::Key() const
{
    if (IsJournalLines())
        return {};
    return Name.trimmed().toUpper() + u'#' + Number.trimmed();
}

// Hashes the four fields that identify a booked row, for the lookup table in Find.
size_t qHash(const THistoryRow &row, size_t seed)
{
    return qHashMulti(seed, row.Day, row.Cents, row.Description, row.Occurrence);
}

QString TConversionHistory::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tallyworks/Quirlon-history.sqlite");
}

// Opening happens only here; on failure FOpen stays false and FProblem holds the reason.
TConversionHistory::TConversionHistory(const QString &path, int busyTimeoutMs)
    : FPath(path), FConnection(nextConnectionName())
{
    FOpen = open(busyTimeoutMs);
}

// Closes in an inner scope so that no QSqlDatabase handle is left alive when removeDatabase drops
// the connection.
TConversionHistory::~TConversionHistory()
{
    {
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
}

bool TConversionHistory::open(int busyTimeoutMs)
{
    // The folder is created first, since opening the database file needs its folder to exist.
    const QString folder = QFileInfo(FPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        FProblem = QStringLiteral("the folder ") + QDir::toNativeSeparators(folder) +
                   QStringLiteral(" cannot be created");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
    if (!db.isValid()) {
        FProblem = QStringLiteral("Qt's SQLite driver is missing (Debian package libqt6sql6-sqlite)");
        return false;
    }
    db.setDatabaseName(FPath);
    // The busy timeout makes a locked file wait instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(busyTimeoutMs));
    if (!db.open()) {
        FProblem = db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText();
        return false;
    }
    // A failed schema check closes the connection again.
    if (!prepareSchema()) {
        db.close();
        return false;
    }
    return true;
}

// Reads the stored version before anything writes: a newer or a foreign
// file is left exactly as it is.
bool TConversionHistory::prepareSchema()
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    QSqlQuery query(db);
    auto version = [&](int &value) {
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return false;
        value = query.value(0).toInt();
        query.finish();
        return true;
    };
    int stored = 0;
    if (!version(stored))
        return fail(sqlError(query), FProblem);
    if (stored > kSchemaVersion) {
        FProblem = QStringLiteral("it was written by a newer version of Quirlon (history version ") +
                   QString::number(stored) + QStringLiteral("), so it is left as it is");
        return false;
    }
    // Version 0 means an empty or foreign file; it is checked again once the write lock is held.
    if (stored == 0) {
        TWriteTransaction transaction(db);
        if (!transaction.begun())
            return fail(transaction.error(), FProblem);
        if (!version(stored)) // another run may have created it meanwhile
            return fail(sqlError(query), FProblem);
        if (stored == 0) {
            // A version-0 file that already has tables belongs to something else and is not
            // touched.
            if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
                return fail(sqlError(query), FProblem);
            if (query.value(0).toInt() != 0) {
                FProblem = QStringLiteral("it is not a Quirlon conversion history, so it is left as it is");
                return false;
            }
            query.finish();
            for (const char *statement : kCreateSchema)
                if (!query.exec(QString::fromLatin1(statement)))
                    return fail(sqlError(query), FProblem);
            // The version is set in the same transaction as the tables, so a partly created schema
            // never counts as ready.
            if (!query.exec(QStringLiteral("PRAGMA user_version = ") + QString::number(kSchemaVersion)))
                return fail(sqlError(query), FProblem);
        }
        if (!transaction.commit())
            return fail(transaction.error(), FProblem);
    }
    // The log lets readers go on while another run records; it stays set in
    // the file. NORMAL is durable at each checkpoint and much cheaper.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next())
        return fail(sqlError(query), FProblem);
    // journal_mode returns the mode in force; anything other than wal means the switch did not
    // take.
    if (query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
        FProblem = QStringLiteral("its write-ahead log cannot be used");
        return false;
    }
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        return fail(sqlError(query), FProblem);
    return true;
}

// Stores what, or a generic text when it is empty, in problem and returns false, so callers can
// return fail(...) directly.
bool TConversionHistory::fail(const QString &what, QString &problem) const
{
    problem = what.isEmpty() ? QStringLiteral("unknown database error") : what;
    return false;
}

// The account's id; 0 when the history has never seen it.
bool TConversionHistory::accountId(const THistoryAccount &account, qint64 &id, QString &problem)
{
    // Uses the same key as Record, so names differing only in case or edge spaces find the same
    // account.
    QSqlQuery query(QSqlDatabase::database(FConnection, false));
    query.prepare(QStringLiteral("SELECT id FROM accounts WHERE key = ?"));
    query.addBindValue(text(account.Key()));
    if (!query.exec())
        return fail(sqlError(query), problem);
    id = query.next() ? query.value(0).toLongLong() : 0;
    return true;
}

bool TConversionHistory::Find(const THistoryAccount &account, const QList<THistoryRow> &rows,
                              THistoryMatches &matches, QString &problem)
{
    // Every row starts unmatched at -1, so each early true return still leaves one entry per row.
    matches = {};
    matches.ConversionOfRow.fill(-1, rows.size());
    if (!FOpen)
        return fail(FProblem, problem);
    if (rows.isEmpty())
        return true;
    qint64 owner = 0;
    if (!accountId(account, owner, problem))
        return false;
    if (owner == 0)
        return true; // never converted

    // Only days between the earliest and latest row are read; rows on days 45000 and 45010 read
    // those two days and the nine between.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return a.Day < b.Day;
    });
    QSqlQuery query(QSqlDatabase::database(FConnection, false));
    query.setForwardOnly(true);
    // In conversion order, so a row booked again names its latest conversion.
    query.prepare(QStringLiteral("SELECT day, conversion_id, rows FROM booked_days "
                                 "WHERE account_id = ? AND day BETWEEN ? AND ? ORDER BY conversion_id"));
    query.addBindValue(owner);
    query.addBindValue(first->Day);
    query.addBindValue(last->Day);
    if (!query.exec())
        return fail(sqlError(query), problem);
    // Later conversions arrive later and overwrite earlier entries for an identical row, so known
    // ends with the newest conversion of each row.
    QHash<THistoryRow, qint64> known;
    while (query.next()) {
        const qint64 conversion = query.value(1).toLongLong();
        forEachRow(query.value(0).toInt(), query.value(2).toByteArray(),
                   [&](THistoryRow &&row) { known.insert(std::move(row), conversion); });
    }
    if (query.lastError().isValid())
        return fail(sqlError(query), problem);
    query.finish();
    if (known.isEmpty())
        return true;

    // Each matched conversion gets one Conversions entry, in the order its first matching row
    // appears; ConversionOfRow holds that entry's index.
    QHash<qint64, int> indexOfConversion;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto found = known.constFind(rows.at(i));
        if (found == known.cend())
            continue;
        auto index = indexOfConversion.constFind(found.value());
        if (index == indexOfConversion.cend()) {
            index = indexOfConversion.insert(found.value(), int(matches.Conversions.size()));
            matches.Conversions.append({found.value(), {}, {}});
        }
        matches.ConversionOfRow[i] = index.value();
    }
    // Reads all conversions of the account and fills in time and output only for those matched.
    query.prepare(QStringLiteral("SELECT id, converted_at, output FROM conversions WHERE account_id = ?"));
    query.addBindValue(owner);
    if (!query.exec())
        return fail(sqlError(query), problem);
    while (query.next()) {
        const auto index = indexOfConversion.constFind(query.value(0).toLongLong());
        if (index == indexOfConversion.cend())
            continue;
        THistoryConversion &conversion = matches.Conversions[index.value()];
        // Record stores converted_at as ISO 8601 in UTC, and it is parsed back the same way.
        conversion.When = QDateTime::fromString(query.value(1).toString(), Qt::ISODate);
        conversion.Output = query.value(2).toString();
    }
    return true;
}

bool TConversionHistory::Record(const THistoryAccount &account, const QString &output, const QDateTime &when,
                                const QList<THistoryRow> &rows, QString &problem)
{
    if (!FOpen)
        return fail(FProblem, problem);
    // The rows by day, each day's in the order given; a file's rows of one
    // day mostly follow each other.
    QMap<int, QPair<int, QByteArray>> days;
    // Points into days; map entries keep their place when others are inserted, so the pointer
    // stays valid.
    QPair<int, QByteArray> *day = nullptr;
    int dayOfLast = 0;
    for (const THistoryRow &row : rows) {
        if (!day || row.Day != dayOfLast) {
            day = &days[row.Day];
            dayOfLast = row.Day;
        }
        ++day->first;
        appendRow(day->second, row);
    }
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    TWriteTransaction transaction(db);
    if (!transaction.begun())
        return fail(transaction.error(), problem);
    QSqlQuery query(db);
    // The upsert keeps one row per key and refreshes the stored name and number to the latest
    // spelling.
    query.prepare(QStringLiteral("INSERT INTO accounts(key, name, number) VALUES (?, ?, ?) "
                                 "ON CONFLICT(key) DO UPDATE SET name = excluded.name, number = excluded.number"));
    query.addBindValue(text(account.Key()));
    query.addBindValue(text(account.Name.trimmed()));
    query.addBindValue(text(account.Number.trimmed()));
    qint64 owner = 0;
    // The id is read back by key, which works whether the upsert inserted or updated.
    if (!query.exec() || !accountId(account, owner, problem))
        return problem.isEmpty() ? fail(sqlError(query), problem) : false;
    query.prepare(QStringLiteral("INSERT INTO conversions(account_id, output, converted_at, row_count) "
                                 "VALUES (?, ?, ?, ?)"));
    query.addBindValue(owner);
    query.addBindValue(text(output));
    query.addBindValue(when.toUTC().toString(Qt::ISODate));
    query.addBindValue(rows.size());
    if (!query.exec())
        return fail(sqlError(query), problem);
    // The new conversion's id ties every day blob to it.
    const qint64 conversion = query.lastInsertId().toLongLong();
    // Prepared once and rebound by position for each day.
    query.prepare(QStringLiteral("INSERT INTO booked_days(account_id, day, conversion_id, row_count, rows) "
                                 "VALUES (?, ?, ?, ?, ?)"));
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        query.bindValue(0, owner);
        query.bindValue(1, it.key());
        query.bindValue(2, conversion);
        query.bindValue(3, it.value().first);
        query.bindValue(4, it.value().second);
        if (!query.exec())
            return fail(sqlError(query), problem);
    }
    // Nothing is stored unless every insert and the commit succeed; otherwise the transaction
    // rolls back.
    if (!transaction.commit())
        return fail(transaction.error(), problem);
    return true;
}

QList<THistoryAccountSummary> TConversionHistory::Accounts(QString &problem)
{
    QList<THistoryAccountSummary> accounts;
    if (!FOpen) {
        fail(FProblem, problem);
        return accounts;
    }
    QSqlQuery query(QSqlDatabase::database(FConnection, false));
    query.setForwardOnly(true);
    // The LEFT JOIN keeps accounts without conversions, counted 0, and coalesce turns their NULL
    // sum into 0; accounts come in key order.
    if (!query.exec(QStringLiteral("SELECT a.name, a.number, count(c.id), coalesce(sum(c.row_count), 0) "
                                   "FROM accounts a LEFT JOIN conversions c ON c.account_id = a.id "
                                   "GROUP BY a.id ORDER BY a.key"))) {
        fail(sqlError(query), problem);
        return accounts;
    }
    while (query.next())
        accounts.append({{query.value(0).toString(), query.value(1).toString()},
                         query.value(2).toInt(),
                         query.value(3).toLongLong()});
    return accounts;
}

bool TConversionHistory::Forget(const THistoryAccount *account, QString &problem)
{
    if (!FOpen)
        return fail(FProblem, problem);
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    TWriteTransaction transaction(db);
    if (!transaction.begun())
        return fail(transaction.error(), problem);
    QSqlQuery query(db);
    // A null account forgets everything; tables are emptied in the order of their references,
    // children first.
    if (!account) {
        for (const char *table : {"booked_days", "conversions", "accounts"})
            if (!query.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
                return fail(sqlError(query), problem);
        // A failed commit returns false through fail, which also sets problem.
        return transaction.commit() || fail(transaction.error(), problem);
    }
    qint64 owner = 0;
    if (!accountId(*account, owner, problem))
        return false;
    if (owner == 0)
        return true; // nothing to forget
    // The same child-first order for one account's rows.
    static const QString statements[] = {QStringLiteral("DELETE FROM booked_days WHERE account_id = ?"),
                                         QStringLiteral("DELETE FROM conversions WHERE account_id = ?"),
                                         QStringLiteral("DELETE FROM accounts WHERE id = ?")};
    for (const QString &statement : statements) {
        query.prepare(statement);
        query.addBindValue(owner);
        if (!query.exec())
            return fail(sqlError(query), problem);
    }
    return transaction.commit() || fail(transaction.error(), problem);
}
