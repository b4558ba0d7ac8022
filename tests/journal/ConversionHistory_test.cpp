/*
 * Tests TConversionHistory, a SQLite file that records, per statement account, which rows each
 * conversion wrote and to which output. It also tests HistoryRowsOf and NormalizedDescription,
 * which turn parsed transactions into those rows. Each fixture helper opens its own
 * TConversionHistory on the same path, so every record and lookup goes through the file rather
 * than shared memory. A row is a day number, an amount in cents, a normalized description and an
 * occurrence count that tells equal rows of one day apart. Other tests cover refused files and
 * folders and a writer holding the lock.
 */
#include "journal/ConversionHistory.h"
#include "journal/HistoryRows.h"
#include "support/TestEnvironment.h"
#include "transactions/ParsedTransaction.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Fixed UTC times recorded as the moment of a conversion; lookups must return them as recorded.
const QDateTime kMonday(QDate(2026, 1, 12), QTime(9, 30), Qt::UTC);
const QDateTime kFriday(QDate(2026, 1, 16), QTime(17, 0), Qt::UTC);

// Occurrence defaults to 1, the first of equal rows on one day.
THistoryRow row(int day, qint64 cents, const QString &description, int occurrence = 1)
{
    return {day, cents, description, occurrence};
}

void makeFile(const QString &path, const QStringList &statements)
{
    // Without statements, the file is 8192 copies of one byte, which the test expects to be
    // refused as not a database.
    if (statements.isEmpty()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x5a'));
        return;
    }
    {
        // A named connection keeps this file apart from the default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"maker"_s);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString &statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }
    // The inner block ends first so that the database and query objects are gone before the
    // connection is removed; Qt warns if any still exist.
    QSqlDatabase::removeDatabase(u"maker"_s);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ConversionHistoryTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // The fixture never makes the Tallyworks subfolder, so the first record must create it.
    QString path() const { return folder.filePath(u"Tallyworks/Quirlon-history.sqlite"_s); }

    // Which of rows account's history knows, as the conversion's output per row ("" when unknown).
    QStringList found(const THistoryAccount &account, const QList<THistoryRow> &rows)
    {
        // A fresh history for each call, so each lookup sees only what earlier records committed
        // to the file.
        TConversionHistory history(path());
        EXPECT_TRUE(history.IsOpen()) << history.Problem().toStdString();
        THistoryMatches matches;
        QString problem;
        EXPECT_TRUE(history.Find(account, rows, matches, problem)) << problem.toStdString();
        QStringList outputs;
        // ConversionOfRow holds one index per input row into Conversions, or a negative value for
        // an unknown row.
        for (int index : matches.ConversionOfRow)
            outputs << (index < 0 ? QString() : matches.Conversions.at(index).Output);
        return outputs;
    }

    void record(const THistoryAccount &account, const QString &output, const QDateTime &when,
                const QList<THistoryRow> &rows)
    {
        TConversionHistory history(path());
        QString problem;
        // In a void helper, ASSERT ends only this helper, not the calling test.
        ASSERT_TRUE(history.Record(account, output, when, rows, problem)) << problem.toStdString();
    }
};

} // namespace

TEST_F(ConversionHistoryTest, FindsTheRowsOfOneAccountAndNoOther)
{
    const THistoryAccount checking{u"Checking"_s, u"1200"_s};
    // Coffee appears on two different days, each time as its first occurrence.
    record(checking, u"/books/january.qbj"_s, kMonday,
           {row(46000, -450, u"coffee"_s), row(46001, 250000, u"salary acme"_s), row(46001, -450, u"coffee"_s)});

    // Only the first two rows match. Books was never recorded, and the second salary of day 46001
    // is occurrence 2, while only occurrence 1 was recorded.
    const QList<THistoryRow> next = {row(46001, 250000, u"salary acme"_s), row(46001, -450, u"coffee"_s),
                                     row(46002, -1999, u"books"_s), row(46001, 250000, u"salary acme"_s, 2)};
    EXPECT_EQ(found(checking, next),
              (QStringList{u"/books/january.qbj"_s, u"/books/january.qbj"_s, QString(), QString()}));
    // The same account written another way, and other accounts.
    EXPECT_EQ(found({u"  checking "_s, u"1200"_s}, next).count(u"/books/january.qbj"_s), 2);
    // Both name and number identify the account. Case and outer blanks in the name are ignored,
    // but a different number, a different name or the journal-lines account finds nothing.
    EXPECT_EQ(found({u"Checking"_s, u"1300"_s}, next).count(QString()), 4);
    EXPECT_EQ(found({u"Savings"_s, u"1200"_s}, next).count(QString()), 4);
    EXPECT_EQ(found(THistoryAccount::JournalLines(), next).count(QString()), 4);
}

