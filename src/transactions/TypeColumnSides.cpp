#include "transactions/TypeColumnSides.h"

#include "transactions/ParsedTransaction.h"
#include "transactions/TransactionWords.h"

#include <cmath>

namespace {

constexpr int kDebit = 1;
constexpr int kCredit = 2;

void takeSide(TParsedTransaction &t, int side)
{
    t.SetTransactionType(side);
    t.SetAmount(side == kDebit ? -std::fabs(t.Amount()) : std::fabs(t.Amount()));
}

} // namespace

const std::array<QString, 2> *KnownFlagPair(const QStringList &values)
{
    if (values.size() != 2)
        return nullptr;
    for (const auto &pair : TransactionWords::FlagPairs)
        if (values.contains(pair[0]) && values.contains(pair[1]))
            return &pair;
    return nullptr;
}

void ApplyFlagPair(const std::array<QString, 2> &pair, QList<TParsedTransaction *> &transactions,
                   qsizetype firstAdded)
{
    for (qsizetype i = firstAdded; i < transactions.size(); ++i) {
        TParsedTransaction *t = transactions.at(i);
        const QString upper = t->TransType().toUpper();
        const int side = upper == pair[0] ? kDebit : upper == pair[1] ? kCredit : 0;
        if (side != 0 && side != t->TransactionType())
            takeSide(*t, side);
    }
}

TNeutralRows::TNeutralRows(const QStringList &names)
{
    for (qsizetype c = 0; c < names.size() && FColumn < 0; ++c)
        if (TransactionWords::CategoryColumnNames.contains(names[c].trimmed().toUpper()))
            FColumn = c;
}

void TNeutralRows::remember(const TParsedTransaction &t, qsizetype index, const QStringList &cells)
{
    if (FColumn < 0 || t.TransType().isEmpty())
        return;
    const QString category = cells.value(FColumn).trimmed();
    if (TransactionWords::NeutralTypeWords.contains(t.TransType()))
        FNeutral.append({index, category});
    else
        FSides[category] |= t.TransactionType() == kDebit ? kDebit : kCredit;
}

void TNeutralRows::forgetFrom(qsizetype index)
{
    FNeutral.removeIf([index](const QPair<qsizetype, QString> &row) { return row.first >= index; });
}

void TNeutralRows::apply(QList<TParsedTransaction *> &transactions) const
{
    for (const auto &[index, category] : FNeutral)
        if (index < transactions.size() && FSides.value(category) == kDebit)
            takeSide(*transactions.at(index), kDebit);
}
