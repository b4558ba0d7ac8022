/*
 * Checks that CSV detection maps the date, amount, direction and balance fields by what the cells
 * hold, and not by header names alone, and checks the evidence helpers at their edges. The fixture
 * and each table case clear process-wide detection state, so date orders or separators learned
 * from one layout cannot sway the next. detectedColumns runs DetectCSVConfig on the given lines
 * and reduces the resulting config to six fields, which the table compares as a whole. The rule
 * tests call HoldsValuesOf, HoldsOnlyUnsignedValues, SignsAgreeWithIndicator and EvidenceRows
 * directly on small row lists.
 */
#include "mapping/ColumnEvidence.h"

#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "source/LineSplitter.h"
#include "support/TestEnvironment.h"
#include "transactions/DateHelper.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ColumnEvidence : public ::testing::Test
{
protected:
    // The process-wide reset covers the detection state (date orders,
    // separator candidates, body detection).
    void SetUp() override { ResetProcessWideState(); }
    // Clearing again afterwards keeps later tests in other suites from starting with state left by
    // these cases.
    void TearDown() override { ResetProcessWideState(); }
};

// The money and date fields a detection gives.
struct TMoneyColumns
{
    // A field the detection leaves unmapped is expected as {} in the table below.
    QString date;
    QString amount;
    QString out;
    QString in;
    QString type;
    QString balance;

    // The defaulted comparison checks all six fields, so a case fails if any single mapping
    // differs.
    friend bool operator==(const TMoneyColumns &, const TMoneyColumns &) = default;
};

// Googletest finds this overload by argument-dependent lookup, so a failed EXPECT_EQ prints the
// whole mapping instead of raw bytes.
void PrintTo(const TMoneyColumns &c, std::ostream *os)
{
    *os << "date=" << c.date.toStdString() << " amount=" << c.amount.toStdString() << " out="
        << c.out.toStdString() << " in=" << c.in.toStdString() << " type=" << c.type.toStdString()
        << " balance=" << c.balance.toStdString();
}

TMoneyColumns detectedColumns(const QStringList &lines)
{
    // A fresh config for each call means no field can carry over from an earlier case.
    TCSVConfig conf;
    // The date format comes from the current setting, so date detection follows process state and
    // not the case alone.
    DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf);
    return {conf.DateField, conf.AmountField, conf.AmountOutField, conf.AmountInField, conf.ColumnTypeField,
            conf.BalanceField};
}

} // namespace

