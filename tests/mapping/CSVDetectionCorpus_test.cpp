#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "source/LineSplitter.h"
#include "source/TextFileReader.h"
#include "support/MappingPrinters.h"
#include "support/TestEnvironment.h"
#include "transactions/DateHelper.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What detection makes of one real export. Where the detection rules and a
// careful reader disagree, the row holds the rules' result and says why.
struct TCorpusCase
{
    const char *file;
    QChar separator;
    int startLine;
    bool hasHeader;
    QString date;
    QString amount;
    QString amountOut;
    QString amountIn;
    QString columnType;
};

const TCorpusCase kCorpus[] = {
    {"at_easybank_giro.csv", u';', 1, false, u"Field3"_s, u"Field5"_s, {}, {}, {}},
    // A reader sees money out Soll and money in Haben; Haben is no keyword,
    // so the lone debit column Soll is read as the signed amount.
    {"at_ingdiba_sollhaben.csv", u';', 1, true, u"Datum"_s, u"Soll"_s, {}, {}, {}},
    {"at_raiffeisen_header_footer.csv", u';', 1, true, u"Date"_s, u"Inflow"_s, {}, {}, {}},
    {"au_woolworths_money.csv", u',', 1, true, u"Date"_s, {}, u"Debit"_s, u"Credit"_s, {}},
    // A reader takes "bedrag in EUR"; the keyword "credit" matches exactly in
    // the first pass before any amount keyword, and a lone credit column
    // becomes the signed amount ("debet" is no keyword).
    {"be_kbc_creditcard.csv", u';', 1, true, u"datum verrichting"_s, u"credit"_s, {}, {}, {}},
    {"ca_pcmastercard.csv", u',', 1, true, u"Date"_s, u"Amount"_s, {}, {}, {}},
    // The rows are shifted against the header (the amount with its Dr/Cr
    // suffix sits under CREDIT); header matching takes the CREDIT and DEBIT
    // names as written.
    {"cd_tmb_drcr_suffix.csv", u',', 5, true, u"Transaction Date"_s, {}, u"DEBIT"_s, u"CREDIT"_s, {}},
    {"ch_ubs_fr.csv", u';', 1, true, u"Date de valeur"_s, {}, u"Débit"_s, u"Crédit"_s, {}},
    {"ch_zkb.csv", u';', 1, true, u"Date"_s, {}, u"Debit CHF"_s, u"Credit CHF"_s, {}},
    {"de_gls.csv", u';', 1, true, u"Buchungstag"_s, u"Betrag"_s, {}, {}, {}},
    {"de_ing_umsatzanzeige.csv", u';', 15, true, u"Buchung"_s, u"Betrag"_s, {}, {}, {}},
    {"dk_nordea.csv", u';', 1, false, u"Field1"_s, u"Field4"_s, {}, {}, {}},
    {"es_ing.csv", u',', 1, true, u"date"_s, u"amount"_s, {}, {}, {}},
    // A reader takes column 7; the first money cell of a row (column 4)
    // takes the row, so column 7 never becomes a candidate.
    {"eu_tab_noheader.csv", u'\t', 1, false, u"Field3"_s, u"Field4"_s, {}, {}, {}},
    {"fr_noheader.csv", u';', 1, false, u"Field2"_s, u"Field5"_s, {}, {}, {}},
    {"ie_bankofireland.csv", u',', 1, true, u"Date"_s, {}, u"Debit"_s, u"Credit"_s, {}},
    {"lt_danske_multiline.csv", u',', 1, true, u"Date"_s, u"Amount"_s, {}, {}, {}},
    {"monefy_app.csv", u',', 1, true, u"date"_s, u"amount"_s, {}, {}, {}},
    {"nl_bunq_statement_en.csv", u',', 1, true, u"Date"_s, u"Amount"_s, {}, {}, {}},
    {"nl_ing_afbij.csv", u',', 1, true, u"Datum"_s, u"Bedrag (EUR)"_s, {}, {}, u"Af Bij"_s},
    // A reader takes Transactiedatum and the CreditDebet flags; Valutadatum
    // is an exact date keyword and wins in the first pass, and CreditDebet
    // starts with CREDIT, so it becomes money in (ignored beside an amount).
    {"nl_knab.csv", u';', 2, true, u"Valutadatum"_s, u"Bedrag"_s, {}, u"CreditDebet"_s, {}},
    {"nz_inversed_creditcard.csv", u',', 1, false, u"Field1"_s, u"Field7"_s, {}, {}, u"Field4"_s},
    // A reader takes the signed "Сумма в валюте счета"; no header keyword
    // names money, its first two-decimal cell "9,01" reads as a date, and
    // the two-digit operation code "07" in "Тип операции" becomes the first
    // money candidate: the two become money out and money in.
    {"ru_sberbank.csv", u';', 1, true, u"Дата совершения операции"_s, {}, u"Тип операции"_s,
     u"Сумма в валюте счета"_s, {}},
    {"sg_ocbc_multiline.csv", u',', 6, true, u"Transaction date"_s, {}, u"Withdrawals (SGD)"_s,
     u"Deposits (SGD)"_s, {}},
    {"uk_johnlewis_card_2020.csv", u',', 1, true, u"Date Processed"_s, u"Amount"_s, {}, {}, u"Field4"_s},
    // A reader takes Posted Date; both are date keywords and the leftmost wins.
    {"us_capitalone.csv", u',', 1, true, u"Transaction Date"_s, {}, u"Debit"_s, u"Credit"_s, {}},
    // Dates such as "20091224120000[0:GMT]" are no dates to the recogniser,
    // so no date column is found; the DEBIT/CREDIT/CHECK column is the type.
    {"us_chase_oddate.csv", u',', 1, false, {}, u"Field4"_s, {}, {}, u"Field1"_s},
    // The reader drops the two blank lines at the top: file line 3 is line 1.
    {"us_fidelity_history.csv", u',', 1, true, u"Run Date"_s, u"Amount ($)"_s, {}, {}, {}},
    {"us_mint_headerless_cr.csv", u',', 1, false, u"Field1"_s, u"Field4"_s, {}, {}, u"Field5"_s},
    {"us_parens_negative.csv", u',', 1, false, u"Field2"_s, u"Field4"_s, {}, {}, u"Field1"_s},
};

