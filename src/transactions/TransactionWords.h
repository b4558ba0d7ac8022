#pragma once

#include <QString>
#include <array>

// Word lists of row parsing and text clean-up, verbatim. Comma-delimited lists
// are searched for "," + value + ",".
namespace TransactionWords {

using namespace Qt::StringLiterals;

// "Ž" and "_" catch "É" mis-decoded from legacy code pages; matched as written.
inline const QString DebitWords =
    u",DIRECT DEBIT,DEBIT,DR,DB,D,0,AF,DŽBITO,D_BITO,DBITO,DÉBITO,CHK,"
    u"DEBET,SOLL,S,OUT,OUTFLOW,KI,UT,借,支出,支,"_s;

// Indicator words of money in; a signed amount column whose minus signs
// fall on these rows is written from the other side.
inline const QString CreditWords =
    u",CREDIT,CR,C,KREDIT,CRÉDIT,CRÉDITO,BIJ,H,HABEN,IN,INFLOW,DEP,DEPOSIT,贷,收入,收,"_s;

// Case-sensitive on purpose: "Yes" is not a yes word.
inline const QString YesWords = u",yes,true,1,ja,так,да,"_s;

// Searched for the upper-cased type text followed by ",".
inline const QString InvestmentActions = u"BUY,SELL,PURCHASE,SALE,"_s;

// A last line holding this (upper-cased) is a statement total, not a row.
inline const QString TotalMark = u"TOTAL:"_s;

// Dateless lines after the last row that hold one of these (upper-cased) are
// the statement's totals or its opening and closing balances, not rows.
inline const QStringList SummaryMarks = {u"TOTAL"_s, u"SALDO"_s, u"BALANCE"_s, u"SUMME"_s, u"ИТОГО"_s, u"RAZEM"_s,
                                         u"合计"_s, u"合計"_s, u"總計"_s};

// Issue texts of cells that cannot be read: %1 is the cell as written (cut
// to UnreadableCellShown characters), %2 the column's name.
inline const QString UnreadableAmount = u"Amount \"%1\" in column \"%2\" cannot be read"_s;
inline const QString UnreadableDate = u"Date \"%1\" in column \"%2\" cannot be read as a date"_s;
inline constexpr qsizetype UnreadableCellShown = 60;

// Label of the account that rows without any account data share.
inline const QString DefaultAccountLabel = u"Default"_s;

// Security type of securities named in the source.
inline const QString InternalSecurityType = u"INTERNAL"_s;

// Name types given by the sign of the amount when the source names none.
inline const QString VendorNameType = u"Vendor"_s;
inline const QString CustomerNameType = u"Customer"_s;

// Investment actions as read, normalised to BUY or SELL.
inline const std::array<QString, 2> SellWords = {u"SALE"_s, u"SOLD"_s};
inline const std::array<QString, 2> BuyWords = {u"PURCHASE"_s, u"BOUGHT"_s};
inline const QString BuyAction = u"BUY"_s;
inline const QString SellAction = u"SELL"_s;

// Transaction codes of this value and above are debits.
inline constexpr int FirstDebitCode = 400;

// Memo phrases that end a security name; replaced by "@" in this order.
inline const std::array<QString, 3> SecurityNameEnds = {
    u" WASH SALE "_s, u" SPONS ADR "_s, u" CL A "_s};

// A check number is never read from a phrase like "payment for checks".
inline const QString CheckPurposePhrase = u" FOR CHE"_s;

// Noise around a check number, replaced by a space in this order ("NUMBER"
// before "NUM" and "NO", or the longer word would be cut apart).
inline const std::array<QString, 10> CheckNumberNoise = {
    u"NUMBER"_s, u"NBR"_s, u"NUM"_s, u"NO"_s, u"."_s, u","_s, u"#"_s, u":"_s, u"-"_s, u"/"_s};

// Words that introduce a check number, tried in this order.
inline const std::array<QString, 4> CheckKeywords = {
    u"CHECK"_s, u"CHEQUE"_s, u"CHQ"_s, u"CHK"_s};

// Decoration printed around check numbers by some banks.
inline const std::array<QString, 5> CheckDecoration = {
    u"^"_s, u"<"_s, u">"_s, u"|"_s, u"\u2022"_s};

} // namespace TransactionWords
