#pragma once

#include <QString>

// Words of layout detection. Keyword lists are matched by TMatchHelper; the
// flag words by plain substring search of value + ",".
namespace LayoutWords {

inline const QString OpeningBalance = QStringLiteral("\"OPENING BALANCE\"");
inline const QString Total = QStringLiteral("\"TOTAL\"");
// Shape codes of a lead-in line (a number or text, then a date) and of a
// first row (a date first).
inline const QString LeadInShapes = QStringLiteral("\"ND\",\"SD\"");
inline const QString RowShapes = QStringLiteral("\"D\"");
// Values of a debit/credit indicator column; single letters that end a word
// (such as O) count too; a bilingual value ("借 Dr") counts by its first word.
inline const QString FlagWords =
    QStringLiteral("CRDITO,DBITO,CRŽDITO,DŽBITO,DÉBIT,CRÉDIT,DEBIT,CREDIT,CHARGE,CR,DR,KREDIT,D,BIJ,AF,CRÉDITO,DÉBITO,CHK,DEP,"
                   "C,DEBET,SOLL,HABEN,S,H,IN,OUT,INFLOW,OUTFLOW,借,贷,收入,支出,不计收支,");
// More indicator values, each counting only as the whole value (their word
// ends, such as "NO" of "ABONO", name nothing).
inline const QString WholeFlagWords =
    QStringLiteral(",I,O,+,-,INBOUND,OUTBOUND,INCOMING,OUTGOING,DARE,AVERE,DEBE,HABER,CARGO,ABONO,ENTRADA,SALIDA,"
                   "ДЕБЕТ,КРЕДИТ,ПРИХОД,РАСХОД,СПИСАНИЕ,ЗАЧИСЛЕНИЕ,Д,К,入金,出金,入,出,收,支,借方,贷方,貸方,BORÇ,ALACAK,");

} // namespace LayoutWords
