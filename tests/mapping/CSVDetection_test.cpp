/*
 * Checks layout detection. DetectCSVConfig finds the separator, start line, header flag and column
 * mapping of a list of source lines. FindHeaderRow and LooksLikeHeaderRow pick and check the
 * header line, and DetectColumnsByContent types columns from their values where names leave them
 * open. Detection keeps process-wide state, namely separator candidates, date helper state and the
 * flag set by SetNoBodyDetection, so the fixture resets it around each test. Most expected records
 * start from a cleared layout with only the detected fields set and are compared whole, so any
 * field a case does not name must stay cleared.
 */
#include "mapping/CSVDetection.h"

#include "mapping/CSVConfig.h"
#include "source/LineSplitter.h"
#include "source/TextFileReader.h"
#include "support/MappingPrinters.h"
#include "support/TestEnvironment.h"
#include "transactions/DateHelper.h"
#include "support/SharedData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The fixture's reset runs before and after every test, so no test sees state another one left
// behind.
class CSVDetection : public ::testing::Test
{
protected:
    void SetUp() override { resetDetectionState(); }
    void TearDown() override { resetDetectionState(); }

    // The reset also turns body detection back on, which ParseAsIsTypesFromTheFirstLine switches
    // off.
    static void resetDetectionState()
    {
        ResetProcessWideState();
        SetNoBodyDetection(false);
        TDateHelper::ResetState();
        ResetSeparatorCandidates();
    }

    // Detects with the date helper's current format, which the reset has returned to its starting
    // state.
    static TCSVConfig detect(const QStringList &lines)
    {
        TCSVConfig conf;
        DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf);
        return conf;
    }

    // The mapping a layout with these fields would have.
    static TCSVConfig layout(int startLine, bool hasHeader, QChar separator = u',')
    {
        TCSVConfig conf;
        // Starts from a cleared record so expected results differ from it only in the fields each
        // test sets.
        ClearCSVConfig(conf);
        conf.StartLine = startLine;
        conf.CHasHeader = hasHeader;
        conf.CFieldSeparator = separator;
        return conf;
    }
};

// Puts headerIndex filler lines of three plain words before the header, so the header sits at that
// 0-based index, followed by one dated data row.
QStringList linesWithHeaderAt(int headerIndex)
{
    QStringList lines;
    for (int i = 0; i < headerIndex; ++i)
        lines << u"x,y,z"_s;
    lines << u"Date,Description,Amount"_s << u"01/15/2024,Coffee,-3.50"_s;
    return lines;
}

} // namespace

TEST_F(CSVDetection, FindsTheHeaderBelowTitleLines)
{
    const TCSVConfig conf = detect({u"Checking account statement"_s, QString(), u"Date,Description,Amount"_s,
                                    u"01/15/2024,Coffee,-3.50"_s, u"01/16/2024,Salary,1500.00"_s});
    TCSVConfig expected = layout(3, true);
    expected.DateField = u"Date"_s;
    expected.MemoField = u"Description"_s;
    expected.AmountField = u"Amount"_s;
    expected.ReadyWithoutReview = true;
    EXPECT_EQ(conf, expected);
}

