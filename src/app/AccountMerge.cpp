/*
 * Maps each account to the first account met with its label, remembering every answer per account
 * pointer and the last one asked for.
 */
#include "app/AccountMerge.h"

#include "transactions/ParsedTransaction.h"

TParsedAccount *TAccountMerge::visit(TParsedAccount *account)
{
    if (!account)
        return nullptr;
    if (account != FLastAccount) {
        auto known = FKeptFor.constFind(account);
        if (known == FKeptFor.cend()) {
            // A reference into the label hash: a new label inserts null, which this account then
            // fills as the first.
            TParsedAccount *&first = FFirstByLabel[account->AccountLabel()];
            if (!first) {
                first = account;
                FKept << account;
            }
            known = FKeptFor.insert(account, first);
        }
        FLastAccount = account;
        FLastTarget = known.value();
    }
    return FLastTarget;
}
