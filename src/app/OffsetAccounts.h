#pragma once

#include <QString>
#include <QStringList>

class TParsedTransaction;
struct TStatementChoices;

// The offset account of a statement row: where the other side of the row
// goes, and why. Rules are the payee-to-category and category grids'
// "pattern=value" lines; a value names an account, optionally with its type
// after the last colon ("Groceries:Expense").

struct TAccountAndType
{
    QString Name;
    QString Type; // a journal account type word, or empty: by the row's side
};

// "Name:Type" when the text after the last colon is a journal account type,
// else the whole text as the name ("Expenses:Travel" stays one name).
TAccountAndType SplitOffsetAccount(const QString &text);
QString JoinOffsetAccount(const QString &name, const QString &type);

enum class TOffsetSource {
    Default,      // no rule and no category: the chosen offset or the defaults
    Category,     // the file's own category column
    PayeeRule,    // a payee rule matched the payee
    MemoRule,     // a payee rule matched the memo
    CategoryRule, // a category rule matched the file's category
    User,         // set in the review list
};

struct TOffsetOrigin
{
    TOffsetSource Source = TOffsetSource::Default;
    int Rule = -1; // position of the rule in its list
    QString Pattern;
};

// The rules' result for a row (what becomes its MappedCategory): payee
// rules are tried in order, each on the payee and then on the memo; a
// category rule on the file's category wins over them; with no rule, the
// file's category. Empty when nothing names an account.
QString MappedOffsetText(const TParsedTransaction &t, const QStringList &payeeRules, const QStringList &categoryRules,
                         TOffsetOrigin *origin = nullptr);

// The account a row's other side goes to: its MappedCategory, else the
// chosen offset account, else "Uncategorized Expense" or "... Income" by
// the side of the row. The type is the one named, else the chosen offset
// type for the chosen account, else empty (Expense or Income by side).
TAccountAndType ResolveOffsetAccount(const TParsedTransaction &t, const TStatementChoices &choices);
