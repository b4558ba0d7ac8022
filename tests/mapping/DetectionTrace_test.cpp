/*
 * Checks the plain-text explanation that CSV layout detection writes into a TDetectionTrace. Each
 * case runs DetectCSVConfig on sample lines through the fixture's detect helper, renders the trace
 * with Text against the detected config, and requires certain whole lines in the output. Further
 * tests require that passing a trace leaves the detected config equal to a run given nullptr, and
 * that one trace reused for a second detection shows only the second run. A last test requires
 * that Text reports each field's final column from the config rather than the column recorded
 * earlier. Shared detection state is reset around every test and before every detection, so no
 * case sees another's leftovers.
 */
#include "mapping/DetectionTrace.h"

#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "source/LineSplitter.h"
#include "support/MappingPrinters.h"
#include "support/TestEnvironment.h"
#include "transactions/DateHelper.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture that puts the shared detection state back to its starting point before and after each
// test.
class DetectionTrace : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    // Resetting on the way out as well keeps later tests in the same process from inheriting
    // whatever these cases changed.
    void TearDown() override { reset(); }

    // Clears the process-wide state, turns the no-body-detection switch off, and resets the date
    // helper and the separator candidates. detect needs all four cleared before each run.
    static void reset()
    {
        ResetProcessWideState();
        SetNoBodyDetection(false);
        TDateHelper::ResetState();
        ResetSeparatorCandidates();
    }

    // Runs one detection from a clean state with the current date format and returns the config it
    // fills. The reset here matters because a test may call detect several times, and each run
    // must start without the date or separator state the previous run left. trace may be nullptr;
    // RecordingChangesNoResult relies on that to get an unrecorded run.
    static TCSVConfig detect(const QStringList &lines, TDetectionTrace *trace)
    {
        reset();
        TCSVConfig conf;
        DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf, trace);
        return conf;
    }
};

// One sample layout and the explanation lines it must yield. layout is only a label shown by
// SCOPED_TRACE when a case fails.
struct TExplainCase
{
    const char *layout;
    // Raw file lines handed to detection; a default QString stands for a blank line between
    // sections.
    QStringList lines;
    QStringList explained; // whole lines the explanation must hold
};