// FindHeaderRow returns the 0-based index of the chosen line, and 0 when it chooses none, as for
// no lines. In the lead-in case it returns the index of the first dated row below the
// number-and-date line.
TEST_F(CSVDetection, FindsTheHeaderRowByItsRules)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        int expected;
    };
    const Case cases[] = {
        {"a cell ending in a value after a colon marks data",
         {u"Date: 01/31/2024,Amount Total,Description,Balance Due"_s, u"Date,Description,Amount"_s,
          u"01/15/2024,Coffee,-3.50"_s},
         1},
        {"a line starting with OPENING BALANCE is skipped",
         {u"Opening balance,Date,Amount,Balance"_s, u"Date,Description,Amount"_s, u"01/15/2024,Coffee,-3.50"_s},
         1},
        {"a TOTAL line is skipped", {u"Total Debit,Total Credit,Total Amount,Balance"_s,
                                     u"Date,Description,Amount"_s, u"01/15/2024,Coffee,-3.50"_s},
         1},
        {"TOTAL without space or colon is an ordinary line",
         {u"Totals,Debit,Credit,Amount"_s, u"Date,Description,Amount"_s, u"01/15/2024,Coffee,-3.50"_s},
         0},
        {"fewer than three keyword cells is no header",
         {u"Account summary"_s, u"Date,Amount,Notes"_s, u"01/15/2024,-3.50,x"_s}, 0},
        {"the first of equal scores wins",
         {u"Title"_s, u"Date,Description,Amount"_s, u"Date,Description,Amount"_s, u"01/15/2024,Coffee,-3.50"_s},
         1},
        {"a lead-in number and date, then rows starting with a date",
         {u"12345678,01/31/2024"_s, u"01/02/2024,Coffee,3.50"_s, u"01/03/2024,Tea,2.50"_s},
         1},
        {"the lead-in rule looks only at the first line with cells",
         {QString(), u"Note"_s, u"12345678,01/31/2024"_s, u"01/02/2024,Coffee,3.50"_s},
         0},
        {"an account summary table above the transactions loses to the header over dated rows",
         {u"Account Number,Account Type,Opening Balance,Total Debits,Total Credits,Closing Balance"_s,
          u"12345678,Checking,1000.00,250.00,100.00,850.00"_s, QString(),
          u"Transaction Date,Description,Debit,Credit,Balance"_s, u"01/02/2020,Coffee,4.50,,995.50"_s,
          u"01/03/2020,Salary,,100.00,1095.50"_s},
         3},
        {"a summary header outscoring the real one still loses",
         {u"Statement,Opening Balance,Payments and Credits,Debits,Charges,Closing Balance"_s,
          u"May 2020,100.00,20.00,5.00,10.00,95.00"_s, u"Date,Description,Amount"_s,
          u"05/02/2020,Coffee,-4.50"_s},
         2},
        {"summary rows that read as numbers are not dated rows",
         {u"Account,Debit Total,Credit Total,Balance"_s, u"12345678,1000.00,20200101,5.00"_s,
          u"Date,Description,Amount"_s, u"05/02/2020,Coffee,-4.50"_s},
         2},
        {"without dated rows anywhere the higher score wins as before",
         {u"Date,Description,Amount"_s, u"pending,Coffee,-4.50"_s, u"Date,Description,Amount,Balance"_s,
          u"pending,Tea,-2.50,10.00"_s},
         2},
        {"no lines", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FindHeaderRow(c.lines, u','), c.expected);
    }
}

// A summary block above the transactions, laid out like them, holds only
// balance and total rows: its header is not the table's, dated or not.
TEST_F(CSVDetection, ASummaryBlockWithDatedBalancesIsNotTheTable)
{
    // Both blocks share one header. The first block holds only opening and closing balance rows,
    // so the second header at index 4 is chosen.
    const QStringList lines = {u"Datum;Text;Betrag;Saldo"_s, u"01.01.2019;Anfangssaldo;;1.000,00"_s,
                               u"31.12.2019;Endsaldo;;1.250,00"_s, QString(), u"Datum;Text;Betrag;Saldo"_s,
                               u"02.01.2019;Miete;-750,00;250,00"_s, u"15.01.2019;Gehalt;1.000,00;1.250,00"_s};
    EXPECT_EQ(FindHeaderRow(lines, u';'), 4);
}

// A header at index 1001 is still found. One at 1002 is not, and the result falls back to 0. The
// filler lines score nothing as a header.
TEST_F(CSVDetection, HeaderScoringEndsAfterIndex1000)
{
    for (const int index : {999, 1000, 1001}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(FindHeaderRow(linesWithHeaderAt(index), u','), index);
    }
    EXPECT_EQ(FindHeaderRow(linesWithHeaderAt(1002), u','), 0);
}