TEST_F(ConversionHistoryTest, ARowBookedAgainNamesItsLatestConversionWithItsTime)
{
    const THistoryAccount card{u"Visa"_s, {}};
    record(card, u"/books/a.qbj"_s, kMonday, {row(46000, -1200, u"taxi"_s), row(46003, -800, u"lunch"_s)});
    // Lunch is recorded twice; the Friday conversion is the later one, so it is the one named.
    record(card, u"/books/b.qbj"_s, kFriday, {row(46003, -800, u"lunch"_s)});

    TConversionHistory history(path());
    THistoryMatches matches;
    QString problem;
    ASSERT_TRUE(history.Find(card, {row(46000, -1200, u"taxi"_s), row(46003, -800, u"lunch"_s)}, matches, problem));
    ASSERT_EQ(matches.ConversionOfRow.size(), 2);
    const THistoryConversion &taxi = matches.Conversions.at(matches.ConversionOfRow.at(0));
    const THistoryConversion &lunch = matches.Conversions.at(matches.ConversionOfRow.at(1));
    EXPECT_EQ(taxi.Output, u"/books/a.qbj"_s);
    EXPECT_EQ(taxi.When, kMonday);
    EXPECT_EQ(lunch.Output, u"/books/b.qbj"_s);
    EXPECT_EQ(lunch.When, kFriday);
}

TEST_F(ConversionHistoryTest, TextOfTheFileNeverBreaksTheQueries)
{
    // Quotes and SQL text in every stored string must be kept as plain data and come back equal.
    const THistoryAccount tricky{u"O'Brien\"; DROP TABLE accounts; --"_s, u"1' OR '1'='1"_s};
    const QList<THistoryRow> rows = {row(46000, -100, u"'); DELETE FROM booked_days; --"_s),
                                     row(46000, -100, u"caf\u00e9 \u00fc\u00df \u4e2d\u6587 \U0001F600"_s)};
    record(tricky, u"/books/it's.qbj"_s, kMonday, rows);
    EXPECT_EQ(found(tricky, rows), (QStringList{u"/books/it's.qbj"_s, u"/books/it's.qbj"_s}));
    // A name that is only a prefix of the stored name does not match.
    EXPECT_EQ(found({u"O'Brien"_s, {}}, rows), (QStringList{QString(), QString()}));
}

TEST_F(ConversionHistoryTest, ForgetsOneAccountOrAll)
{
    const QList<THistoryRow> rows = {row(46000, -100, u"fee"_s)};
    record({u"Checking"_s, {}}, u"/a.qbj"_s, kMonday, rows);
    record({u"Visa"_s, {}}, u"/b.qbj"_s, kMonday, rows);
    record(THistoryAccount::JournalLines(), u"/c.qbj"_s, kMonday, rows);
    {
        TConversionHistory history(path());
        QString problem;
        const QList<THistoryAccountSummary> accounts = history.Accounts(problem);
        ASSERT_EQ(accounts.size(), 3) << problem.toStdString();
        EXPECT_TRUE(accounts.at(0).Account.IsJournalLines()); // sorted by key, and its key is empty
        EXPECT_EQ(accounts.at(1).Account.Name, u"Checking"_s);
        // Checking has one conversion holding one row.
        EXPECT_EQ(accounts.at(1).Conversions, 1);
        EXPECT_EQ(accounts.at(1).Rows, 1);
        const THistoryAccount visa{u"VISA"_s, {}};
        // Forget matches the account the way lookups do, so VISA removes Visa.
        ASSERT_TRUE(history.Forget(&visa, problem)) << problem.toStdString();
    }
    EXPECT_EQ(found({u"Visa"_s, {}}, rows), QStringList{QString()});
    EXPECT_EQ(found({u"Checking"_s, {}}, rows), QStringList{u"/a.qbj"_s});
    {
        TConversionHistory history(path());
        QString problem;
        // A null account forgets every account, the journal-lines one included.
        ASSERT_TRUE(history.Forget(nullptr, problem)) << problem.toStdString();
        EXPECT_TRUE(history.Accounts(problem).isEmpty());
    }
    EXPECT_EQ(found({u"Checking"_s, {}}, rows), QStringList{QString()});
}

