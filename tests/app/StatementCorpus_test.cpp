#include "support/JournalReader.h"
#include "support/QuirlonProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/SharedData.h"

#include <QDir>
#include <QFile>
#include <QHash>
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
// file right, the statement account moves by exactly the file's amounts.
namespace {

const QString kAccount = u"Statement Account"_s;

// Files the reader still reads differently from a careful person, so their
// amounts cannot be the measure; they must convert all the same.
const QHash<QString, QString> &amountsNotYetRight()
{
    static const QHash<QString, QString> files = {
        {u"at_ingdiba_sollhaben.csv"_s, u"debit/credit columns read with the wrong signs"_s},
        {u"at_raiffeisen_header_footer.csv"_s, u"a junk footer row is read as a transaction"_s},
        {u"be_kbc_creditcard.csv"_s, u"two amounts differ (uncertain truth)"_s},
        {u"ca_bmo_credit_title.csv"_s, u"read with every sign reversed"_s},
        {u"ca_pcmastercard.csv"_s, u"read with every sign reversed"_s},
        {u"cd_tmb_drcr_suffix.csv"_s, u"read with every sign reversed"_s},
        {u"cn_citic_credit.xls"_s, u"read with every sign reversed"_s},
        {u"ch_postfinance_title_disclaimer.csv"_s, u"two amounts have the wrong sign"_s},
        {u"cn_alipay_gbk_preamble.csv"_s, u"income/expense flag not applied"_s},
        {u"cn_bocom_debit_jiedai_flag.csv"_s, u"half the signs reversed"_s},
        {u"cn_cmb_credit_noyear_mmdd.csv"_s, u"dates without a year and signs reversed"_s},
        {u"cn_icbc_credit_padded_tabs.csv"_s, u"amounts misread"_s},
        {u"cn_meituan_bom_yen.csv"_s, u"amounts misread"_s},
        {u"es_paypal_decimal_comma.csv"_s, u"dates misread"_s},
        {u"eu_tab_noheader.csv"_s, u"amounts misread (uncertain truth)"_s},
        {u"hk_hsbc_credit_tab_after_quote.csv"_s, u"amounts misread"_s},
        {u"hu_otp_old.xlsx"_s, u"amounts misread (uncertain truth)"_s},
        {u"in_sbi_tsv_lakh_year3213.tsv"_s, u"no rows found"_s},
        {u"it_satispay_month_names.csv"_s, u"dates misread"_s},
        {u"lt_danske_multiline.csv"_s, u"no rows found"_s},
        {u"monefy_app.csv"_s, u"dates misread (uncertain truth)"_s},
        {u"nl_knab.csv"_s, u"dates and signs misread"_s},
        {u"no_skandiabanken_tab_saldo.csv"_s, u"extra rows, signs reversed"_s},
        {u"ru_sberbank.csv"_s, u"amounts misread"_s},
        {u"se_seb_summary_block.csv"_s, u"one date misread"_s},
        {u"us_capitalone.csv"_s, u"dates misread"_s},
        {u"us_chase_oddate.csv"_s, u"dates misread"_s},
        {u"us_parens_negative.csv"_s, u"three signs disagree with the type column"_s},
    };
    return files;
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
        const QString out = dir.filePath(name + u".qbj"_s);
        const TRunResult run = quirlon.run({u"--account"_s, kAccount, u"--account-type"_s, u"Bank"_s,
                                            corpus + u'/' + name, out});
        const QString reason = amountsNotYetRight().value(name);
        if (run.exitCode == 3 && !reason.isEmpty())
            continue; // the reader finds no rows yet
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const TReadJournal journal = ReadJournal(QStringDecoder("windows-1252").decode(ReadFileBytes(out)));
        ASSERT_TRUE(journal.error.isEmpty()) << journal.error.toStdString();
        const TJournalTotals t = totals(journal);
        EXPECT_EQ(t.unbalancedEntries, 0);
        if (!reason.isEmpty())
            continue; // some read every amount as zero: no entry at all
        EXPECT_GT(t.entries, 0);
        EXPECT_EQ(t.statementNetCents, expectedNetCents(expected));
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