// Cut down from real exports, names and numbers changed.
const TExplainCase kCases[] = {
    {"account summary above a header whose columns are shifted",
     {u"XXXX-000000-01-01,,,,,,,,"_s, u"Opening Balance,USD 100.00,,,,,,,"_s, u"Closing Balance,USD 114.20,,,,,,,"_s,
      u"Transaction Date,Value Date,Description,Reference Number,Currency,CREDIT,DEBIT,Currency,Balance"_s,
      u"31 Jan 2020,01 Feb 2020,FEES,REF000001,USD,0.80Dr,USD,99.20,"_s,
      u"02 Feb 2020,02 Feb 2020,TRANSFER,REF000002,USD,15.00Cr,USD,114.20,"_s},
     {u"Separator: \",\""_s, u"Header row: line 4"_s,
      u"DATE = \"Transaction Date\": keyword \"TRANSACTIONDATE\" is the whole name (exact pass)"_s,
      u"AMOUNT = \"CREDIT\": the only money column, and its cells carry signs: read as signed amounts"_s,
      u"IN: no column"_s, u"  passed over \"CREDIT\": the only money column, so it holds the signed amount"_s,
      u"OUT: no column"_s, u"  passed over \"DEBIT\": named for it, but its cells hold no amounts"_s}},
    {"an account summary table above the header",
     {u"Account Number,Account Type,Opening Balance,Total Debits,Total Credits,Closing Balance"_s,
      u"12345678,Checking,1000.00,250.00,100.00,850.00"_s, QString(),
      u"Transaction Date,Description,Debit,Credit,Balance"_s, u"01/02/2020,Coffee,4.50,,995.50"_s,
      u"01/03/2020,Salary,,100.00,1095.50"_s},
     {u"Header row: line 4"_s, u"OUT = \"Debit\": keyword \"DEBIT\" is the whole name (exact pass)"_s,
      u"IN = \"Credit\": keyword \"CREDIT\" is the whole name (exact pass)"_s}},
    {"a value date beside the amount in a compound name",
     {u"Buchungsdatum;Wertstellung;Verwendungszweck;Wert in EUR"_s, u"02.01.2020;03.01.2020;Miete;-750,00"_s,
      u"05.01.2020;05.01.2020;Gehalt;2.100,00"_s},
     {u"Separator: \";\""_s, u"Header row: line 1"_s,
      u"DATE = \"Buchungsdatum\": keyword \"BUCHUNGSDATUM\" is the whole name (exact pass)"_s,
      u"AMOUNT = \"Wert in EUR\": keyword \"WERT\" is a whole word (starting-text pass)"_s,
      u"  passed over \"Wertstellung\": keyword \"WERT\" is inside a longer word, a weaker fit"_s}},
    {"rows without a header",
     {u"6/12/15,Coffee shop,4.50,debit"_s, u"6/13/15,Salary,1200.00,credit"_s},
     {u"No header row: rows from line 1"_s, u"DATE = \"Field1\": content: its cells hold dates, such as \"6/12/15\""_s,
      u"AMOUNT = \"Field3\": content: the first column holding an amount in each row"_s,
      u"COLUMNTYPE = \"Field4\": content: its cells hold debit/credit words, such as \"DEBIT\""_s}},
    {"balances before and after each row, found by arithmetic",
     {u"01/02/2020,Rent,-700.00,2000.00,1300.00"_s, u"01/05/2020,Salary,2000.00,1300.00,3300.00"_s,
      u"01/09/2020,Coffee,-4.50,3300.00,3295.50"_s},
     {u"BALANCE = \"Field5\": content: in every row it is the balance before plus the row's amount"_s,
      u"AMOUNT = \"Field3\": content: the first column holding an amount in each row"_s,
      u"  passed over \"Field4\": the running balance before each row"_s}},
    {"money in and out told apart by the running balance",
     {u"01/02/2023,Salary,1500.00,,2500.00"_s, u"01/03/2023,Coffee,,4.50,2495.50"_s,
      u"01/04/2023,Rent,,700.00,1795.50"_s},
     {u"BALANCE = \"Field5\": content: from row to row it changes by the money columns' amount"_s,
      u"IN = \"Field3\": content: the running balance \"Field5\" rises by it in 2 of 2 steps"_s,
      u"OUT = \"Field4\": content: the running balance \"Field5\" falls by it"_s}},
    {"the amount that moves the balance",
     {u"Datum;Text;Betrag;Betrag netto;Saldo"_s, u"02.01.2020;Verkauf;49,37;47,59;4.626,81"_s,
      u"02.01.2020;Verkauf;28,82;27,63;4.654,44"_s, u"03.01.2020;Verkauf;35,78;34,39;4.688,83"_s},
     {u"AMOUNT = \"Betrag netto\": content: it moves the running balance \"Saldo\""_s,
      u"  passed over \"Betrag\": the running balance \"Saldo\" does not follow it"_s}},
    {"net and gross without a balance",
     {u"Date,Description,Gross,Net"_s, u"01/02/2020,Sale,49.37,47.59"_s, u"01/03/2020,Sale,28.82,27.63"_s},
     {u"  passed over \"Gross\": net and gross amounts, and no running balance proves which moves the "
      u"account: the amount stays the column named for it"_s}},
    {"a placeholder where a debit/credit mark could stand",
     {u"01/02/2023,Coffee,4.50,-"_s, u"01/03/2023,Salary,1500.00,-"_s},
     {u"  passed over \"Field4\": every row holds \"-\": a placeholder, no debit/credit mark"_s}},
    {"a date column with gaps and dates without a year",
     {u"Statement 2024\u5e7401\u6708"_s, u"\u4ea4\u6613\u65e5,\u8bb0\u8d26\u65e5,Memo,Amount"_s,
      u",12/29,Repayment,-1.23"_s, u"01/02,01/03,Cinema,56.78"_s},
     {u"Dates without a year: the latest year that puts them on or before 2024-01-31, the end of the period "
      u"line 1 states"_s,
      u"DATE = \"\u8bb0\u8d26\u65e5\": content: a date in every row that \"\u4ea4\u6613\u65e5\" dates, and in "
      u"its gaps"_s,
      u"  passed over \"\u4ea4\u6613\u65e5\": it is empty on rows that other dates fill"_s}},
    {"balance and total rows at the ends of two sections",
     {u"Data;Descrizione;Importo"_s, u"01/01/2019;Saldo iniziale;1.000,00"_s, u"01/02/2019;Pagamento POS;-20,00"_s,
      u"01/31/2019;Saldo finale;980,00"_s, u"Data;Descrizione;Importo"_s, u"02/01/2019;Bonifico;300,00"_s,
      u"02/28/2019;Closing balance;1.280,00"_s},
     {u"Not transactions: the balance and total rows at the ends of the statement or of a section, line 2, 4, 7"_s,
      u"Not transactions: the header repeated on line 5"_s}},
    {"a letter pair and a value naming neither side",
     {u"Fecha,Concepto,Importe,Cargo/Abono"_s, u"01/02/2020,Recibo,10.00,C"_s, u"01/03/2020,Nomina,900.00,A"_s},
     {u"COLUMNTYPE = \"Cargo/Abono\": keyword \"CARGOABONO\" is the whole name (exact pass)"_s,
      u"Debit/credit column \"Cargo/Abono\": \"C\" and \"A\" read as a pair, \"C\" is money out"_s}},
    {"a value naming neither side follows its category",
     {u"交易时间,交易分类,收/支,金额"_s, u"2023-07-10 13:10:16,日用百货,支出,9.90"_s,
      u"2023-01-10 13:10:16,日用百货,不计收支,82.00"_s},
     {u"Debit/credit column \"收/支\": rows marked \"不计收支\" take the side of the marked rows of their "
      u"category (\"交易分类\")"_s}},
    {"a quantity named with an amount word",
     {u"Datum;Bezeichnung;Menge;Betrag"_s, u"02.01.2020;Fonds A;12;-1.250,00"_s, u"03.01.2020;Fonds B;3;-310,20"_s},
     {u"  passed over \"Menge\": a quantity, never the amount"_s}},
    {"bare Number and Type beside the account of journal lines",
     {u"Entry,Date,Account,Number,Type,Debit,Credit"_s, u"1,2023-01-31,Rent,6000,Expense,700.00,"_s,
      u"1,2023-01-31,Bank,1000,Bank,,700.00"_s, u"2,2023-02-01,Bank,1000,Bank,100.00,"_s,
      u"2,2023-02-01,Sales,3000,Income,,100.00"_s},
     {u"ACCOUNTID = \"Number\": a bare name beside the account column \"Account\" of journal lines: that "
      u"account's number"_s,
      u"ACCOUNTTYPE = \"Type\": a bare name beside the account column \"Account\" of journal lines: that "
      u"account's type"_s}},
    {"the entry of journal lines by its balanced groups, and a line id passed over",
     {u"Entry No,DocNumber,Date,Account,Debit,Credit"_s, u"1,D-17,2023-01-31,Rent,700.00,"_s,
      u"2,D-17,2023-01-31,Bank,,700.00"_s, u"3,D-18,2023-02-01,Office,45.00,"_s, u"4,D-18,2023-02-01,Bank,,45.00"_s},
     {u"ENTRY = \"DocNumber\": content: its groups of lines (by date) balance"_s,
      u"  passed over \"Entry No\": a line id: its value differs on every line"_s}},
};

} // namespace

