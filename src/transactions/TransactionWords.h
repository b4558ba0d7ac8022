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
    u"DEBET,SOLL,S,OUT,OUTFLOW,KI,UT,借,支出,支,"
    u"-,O,OUTBOUND,OUTGOING,DARE,DEBE,CARGO,SALIDA,SAÍDA,ДЕБЕТ,РАСХОД,СПИСАНИЕ,Д,出金,出,借方,BORÇ,WN,"_s;

// Indicator words of money in; a signed amount column whose minus signs
// fall on these rows is written from the other side.
inline const QString CreditWords =
    u",CREDIT,CR,C,KREDIT,CRÉDIT,CRÉDITO,BIJ,H,HABEN,IN,INFLOW,DEP,DEPOSIT,贷,收入,收,"
    u"+,I,INBOUND,INCOMING,AVERE,HABER,ABONO,ENTRADA,КРЕДИТ,ПРИХОД,ЗАЧИСЛЕНИЕ,К,入金,入,贷方,貸方,ALACAK,MA,"_s;

// Type values that name neither side ("not counted as income or expense"):
// such a row goes the way the typed rows of its category go.
inline const QStringList NeutralTypeWords = {u"不计收支"_s, u"不計收支"_s};

// Whole names (upper-cased) of a column of categories.
inline const QStringList CategoryColumnNames = {
    u"CATEGORY"_s, u"KATEGORIE"_s, u"CATÉGORIE"_s, u"CATEGORÍA"_s, u"CATEGORIA"_s, u"KATEGORI"_s, u"KATEGÓRIA"_s,
    u"KATEGORIA"_s, u"КАТЕГОРИЯ"_s, u"分类"_s, u"交易分类"_s, u"类别"_s, u"カテゴリ"_s, u"カテゴリー"_s};

// Letters that name the other side in some languages: a type column holding
// exactly the two values of a pair reads them as the pair says (Spanish
// Cargo/Abono, Czech Má dáti/Dal, Hungarian Terhelés/Jóváírás and Ki/Be,
// Turkish Borç/Alacak). Debit first.
inline const std::array<std::array<QString, 2>, 6> FlagPairs = {{
    {u"C"_s, u"A"_s}, {u"MD"_s, u"D"_s}, {u"T"_s, u"J"_s}, {u"K"_s, u"J"_s}, {u"K"_s, u"B"_s}, {u"B"_s, u"A"_s},
}};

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
// A cell that is one of these words (upper-cased), alone or followed only by
// figures and punctuation ("Saldo 31.12.2019", "Total:"), makes a row at
// either end of a statement its balance or total, dated or not. A word
// followed by more words ("Total Tankstelle") is a payee.
inline const QStringList SummaryCellWords = {
    u"SALDO"_s, u"BALANCE"_s, u"TOTAL"_s, u"TOTALS"_s, u"SUBTOTAL"_s, u"SUMME"_s, u"ZWISCHENSUMME"_s,
    u"ÜBERTRAG"_s, u"VORTRAG"_s, u"SALDOVORTRAG"_s, u"SOLDE"_s, u"TOTALE"_s, u"SUMA"_s, u"RAZEM"_s,
    u"ÖSSZESEN"_s, u"CELKEM"_s, u"YHTEENSÄ"_s, u"TOTALT"_s, u"SUM"_s, u"ИТОГО"_s, u"ВСЕГО"_s, u"ОСТАТОК"_s,
    u"САЛЬДО"_s, u"РАЗОМ"_s, u"合计"_s, u"合計"_s, u"總計"_s, u"总计"_s, u"小计"_s, u"余额"_s, u"残高"_s,
    u"TOPLAM"_s, u"ΣΥΝΟΛΟ"_s};

// Phrases that open a balance or total cell whatever follows them
// ("Saldo iniziale al 01/01/2019", "Opening balance as of ...").
inline const QStringList SummaryCellPhrases = {
    u"OPENING BALANCE"_s, u"CLOSING BALANCE"_s, u"STARTING BALANCE"_s, u"ENDING BALANCE"_s,
    u"BEGINNING BALANCE"_s, u"PREVIOUS BALANCE"_s, u"NEW BALANCE"_s, u"BALANCE BROUGHT FORWARD"_s,
    u"BALANCE CARRIED FORWARD"_s, u"BALANCE FORWARD"_s, u"BROUGHT FORWARD"_s, u"CARRIED FORWARD"_s,
    u"SALDO INIZIALE"_s, u"SALDO FINALE"_s, u"SALDO CONTABILE"_s, u"SALDO DISPONIBILE"_s, u"SALDO INICIAL"_s,
    u"SALDO FINAL"_s, u"SALDO ANTERIOR"_s, u"SALDO ACTUAL"_s, u"SALDO AL "_s, u"SALDO PER "_s, u"SALDO AM "_s,
    u"SOLDE INITIAL"_s, u"SOLDE FINAL"_s, u"SOLDE AU "_s, u"SOLDE PRÉCÉDENT"_s, u"ANCIEN SOLDE"_s,
    u"NOUVEAU SOLDE"_s, u"ANFANGSSALDO"_s, u"ENDSALDO"_s, u"SCHLUSSSALDO"_s, u"ALTER KONTOSTAND"_s,
    u"NEUER KONTOSTAND"_s, u"KONTOSTAND AM"_s, u"BEGINSALDO"_s, u"EINDSALDO"_s, u"SALDO POCZĄTKOWE"_s,
    u"SALDO KOŃCOWE"_s, u"POČÁTEČNÍ ZŮSTATEK"_s, u"KONEČNÝ ZŮSTATEK"_s, u"NYITÓ EGYENLEG"_s,
    u"ZÁRÓ EGYENLEG"_s, u"INGÅENDE SALDO"_s, u"UTGÅENDE SALDO"_s, u"INNGÅENDE SALDO"_s, u"INDGÅENDE SALDO"_s,
    u"UDGÅENDE SALDO"_s, u"ВХОДЯЩИЙ ОСТАТОК"_s, u"ИСХОДЯЩИЙ ОСТАТОК"_s, u"ОСТАТОК НА "_s,
    u"САЛЬДО НА "_s, u"ИТОГО "_s, u"ВХІДНИЙ ЗАЛИШОК"_s, u"ВИХІДНИЙ ЗАЛИШОК"_s, u"期初余额"_s, u"期末余额"_s,
    u"本期合计"_s, u"本月合计"_s, u"合计金额"_s, u"前月繰越"_s, u"次月繰越"_s, u"繰越"_s};

// Label of the account that rows without any account data share.
inline const QString DefaultAccountLabel = u"Default"_s;

// Security type of securities named in the source.
inline const QString InternalSecurityType = u"INTERNAL"_s;

// Name types given by the sign of the amount when the source names none.
inline const QString VendorNameType = u"Vendor"_s;
inline const QString CustomerNameType = u"Customer"_s;
// The name types a name cell may start with ("Vendor/Acme Office").
inline const std::array<QString, 4> NameTypeWords = {u"Vendor"_s, u"Customer"_s, u"Employee"_s, u"Other"_s};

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