// Each layout is cut down from a real export (header and a few rows,
// names and numbers replaced).
TEST_F(ColumnEvidence, DetectionFollowsWhatTheCellsHold)
{
    struct Case
    {
        // Passed to SCOPED_TRACE, so a failing case is reported under the rule it breaks.
        const char *rule;
        QStringList lines;
        TMoneyColumns expected;
    };
    // Headerless layouts get generated names counted from one. In the tab case the balance check
    // is plain arithmetic: 15,00 + (-5,00) = 10,00 and 10,00 + (-10,00) = 0,00. This makes Field4
    // and Field5 the balances before and after each row, and Field7 the amount. In the chain
    // cases, 2000.00 - 700.00 = 1300.00, and the next row starts from 1300.00, in either row
    // order.
    const Case cases[] = {
        {"a direction header is the indicator of an unsigned amount; a value date loses to the transaction date",
         {u"Rekeningnummer;Transactiedatum;Valutacode;CreditDebet;Bedrag;Valutadatum"_s,
          u"\"NL00BANK0000000000\";\"21-06-2019\";\"EUR\";\"D\";\"827,75\";\"21-06-2019\""_s,
          u"\"NL00BANK0000000000\";\"21-06-2019\";\"EUR\";\"C\";\"827,75\";\"21-06-2019\""_s,
          u"\"NL00BANK0000000000\";\"19-06-2019\";\"EUR\";\"D\";\"2500\";\"19-06-2019\""_s},
         {u"Transactiedatum"_s, u"Bedrag"_s, {}, {}, u"CreditDebet"_s, {}}},
        {"Soll and Haben are money out and money in",
         {u"Kontonummer;Text;Datum;Währung;Soll;Haben"_s, u"12345678001;Zinsen;31.12.2013;EUR;0,00;12,23"_s,
          u"12345678001;Steuer;31.12.2013;EUR;34,56;0,00"_s},
         {u"Datum"_s, {}, u"Soll"_s, u"Haben"_s, {}, {}}},
        {"Chinese headers: the paid amount and the income/expense flag",
         {u"交易创建时间,交易类型,收/支,订单金额,实付金额"_s, u"2025-02-28 12:01:02,餐饮,支出,25.00,21.17"_s,
          u"2025-02-27 08:11:40,退款,收入,9.90,9.90"_s},
         {u"交易创建时间"_s, u"实付金额"_s, {}, {}, u"收/支"_s, {}}},
        {"a direction column that only repeats written signs is no indicator",
         {u"Transaction date,Post date,Description,Billing amount,Billing currency,Credit / Debit"_s,
          u"09/04/2025,10/04/2025,SHOP,\"-1,099.14\",CNY,DEBIT"_s, u"08/04/2025,09/04/2025,CAFE,\"-18.00\",CNY,DEBIT"_s,
          u"02/04/2025,03/04/2025,PAYMENT,\"500.00\",CNY,CREDIT"_s},
         {u"Transaction date"_s, u"Billing amount"_s, {}, {}, {}, {}}},
        {"a money column empty in every row is not mapped; the other keeps its direction",
         {u"Transaction date,Value date,Description,Withdrawals (SGD),Deposits (SGD)"_s,
          u"18/04/2018,18/04/2018,DEBIT PURCHASE,6.66,"_s, u"17/04/2018,17/04/2018,CASH WITHDRAWAL,66.66,"_s},
         {u"Transaction date"_s, {}, u"Withdrawals (SGD)"_s, {}, {}, {}}},
        {"a named money column holding no money passes the field on",
         {u"Transaction Date,Description,CREDIT,DEBIT,Balance"_s, u"31 Jan 2020,FEES,0.80Dr,USD,51343.09"_s,
          u"02 Feb 2020,TRANSFER,15.00Cr,USD,51358.09"_s},
         {u"Transaction Date"_s, u"CREDIT"_s, {}, {}, {}, u"Balance"_s}},
        {"a lone money-in column with minus signs is the signed amount",
         {u"Date;Payee;SomeOtherDate;Inflow;Currency"_s, u"18.09.2017;\"SHOP\";18.09.2017;-33,87;EUR"_s,
          u"19.09.2017;\"SALARY\";19.09.2017;1200,00;EUR"_s},
         {u"Date"_s, u"Inflow"_s, {}, {}, {}, {}}},
        {"the account-currency amount named whole wins over the operation-currency one",
         {u"Дата операции;Описание;Сумма в валюте операции;Сумма в валюте счета"_s,
          u"31.10.2019;ПЕРЕВОД;-4320,4;-4320,4"_s, u"11.10.2019;ЗАЧИСЛЕНИЕ;1000;1000"_s},
         {u"Дата операции"_s, u"Сумма в валюте счета"_s, {}, {}, {}, {}}},
        {"balances before and after each row are set aside by arithmetic",
         {u"123456789\tEUR\t20160102\t15,00\t10,00\t20160102\t-5,00\tDESCRIPTION"_s,
          u"123456789\tEUR\t20160102\t10,00\t0,00\t20160102\t-10,00\tDESCRIPTION"_s},
         {u"Field3"_s, u"Field7"_s, {}, {}, {}, u"Field5"_s}},
        {"the balances are the pair that chains from row to row, the amount left of them",
         {u"01/02/2020,Rent,-700.00,2000.00,1300.00"_s, u"01/05/2020,Salary,2000.00,1300.00,3300.00"_s,
          u"01/09/2020,Coffee,-4.50,3300.00,3295.50"_s},
         {u"Field1"_s, u"Field3"_s, {}, {}, {}, u"Field5"_s}},
        {"newest first, the chain runs the other way",
         {u"01/09/2020,Coffee,-4.50,3300.00,3295.50"_s, u"01/05/2020,Salary,2000.00,1300.00,3300.00"_s,
          u"01/02/2020,Rent,-700.00,2000.00,1300.00"_s},
         {u"Field1"_s, u"Field3"_s, {}, {}, {}, u"Field5"_s}},
        {"an indicator that contradicts the written signs decides them",
         {u"2013/01/17,2013/01/16,2013011702,DEBIT,2226,\"PREPAY\",30.00"_s,
          u"2013/01/18,2013/01/17,2013011801,DEBIT,2226,\"PARKING\",4.60"_s,
          u"2013/01/19,2013/01/19,2013011901,CREDIT,2226,\"PAYMENT RECEIVED\",-500.00"_s},
         {u"Field1"_s, u"Field7"_s, {}, {}, u"Field4"_s, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // The fixture's SetUp runs once for the whole table, so each case clears state itself.
        // Without this, the day-first order learned from an earlier layout could decide how a
        // later one reads its dates.
        ResetProcessWideState();
        EXPECT_EQ(detectedColumns(c.lines), c.expected);
    }
}

TEST(ColumnEvidenceRules, ValuesOfAKind)
{
    // Column 0 still counts as dates with one non-date among three rows. Column 1 mixes a minus
    // sign and a comma decimal and still counts as money.
    const QList<QStringList> rows = {
        {u"2024-01-02"_s, u"12.50"_s, QString(), u"CREDIT"_s},
        {u"2024-01-03"_s, u"-3"_s, QString(), u"DEBIT"_s},
        {u"Pending"_s, u"7,00"_s, QString(), u"DEBIT"_s},
    };
    EXPECT_TRUE(HoldsValuesOf(rows, 0, TValueKind::Date));
    EXPECT_FALSE(HoldsValuesOf(rows, 0, TValueKind::Money));
    EXPECT_TRUE(HoldsValuesOf(rows, 1, TValueKind::Money));
    EXPECT_FALSE(HoldsValuesOf(rows, 2, TValueKind::Money)) << "an empty column holds nothing";
    EXPECT_FALSE(HoldsValuesOf(rows, 3, TValueKind::Money));
    // With no rows there is no evidence against a column, so the answer is yes.
    EXPECT_TRUE(HoldsValuesOf({}, 3, TValueKind::Money)) << "without rows the name stands";
    EXPECT_FALSE(HoldsOnlyUnsignedValues(rows, 1));
    EXPECT_FALSE(HoldsOnlyUnsignedValues(rows, 2));
    EXPECT_TRUE(HoldsOnlyUnsignedValues({{u"6.66"_s}, {u"1.00"_s}}, 0));
    // Agreement holds because the only minus falls on a DEBIT row. Unsigned amounts on CREDIT and
    // DEBIT rows do not contradict it.
    EXPECT_TRUE(SignsAgreeWithIndicator(rows, 1, 3)) << "the minus falls on a debit row";
    // A minus on a CREDIT row contradicts the indicator.
    EXPECT_FALSE(SignsAgreeWithIndicator({{u"-500.00"_s, u"CREDIT"_s}, {u"30.00"_s, u"DEBIT"_s}}, 0, 1));
    // A single unsigned amount carries no sign to agree with, so the check fails.
    EXPECT_FALSE(SignsAgreeWithIndicator({{u"500.00"_s, u"CREDIT"_s}}, 0, 1)) << "unsigned amounts need it";
}

TEST(ColumnEvidenceRules, EvidenceRowsSkipNotesAndStayBounded)
{
    QStringList lines = {u"Date,Action,Amount,Balance"_s, u"07/07/2025,BUY,-86000,--"_s,
                         u"\"The data in this spreadsheet is provided for information only\""_s};
    // The trailing one-cell note does not count as a row of evidence, and neither does the header.
    EXPECT_EQ(EvidenceRows(lines, 1, u',', 4).size(), 1);
    for (int i = 0; i < 1000; ++i)
        lines << u"07/07/2025,BUY,-1,2"_s;
    // Adding a thousand matching rows still returns fewer than a thousand, so evidence is sampled
    // up to a bound. The exact bound is not fixed here.
    EXPECT_LT(EvidenceRows(lines, 1, u',', 4).size(), 1000);
}
