#include "support/CsvRecords.h"
#include "support/JournalReader.h"
#include "support/QuirlonProcess.h"
#include "support/SharedData.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QMap>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The real exports in ../shared, run the way a user runs them: journals must
// convert with every entry and total, bank exports must yield their rows.

namespace {

QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
}

struct TEntryTotals
{
    int lines = 0;
    qint64 debitCents = 0;
    qint64 creditCents = 0;
};

qint64 cents(const QString &amount)
{
    return qRound64(amount.toDouble() * 100);
}

// Entries of a written journal keyed by "entry|date".
QMap<QString, TEntryTotals> readJournalEntries(const QByteArray &bytes)
{
    QMap<QString, TEntryTotals> entries;
    QXmlStreamReader xml(QStringDecoder("windows-1252").decode(bytes));
    QString key, date, entry;
    bool debit = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"JournalEntryAdd") {
            date.clear();
            entry.clear();
        } else if (name == u"TxnDate") {
            date = xml.readElementText();
        } else if (name == u"RefNumber") {
            entry = xml.readElementText();
        } else if (name == u"JournalDebitLine" || name == u"JournalCreditLine") {
            debit = name == u"JournalDebitLine";
            key = entry + u'|' + date;
            ++entries[key].lines;
        } else if (name == u"Amount") {
            (debit ? entries[key].debitCents : entries[key].creditCents) += cents(xml.readElementText());
        }
    }
    return entries;
}

} // namespace

TEST(RealFiles, JournalLineFilesConvertWithEveryEntryAndTotal)
{
    QUIRLON_REQUIRE_SHARED();
    const QJsonArray files = readJson(SharedPath(QStringLiteral("journals/manifest.json")))[u"files"].toArray();
    ASSERT_FALSE(files.isEmpty());
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    for (const QJsonValue &f : files) {
        const QString name = f[u"file"].toString();
        SCOPED_TRACE(name.toStdString());
        const QJsonObject expect = readJson(SharedPath(u"journals/" + f[u"expect"].toString())).object();
        const QString out = dir.filePath(name + QStringLiteral(".qbj"));
        // Several files lack account or name types the checks demand.
        const TRunResult run = quirlon.run({QStringLiteral("--force"), SharedPath(u"journals/" + name), out});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QMap<QString, TEntryTotals> entries = readJournalEntries(written.readAll());

        // Every file names its entry column, in whatever language.
        QMap<QString, TEntryTotals> expected;
        for (const QJsonValue &e : expect[u"entry_totals"].toArray()) {
            const QString key = e[u"entry"].toString() + u'|' + e[u"date"].toString();
            expected[key].debitCents += cents(e[u"debit"].toString());
            expected[key].creditCents += cents(e[u"credit"].toString());
        }
        EXPECT_EQ(entries.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(entries[it.key()].debitCents, it->debitCents);
            EXPECT_EQ(entries[it.key()].creditCents, it->creditCents);
        }
    }
}

// Exports whose rows carry a debit and a credit account with one amount (or
// an amount per side): each row books both sides, and every entry balances.
TEST(RealFiles, TwoAccountJournalRowsBookBothSides)
{
    QUIRLON_REQUIRE_SHARED();
    struct Case
    {
        QString file;
        QStringList options;
        int entries;
        int lines;
        qint64 debitCents;
        int unnumbered; // entries whose lines carry no entry number
    };
    const QJsonArray files = readJson(SharedPath(QStringLiteral("journals/two-account/manifest.json"))).array();
    ASSERT_FALSE(files.isEmpty());
    QHash<QString, QJsonObject> manifest;
    for (const QJsonValue &f : files)
        manifest.insert(f[u"file"].toString(), f.toObject());
    const QString kaikei = QStringLiteral("jp_kaikeio_journal_sjis.csv");
    const QString winbiz = QStringLiteral("ch_winbiz_journal.xls");
    const QString cresus = QStringLiteral("ch_cresus_journal_tab.csv");
    const Case cases[] = {
        // No header: the account pair and the entry number are told by content.
        {cresus, {}, manifest[cresus][u"entries"].toInt(), manifest[cresus][u"posting_lines"].toInt(), 12978825, 1},
        // Shift_JIS, told by its bytes.
        {kaikei, {}, manifest[kaikei][u"entries"].toInt(), manifest[kaikei][u"posting_lines"].toInt(), 800, 0},
        // By entry number and date every row with an amount books two lines;
        // the importer whose counts the manifest gives joins the opening
        // balances into one entry and merges lines by rules of its own.
        {winbiz, {}, 20, 80, 22452505, 0},
    };
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString out = dir.filePath(c.file + QStringLiteral(".qbj"));
        // The accounts carry numbers only, so their types are missing.
        const TRunResult run = quirlon.run(c.options + QStringList{QStringLiteral("--force"),
                                                                    SharedPath(u"journals/two-account/" + c.file), out});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QMap<QString, TEntryTotals> entries = readJournalEntries(written.readAll());
        EXPECT_EQ(entries.size(), c.entries);
        int lines = 0;
        int unnumbered = 0;
        qint64 debits = 0;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            unnumbered += it.key().startsWith(u'|') ? 1 : 0;
            EXPECT_EQ(it->debitCents, it->creditCents);
            lines += it->lines;
            debits += it->debitCents;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(unnumbered, c.unnumbered);
        EXPECT_EQ(debits, c.debitCents);
    }
}

