#pragma once

#include <QString>
#include <QStringList>

// Account type words of the journal format, in the order they are tried.
inline const QStringList &JournalAccountTypeWords()
{
    static const QStringList words = {
        QStringLiteral("AccountsPayable"),
        QStringLiteral("AccountsReceivable"),
        QStringLiteral("Income"),
        QStringLiteral("Expense"),
        QStringLiteral("FixedAsset"),
        QStringLiteral("Bank"),
        QStringLiteral("Loan"),
        QStringLiteral("CreditCard"),
        QStringLiteral("Equity"),
        QStringLiteral("OtherCurrentAsset"),
        QStringLiteral("OtherAsset"),
        QStringLiteral("OtherCurrentLiability"),
        QStringLiteral("LongTermLiability"),
        QStringLiteral("CostOfGoodsSold"),
        QStringLiteral("OtherIncome"),
        QStringLiteral("OtherExpense"),
    };
    return words;
}

// Upper-cased name types that get a list request of their own.
inline QString NameTypeVendor() { return QStringLiteral("VENDOR"); }
inline QString NameTypeCustomer() { return QStringLiteral("CUSTOMER"); }
inline QString NameTypeEmployee() { return QStringLiteral("EMPLOYEE"); }
inline QString NameTypeOther() { return QStringLiteral("OTHER"); }
inline bool IsJournalNameType(const QString &nameType)
{
    const QString upper = nameType.toUpper();
    return upper == NameTypeVendor() || upper == NameTypeCustomer() || upper == NameTypeEmployee()
        || upper == NameTypeOther();
}

// The longest memo the journal takes; a longer one is cut there.
inline constexpr qsizetype JournalMemoLimit = 4095;

// Issue texts of the journal checks; {type} and {payee} are filled in.
inline QString IssueDateLooksWrong() { return QStringLiteral("Date does not look correct"); }
inline QString IssueRowLeftOut() { return QStringLiteral("Left out of the journal: "); }
inline QString IssueUndatedRowLeftOut() { return QStringLiteral("No date (a pending transaction?): left out of the journal"); }
inline QString IssueAccountNameMissing() { return QStringLiteral("Account Name is missing"); }
inline QString IssueAccountNumberMissing() { return QStringLiteral("Account Number is missing"); }
inline QString IssueAccountTypeMissing() { return QStringLiteral("Account Type (Bank, Income, Expense, etc.) is missing"); }
inline QString IssueAccountTypeUnknown() { return QStringLiteral("Account Type \"{type}\" is not recognized"); }
inline QString IssueNameTypeMissing() { return QStringLiteral("Name Type for \"{payee}\" is missing (is it Vendor, Customer, Employee, Other?)"); }
inline QString IssueNameTypeUnknown() { return QStringLiteral("Name Type \"{type}\" for \"{payee}\" is not recognized"); }
inline QString IssueMemoCut() { return QStringLiteral("Memo longer than 4095 characters: the journal gets its first 4095"); }
inline QString IssueEntryDatesDiffer() { return QStringLiteral("Dates must be the same within an entry."); }
inline QString IssueEntryUnbalanced() { return QStringLiteral("Debits and Credits are not balanced within entry #"); }
// What the unbalanced entries of a list have in common, said once for all of them.
inline QString IssueEntriesUnbalanced() { return QStringLiteral("Debits and Credits are not balanced"); }
// Lines without an entry number form one entry per date: the date names it.
inline QString IssueDateUnbalanced() { return QStringLiteral("Debits and Credits are not balanced within the lines of {date} without an entry number"); }