// LooksLikeHeaderRow takes the lines, the separator and a 1-based start line naming the line to
// check. A line passes only when it has a non-blank cell and no cell reads as a date or a number.
// A parenthesised word and a bare dash count as numbers.
TEST_F(CSVDetection, ChecksAHeaderLineByItsCells)
{
    struct Case
    {
        const char *rule;
        QString line;
        bool expected;
    };
    const Case cases[] = {
        {"words", u"Date,Description,Amount"_s, true},
        {"a word with digits", u"Amount1,A-2"_s, true},
        {"a date", u"Memo,01/15/2024"_s, false},
        {"a negative number", u"Memo,-3"_s, false},
        {"a parenthesised amount", u"Memo,(12.50)"_s, false},
        {"a bare dash", u"Memo,-"_s, false},
        {"a parenthesised word counts as a number", u"Memo,(USD)"_s, false},
        {"only separators", u" , ,,"_s, false},
        {"empty", QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(LooksLikeHeaderRow({c.line}, u',', 1), c.expected);
    }
    // A start line past the list, or of 0, names no line, so the check fails.
    EXPECT_FALSE(LooksLikeHeaderRow({u"Date,Memo"_s}, u',', 2));
    EXPECT_FALSE(LooksLikeHeaderRow({u"Date,Memo"_s}, u',', 0));
}

// Headerless sources get the generated names Field1, Field2 and onward, and their columns are
// typed from the values alone. The text column becomes the memo, and a withdrawn indicator column
// falls back to Memo2Field.
TEST_F(CSVDetection, TypesHeaderlessColumnsByContent)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        QList<QPair<QString TCSVConfig::*, QString>> expected;
    };
    const Case cases[] = {
        {"each row fills one of two money columns: first is out, second in",
         {u"01/15/2024,Coffee shop,3.50,"_s, u"01/16/2024,Salary,,1500.00"_s, u"01/17/2024,Tea,2.25,"_s},
         {{&TCSVConfig::DateField, u"Field1"_s},
          {&TCSVConfig::MemoField, u"Field2"_s},
          {&TCSVConfig::AmountOutField, u"Field3"_s},
          {&TCSVConfig::AmountInField, u"Field4"_s}}},
        {"the amount takes the row, so the running balance is no candidate",
         {u"01/15/2024,Coffee,-3.50,996.50"_s, u"01/16/2024,Salary,1500.00,2496.50"_s},
         {{&TCSVConfig::DateField, u"Field1"_s}, {&TCSVConfig::MemoField, u"Field2"_s},
          {&TCSVConfig::AmountField, u"Field3"_s}}},
        {"DR and CR next to an amount are the indicator",
         {u"01/15/2024,Coffee,3.50,DR"_s, u"01/16/2024,Salary,1500.00,CR"_s},
         {{&TCSVConfig::DateField, u"Field1"_s},
          {&TCSVConfig::MemoField, u"Field2"_s},
          {&TCSVConfig::AmountField, u"Field3"_s},
          {&TCSVConfig::ColumnTypeField, u"Field4"_s}}},
        {"an indicator holding another value is withdrawn for good",
         {u"01/15/2024,Coffee,3.50,DR"_s, u"01/16/2024,Salary,1500.00,Wage"_s, u"01/17/2024,Tea,2.25,DR"_s},
         {{&TCSVConfig::DateField, u"Field1"_s}, {&TCSVConfig::MemoField, u"Field2"_s},
          {&TCSVConfig::AmountField, u"Field3"_s}, {&TCSVConfig::Memo2Field, u"Field4"_s}}},
        {"a star marks the cleared column",
         {u"01/15/2024,Coffee,3.50,*"_s, u"01/16/2024,Salary,1500.00,"_s},
         {{&TCSVConfig::DateField, u"Field1"_s},
          {&TCSVConfig::MemoField, u"Field2"_s},
          {&TCSVConfig::AmountField, u"Field3"_s},
          {&TCSVConfig::ClearedField, u"Field4"_s}}},
        {"rows containing OPENING BALANCE are not typed",
         {u"01/01/2024,Opening balance,,1000.00"_s, u"01/15/2024,Coffee,3.50,"_s, u"01/16/2024,Tea,4.50,"_s},
         {{&TCSVConfig::DateField, u"Field1"_s}, {&TCSVConfig::MemoField, u"Field2"_s},
          {&TCSVConfig::AmountField, u"Field3"_s}}},
        {"whole numbers with more than two digits are no money",
         {u"01/15/2024,1001,3.50"_s, u"01/16/2024,1002,4.50"_s},
         {{&TCSVConfig::DateField, u"Field1"_s}, {&TCSVConfig::AmountField, u"Field3"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TCSVConfig expected = layout(1, false);
        for (const auto &[member, column] : c.expected)
            expected.*member = column;
        // The text column becomes the memo after content typing, which
        // leaves it open: not ready.
        EXPECT_EQ(detect(c.lines), expected);
    }
}

// The same source is run with an empty memo and with a 5000-character one. The opening balance
// line must be recognised however much text stands before its 1000.00 cell.
TEST_F(CSVDetection, AnOpeningBalanceLineIsSkippedHoweverLong)
{
    TCSVConfig expected = layout(1, false);
    expected.DateField = u"Field1"_s;
    expected.MemoField = u"Field2"_s;
    expected.AmountField = u"Field3"_s;
    const QString memos[] = {QString(), QString(5000, u'x')};
    for (const QString &memo : memos) {
        SCOPED_TRACE(memo.size());
        const QStringList lines = {u"Opening balance "_s + memo + u",1000.00"_s, u"01/15/2024,Coffee,-3.50"_s,
                                   u"01/16/2024,Salary,1200.00"_s};
        EXPECT_EQ(detect(lines), expected) << "the balance is not typed as money out";
    }
}

TEST_F(CSVDetection, ReadyWhenContentTypingAssignsEveryColumn)
{
    // Money candidates never count as assigned, so only a source without
    // them can be typed completely.
    const TCSVConfig conf = detect({u"01/15/2024,*"_s, u"01/16/2024,*"_s});
    // Both columns are typed, the date and the star column, so the mapping is ready without
    // review.
    TCSVConfig expected = layout(1, false);
    expected.DateField = u"Field1"_s;
    expected.ClearedField = u"Field2"_s;
    expected.ReadyWithoutReview = true;
    EXPECT_EQ(conf, expected);
}

// The header names date, memo and amount. Content typing then takes BAI Code as the indicator
// although one row holds 195, and takes Flag as the cleared column. That leaves nothing open and
// makes the mapping ready.
TEST_F(CSVDetection, ContentTypingFillsWhatTheHeaderLeftOpen)
{
    const TCSVConfig conf = detect({u"Date,Description,Amount,BAI Code,Flag"_s, u"01/15/2024,Coffee,3.50,DR,"_s,
                                    u"01/16/2024,Salary,1500.00,195,*"_s});
    TCSVConfig expected = layout(1, true);
    expected.DateField = u"Date"_s;
    expected.MemoField = u"Description"_s;
    expected.AmountField = u"Amount"_s;
    expected.ColumnTypeField = u"BAI Code"_s; // a bank code column keeps other values
    expected.ClearedField = u"Flag"_s;
    expected.ReadyWithoutReview = true;
    EXPECT_EQ(conf, expected);
}

TEST_F(CSVDetection, ParseAsIsTypesFromTheFirstLine)
{
    SetNoBodyDetection(true);
    const TCSVConfig conf =
        detect({u"Date;Description;Amount"_s, u"01/15/2024;Coffee;-3.50"_s, u"01/16/2024;Tea;-2.50"_s});
    TCSVConfig expected = layout(0, false, u';');
    expected.DateField = u"Field1"_s;
    expected.MemoField = u"Field2"_s;
    expected.AmountField = u"Field3"_s;
    EXPECT_EQ(conf, expected);
    EXPECT_EQ(FindHeaderRow(linesWithHeaderAt(3), u','), 0);
}

TEST_F(CSVDetection, LeadInLineMovesTheStartWithoutHeader)
{
    const TCSVConfig conf = detect({u"12345678,01/31/2024"_s, u"01/02/2024,Coffee,3.50"_s, u"01/03/2024,Tea,2.50"_s});
    TCSVConfig expected = layout(2, false);
    expected.DateField = u"Field1"_s;
    expected.MemoField = u"Field2"_s;
    expected.AmountField = u"Field3"_s;
    EXPECT_EQ(conf, expected);
}

TEST_F(CSVDetection, DegenerateSourcesGiveTheDefaultLayout)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        bool ready;
    };
    const Case cases[] = {
        {"no lines", {}, false},
        {"only separators", {u",,,"_s, u",,,"_s}, false},
        // No names at all count as all assigned.
        {"one empty line", {QString()}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TCSVConfig expected = layout(1, false);
        expected.ReadyWithoutReview = c.ready;
        EXPECT_EQ(detect(c.lines), expected);
    }
}

// UsedColumnNames replaces the list with the mapped column names, in the order shown, and keeps
// the first spelling of names that differ only in case. OutputAccountName is not among them.
TEST_F(CSVDetection, UsedColumnNamesAreTheDistinctAssignedColumns)
{
    TCSVConfig conf;
    ClearCSVConfig(conf);
    conf.DateField = u"Date"_s;
    conf.Split8Field = u"Rent"_s;
    conf.TickerField = u"Symbol"_s;
    conf.MemoField = u"DATE"_s; // the same column in another case
    conf.OutputAccountName = u"Checking"_s;
    QStringList used{u"stale"_s};
    UsedColumnNames(conf, used);
    EXPECT_EQ(used, (QStringList{u"Date"_s, u"Rent"_s, u"Symbol"_s}));
}

// DetectColumnsByContent returns false when it has nothing to type, for these lines and for no
// lines. In both cases the record's date stays empty.
TEST_F(CSVDetection, NothingToTypeGivesNoMapping)
{
    TCSVConfig conf = layout(3, true);
    EXPECT_FALSE(DetectColumnsByContent({u"a,b"_s, u"1,2"_s, u"Date,Amount"_s}, conf));
    EXPECT_FALSE(DetectColumnsByContent({}, conf));
    EXPECT_TRUE(conf.DateField.isEmpty());
}

namespace {

// What detection makes of one real export. Where the detection rules and a
// careful reader disagree, the row holds the rules' result and says why.
struct TCorpusCase
{
    const char *file;
    QChar separator;
    int startLine;
    bool hasHeader;
    // Each expected column name is compared as written; an empty string means the field stays
    // unmapped.
    QString date;
    QString amount;
    QString amountOut;
    QString amountIn;
    QString columnType;
};

// One row per sample export in the shared corpus folder. Each row gives the separator, the 1-based
// start line and the header flag, then the date, amount, money-out, money-in and indicator
// columns.
const TCorpusCase kCorpus[] = {
    {"at_easybank_giro.csv", u';', 1, false, u"Field3"_s, u"Field5"_s, {}, {}, {}},
    {"at_ingdiba_sollhaben.csv", u';', 1, true, u"Datum"_s, {}, u"Soll"_s, u"Haben"_s, {}},
    {"at_raiffeisen_header_footer.csv", u';', 1, true, u"Date"_s, u"Inflow"_s, {}, {}, {}},
    {"au_woolworths_money.csv", u',', 1, true, u"Date"_s, {}, u"Debit"_s, u"Credit"_s, {}},
    // A reader takes "bedrag in EUR"; "credit" and "debet" split the same
    // values (a minus in the debet column is money out), which reads the same.
    {"be_kbc_creditcard.csv", u';', 1, true, u"datum verrichting"_s, {}, u"debet"_s, u"credit"_s, {}},
    {"ca_pcmastercard.csv", u',', 1, true, u"Date"_s, u"Amount"_s, {}, {}, {}},
    // The rows are shifted against the header (the amount with its Dr/Cr
    // suffix sits under CREDIT, currency codes under DEBIT): DEBIT holds no
    // money, and the lone CREDIT column with its Dr amounts is the amount.
    {"cd_tmb_drcr_suffix.csv", u',', 5, true, u"Transaction Date"_s, u"CREDIT"_s, {}, {}, {}},
    {"ch_ubs_fr.csv", u';', 1, true, u"Date de valeur"_s, {}, u"Débit"_s, u"Crédit"_s, {}},
    {"ch_zkb.csv", u';', 1, true, u"Date"_s, {}, u"Debit CHF"_s, u"Credit CHF"_s, {}},
    {"de_gls.csv", u';', 1, true, u"Buchungstag"_s, u"Betrag"_s, {}, {}, {}},
    {"de_ing_umsatzanzeige.csv", u';', 15, true, u"Buchung"_s, u"Betrag"_s, {}, {}, {}},
    {"dk_nordea.csv", u';', 1, false, u"Field1"_s, u"Field4"_s, {}, {}, {}},
    {"es_ing.csv", u',', 1, true, u"date"_s, u"amount"_s, {}, {}, {}},
    // Columns 4 and 5 are the balances before and after each row's amount.
    {"eu_tab_noheader.csv", u'\t', 1, false, u"Field3"_s, u"Field7"_s, {}, {}, {}},
    {"fr_noheader.csv", u';', 1, false, u"Field2"_s, u"Field5"_s, {}, {}, {}},
    {"ie_bankofireland.csv", u',', 1, true, u"Date"_s, {}, u"Debit"_s, u"Credit"_s, {}},
    // A quoted address cell holds three fields, so the rows are shifted left
    // against the header: the amounts stand under MemoConv, Amount is empty.
    {"lt_danske_multiline.csv", u',', 1, true, u"Date"_s, u"MemoConv"_s, {}, {}, {}},
    {"monefy_app.csv", u',', 1, true, u"date"_s, u"amount"_s, {}, {}, {}},
    {"nl_bunq_statement_en.csv", u',', 1, true, u"Date"_s, u"Amount"_s, {}, {}, {}},
    {"nl_ing_afbij.csv", u',', 1, true, u"Datum"_s, u"Bedrag (EUR)"_s, {}, {}, u"Af Bij"_s},
    {"nl_knab.csv", u';', 2, true, u"Transactiedatum"_s, u"Bedrag"_s, {}, {}, u"CreditDebet"_s},
    {"nz_inversed_creditcard.csv", u',', 1, false, u"Field1"_s, u"Field7"_s, {}, {}, u"Field4"_s},
    {"ru_sberbank.csv", u';', 1, true, u"Дата совершения операции"_s, u"Сумма в валюте счета"_s, {}, {}, {}},
    // No row of the sample deposits anything: the empty column is not mapped.
    {"sg_ocbc_multiline.csv", u',', 6, true, u"Transaction date"_s, {}, u"Withdrawals (SGD)"_s, {}, {}},
    {"uk_johnlewis_card_2020.csv", u',', 1, true, u"Date Processed"_s, u"Amount"_s, {}, {}, u"Field4"_s},
    // A reader takes Posted Date; both are date keywords and the leftmost wins.
    {"us_capitalone.csv", u',', 1, true, u"Transaction Date"_s, {}, u"Debit"_s, u"Credit"_s, {}},
    // The amounts carry their signs; the DEBIT/CREDIT/CHECK column only
    // repeats them (and says CREDIT on one withdrawal), so it is no indicator.
    {"us_chase_oddate.csv", u',', 1, false, u"Field2"_s, u"Field4"_s, {}, {}, {}},
    // The reader drops the two blank lines at the top: file line 3 is line 1.
    {"us_fidelity_history.csv", u',', 1, true, u"Run Date"_s, u"Amount ($)"_s, {}, {}, {}},
    {"us_mint_headerless_cr.csv", u',', 1, false, u"Field1"_s, u"Field4"_s, {}, {}, u"Field5"_s},
    {"us_parens_negative.csv", u',', 1, false, u"Field2"_s, u"Field4"_s, {}, {}, {}},
};

// Runs outside the fixture, so it resets the process-wide detection state for each file itself. It
// reads the file in the first of the input encodings. A failed read is reported, but detection
// still runs on whatever lines came back.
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
    QUIRLON_REQUIRE_SHARED();
    for (const TCorpusCase &c : kCorpus) {
        SCOPED_TRACE(c.file);
        // Each file's expected values are compared field by field, so one wrong column names its
        // file through the trace.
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
    // Leaves the detection state clean for the tests that run after this one.
    ResetProcessWideState();
    TDateHelper::ResetState();
    ResetSeparatorCandidates();
}

// Headerless exports that book a debit and a credit account on one row (cut
// down from a real one, TAB-separated): the account pair is told by accounts
// that are debited on one row and credited on another.
TEST_F(CSVDetection, FindsTheAccountPairOfHeaderlessDoubleEntryRows)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        // Expected account, credit-account and entry columns; empty strings mean none of them is
        // mapped.
        QString debit, credit, entry;
    };
    // In the first case 6642 is debited on one row and credited on another, as is 1010, so Field2
    // and Field3 form the pair. Field4 runs 1, 3, 4, 4 and so is the entry column, while 9
    // followed by 3 is not.
    const Case cases[] = {
        {"two account columns, then the entry number",
         {u"01.01.02\t1000\t9100\t\tSolde à nouveau Caisse\t1'000.00"_s,
          u"07.01.02\t6642\t1010\t1\tFrais de déplacement\t45.00"_s,
          u"12.01.02\t1010\t6642\t3\tFrais de déplacement\t-15.00"_s,
          u"14.01.02\t6512\t...\t4\tSalt net\t173.38"_s,
          u"14.01.02\t...\t1010\t4\tSalt Total\t186.55"_s},
         u"Field2"_s, u"Field3"_s, u"Field4"_s},
        {"entry numbers that do not run in order are no entry column",
         {u"07.01.02\t6642\t1010\t9\tA\t45.00"_s, u"08.01.02\t1010\t6642\t3\tB\t15.00"_s},
         u"Field2"_s, u"Field3"_s, QString()},
        {"no account on both sides of different rows: a bank file's codes",
         {u"07.01.02\t1234\t5678\tA\t45.00"_s, u"08.01.02\t1235\t5679\tB\t15.00"_s}, QString(), QString(), QString()},
        {"the same number on both sides of a row is no pair",
         {u"07.01.02\t6642\t6642\tA\t45.00"_s, u"08.01.02\t1010\t6642\tB\t15.00"_s,
          u"09.01.02\t6642\t1010\tC\t15.00"_s},
         QString(), QString(), QString()},
        {"a text cell among the numbers is no account column",
         {u"07.01.02\t6642\t1010\tA\t45.00"_s, u"08.01.02\t1010\tCash\tB\t15.00"_s}, QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // The fixture resets only once per test, so each case resets here to start clean.
        resetDetectionState();
        const TCSVConfig conf = detect(c.lines);
        // Every case is headerless and keeps a signed amount, whether or not an account pair is
        // found.
        EXPECT_FALSE(conf.CHasHeader);
        EXPECT_FALSE(conf.AmountField.isEmpty());
        EXPECT_EQ(conf.AccountField, c.debit);
        EXPECT_EQ(conf.CreditAccountField, c.credit);
        EXPECT_EQ(conf.EntryField, c.entry);
    }
}

// Layouts cut down from real exports (names and figures changed) where the
// names alone do not decide: the running balance proves the money columns,
// a booking date wins over a date with gaps, the entry column of a
// journal-line file is the one whose groups balance.
TEST_F(CSVDetection, ContentProvesWhatNamesLeaveOpen)
{
    using TField = QString TCSVConfig::*;
    struct Case
    {
        const char *rule;
        QStringList lines;
        QList<QPair<TField, QString>> expected; // fields checked; an empty column means unmapped
    };
    // In the second case Field3 adds to the balance: 1500.00 brings it to 2500.00, and 20.00 takes
    // 1795.50 to 1815.50. Field4 takes off 4.50 and 700.00, so Field3 is money in. In the net case
    // 4626.81 plus 27.63 gives 4654.44, and plus 34.39 gives 4688.83. The gross 28.82 would miss
    // that balance.
    const Case cases[] = {
        {"headerless: a balance row first is no money column",
         {u"01.01.2019;Saldo iniziale;;;1.000,00"_s, u"02.01.2019;Pagamento POS;20,00;;980,00"_s,
          u"03.01.2019;Bonifico;;300,00;1.280,00"_s, u"04.01.2019;Pagamento POS;5,00;;1.275,00"_s},
         {{&TCSVConfig::AmountOutField, u"Field3"_s}, {&TCSVConfig::AmountInField, u"Field4"_s},
          {&TCSVConfig::BalanceField, u"Field5"_s}}},
        {"headerless: money in before money out, proved by the balance",
         {u"01/02/2023,Salary,1500.00,,2500.00"_s, u"01/03/2023,Coffee,,4.50,2495.50"_s,
          u"01/04/2023,Rent,,700.00,1795.50"_s, u"01/05/2023,Refund,20.00,,1815.50"_s},
         {{&TCSVConfig::AmountInField, u"Field3"_s}, {&TCSVConfig::AmountOutField, u"Field4"_s},
          {&TCSVConfig::BalanceField, u"Field5"_s}}},
        {"headerless, newest first: money out before money in",
         {u"01/05/2023,Coffee,4.50,,1795.50"_s, u"01/04/2023,Rent,700.00,,1800.00"_s,
          u"01/03/2023,Salary,,1500.00,2500.00"_s, u"01/02/2023,Opening,,1000.00,1000.00"_s},
         {{&TCSVConfig::AmountOutField, u"Field3"_s}, {&TCSVConfig::AmountInField, u"Field4"_s},
          {&TCSVConfig::BalanceField, u"Field5"_s}}},
        {"names that say nothing about the side",
         {u"Date,Details,Col A,Col B,Balance"_s, u"01/02/2023,Salary,1500.00,,2500.00"_s,
          u"01/03/2023,Coffee,,4.50,2495.50"_s, u"01/04/2023,Rent,,700.00,1795.50"_s},
         {{&TCSVConfig::AmountInField, u"Col A"_s}, {&TCSVConfig::AmountOutField, u"Col B"_s}}},
        {"names decide, even where a card balance falls by the credits",
         {u"Date,Description,Debit,Credit,Balance"_s, u"01/02/2023,Shop,50.00,,150.00"_s,
          u"01/03/2023,Payment,,100.00,50.00"_s, u"01/04/2023,Shop,20.00,,70.00"_s},
         {{&TCSVConfig::AmountOutField, u"Debit"_s}, {&TCSVConfig::AmountInField, u"Credit"_s}}},
        {"the amount is the column that moves the balance (net, not gross)",
         {u"Datum;Beschreibung;Betrag;Geb\u00fchr;Betrag netto;Saldo"_s,
          u"02.01.2020;Verkauf;49,37;-1,78;47,59;4.626,81"_s,
          u"02.01.2020;Verkauf;28,82;-1,19;27,63;4.654,44"_s, u"03.01.2020;Verkauf;35,78;-1,39;34,39;4.688,83"_s},
         {{&TCSVConfig::AmountField, u"Betrag netto"_s}, {&TCSVConfig::BalanceField, u"Saldo"_s}}},
        {"a quantity is never the amount",
         {u"Datum;Bezeichnung;Menge;Betrag"_s, u"02.01.2020;Fonds A;12;-1.250,00"_s,
          u"03.01.2020;Fonds B;3;-310,20"_s},
         {{&TCSVConfig::AmountField, u"Betrag"_s}, {&TCSVConfig::QuantityField, u"Menge"_s}}},
        {"a column of one placeholder symbol is no debit/credit mark",
         {u"01/02/2023,Coffee,4.50,-"_s, u"01/03/2023,Salary,1500.00,-"_s},
         {{&TCSVConfig::AmountField, u"Field3"_s}, {&TCSVConfig::ColumnTypeField, QString()}}},
        {"inbound and outbound by name and by value",
         {u"Date;Description;Amount;Direction"_s, u"2023-02-01;Invoice 12;120.00;Inbound"_s,
          u"2023-02-02;Supplier;80.00;Outbound"_s},
         {{&TCSVConfig::AmountField, u"Amount"_s}, {&TCSVConfig::ColumnTypeField, u"Direction"_s}}},
        {"headerless I/O letters beside an unsigned amount",
         {u"2023-02-01,Invoice 12,120.00,I"_s, u"2023-02-02,Supplier,80.00,O"_s},
         {{&TCSVConfig::AmountField, u"Field3"_s}, {&TCSVConfig::ColumnTypeField, u"Field4"_s}}},
        {"the booking date by name, though the value date stands first",
         {u"Valutatag;Buchungstag;Text;Betrag"_s, u"03.01.2020;02.01.2020;Miete;-750,00"_s,
          u"05.01.2020;05.01.2020;Gehalt;2.100,00"_s},
         {{&TCSVConfig::DateField, u"Buchungstag"_s}}},
        {"a date column with gaps gives way to one dated on every row",
         {u"Title line"_s, u"\u4ea4\u6613\u65e5,\u8bb0\u8d26\u65e5,\u4ea4\u6613\u6458\u8981,\u91d1\u989d"_s,
          u",12/29,Repayment,-1.23"_s, u",12/30,Repayment,-345.67"_s, u"01/02,01/03,Cinema,56.78"_s},
         {{&TCSVConfig::DateField, u"\u8bb0\u8d26\u65e5"_s}}},
        {"a booking date empty on a pending row stays the date",
         {u"Tranzakci\u00f3 d\u00e1tuma,K\u00f6nyvel\u00e9s d\u00e1tuma,Partner,\u00d6sszeg"_s,
          u"2024-01-02 09:15:00,2024-01-02,Shop,-4990"_s, u"2024-01-20 00:00:00,,Pending,-999"_s},
         {{&TCSVConfig::DateField, u"K\u00f6nyvel\u00e9s d\u00e1tuma"_s}}},
        {"journal lines: a document number whose groups balance is the entry",
         {u"DocNumber,Date,Account,Debit,Credit,Memo"_s, u"D-17,2023-01-31,Rent,700.00,,January"_s,
          u"D-17,2023-01-31,Bank,,700.00,January"_s, u"D-18,2023-02-01,Office,45.00,,Paper"_s,
          u"D-18,2023-02-01,Bank,,45.00,Paper"_s, u"D-19,2023-02-03,Bank,100.00,,Sale"_s},
         {{&TCSVConfig::EntryField, u"DocNumber"_s}, {&TCSVConfig::CheckField, QString()}}},
        {"journal lines: a per-line id is never the entry",
         {u"Entry No,Voucher,Date,Account,Debit,Credit"_s, u"1,V1,2023-01-31,Rent,700.00,"_s,
          u"2,V1,2023-01-31,Bank,,700.00"_s, u"3,V2,2023-02-01,Office,45.00,"_s, u"4,V2,2023-02-01,Bank,,45.00"_s,
          u"5,V3,2023-02-03,Bank,100.00,"_s},
         {{&TCSVConfig::EntryField, u"Voucher"_s}}},
        {"journal lines: bare Number and Type beside the account are the account's",
         {u"Entry,Date,Account,Number,Type,Debit,Credit"_s, u"1,2023-01-31,Rent,6000,Expense,700.00,"_s,
          u"1,2023-01-31,Bank,1000,Bank,,700.00"_s, u"2,2023-02-01,Bank,1000,Bank,100.00,"_s,
          u"2,2023-02-01,Sales,3000,Income,,100.00"_s},
         {{&TCSVConfig::EntryField, u"Entry"_s}, {&TCSVConfig::AccountIDField, u"Number"_s},
          {&TCSVConfig::AccountTypeField, u"Type"_s}, {&TCSVConfig::CheckField, QString()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case resets the detection state so an earlier case cannot sway the next.
        resetDetectionState();
        const TCSVConfig conf = detect(c.lines);
        // Only the listed fields are checked; an empty expected value asserts that the field is
        // unmapped.
        for (const auto &[member, column] : c.expected)
            EXPECT_EQ(conf.*member, column);
    }
}
