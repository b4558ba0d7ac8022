/*
 * Tests how detection sorts a table's text columns. The fixture resets process-wide state before
 * and after each test so detection starts from the same defaults. detect runs DetectCSVConfig with
 * the current date format and returns a fresh config, and rowsOf turns a flat list of cells into
 * one-column rows. The tests check four things: the content kind given to a column's cells, which
 * header columns become the payee (NameField) and the memo across languages, the trace lines that
 * explain each text column taken or passed over, and the naming of text columns that no field
 * reads.
 */
#include "mapping/TextColumns.h"

#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "mapping/DetectionTrace.h"
#include "source/LineSplitter.h"
#include "support/MappingPrinters.h"
#include "support/TestEnvironment.h"
#include "transactions/DateHelper.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TextColumns : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Clears process-wide state, turns no-body detection off, and resets the date helper and the
    // separator candidates. It runs in SetUp, in TearDown and between table cases, so one case's
    // settings cannot steer the next detection.
    static void reset()
    {
        ResetProcessWideState();
        SetNoBodyDetection(false);
        TDateHelper::ResetState();
        ResetSeparatorCandidates();
    }

    // The date format is read from TDateHelper at call time, so it is whatever reset left in
    // place. Passing no trace means no explanations are recorded.
    static TCSVConfig detect(const QStringList &lines, TDetectionTrace *trace = nullptr)
    {
        TCSVConfig conf;
        DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf, trace);
        return conf;
    }
};

// Each cell becomes its own one-cell row so TextContentOf can read column 0, e.g. {"EUR","USD"}
// gives {{"EUR"},{"USD"}}.
QList<QStringList> rowsOf(const QStringList &cells)
{
    QList<QStringList> rows;
    for (const QString &cell : cells)
        rows << QStringList{cell};
    return rows;
}

} // namespace

// What a column's cells hold decides whether its words may reach the memo.
TEST_F(TextColumns, ContentKindsOfColumns)
{
    // kind labels the failure trace, cells are one column from top to bottom, and expected is the
    // kind that column must get.
    struct Case
    {
        const char *kind;
        QStringList cells;
        TTextContent expected;
    };
    // Three identical cells make a Constant, but two identical cells still count as Text. Blank
    // and whitespace-only cells together make Empty. In the last case, ten TR-numbered cells and
    // one "Total" still come out as Identifiers.
    const Case cases[] = {
        {"card purchases", {u"COFFEE SHOP 12"_s, u"GROCERY STORE"_s, u"RENT"_s}, TTextContent::Text},
        {"one payee throughout", {u"ACME LTD"_s, u"ACME LTD"_s, u"ACME LTD"_s}, TTextContent::Constant},
        {"twice the same is still two rows, not a constant", {u"Coffee"_s, u"Coffee"_s}, TTextContent::Text},
        {"nothing written", {QString(), u"  "_s, QString()}, TTextContent::Empty},
        {"value dates", {u"01/02/2024"_s, u"01/03/2024"_s, u"01/04/2024"_s}, TTextContent::Dates},
        {"balances", {u"1,204.50"_s, u"1,190.00"_s, u"-20.00"_s}, TTextContent::Numbers},
        {"IBANs of the other party", {u"NL99INGB0001234567"_s, u"DE89370400440532013000"_s, u"NL12RABO0123456789"_s},
         TTextContent::Identifiers},
        {"masked card numbers", {u"4276 **** **** 1234"_s, u"5469 **** **** 1236"_s, u"/"_s},
         TTextContent::Identifiers},
        {"e-mails and times", {u"shop@example.com"_s, u"11:05:56"_s, u"pay@example.org"_s},
         TTextContent::Identifiers},
        {"currency codes", {u"EUR"_s, u"USD"_s, u"EUR"_s}, TTextContent::Codes},
        {"transaction codes", {u"DV"_s, u"GT"_s, u"IC"_s, u"BA"_s}, TTextContent::Codes},
        {"debit/credit words", {u"Debit"_s, u"Credit"_s, u"DEBIT"_s}, TTextContent::Directions},
        {"a stray total does not decide", {u"TR1"_s, u"TR2"_s, u"TR3"_s, u"TR4"_s, u"TR5"_s, u"TR6"_s, u"TR7"_s,
                                           u"TR8"_s, u"TR9"_s, u"TR10"_s, u"Total"_s},
         TTextContent::Identifiers},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Both sides are compared as int so that a mismatch prints as numbers.
        EXPECT_EQ(int(TextContentOf(rowsOf(c.cells), 0)), int(c.expected));
    }
}

