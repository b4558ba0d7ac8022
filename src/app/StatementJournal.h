#pragma once

#include "transactions/ParsedTransaction.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

struct TCSVConfig;

// What the user says about a bank or card statement: which account it is
// and where the other side of each row goes. Empty texts are choices not
// made; with neither a statement account name nor a number, statement rows
// are journal lines as they are.
struct TStatementChoices
{
    QString AccountName;       // the statement account
    QString AccountNumber;     // optional
    QString AccountType;       // a journal account type word, e.g. "Bank", "CreditCard"
    QString OffsetAccountName; // rows without a category; empty: the two defaults below
    QString OffsetAccountType; // empty: "Expense" or "Income" by the first row it takes
    // Vendor, Customer, Employee or Other for every payee, or "none": the
    // payee goes into the memo and no name is created. Empty: each payee
    // keeps the type the reader gave it (vendor for money out, customer for
    // money in, unless the file names one).
    QString NameType;

    bool HasStatementAccount() const { return !AccountName.isEmpty() || !AccountNumber.isEmpty(); }
    friend bool operator==(const TStatementChoices &, const TStatementChoices &) = default;
};

// Offset accounts of rows that name no category and no offset was chosen.
inline QString DefaultExpenseOffsetName() { return QStringLiteral("Uncategorized Expense"); }
inline QString DefaultIncomeOffsetName() { return QStringLiteral("Uncategorized Income"); }

// A statement: the mapping reads no account from the rows (no account name,
// number, type or credit account column), so they belong to the account
// the user names.
bool IsStatementLayout(const TCSVConfig &conf);

// The choices a profile carries, and the profile values that remember them.
TStatementChoices StatementChoicesFromConfig(const TCSVConfig &conf);
void StoreStatementChoices(const TStatementChoices &choices, TCSVConfig &conf);
// Each choice made in preferred, else the one of fallback.
TStatementChoices MergeStatementChoices(const TStatementChoices &preferred, const TStatementChoices &fallback);

// The journal account type word of a typed or stored type: a journal word
// in any case and spacing, or a QIF account type ("CCard", "Oth A", ...);
// empty when it is neither.
QString StatementAccountTypeWord(const QString &text);
// "Vendor", "Customer", "Employee", "Other" in any case give that word;
// "none" and "" give ""; ok is false for anything else.
QString StatementNameTypeWord(const QString &text, bool &ok);

// The statement choices applied row by row, for journals built at once and
// journals walked in stretches alike: the accounts the entries post to
// (created here, in the accounts list given), each row's entry number and
// the two lines of its entry. Rows come in review order: first each
// checked row's reference to CountReference, then for each checked row its
// entry number (its own reference, else NextEntryNumber) and OffsetAccount.
class TStatementBook
{
public:
    // Creates the statement account and the offset accounts.
    TStatementBook(const TStatementChoices &choices, std::vector<TParsedAccount *> &accounts);

    // The row's reference, or else its check number.
    static QString Reference(const TParsedTransaction &row);
    void CountReference(const QString &reference);
    // A reference no other row uses is the row's entry number.
    bool OwnReference(const QString &reference) const;
    // The next number that no row's reference uses.
    int NextEntryNumber();
    // The account of the row's other side: its category's, else the
    // default offset of its side. Creates accounts as they are first met.
    TParsedAccount *OffsetAccount(const TParsedTransaction &row);
    // The two lines of the row's entry: the statement line and the offset
    // line. Every field a line has is set, so one pair of objects can take
    // the entries of row after row.
    void FillLines(const TParsedTransaction &row, const QString &entry, TParsedAccount *offset,
                   TParsedTransaction &statementLine, TParsedTransaction &offsetLine) const;

private:
    struct TName
    {
        QString payee, type;
    };
    TParsedAccount *account(const QString &name, const QString &type, const QString &number = {});
    TName nameOf(const TParsedTransaction &row) const;
    void fillLine(const TParsedTransaction &row, TParsedAccount *target, const QString &entry,
                  TParsedTransaction &t) const;

    QString FNameType;
    bool FNameTypeChosen = false;
    std::vector<TParsedAccount *> &FAccounts;
    QHash<QString, TParsedAccount *> FByName;
    QHash<QString, int> FReferenceUses;
    TParsedAccount *FStatement = nullptr;
    TParsedAccount *FOffsetOut = nullptr;
    TParsedAccount *FOffsetIn = nullptr;
    int FNextNumber;
    int FNextEntry = 1;
};

// The two-line entries of the checked statement rows, owning their lines and
// the accounts they post to. Built from the rows as they are now; rebuilt,
// not updated, when the rows or the choices change.
class TStatementJournal
{
public:
    TStatementJournal(const TStatementChoices &choices, const QList<TParsedTransaction *> &rows);
    ~TStatementJournal();
    TStatementJournal(const TStatementJournal &) = delete;
    TStatementJournal &operator=(const TStatementJournal &) = delete;

    // The lines in journal order: per row the statement line, then the offset line.
    const QList<TParsedTransaction *> &Lines() const { return FLines; }

private:
    std::vector<TParsedAccount *> FAccounts; // owned, in creation order
    QList<TParsedTransaction *> FLines;      // owned
};