// A file the history cannot use is left exactly as it was, and says why.
TEST_F(ConversionHistoryTest, AFileItCannotUseIsLeftUntouched)
{
    // The file is made by these statements; without any it is garbage.
    struct TCase
    {
        const char *name;
        QStringList statements;
        const char *problem;
    };
    // Each case expects its own problem text. A fresh folder per case lets the file check at the
    // end see only that file.
    const TCase cases[] = {
        {"damaged", {}, "not a database"},
        {"written by a newer version",
         {u"CREATE TABLE booked_days(day INTEGER, future BLOB)"_s, u"PRAGMA user_version = 2"_s},
         "newer version"},
        {"another program's database", {u"CREATE TABLE notes(text TEXT)"_s}, "not a Quirlon conversion history"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"history.sqlite"_s);
        makeFile(file, c.statements);
        // The bytes are taken before opening, so any write, even to the header, shows up as a
        // difference.
        const QByteArray before = bytesOf(file);
        {
            TConversionHistory history(file);
            EXPECT_FALSE(history.IsOpen());
            EXPECT_TRUE(history.Problem().contains(QLatin1String(c.problem))) << history.Problem().toStdString();
            QString problem;
            THistoryMatches matches;
            EXPECT_FALSE(history.Record({u"Checking"_s, {}}, u"/a.qbj"_s, kMonday, {row(1, 1, u"x"_s)}, problem));
            // A refused Find still fills one -1 per row, so callers can index matches by row.
            EXPECT_FALSE(history.Find({u"Checking"_s, {}}, {row(1, 1, u"x"_s)}, matches, problem));
            EXPECT_EQ(matches.ConversionOfRow, QList<int>{-1});
        }
        EXPECT_EQ(bytesOf(file), before);
        // No other file, such as a SQLite journal, may appear beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"history.sqlite"_s});
    }
}

// A folder the history may not write in: a plain chmod for a user; for
// root, who writes anyway, the folder is made immutable.
TEST_F(ConversionHistoryTest, AReadOnlyFolderGivesNoHistoryAndAReason)
{
    const QString locked = folder.filePath(u"locked"_s);
    ASSERT_TRUE(QDir().mkpath(locked));
    // The owner may read and search only, so a normal user cannot create files here.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    int immutable = -1;
    // Write access despite this mode means the process ignores permissions, as root does. The
    // folder is then made immutable instead, and the test is skipped when that fails.
    if (access(QFile::encodeName(locked).constData(), W_OK) == 0) {
        immutable = open(QFile::encodeName(locked).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The comma expression sets the immutable bit in the flags just read and then writes them
        // back.
        if (immutable < 0 || ioctl(immutable, FS_IOC_GETFLAGS, &flags) != 0 ||
            (flags |= FS_IMMUTABLE_FL, ioctl(immutable, FS_IOC_SETFLAGS, &flags) != 0)) {
            if (immutable >= 0)
                close(immutable);
            GTEST_SKIP() << "this user writes in read-only folders and cannot make one immutable";
        }
    }
    {
        TConversionHistory history(locked + u"/Quirlon-history.sqlite"_s);
        EXPECT_FALSE(history.IsOpen());
        EXPECT_FALSE(history.Problem().isEmpty());
    }
    // A folder that cannot be made at all: a file stands in its way.
    {
        QFile blocker(folder.filePath(u"file"_s));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        // The path runs through an ordinary file, so its parent folders cannot be made.
        TConversionHistory history(folder.filePath(u"file/Tallyworks/Quirlon-history.sqlite"_s));
        EXPECT_FALSE(history.IsOpen());
        EXPECT_TRUE(history.Problem().contains(u"cannot be created"_s)) << history.Problem().toStdString();
    }
    // The immutable bit and the write permission are taken back so the temporary folder can be
    // removed.
    if (immutable >= 0) {
        int flags = 0;
        ioctl(immutable, FS_IOC_GETFLAGS, &flags);
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(immutable, FS_IOC_SETFLAGS, &flags);
        close(immutable);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Nothing, not even an empty history file, was written into the locked folder.
    EXPECT_TRUE(QDir(locked).isEmpty());
}

// Another run writing for longer than the busy timeout: the record gives up
// with a reason; lookups still read what was committed.
TEST_F(ConversionHistoryTest, AWriterHoldingTheLockMakesARecordFailNotALookup)
{
    const THistoryAccount checking{u"Checking"_s, {}};
    record(checking, u"/a.qbj"_s, kMonday, {row(46000, -100, u"fee"_s)});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"writer"_s);
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery writer(db);
        // BEGIN IMMEDIATE takes the write lock at once. The DELETE that matches nothing makes this
        // a writing transaction without changing any data.
        ASSERT_TRUE(writer.exec(u"BEGIN IMMEDIATE"_s));
        ASSERT_TRUE(writer.exec(u"DELETE FROM conversions WHERE 0"_s));

        // The second argument is the busy timeout the record waits for the lock; the open writer
        // holds the lock past that time.
        TConversionHistory history(path(), 200);
        ASSERT_TRUE(history.IsOpen()) << history.Problem().toStdString();
        QString problem;
        EXPECT_FALSE(history.Record(checking, u"/b.qbj"_s, kFriday, {row(46001, -100, u"fee"_s)}, problem));
        EXPECT_TRUE(problem.contains(u"locked"_s)) << problem.toStdString();
        THistoryMatches matches;
        ASSERT_TRUE(history.Find(checking, {row(46000, -100, u"fee"_s)}, matches, problem))
            << problem.toStdString();
        // Reading still sees the row committed by the first record, as conversion index 0.
        EXPECT_EQ(matches.ConversionOfRow, QList<int>{0});
        // Rolling back before the block ends leaves no open transaction when the connection is
        // removed.
        writer.exec(u"ROLLBACK"_s);
    }
    QSqlDatabase::removeDatabase(u"writer"_s);
    // The failed record left no trace, so the Friday row is still unknown.
    EXPECT_EQ(found(checking, {row(46001, -100, u"fee"_s)}), QStringList{QString()});
}

