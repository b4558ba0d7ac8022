#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Words naming an account type inside free text, tested in this order on the
// upper-cased text; the first rule with a word contained anywhere wins, so
// "DEBIT CARD" is a chequing account.
struct TAccountTypeRule
{
    QStringList words;
    uint8_t accountType;
};

inline const QList<TAccountTypeRule> &AccountTypeRules()
{
    static const QList<TAccountTypeRule> rules = {
        {{QStringLiteral("DEBIT"), QStringLiteral("BANK"), QStringLiteral("CREDITUNION")}, 1},
        {{QStringLiteral("CHECKING"), QStringLiteral("CHEQUING")}, 1},
        {{QStringLiteral("CASH")}, 3},
        {{QStringLiteral("CREDITLINE")}, 7},
        {{QStringLiteral("SAVING")}, 8},
        {{QStringLiteral("INVESTMENT"), QStringLiteral("INVST")}, 4},
        {{QStringLiteral("VISA"), QStringLiteral("MASTER"), QStringLiteral("AMERICAN EXPRESS"),
          QStringLiteral("CREDITCARD"), QStringLiteral("CREDIT CARD"), QStringLiteral("CCARD")},
         2},
    };
    return rules;
}

// The word of each account type code, indexed by the code.
inline const QStringList &AccountRawTypeWords()
{
    static const QStringList words = {
        QStringLiteral("UNKNOWN"),    QStringLiteral("CHEQUING"),  QStringLiteral("CREDITCARD"),
        QStringLiteral("CASH"),       QStringLiteral("INVESTMENT"), QStringLiteral("ASSET"),
        QStringLiteral("LIABILITY"),  QStringLiteral("CREDITLINE"), QStringLiteral("SAVING"),
    };
    return words;
}

// The label of rows without any account data.
inline QString DefaultAccountLabel()
{
    return QStringLiteral("Default");
}