TCSVConfig detectFile(const QString &path)
{
    ResetProcessWideState();
    TDateHelper::ResetState();
    ResetSeparatorCandidates();
    SetNoBodyDetection(false);
    QStringList lines;
    QString error;
    EXPECT_TRUE(ReadTextFileLines(path, InputEncodingNames().constFirst(), lines, error)) << error.toStdString();
    TCSVConfig conf;
    DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf);
    return conf;
}

} // namespace

TEST(CSVDetectionCorpus, DetectsTheLayoutOfRealExports)
{
    for (const TCorpusCase &c : kCorpus) {
        SCOPED_TRACE(c.file);
        const TCSVConfig conf = detectFile(SharedPath(u"corpus/"_s + QString::fromLatin1(c.file)));
        EXPECT_EQ(conf.CFieldSeparator, c.separator);
        EXPECT_EQ(conf.StartLine, c.startLine);
        EXPECT_EQ(conf.CHasHeader, c.hasHeader);
        EXPECT_EQ(conf.DateField, c.date);
        EXPECT_EQ(conf.AmountField, c.amount);
        EXPECT_EQ(conf.AmountOutField, c.amountOut);
        EXPECT_EQ(conf.AmountInField, c.amountIn);
        EXPECT_EQ(conf.ColumnTypeField, c.columnType);
    }
    ResetProcessWideState();
    TDateHelper::ResetState();
    ResetSeparatorCandidates();
}
