/*
 * Registers the statement-account options on a command-line parser and copies the ones actually
 * given into a TStatementChoices, so options left out keep whatever the choices already held.
 * Account type, offset account and name type are checked against the journal's words as they are
 * applied. The first bad value stops ApplyStatementOptions with a message in error, and options
 * applied before it stay applied. AddStatementOptions must run on the parser before
 * ApplyStatementOptions reads it.
 */
#include "app/StatementOptions.h"

#include "app/StatementJournal.h"
#include "journal/JournalWords.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace {

const QString kAccount = u"account"_s;
const QString kAccountNumber = u"account-number"_s;
const QString kAccountType = u"account-type"_s;
const QString kOffsetAccount = u"offset-account"_s;
const QString kNameType = u"name-type"_s;

QString unknownAccountType(const QString &option, const QString &type)
{
    // The message lists every accepted type word from JournalAccountTypeWords, joined with commas.
    return u"--%1: \"%2\" is not an account type. Use one of: %3."_s.arg(
        option, type, JournalAccountTypeWords().join(u", "_s));
}

bool applyAccountType(const QString &option, const QString &text, QString &type, QString &error)
{
    // An empty result means text matched no type; type is overwritten either way, so a bad value
    // also clears any earlier choice.
    type = StatementAccountTypeWord(text);
    if (type.isEmpty())
        error = unknownAccountType(option, text);
    return !type.isEmpty();
}

// NAME or NAME:TYPE; the part after the last colon must then be a type.
bool applyOffsetAccount(const QString &text, TStatementChoices &choices, QString &error)
{
    // The last colon splits, so a name may itself hold colons: "Bank:Savings:Bank" gives the name
    // "Bank:Savings" and the type "Bank", while "Bank:Savings" alone tries "Savings" as a type.
    const qsizetype colon = text.lastIndexOf(u':');
    // The name is stored before the type is checked, so it stays set even when the type is
    // rejected.
    choices.OffsetAccountName = (colon < 0 ? text : text.left(colon)).trimmed();
    if (choices.OffsetAccountName.isEmpty()) {
        error = u"--offset-account needs an account name."_s;
        return false;
    }
    // Without a colon, OffsetAccountType is left as it was.
    return colon < 0 || applyAccountType(kOffsetAccount, text.mid(colon + 1).trimmed(), choices.OffsetAccountType, error);
}

bool applyNameType(const QString &text, TStatementChoices &choices, QString &error)
{
    bool ok = false;
    // ok separates an unknown word from an accepted one whose word comes back empty; only the
    // latter becomes "none" below.
    const QString word = StatementNameTypeWord(text, ok);
    if (!ok) {
        error = u"--name-type: \"%1\" is not a name type. Use Vendor, Customer, Employee, Other or none."_s.arg(text);
        return false;
    }
    // "none" is kept as a choice, so that it outweighs a profile's name type.
    choices.NameType = word.isEmpty() ? u"none"_s : word;
    return true;
}

} // namespace

void AddStatementOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {kAccount, u"Statement account: each row becomes a balanced entry on this account."_s, u"name"_s},
        {kAccountNumber, u"Number of the statement account (optional)."_s, u"number"_s},
        {kAccountType, u"Type of the statement account, e.g. Bank or CreditCard."_s, u"type"_s},
        {kOffsetAccount,
         u"Account for the other side of rows without a category (default: Uncategorized Expense / Uncategorized Income)."_s,
         u"name[:type]"_s},
        {kNameType, u"Name type of every payee: Vendor, Customer, Employee, Other or none (payee in the memo). Default: vendor for money out, customer for money in."_s,
         u"type"_s},
    });
}

// Each option changes choices only when it was given; account name and number are only trimmed,
// never checked.
bool ApplyStatementOptions(const QCommandLineParser &parser, TStatementChoices &choices, QString &error)
{
    if (parser.isSet(kAccount))
        choices.AccountName = parser.value(kAccount).trimmed();
    if (parser.isSet(kAccountNumber))
        choices.AccountNumber = parser.value(kAccountNumber).trimmed();
    if (parser.isSet(kAccountType) && !applyAccountType(kAccountType, parser.value(kAccountType), choices.AccountType, error))
        return false;
    if (parser.isSet(kOffsetAccount) && !applyOffsetAccount(parser.value(kOffsetAccount), choices, error))
        return false;
    return !parser.isSet(kNameType) || applyNameType(parser.value(kNameType), choices, error);
}
