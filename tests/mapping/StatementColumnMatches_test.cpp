/*
 * Specifies header-based column mapping. MatchHeaderColumns takes a config that already carries a
 * layout (separator, start line, date format), reads the header, and sets each mapped field to the
 * header name chosen for it. Rules include exact keywords first, then starting and contained text,
 * negative and ignored lists, and excluding a column once it is taken. One test pins the keyword
 * lists themselves by size, end entries and a few spellings. Others check single headers, that a
 * layout survives while stale mappings are cleared, journal headers in several languages, and
 * choosing the entry column whose line groups balance. Expected configs are built as commaLayout
 * plus listed assignments and compared whole, so any extra field that gets set fails a case.
 */
#include "mapping/StatementColumnMatches.h"

#include "mapping/CSVConfig.h"
#include "support/MappingPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Counts entries as half the number of double quotes. This holds only while every entry is quoted
// once and none contains a quote, which ListsKeepTheirEntries also checks by forbidding doubled
// quotes.
qsizetype entryCount(const QString &list)
{
    return list.count(u'"') / 2;
}

// One expected mapping: a pointer to the config member and the header name it must hold. Each case
// then lists only the fields it expects to be set.
struct TAssignment
{
    QString TCSVConfig::*member;
    QString column;
};

// Works on a copy of the layout, so the caller's config is left as it was.
TCSVConfig matched(const QStringList &lines, const TCSVConfig &layout)
{
    TCSVConfig conf = layout;
    MatchHeaderColumns(lines, conf);
    return conf;
}

// A cleared config with a comma separator. It serves both as input and as the base of the expected
// result, so any field a case does not list must stay empty.
TCSVConfig commaLayout()
{
    TCSVConfig conf;
    ClearCSVConfig(conf);
    conf.CFieldSeparator = u',';
    return conf;
}

} // namespace

// Guards the transcription of the lists: their sizes, and the entries at
// both ends and a few odd spellings, must stay as found in real exports.
TEST(StatementColumnMatches, ListsKeepTheirEntries)
{
    struct Case
    {
        const char *name;
        // A reference to the shared list itself, so the check reads its current contents.
        const QString &list;
        qsizetype count;
        QString first;
        QString last;
    };
    const Case cases[] = {
        {"DateMatches", DateMatches, 96, u"DATE"_s, u"計上日"_s},
        {"DateStartMatches", DateStartMatches, 17, u"DATE"_s, u"COMPLETION TIME"_s},
        {"DateContainMatches", DateContainMatches, 25, u"DATE"_s, u"Ημερομηνία"_s},
        {"DateExtraMatches", DateExtraMatches, 19, u"DATE"_s, u"COMPLETION"_s},
        {"AmountMatches", AmountMatches, 42, u"AMOUNT"_s, u"bedrag in EUR"_s},
        {"CurrencyCodeMatches", CurrencyCodeMatches, 8, u"EUR"_s, u"AED"_s},
        {"DebitMatches", DebitMatches, 62, u"CHARGES"_s, u"借方金額"_s},
        {"CreditMatches", CreditMatches, 59, u"PAYMENTS"_s, u"貸方金額"_s},
        {"DescriptionMatches", DescriptionMatches, 66, u"DETAILS"_s, u"Περιγραφή"_s},
        {"CheckMatches", CheckMatches, 21, u"CHECK"_s, u"CHECKNBR"_s},
        {"NotCheckMatches", NotCheckMatches, 7, u"VENDOR"_s, u"accountnumber"_s},
        {"BalanceMatches", BalanceMatches, 19, u"BALANCE"_s, u"Υπόλοιπο"_s},
        {"IgnoredColumnMatches", IgnoredColumnMatches, 5, u"Debit Card No."_s, u"PAYMENT DUE DATE"_s},
        {"NotDateMatches", NotDateMatches, 182, u"CHARGES"_s, u"Υπόλοιπο"_s},
        {"HeaderRowMatches", HeaderRowMatches, 384, u"DATE"_s, u"Υπόλοιπο"_s},
        {"AmountFieldMatches", AmountFieldMatches, 50, u"AMOUNT"_s, u"AED"_s},
        {"ReferenceMatches", ReferenceMatches, 9, u"FITID"_s, u"REF"_s},
    };
    // Each list must open with its first entry and a comma, close with a comma and its last entry,
    // and hold no doubled quote. A doubled quote would be an empty entry or would throw entryCount
    // off.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryCount(c.list), c.count);
        EXPECT_TRUE(c.list.startsWith(u'"' + c.first + u"\","));
        EXPECT_TRUE(c.list.endsWith(u",\"" + c.last + u'"'));
        EXPECT_FALSE(c.list.contains(u"\"\""_s));
    }
    // These spellings, odd ones included, must stay verbatim in the header-row list or the check
    // list.
    for (const QString &odd : {u"\"DŽBITO\",\"D_BITO\",\"DBITO\""_s, u"\"Дата\",\"日付\""_s,
                               u"\"Nœmero de Referencia\",\"Nmero de Referencia\""_s,
                               u"\"DATE DE L'OPÉRATION\""_s, u"\"支払総額\""_s, u"\"CRŽDITO\",\"CR_DITO\""_s}) {
        SCOPED_TRACE(odd.toStdString());
        EXPECT_TRUE(HeaderRowMatches.contains(odd) || CheckMatches.contains(odd));
    }
}