TEST(RealFiles, BankExportsYieldTheirTransactionRows)
{
    QUIRLON_REQUIRE_SHARED();
    // Where the fixed rules read a file differently from a careful person.
    const QMap<QString, int> byTheRules = {
    };
    const QJsonArray files = readJson(SharedPath(QStringLiteral("corpus/manifest.json"))).array();
    ASSERT_FALSE(files.isEmpty());
    TQuirlonRunner quirlon;
    for (const QJsonValue &f : files) {
        const QString name = f[u"file"].toString();
        SCOPED_TRACE(name.toStdString());
        const TRunResult run = quirlon.run({QStringLiteral("--print"), SharedPath(u"corpus/" + name)});
        const int expected = byTheRules.value(name, f[u"expected_rows"].toInt());
        EXPECT_EQ(run.exitCode, expected > 0 ? 0 : 3) << run.err.constData();
        const qsizetype rows = run.out.trimmed().count('\n'); // the header line has no row
        EXPECT_EQ(rows, expected);
    }
}

// Every workbook's active sheet reads into as many source lines as the
// spreadsheet's own export has rows with something in them, and converts:
// a bank statement into a journal with entries; any other sheet into a
// well-formed journal, or it ends with exit 3 and says why. (A line of
// separators only, as a tab-separated sheet keeps for an empty row, holds
// nothing either.)
TEST(RealFiles, EveryWorkbookLoadsAndConverts)
{
    QUIRLON_REQUIRE_SHARED();
    const QJsonArray files = readJson(SharedPath(QStringLiteral("workbooks/manifest.json")))[u"workbooks"].toArray();
    ASSERT_FALSE(files.isEmpty());
    TQuirlonRunner quirlon;
    QTemporaryDir dir;
    for (const QJsonValue &f : files) {
        const QString name = f[u"file"].toString();
        SCOPED_TRACE(name.toStdString());
        const QString book = SharedPath(u"workbooks/" + name);
        const QList<QStringList> reference =
            CsvRecords(QString::fromUtf8(ReadFileBytes(SharedPath(u"workbooks/" + f[u"reference"].toString()))));
        const qsizetype referenceRows =
            std::count_if(reference.begin(), reference.end(), [](const QStringList &r) { return !IsBlankRecord(r); });
        ASSERT_GT(referenceRows, 0);

        const TRunResult source = quirlon.run({QStringLiteral("--source"), book});
        EXPECT_EQ(source.exitCode, 0) << source.err.constData();
        const QStringList lines = QString::fromUtf8(source.out).split(u'\n');
        const qsizetype filled =
            std::count_if(lines.begin(), lines.end(), [](const QString &line) { return !line.trimmed().isEmpty(); });
        EXPECT_EQ(filled, referenceRows) << "a line for each row that holds something";

        const QString out = dir.filePath(name + QStringLiteral(".qbj"));
        const TRunResult convert = quirlon.run({QStringLiteral("--force"), book, out});
        const bool statement = f[u"features"].toArray().contains(u"bank-statement"_s);
        if (statement || convert.exitCode != 3) {
            ASSERT_EQ(convert.exitCode, 0) << convert.err.constData();
            const TReadJournal journal = ReadJournal(QStringDecoder("windows-1252").decode(ReadFileBytes(out)));
            EXPECT_TRUE(journal.error.isEmpty()) << journal.error.toStdString();
            if (statement)
                EXPECT_FALSE(journal.entries.isEmpty());
        } else {
            EXPECT_FALSE(convert.err.trimmed().isEmpty()) << "exit 3 says why nothing was booked";
        }
    }
}