// Statement rows: two equal coffees of one day are two rows, in file order;
// case and blanks are the bank's whim; entry numbers tell journal lines apart.
TEST(HistoryRows, CountsEqualRowsOfADayAndIgnoresCaseAndBlanks)
{
    ScopedDefaults defaults;
    // The day number drops the fraction of a date, so 46027.54 becomes day 46027. Amounts become
    // cents, so -4.50 gives -450 and 250.00 gives 25000.
    const struct
    {
        const char *rawDate;
        double date, amount;
        const char *payee, *memo, *entry;
    } input[] = {
        {"01/05", 46027.54, -4.50, "COFFEE  Corner", "card 1", "7"},
        {"01/05", 46027.54, 250.00, "Salary", "", "8"},
        {"01/05", 46027.54, -4.50, "coffee corner ", " CARD\t1", "9"},
        {"01/06", 46028.54, -4.50, "Coffee Corner", "Card 1", "7"},
        {"01/05", 46027.54, -4.50, "Coffee Corner", "Card 1", "7"},
    };
    std::vector<std::unique_ptr<TParsedTransaction>> owned;
    QList<const TParsedTransaction *> rows;
    for (const auto &in : input) {
        auto t = std::make_unique<TParsedTransaction>();
        t->SetRawDate(QString::fromLatin1(in.rawDate));
        t->SetDate(in.date);
        t->SetAmount(in.amount);
        t->SetRawName(QString::fromLatin1(in.payee));
        t->SetRawMemo(QString::fromLatin1(in.memo));
        t->SetEntry(QString::fromLatin1(in.entry));
        rows << t.get();
        owned.push_back(std::move(t));
    }
    // Statement rows compare a description built from payee and memo. The first, third and fifth
    // rows normalize to the same text on the same day, so they count 1, 2 and 3. The fourth row is
    // on the next day and counts 1 again. Entry numbers play no part.
    const QList<THistoryRow> statement = HistoryRowsOf(rows, THistoryRowKind::Statement);
    ASSERT_EQ(statement.size(), 5);
    EXPECT_EQ(statement.at(0), row(46027, -450, u"coffee corner card 1"_s, 1));
    EXPECT_EQ(statement.at(1), row(46027, 25000, u"salary"_s, 1));
    EXPECT_EQ(statement.at(2), row(46027, -450, u"coffee corner card 1"_s, 2));
    EXPECT_EQ(statement.at(3), row(46028, -450, u"coffee corner card 1"_s, 1));
    EXPECT_EQ(statement.at(4), row(46027, -450, u"coffee corner card 1"_s, 3));

    // Journal lines use the entry number as their description. The third row's entry 9 stands
    // alone, and the fifth row is the second entry 7 of its day, because the fourth row's entry 7
    // falls on another day.
    const QList<THistoryRow> lines = HistoryRowsOf(rows, THistoryRowKind::JournalLine);
    EXPECT_EQ(lines.at(0), row(46027, -450, u"7"_s, 1));
    EXPECT_EQ(lines.at(2), row(46027, -450, u"9"_s, 1));
    EXPECT_EQ(lines.at(4), row(46027, -450, u"7"_s, 2));
}

TEST(HistoryRows, NormalizedDescription)
{
    const struct
    {
        const char16_t *payee, *memo, *expected;
        const char *rule;
    } cases[] = {
        {u"  Joe's  Caf\u00c9 ", u"", u"joe's caf\u00e9", "blanks at the ends go, runs become one, case folds"},
        {u"", u"\tRef\n42\r", u"ref 42", "a memo alone, with controls as blanks"},
        {u"ACME", u"Invoice 7", u"acme invoice 7", "payee and memo joined by one blank"},
        {u"STRASSE", u"Stra\u00dfe", u"strasse stra\u00dfe", "each character folds by itself"},
        {u"", u"", u"", "nothing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(NormalizedDescription(QString::fromUtf16(c.payee), QString::fromUtf16(c.memo)),
                  QString::fromUtf16(c.expected));
    }
}
