#pragma once

#include <QHash>
#include <QList>
#include <QString>

class TParsedAccount;

// Accounts with the same label are one account in the journal: the first
// one met, in row order, stands for the others. Rows hand in their accounts
// in order; each account's label is computed once.
class TAccountMerge
{
public:
    // The account that stands for account (null for null).
    TParsedAccount *visit(TParsedAccount *account);
    // The accounts that stand for themselves, in the order first met.
    const QList<TParsedAccount *> &kept() const { return FKept; }

private:
    QHash<QString, TParsedAccount *> FFirstByLabel;
    QHash<TParsedAccount *, TParsedAccount *> FKeptFor;
    QList<TParsedAccount *> FKept;
    // Rows of one account mostly follow each other: the last answer is kept
    // at hand instead of asking the hash for each row.
    TParsedAccount *FLastAccount = nullptr;
    TParsedAccount *FLastTarget = nullptr;
};
