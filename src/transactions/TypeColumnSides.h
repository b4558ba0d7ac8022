#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

#include <array>

class TParsedTransaction;

// What a debit/credit type column says beyond each value's own word: a pair
// of letters that names the other side in some languages, and values that
// name neither side.

// The known letter pair the distinct upper-cased values form, debit first
// (Spanish Cargo/Abono "C"/"A", Czech "MD"/"D"); null when they form none.
const std::array<QString, 2> *KnownFlagPair(const QStringList &values);

// A row whose type is a letter of pair takes the side the pair gives it;
// true when that changed it.
bool TakeFlagPairSide(const std::array<QString, 2> &pair, TParsedTransaction &t);

// The row becomes a debit: money out.
void TakeDebitSide(TParsedTransaction &t);

// Rows whose type names neither side ("不计收支") take the side every typed
// row of their category takes (a closed purchase among purchases); where
// their category has no such rows, or the file no category column, they stay
// credits, as any other word.
class TNeutralRows
{
public:
    // names: the column names; the category column is found among them.
    explicit TNeutralRows(const QStringList &names);

    // t, about to be added at index, was read from cells; true when its
    // type names neither side.
    bool remember(const TParsedTransaction &t, qsizetype index, const QStringList &cells);
    // Rows from index on were dropped.
    void forgetFrom(qsizetype index);
    // The rows that take the debit side (TakeDebitSide), ascending.
    QList<qsizetype> debitRows() const;

private:
    qsizetype FColumn = -1;
    QHash<QString, int> FSides; // category: the sides its typed rows take
    QList<QPair<qsizetype, QString>> FNeutral;
};