// Header layouts cut down from real exports (names and amounts changed):
// counterparty columns become the payee, booking texts, purposes and types
// the memo in column order, whatever the language; what holds no words, or
// is named for something else, is left.
TEST_F(TextColumns, PayeeAndMemoColumnsInTheirLanguages)
{
    // An empty payee means no column may become NameField; memo lists the memo column names in the
    // order they must be read.
    struct Case
    {
        const char *layout;
        QStringList lines;
        QString payee;
        QStringList memo;
    };
    // Each layout is a header line plus a few rows. In the last case there is no header, so the
    // expected memo column is named by position as "Field2". In the numbered-series case only
    // "Description 1" is expected, although "Description 2" and "Description 3" also hold words.
    const Case cases[] = {
        {"German giro account: party, booking text, purpose",
         {u"Buchungstag;Valuta;Auftraggeber/Empfänger;Buchungstext;Verwendungszweck;Betrag;Währung"_s,
          u"02.01.2024;02.01.2024;Stadtwerke GmbH;Lastschrift;Strom Januar;-54,20;EUR"_s,
          u"03.01.2024;03.01.2024;Max Muster;Gutschrift;Miete;650,00;EUR"_s,
          u"05.01.2024;05.01.2024;Bäckerei Korn;Kartenzahlung;Brötchen;-3,10;EUR"_s},
         u"Auftraggeber/Empfänger"_s,
         {u"Buchungstext"_s, u"Verwendungszweck"_s}},
        {"Dutch account: name or description, type, notes; IBAN and codes left",
         {u"\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag (EUR)\",\"MutatieSoort\",\"Mededelingen\""_s,
          u"\"20240102\",\"Albert Heijn 1234\",\"NL99INGB0001234567\",\"\",\"BA\",\"Af\",\"12,50\",\"Betaalautomaat\",\"Pasvolgnr: 001\""_s,
          u"\"20240103\",\"J Jansen\",\"NL99INGB0001234567\",\"NL12RABO0123456789\",\"GT\",\"Bij\",\"40,00\",\"Online bankieren\",\"Terugbetaling\""_s,
          u"\"20240104\",\"Kosten pakket\",\"NL99INGB0001234567\",\"\",\"DV\",\"Af\",\"1,25\",\"Diversen\",\"Januari\""_s},
         QString(),
         {u"Naam / Omschrijving"_s, u"MutatieSoort"_s, u"Mededelingen"_s}},
        {"French card statement",
         {u"Date;Libellé;Montant"_s, u"02/01/2024;CARTE BOULANGERIE;-3,20"_s, u"03/01/2024;VIR SALAIRE;2100,00"_s,
          u"04/01/2024;PRLV EDF;-60,00"_s},
         QString(),
         {u"Libellé"_s}},
        {"payment app in Chinese: counterparty and item; status and account left",
         {u"交易时间,交易对方,对方账号,商品说明,收/支,金额,交易状态"_s,
          u"2024-01-02 10:00:00,商户甲,a***@qq.com,咖啡,支出,12.00,交易成功"_s,
          u"2024-01-03 11:00:00,商户乙,/,午餐,支出,35.50,交易成功"_s,
          u"2024-01-04 12:00:00,朋友丙,138****0000,转账,收入,100.00,交易关闭"_s},
         u"交易对方"_s,
         {u"商品说明"_s}},
        {"payment service in Spanish: the other party's name; bank name and e-mail left",
         {u"\"Fecha\",\"Descripción\",\"Bruto\",\"Nombre\",\"Nombre del banco\",\"Correo electrónico del remitente\""_s,
          u"\"2/1/2024\",\"Pago estándar\",\"49,37\",\"Tienda Uno\",\"Banco Uno\",\"uno@example.com\""_s,
          u"\"3/1/2024\",\"Reembolso\",\"-10,00\",\"Tienda Dos\",\"Banco Dos\",\"dos@example.com\""_s,
          u"\"4/1/2024\",\"Pago estándar\",\"28,82\",\"Tienda Tres\",\"Banco Uno\",\"tres@example.com\""_s},
         u"Nombre"_s,
         {u"Descripción"_s}},
        {"card export: description and category; card numbers left",
         {u"Transaction Date,Posted Date,Card No.,Description,Category,Debit,Credit"_s,
          u"2024-01-02,2024-01-03,1234,COFFEE HOUSE,Dining,4.50,"_s,
          u"2024-01-04,2024-01-05,1234,BOOK STORE,Shopping,20.00,"_s,
          u"2024-01-06,2024-01-07,5678,AUTOPAY THANK YOU,Payment,,100.00"_s},
         QString(),
         {u"Description"_s, u"Category"_s}},
        {"Hungarian: partner's name is the payee, not the partner's account number",
         {u"Könyvelés dátuma,Megnevezés,Partner neve,Partner számlaszáma,Közlemény,Összeg"_s,
          u"2024-01-02,VÁSÁRLÁS KÁRTYÁVAL,SPAR,,Bevásárlás,-4990"_s,
          u"2024-01-03,ÁTUTALÁS,Kovács János,11600006-00000000-87654321,Lakbér,-120000"_s,
          u"2024-01-05,ÁTUTALÁS,Munkáltató Zrt.,10300002-00000000-11112222,Munkabér,450000"_s},
         u"Partner neve"_s,
         {u"Megnevezés"_s, u"Közlemény"_s}},
        {"a numbered series is one memo column, read whole from its first",
         {u"Date;Description 1;Description 2;Description 3;Amount"_s, u"31.03.2024;Fees;;;-10.00"_s,
          u"28.02.2024;Transfer;ACME;Main Street 1;240.00"_s, u"27.02.2024;Order;Shop;;-200.00"_s},
         QString(),
         {u"Description 1"_s}},
        {"a description the same in every row yields to the varying one",
         {u"Product;Date;Description;Details;Amount"_s, u"Account A;01.03.2024;Private account;Fees;-10.00"_s,
          u"Account A;02.03.2024;Private account;Transfer;240.00"_s,
          u"Account A;03.03.2024;Private account;Order;-200.00"_s, u"Account A;04.03.2024;Private account;Cash;-50.00"_s},
         QString(),
         {u"Details"_s}},
        {"no header: the text column by its content, an IBAN column left",
         {u"AT611904300234573201,Interest credited BG/000001,31.12.2023,1.20,EUR"_s,
          u"AT611904300234573201,Card payment shop FE/000002,02.01.2024,-14.90,EUR"_s,
          u"AT611904300234573201,Transfer J Smith FE/000003,03.01.2024,-200.00,EUR"_s},
         QString(),
         {u"Field2"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        // SetUp runs once for the whole test, so state is reset here for each layout in the loop.
        reset();
        const TCSVConfig conf = detect(c.lines);
        EXPECT_EQ(conf.NameField, c.payee);
        // MemoColumns(conf) gives the memo column names in the order they are read, which is
        // compared whole against the expected list.
        EXPECT_EQ(MemoColumns(conf), c.memo);
    }
}

// Every text column is said to be taken or left, and why.
TEST_F(TextColumns, ExplainsWhyEachTextColumnWasTakenOrLeft)
{
    // Payee and Booking text vary per row, Status repeats Done or Pending, Account holds the same
    // IBAN in every row, and Kind holds three-letter codes.
    const QStringList lines = {
        u"Date,Payee,Booking text,Status,Account,Kind,Amount"_s,
        u"2024-01-02,Corner Shop,Card payment,Done,DE89370400440532013000,POS,-4.50"_s,
        u"2024-01-03,Landlord Ltd,Transfer,Done,DE89370400440532013000,TRF,-650.00"_s,
        u"2024-01-04,Employer AG,Salary,Pending,DE89370400440532013000,SAL,2100.00"_s,
    };
    // The trace collects one explanation per decision; Text(conf) renders them, and each expected
    // string must match one whole line after splitting on newlines.
    TDetectionTrace trace;
    const TCSVConfig conf = detect(lines, &trace);
    const QString text = trace.Text(conf);
    for (const QString &line : {
             u"NAME = \"Payee\": keyword \"PAYEE\" is the whole name"_s,
             u"MEMO = \"Booking text\": keyword \"BOOKINGTEXT\" is the whole name"_s,
             u"  passed over \"Status\": named for something else: keyword \"STATUS\" is the whole name"_s,
             u"  passed over \"Kind\": its cells hold short codes"_s,
         })
        EXPECT_TRUE(text.split(u'\n').contains(line)) << qPrintable(line) << "\nin\n" << qPrintable(text);
    // The IBAN column is taken by AccountField, so none of the expected passed-over lines mention
    // Account.
    EXPECT_EQ(conf.AccountField, u"Account"_s) << "another field's column is explained by that field";
}

// The words of columns no field reads are named when neither a memo nor a
// payee column is read; a mapping that reads either keeps them quiet.
TEST_F(TextColumns, UnreadTextColumnsAreNamed)
{
    // Shop and Note hold words, while Ref holds R1 to R3; only Shop and Note are expected among
    // the unread columns.
    const QStringList lines = {u"Date,Shop,Note,Ref,Amount"_s, u"2024-01-02,Corner Shop,Milk,R1,-4.50"_s,
                               u"2024-01-03,Book Store,Gift,R2,-20.00"_s, u"2024-01-04,Cafe,Lunch,R3,-9.00"_s};
    TCSVConfig conf;
    // The mapping is built by hand instead of by detection, so only Date and Amount are read and
    // every other column is unread.
    ClearCSVConfig(conf);
    conf.DateField = u"Date"_s;
    conf.AmountField = u"Amount"_s;
    EXPECT_EQ(UnreadTextColumns(lines, conf), (QStringList{u"Shop"_s, u"Note"_s}));
    // Reading any memo column makes the list empty.
    conf.Memo2Field = u"Note"_s;
    EXPECT_TRUE(UnreadTextColumns(lines, conf).isEmpty());
    // The memo field is cleared first so the next check shows that a payee column alone also keeps
    // the list empty.
    conf.Memo2Field.clear();
    conf.NameField = u"Shop"_s;
    EXPECT_TRUE(UnreadTextColumns(lines, conf).isEmpty());
}