// Splits the rendered trace on newlines and requires each expected line word for word, including
// the two-space indent that marks a passed-over column. A change in wording or quoting therefore
// breaks the case. On a miss the whole trace is printed so the two can be compared.
TEST_F(DetectionTrace, SaysWhyEachColumnWasChosenAndWhichLost)
{
    for (const TExplainCase &c : kCases) {
        // Labels any failure with the layout description, since all cases share one test body.
        SCOPED_TRACE(c.layout);
        TDetectionTrace trace;
        const TCSVConfig conf = detect(c.lines, &trace);
        // Text is given the final config, so each explanation names the column detection settled
        // on.
        const QStringList text = trace.Text(conf).split(u'\n');
        for (const QString &line : c.explained)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\nin:\n"
                                             << text.join(u'\n').toStdString();
    }
}

// Recording must not steer detection: for every layout, the traced config has to equal the one
// from an untraced run. detect resets state before each run, so running the traced detection first
// does not colour the second.
TEST_F(DetectionTrace, RecordingChangesNoResult)
{
    for (const TExplainCase &c : kCases) {
        SCOPED_TRACE(c.layout);
        TDetectionTrace trace;
        const TCSVConfig traced = detect(c.lines, &trace);
        EXPECT_EQ(traced, detect(c.lines, nullptr));
    }
}

// One trace serves two detections: first the layout whose header holds Transaction Date, then the
// semicolon-separated German layout. The text must mention nothing from the first run and hold
// exactly one Separator line, so a detection has to start the trace afresh instead of appending to
// it.
TEST_F(DetectionTrace, ANewDetectionStartsAFreshExplanation)
{
    TDetectionTrace trace;
    detect(kCases[0].lines, &trace);
    const TCSVConfig conf = detect(kCases[2].lines, &trace);
    const QString text = trace.Text(conf);
    EXPECT_FALSE(text.contains(u"Transaction Date"_s)) << text.toStdString();
    EXPECT_EQ(text.count(u"Separator:"_s), 1);
}

// Builds a trace by hand without running detection. Chose records Posted for DateField with a
// keyword reason, and PassedOver records Notes for MemoField. The config's DateField is then
// changed to Booked. Text must print DATE = "Booked" with no reason, so the config's final column
// wins and the recorded reason is dropped. MEMO has no column in the cleared config, so it reads
// "no column" followed by its indented passed-over line.
TEST_F(DetectionTrace, AFieldTheMappingLaterChangedShowsItsFinalColumn)
{
    TCSVConfig conf;
    // Starts from a cleared config, so MemoField holds no column when Text runs.
    ClearCSVConfig(conf);
    TDetectionTrace trace;
    trace.Chose(&TCSVConfig::DateField, u"Posted"_s, u"keyword"_s);
    trace.PassedOver(&TCSVConfig::MemoField, u"Notes"_s, u"empty"_s);
    conf.DateField = u"Booked"_s;
    EXPECT_EQ(trace.Text(conf), u"DATE = \"Booked\"\nMEMO: no column\n  passed over \"Notes\": empty\n"_s);
}
