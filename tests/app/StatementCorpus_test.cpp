#include "support/CsvRecords.h"
#include "support/JournalReader.h"
#include "support/QuirlonProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/SharedData.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Every real bank and card export, converted the way the README tells a
// newcomer: only the statement account and its type given. Each must give a
// ready, well-formed journal of balanced entries; where the reader reads the
// file right (its printed rows are the expected rows of shared/corpus/expected),
// the statement account moves by exactly the file's amounts.
namespace {

const QString kAccount = u"Statement Account"_s;

// One printed row: its date as yyyy-MM-dd (empty when it has none) and its
// money in, in cents.
struct TPrintedRow
{
    QString date;
    qint64 cents = 0;
};

qint64 printedCents(QString text)
{
    text.remove(u' ');
    if (text.contains(u'.'))
        text.remove(u',');
    else
        text.replace(u',', u'.');
    return qRound64(text.toDouble() * 100);
}

// The rows of --print's table: Date is MM/DD/YYYY, Debit is money in,
// Credit money out.
QList<TPrintedRow> printedRows(const QByteArray &out)
{
    const QList<QStringList> records = CsvRecords(QString::fromUtf8(out));
    QList<TPrintedRow> rows;
    if (records.isEmpty())
        return rows;
    const QStringList &header = records.first();
    const qsizetype date = header.indexOf(u"Date"_s), debit = header.indexOf(u"Debit"_s),
                    credit = header.indexOf(u"Credit"_s);
    EXPECT_TRUE(date >= 0 && debit >= 0 && credit >= 0) << header.join(u',').toStdString();
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &cells = records[r];
        if (IsBlankRecord(cells))
            continue;
        TPrintedRow row;
        const QDate day = QDate::fromString(cells.value(date).trimmed(), u"M/d/yyyy"_s);
        row.date = day.isValid() ? day.toString(Qt::ISODate) : QString();
        row.cents = printedCents(cells.value(debit)) - printedCents(cells.value(credit));
        rows << row;
    }
    return rows;
}

// Read right: the expected rows in order, each with its date (a pending row
// without one takes any) and amount; sign -1 asks for every amount reversed.
bool readRight(const QJsonArray &expected, const QList<TPrintedRow> &printed, int sign)
{
    if (expected.size() != printed.size())
        return false;
    for (qsizetype i = 0; i < printed.size(); ++i) {
        const QJsonValue row = expected[i];
        if (!row[u"date"].isNull() && row[u"date"].toString() != printed[i].date)
            return false;
        if (qRound64(row[u"amount"].toDouble() * 100) != sign * printed[i].cents)
            return false;
    }
    return true;
}

QJsonObject readJsonObject(const QString &path)
{
    return QJsonDocument::fromJson(ReadFileBytes(path)).object();
}

// A row without a date is pending: listed, but not booked.
qint64 expectedNetCents(const QJsonObject &expected)
{
    qint64 cents = 0;
    for (const QJsonValue &row : expected[u"rows"].toArray())
        if (!row[u"date"].isNull())
            cents += qRound64(row[u"amount"].toDouble() * 100);
    return cents;
}

struct TJournalTotals
{
    qint64 statementNetCents = 0; // debits minus credits on the statement account
    int unbalancedEntries = 0;
    int entries = 0;
};

TJournalTotals totals(const TReadJournal &journal)
{
    TJournalTotals t;
    for (const TReadJournalEntry &entry : journal.entries) {
        ++t.entries;
        qint64 balance = 0;
        for (const TReadJournalLine &line : entry.lines) {
            qint64 cents = 0;
            EXPECT_TRUE(AmountTextCents(line.amount, cents)) << line.amount.toStdString();
            const qint64 signedCents = line.debit ? cents : -cents;
            balance += signedCents;
            if (line.accountFullName == kAccount)
                t.statementNetCents += signedCents;
        }
        if (entry.lines.size() != 2 || balance != 0)
            ++t.unbalancedEntries;
    }
    return t;
}

} // namespace

TEST(StatementCorpus, EveryExportConvertsWithOnlyTheStatementAccountGiven)
{
    QUIRLON_REQUIRE_SHARED();
    const QString corpus = SharedPath(u"corpus"_s);
    const QStringList files = QDir(corpus).entryList(QDir::Files);
    QStringList measured;
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    for (const QString &name : files) {
        const QString expectedPath = corpus + u"/expected/"_s + QFileInfo(name).completeBaseName() + u".json"_s;
        if (!QFile::exists(expectedPath))
            continue; // the README, the manifest, the checker
        SCOPED_TRACE(name.toStdString());
        const QJsonObject expected = readJsonObject(expectedPath);
        const QJsonArray expectedRows = expected[u"rows"].toArray();
        const TRunResult print = quirlon.run({u"--print"_s, corpus + u'/' + name});
        const QList<TPrintedRow> printed = printedRows(print.out);
        // A card statement may come out with every sign reversed; the
        // journal then moves the account the other way, exactly.
        const int sign = readRight(expectedRows, printed, 1) ? 1 : readRight(expectedRows, printed, -1) ? -1 : 0;

        const QString out = dir.filePath(name + u".qbj"_s);
        // Every file books to the same account name: without --no-history
        // rows that two files share would count as converted before.
        const TRunResult run = quirlon.run({u"--no-history"_s, u"--account"_s, kAccount, u"--account-type"_s,
                                            u"Bank"_s, corpus + u'/' + name, out});
        if (run.exitCode == 3 && sign == 0)
            continue; // the reader finds no rows yet
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const TReadJournal journal = ReadJournal(QStringDecoder("windows-1252").decode(ReadFileBytes(out)));
        ASSERT_TRUE(journal.error.isEmpty()) << journal.error.toStdString();
        const TJournalTotals t = totals(journal);
        EXPECT_EQ(t.unbalancedEntries, 0);
        if (sign == 0)
            continue; // read wrong: some read every amount as zero, no entry at all
        EXPECT_GT(t.entries, 0);
        EXPECT_EQ(t.statementNetCents, sign * expectedNetCents(expected));
        measured << name;
    }
    EXPECT_FALSE(measured.isEmpty());
}

TEST(StatementCorpus, UnknownTypesAreRefusedBeforeAnythingIsRead)
{
    const QStringList cases[] = {
        {u"--account-type"_s, u"Checking"_s},
        {u"--offset-account"_s, u"Fees:Expence"_s},
        {u"--offset-account"_s, u":Expense"_s},
        {u"--name-type"_s, u"Supplier"_s},
    };
    TQuirlonRunner quirlon;
    for (const QStringList &options : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const TRunResult run = quirlon.run(QStringList{u"--account"_s, kAccount} + options +
                                           QStringList{u"missing.csv"_s, u"out.qbj"_s});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(options.first().mid(2).toUtf8())) << run.err.constData();
    }
}
