#pragma once

#include <QString>

// Column-name keywords of the text columns of a statement, in the form of
// the other keyword lists (TMatchHelper). The word lists count where a
// keyword is a whole name or a whole word of it; the stem lists also inside
// a longer word (compounds such as "Buchungstext", and scripts that write
// no spaces between words).
namespace TextColumnWords {

// The other party of a row: it goes to the name (payee).
extern const QString PayeeWords;
extern const QString PayeeStems;
// Booking texts, purposes, notes and transaction types: they go to the memo.
extern const QString MemoWords;
extern const QString MemoStems;
// Columns named for something else that may still hold varying text
// (status, payment method, bank, card, account, time); they are left.
extern const QString OtherWords;
extern const QString OtherStems;

} // namespace TextColumnWords
