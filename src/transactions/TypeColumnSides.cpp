/*
 * Decides the debit or credit side of rows whose type column goes beyond the debit and credit word
 * lists. KnownFlagPair matches a column's two distinct values against FlagPairs, and
 * TakeFlagPairSide then applies the matched pair to each row. TNeutralRows is fed every row
 * through remember, records the sides that typed rows take in each category and holds neutral rows
 * aside. forgetFrom drops held rows when rows are dropped, and debitRows, asked last, names the
 * neutral rows that TakeDebitSide should turn.
 */
#include "transactions/TypeColumnSides.h"

#include "transactions/ParsedTransaction.h"
#include "transactions/TransactionWords.h"

#include <cmath>

namespace {

// The sides double as bit flags in FSides: a category with both sides holds 1|2 = 3, so only a
// category of debits alone equals kDebit.
constexpr int kDebit = 1;
constexpr int kCredit = 2;

// The sign follows the side whatever came in: 12.5 taken as a debit becomes -12.5, and -7 taken as
// a credit becomes 7.
void takeSide(TParsedTransaction &t, int side)
{
    t.SetTransactionType(side);
    t.SetAmount(side == kDebit ? -std::fabs(t.Amount()) : std::fabs(t.Amount()));
}

} // namespace

const std::array<QString, 2> *KnownFlagPair(const QStringList &values)
{
    // Matching is exact, so values must come distinct and upper-cased; the first pair in FlagPairs
    // order whose letters are both present wins.
    if (values.size() != 2)
        return nullptr;
    for (const auto &pair : TransactionWords::FlagPairs)
        if (values.contains(pair[0]) && values.contains(pair[1]))
            return &pair;
    return nullptr;
}

bool TakeFlagPairSide(const std::array<QString, 2> &pair, TParsedTransaction &t)
{
    const QString upper = t.TransType().toUpper();
    // Type "a" with the pair {"C","A"} upper-cases to "A" and gives kCredit; a type that is
    // neither letter gives 0.
    const int side = upper == pair[0] ? kDebit : upper == pair[1] ? kCredit : 0;
    // True therefore means the side changed, not merely that the type was a letter of the pair.
    if (side == 0 || side == t.TransactionType())
        return false;
    takeSide(t, side);
    return true;
}

void TakeDebitSide(TParsedTransaction &t)
{
    takeSide(t, kDebit);
}

TNeutralRows::TNeutralRows(const QStringList &names)
{
    // The first match ends the loop; with no match FColumn stays -1 and remember tracks nothing.
    for (qsizetype c = 0; c < names.size() && FColumn < 0; ++c)
        if (TransactionWords::CategoryColumnNames.contains(names[c].trimmed().toUpper()))
            FColumn = c;
}

bool TNeutralRows::remember(const TParsedTransaction &t, qsizetype index, const QStringList &cells)
{
    if (FColumn < 0 || t.TransType().isEmpty())
        return false;
    // value() yields an empty string for a short row, so such rows share the empty category.
    const QString category = cells.value(FColumn).trimmed();
    if (TransactionWords::NeutralTypeWords.contains(t.TransType())) {
        FNeutral.append({index, category});
        return true;
    }
    // Any type that is not a debit counts as credit for its category.
    FSides[category] |= t.TransactionType() == kDebit ? kDebit : kCredit;
    return false;
}

void TNeutralRows::forgetFrom(qsizetype index)
{
    // Keeps held rows in step with the row list; FSides still keeps the sides of dropped typed
    // rows.
    FNeutral.removeIf([index](const QPair<qsizetype, QString> &row) { return row.first >= index; });
}

QList<qsizetype> TNeutralRows::debitRows() const
{
    QList<qsizetype> rows;
    for (const auto &[index, category] : FNeutral)
        if (FSides.value(category) == kDebit)
            rows << index;
    return rows;
}