// Each case gives one header line and every field it must map. Together the cases pin the priority
// rules. A negative list keeps Date Amount from being the date. Payment Method and Payment Due
// Date are never money out or the date. A lone debit or credit column becomes the signed amount,
// and a direction header becomes ColumnTypeField. A column taken once is excluded from later
// fields. A whole word ranks above a keyword inside a longer word, which still wins when nothing
// fits better.
TEST(StatementColumnMatches, AssignsHeaderColumnsByTheirRules)
{
    struct Case
    {
        const char *rule;
        QString header;
        QList<TAssignment> expected;
    };
    const Case cases[] = {
        {"exact keywords in pass 1", u"Date,Description,Amount"_s,
         {{&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::MemoField, u"Description"_s},
          {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"starting and contained text in later passes",
         u"Posting Date,Transaction Details,Withdrawals,Deposits,Balance"_s,
         {{&TCSVConfig::DateField, u"Posting Date"_s},
          {&TCSVConfig::MemoField, u"Transaction Details"_s},
          {&TCSVConfig::AmountOutField, u"Withdrawals"_s},
          {&TCSVConfig::AmountInField, u"Deposits"_s},
          {&TCSVConfig::BalanceField, u"Balance"_s}}},
        {"the negative list keeps an amount header from being the date", u"Date Amount,Description"_s,
         {{&TCSVConfig::AmountField, u"Date Amount"_s}, {&TCSVConfig::MemoField, u"Description"_s}}},
        {"a lone debit column is the signed amount", u"Date,Debit,Memo"_s,
         {{&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::AmountField, u"Debit"_s},
          {&TCSVConfig::MemoField, u"Memo"_s}}},
        {"a lone credit column is the signed amount", u"Date,Paid in"_s,
         {{&TCSVConfig::DateField, u"Date"_s}, {&TCSVConfig::AmountField, u"Paid in"_s}}},
        {"a payment method column is never money out", u"Date,Payment Method,Amount"_s,
         {{&TCSVConfig::DateField, u"Date"_s}, {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"a payment due date column is never the date", u"Payment Due Date,Date,Amount"_s,
         {{&TCSVConfig::DateField, u"Date"_s}, {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"a value date is the date only where no other date column exists", u"Amount,Value Date,Transaction Date"_s,
         {{&TCSVConfig::DateField, u"Transaction Date"_s}, {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"the leftmost of two date columns wins", u"Amount,Posting Date,Transaction Date"_s,
         {{&TCSVConfig::DateField, u"Posting Date"_s},
          {&TCSVConfig::AmountField, u"Amount"_s},
          {&TCSVConfig::InvestmentActionField, u"Transaction Date"_s}}}, // contains ACTION, pass 3
        {"a value date alone is the date", u"Value Date,Amount"_s,
         {{&TCSVConfig::DateField, u"Value Date"_s}, {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"a direction header is the indicator, not money in", u"Datum,CreditDebet,Bedrag"_s,
         {{&TCSVConfig::DateField, u"Datum"_s},
          {&TCSVConfig::ColumnTypeField, u"CreditDebet"_s},
          {&TCSVConfig::AmountField, u"Bedrag"_s}}},
        {"Soll and Haben are money out and money in", u"Datum,Text,Soll,Haben"_s,
         {{&TCSVConfig::DateField, u"Datum"_s},
          {&TCSVConfig::AmountOutField, u"Soll"_s},
          {&TCSVConfig::AmountInField, u"Haben"_s}}},
        {"a currency code names the amount column", u"Date,Description,EUR"_s,
         {{&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::MemoField, u"Description"_s},
          {&TCSVConfig::AmountField, u"EUR"_s}}},
        {"Account # is the account, never the account number", u"Date,Account #,Amount"_s,
         {{&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::AccountField, u"Account #"_s},
          {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"a column taken once is excluded from later fields", u"Date,Check No.,Ref,Memo,Amount,Currency"_s,
         {{&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::CheckField, u"Check No."_s},
          {&TCSVConfig::ReferenceField, u"Ref"_s},
          {&TCSVConfig::MemoField, u"Memo"_s},
          {&TCSVConfig::AmountField, u"Amount"_s},
          {&TCSVConfig::CurrencyField, u"Currency"_s}}},
        {"a vendor column is never the check number", u"Date,Vendor Number,Amount"_s,
         {{&TCSVConfig::DateField, u"Date"_s}, {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"journal columns", u"Entry,Date,Account,Name,NameType,Class,Debit,Credit,Billable,Is Adjustment"_s,
         {{&TCSVConfig::EntryField, u"Entry"_s},
          {&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::AccountField, u"Account"_s},
          {&TCSVConfig::NameField, u"Name"_s},
          {&TCSVConfig::NameTypeField, u"NameType"_s},
          {&TCSVConfig::ClassField, u"Class"_s},
          {&TCSVConfig::AmountOutField, u"Debit"_s},
          {&TCSVConfig::AmountInField, u"Credit"_s},
          {&TCSVConfig::BillableField, u"Billable"_s},
          {&TCSVConfig::AdjustmentField, u"Is Adjustment"_s}}},
        {"investment columns; the leftmost security keyword wins", u"Trade Date,Action,Symbol,Security Name,Quantity,Price,Commission,Amount"_s,
         {{&TCSVConfig::DateField, u"Trade Date"_s},
          {&TCSVConfig::InvestmentActionField, u"Action"_s},
          {&TCSVConfig::SecurityNameField, u"Symbol"_s},
          {&TCSVConfig::NameField, u"Security Name"_s}, // contains NAME, pass 3
          {&TCSVConfig::QuantityField, u"Quantity"_s},
          {&TCSVConfig::PriceField, u"Price"_s},
          {&TCSVConfig::CommissionField, u"Commission"_s},
          {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"a whole word ranks before a keyword inside a longer word",
         u"Buchungsdatum,Wertstellung,Verwendungszweck,Wert in EUR"_s,
         {{&TCSVConfig::DateField, u"Buchungsdatum"_s}, {&TCSVConfig::AmountField, u"Wert in EUR"_s}}},
        {"a short date word inside a longer name ranks after a whole one",
         u"Transaction Type,Date of Sale,Item,Amount"_s,
         {{&TCSVConfig::DateField, u"Date of Sale"_s},
          {&TCSVConfig::AmountField, u"Amount"_s},
          {&TCSVConfig::InvestmentActionField, u"Transaction Type"_s}, // contains ACTION
          {&TCSVConfig::InvItemFIeld, u"Item"_s}}},
        {"a capital inside a name starts a word", u"TransferId,PostedOn,SaleDate,NetAmount"_s,
         {{&TCSVConfig::DateField, u"SaleDate"_s}, {&TCSVConfig::AmountField, u"NetAmount"_s}}},
        {"inside a longer word still matches when nothing fits better", u"Buchungstag,Umsatztext,Gesamtbetrag"_s,
         {{&TCSVConfig::DateField, u"Buchungstag"_s}, {&TCSVConfig::AmountField, u"Gesamtbetrag"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TCSVConfig expected = commaLayout();
        for (const TAssignment &a : c.expected)
            expected.*a.member = a.column;
        // Only the header line is passed, so the mapping here depends on the names alone.
        EXPECT_EQ(matched({c.header}, commaLayout()), expected);
    }
}

// Matching replaces the mapping but keeps the layout. Separator, start line and date format
// survive, while Split1Field and the stale AmountField are cleared. The tab separator and
// StartLine 3 bring the header Datum, Betrag from the third line.
TEST(StatementColumnMatches, MatchingKeepsTheLayoutAndDropsTheOldMapping)
{
    TCSVConfig layout = commaLayout();
    layout.CFieldSeparator = u'\t';
    layout.StartLine = 3;
    layout.CDateFormat = u"d/m/y"_s;
    layout.Split1Field = u"Rent"_s;
    layout.AmountField = u"Old"_s;
    const QStringList lines{u"Statement"_s, QString(), u"Datum\tBetrag"_s, u"2.1.2024\t5,00"_s};

    TCSVConfig expected = layout;
    expected.Split1Field.clear();
    expected.AmountField = u"Betrag"_s;
    expected.DateField = u"Datum"_s;
    EXPECT_EQ(matched(lines, layout), expected);

    // With no lines there is no header, yet the layout is still kept and the old mapping is still
    // cleared.
    expected.AmountField.clear();
    expected.DateField.clear();
    EXPECT_EQ(matched({}, layout), expected);
}

// Headers of accounting programs' journal exports (real layouts, some cut
// down): the entry column by name in their languages, and once it is found
// the account, number, type, name and memo columns; two account columns with
// one amount, or with an amount per side, are a debit and a credit account.
TEST(StatementColumnMatches, AssignsJournalColumnsInTheirLanguages)
{
    struct Case
    {
        const char *layout;
        QString header;
        QList<TAssignment> expected;
    };
    // Once an entry column is found, account number, account type and a pair of debit and credit
    // account columns are mapped too. Without one, Debit Account and Credit Account fall back to
    // money out and money in, and Kontonummer is left unmapped. A Credit Account alone beside an
    // entry column is money in, not a credit account. Line number columns stay unmapped, and the
    // Swedish verification number is not taken as an entry.
    const Case cases[] = {
        {"French journal lines", u"N° écriture,Date,Libellé compte,N° compte,Type de compte,Débit,Crédit,Libellé,Tiers,Type de tiers,Classe"_s,
         {{&TCSVConfig::EntryField, u"N° écriture"_s},
          {&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::AccountField, u"Libellé compte"_s},
          {&TCSVConfig::AccountIDField, u"N° compte"_s},
          {&TCSVConfig::AccountTypeField, u"Type de compte"_s},
          {&TCSVConfig::AmountOutField, u"Débit"_s},
          {&TCSVConfig::AmountInField, u"Crédit"_s},
          {&TCSVConfig::MemoField, u"Libellé"_s},
          {&TCSVConfig::NameField, u"Tiers"_s},
          {&TCSVConfig::NameTypeField, u"Type de tiers"_s},
          {&TCSVConfig::ClassField, u"Classe"_s}}},
        {"French entry number written with an apostrophe", u"N° d'écriture,Date,Compte,Débit,Crédit"_s,
         {{&TCSVConfig::EntryField, u"N° d'écriture"_s},
          {&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::AccountField, u"Compte"_s},
          {&TCSVConfig::AmountOutField, u"Débit"_s},
          {&TCSVConfig::AmountInField, u"Crédit"_s}}},
        {"journal import with a line number", u"Date,Ref No.,Journal No.,Line No.,Account,Debit,Credit,Name,Memo"_s,
         {{&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::ReferenceField, u"Ref No."_s},
          {&TCSVConfig::EntryField, u"Journal No."_s},
          {&TCSVConfig::AccountField, u"Account"_s},
          {&TCSVConfig::AmountOutField, u"Debit"_s},
          {&TCSVConfig::AmountInField, u"Credit"_s},
          {&TCSVConfig::NameField, u"Name"_s},
          {&TCSVConfig::MemoField, u"Memo"_s}}},
        {"plain-text accounting print", u"txnidx,date,description,account,amount,credit,debit"_s,
         {{&TCSVConfig::EntryField, u"txnidx"_s},
          {&TCSVConfig::DateField, u"date"_s},
          {&TCSVConfig::MemoField, u"description"_s},
          {&TCSVConfig::AccountField, u"account"_s},
          {&TCSVConfig::AmountOutField, u"debit"_s},
          {&TCSVConfig::AmountInField, u"credit"_s}}},
        {"German journal lines", u"Beleg-Nr.,Datum,Kontonummer,Kontobezeichnung,Soll,Haben,Buchungstext"_s,
         {{&TCSVConfig::EntryField, u"Beleg-Nr."_s},
          {&TCSVConfig::DateField, u"Datum"_s},
          {&TCSVConfig::AccountIDField, u"Kontonummer"_s},
          {&TCSVConfig::AccountField, u"Kontobezeichnung"_s},
          {&TCSVConfig::AmountOutField, u"Soll"_s},
          {&TCSVConfig::AmountInField, u"Haben"_s},
          {&TCSVConfig::MemoField, u"Buchungstext"_s}}},
        {"Japanese journal lines", u"伝票番号,行番号,伝票日付,勘定科目,借方金額,貸方金額,摘要"_s,
         {{&TCSVConfig::EntryField, u"伝票番号"_s},
          {&TCSVConfig::DateField, u"伝票日付"_s},
          {&TCSVConfig::AccountField, u"勘定科目"_s},
          {&TCSVConfig::AmountOutField, u"借方金額"_s},
          {&TCSVConfig::AmountInField, u"貸方金額"_s},
          {&TCSVConfig::MemoField, u"摘要"_s}}},
        {"two accounts and one amount (French)", u"numéro,date,pièce,libellé,cpt_débit,cpt_crédit,montant"_s,
         {{&TCSVConfig::EntryField, u"numéro"_s},
          {&TCSVConfig::DateField, u"date"_s},
          {&TCSVConfig::MemoField, u"libellé"_s},
          {&TCSVConfig::AccountField, u"cpt_débit"_s},
          {&TCSVConfig::CreditAccountField, u"cpt_crédit"_s},
          {&TCSVConfig::AmountField, u"montant"_s}}},
        {"two accounts and one amount (German)", u"Datum,Belegnummer,Sollkonto,Habenkonto,Betrag,Buchungstext"_s,
         {{&TCSVConfig::DateField, u"Datum"_s},
          {&TCSVConfig::EntryField, u"Belegnummer"_s},
          {&TCSVConfig::AccountField, u"Sollkonto"_s},
          {&TCSVConfig::CreditAccountField, u"Habenkonto"_s},
          {&TCSVConfig::AmountField, u"Betrag"_s},
          {&TCSVConfig::MemoField, u"Buchungstext"_s}}},
        {"two accounts with an amount each (Japanese)", u"伝票番号,伝票日付,借方科目コード,借方金額,貸方科目コード,貸方金額,摘要"_s,
         {{&TCSVConfig::EntryField, u"伝票番号"_s},
          {&TCSVConfig::DateField, u"伝票日付"_s},
          {&TCSVConfig::AccountField, u"借方科目コード"_s},
          {&TCSVConfig::AmountOutField, u"借方金額"_s},
          {&TCSVConfig::CreditAccountField, u"貸方科目コード"_s},
          {&TCSVConfig::AmountInField, u"貸方金額"_s},
          {&TCSVConfig::MemoField, u"摘要"_s}}},
        {"a credit account alone is no pair", u"Entry No,Date,Credit Account,Amount"_s,
         {{&TCSVConfig::EntryField, u"Entry No"_s},
          {&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::AmountInField, u"Credit Account"_s},
          {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"without an entry column two accounts are a transfer list's", u"Date,Debit Account,Credit Account,Amount"_s,
         {{&TCSVConfig::DateField, u"Date"_s},
          {&TCSVConfig::AmountOutField, u"Debit Account"_s},
          {&TCSVConfig::AmountInField, u"Credit Account"_s},
          {&TCSVConfig::AmountField, u"Amount"_s}}},
        {"a bank statement's own account number without an entry column", u"Kontonummer,Buchungsdatum,Text,Betrag"_s,
         {{&TCSVConfig::DateField, u"Buchungsdatum"_s}, {&TCSVConfig::AmountField, u"Betrag"_s}}},
        {"a verification number of a bank statement is no entry", u"Bokföringsdatum,Verifikationsnummer,Belopp"_s,
         {{&TCSVConfig::DateField, u"Bokföringsdatum"_s}, {&TCSVConfig::AmountField, u"Belopp"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        TCSVConfig expected = commaLayout();
        for (const TAssignment &a : c.expected)
            expected.*a.member = a.column;
        // Same whole-config comparison as the single-header test, so any field these cases leave
        // out must stay empty.
        EXPECT_EQ(matched({c.header}, commaLayout()), expected);
    }
}

// Of two columns named like an entry number, the one whose groups are
// balanced entries is the entry column.
TEST(StatementColumnMatches, TheEntryColumnIsTheOneThatGroupsBalancedEntries)
{
    struct Case
    {
        const char *layout;
        QStringList lines;
        QString entry;
    };
    // Both Document No. and Journal No. name an entry, so the rows decide: the test cases expect
    // the column whose groups of lines balance, debits against credits.
    const QString header = u"Document No.,Journal No.,Date,Account,Debit,Credit"_s;
    // First case: J7 groups credits of 100 and 50 against a debit of 150, and J8 matches 20 with
    // 20, so Journal No. wins although Document No. is leftmost. Third case: D1 has 100 against 90
    // and the J numbers differ on every line, so Document No. stays. Last case: both columns
    // differ on every line, so neither is an entry and EntryField stays empty.
    const Case cases[] = {
        {"a document number per line, the journal number groups",
         {header, u"INV-1,J7,2024-03-01,Receivables,,100.00"_s, u"INV-2,J7,2024-03-01,Receivables,,50.00"_s,
          u"PAY-9,J7,2024-03-01,Bank,150.00,"_s, u"INV-3,J8,2024-03-02,Receivables,,20.00"_s,
          u"PAY-10,J8,2024-03-02,Bank,20.00,"_s},
         u"Journal No."_s},
        {"the document number groups the lines",
         {header, u"D1,5,2024-03-01,Sales,,100.00"_s, u"D1,6,2024-03-01,Bank,100.00,"_s,
          u"D2,7,2024-03-02,Sales,,30.00"_s, u"D2,8,2024-03-02,Bank,30.00,"_s},
         u"Document No."_s},
        {"neither balances: the leftmost that is no line id stays",
         {header, u"D1,J1,2024-03-01,Sales,,100.00"_s, u"D1,J2,2024-03-01,Bank,90.00,"_s,
          u"D3,J3,2024-03-02,Sales,,30.00"_s},
         u"Document No."_s},
        {"a number on every line that differs each time is no entry",
         {header, u"D1,J1,2024-03-01,Sales,,100.00"_s, u"D2,J2,2024-03-01,Bank,90.00,"_s,
          u"D3,J3,2024-03-02,Sales,,30.00"_s},
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        // Only EntryField is compared; the other fields are covered by the tests above.
        EXPECT_EQ(matched(c.lines, commaLayout()).EntryField, c.entry);
    }
}
