#include "app/StatementJournal.h"

#include "app/OffsetAccounts.h"
#include "journal/QBJParser.h"
#include "journal/JournalWords.h"
#include "mapping/CSVConfig.h"
#include "services/CancelPoint.h"
#include "transactions/TransactionWords.h"

#include <QHash>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Accounts the statement conversion creates are numbered in creation order
// from here, as the account mapping numbers source accounts without one.
constexpr int kFirstAccountNumber = 10000001;

// Account types of QIF files (as older profiles store them), blanks removed
// and upper-cased, with the journal word each one means.
struct TQifAccountType
{
    const char16_t *qif;
    const char16_t *word;
};
constexpr TQifAccountType kQifAccountTypes[] = {
    {u"CCARD", u"CreditCard"},
    {u"OTHA", u"OtherCurrentAsset"},
    {u"OTHL", u"OtherCurrentLiability"},
    {u"CASH", u"Bank"},
};

const QStringList &nameTypeWords()
{
    static const QStringList words = {u"Vendor"_s, u"Customer"_s, u"Employee"_s, u"Other"_s};
    return words;
}

QString rowReference(const TParsedTransaction &t)
{
    const QString reference = t.Reference().trimmed();
    return reference.isEmpty() ? t.CheckNum().trimmed() : reference;
}

// Without a name record the payee's text stays readable in the memo.
QString memoWithPayee(const QString &payee, const QString &memo)
{
    if (payee.isEmpty() || memo.contains(payee))
        return memo;
    if (memo.isEmpty() || payee.contains(memo))
        return payee;
    return payee + u" - "_s + memo;
}

} // namespace

bool IsStatementLayout(const TCSVConfig &conf)
{
    return conf.AccountField.isEmpty() && conf.AccountIDField.isEmpty() && conf.AccountTypeField.isEmpty()
           && conf.CreditAccountField.isEmpty();
}

TStatementChoices StatementChoicesFromConfig(const TCSVConfig &conf)
{
    return {conf.OutputAccountName,       conf.OutputAccountID,         conf.OutputAccountQIFType,
            conf.OutputOffsetAccountName, conf.OutputOffsetAccountType, conf.OutputNameType};
}

void StoreStatementChoices(const TStatementChoices &choices, TCSVConfig &conf)
{
    conf.OutputAccountName = choices.AccountName;
    conf.OutputAccountID = choices.AccountNumber;
    conf.OutputAccountQIFType = choices.AccountType;
    conf.OutputOffsetAccountName = choices.OffsetAccountName;
    conf.OutputOffsetAccountType = choices.OffsetAccountType;
    conf.OutputNameType = choices.NameType;
}

TStatementChoices MergeStatementChoices(const TStatementChoices &preferred, const TStatementChoices &fallback)
{
    auto pick = [](const QString &a, const QString &b) { return a.isEmpty() ? b : a; };
    return {pick(preferred.AccountName, fallback.AccountName),
            pick(preferred.AccountNumber, fallback.AccountNumber),
            pick(preferred.AccountType, fallback.AccountType),
            pick(preferred.OffsetAccountName, fallback.OffsetAccountName),
            pick(preferred.OffsetAccountType, fallback.OffsetAccountType),
            pick(preferred.NameType, fallback.NameType)};
}

QString StatementAccountTypeWord(const QString &text)
{
    const QString word = NormalizeAccountType(text, QString());
    if (!word.isEmpty())
        return word;
    QString key = text.toUpper();
    key.remove(u' ');
    for (const TQifAccountType &type : kQifAccountTypes)
        if (key == QStringView(type.qif))
            return QString::fromUtf16(type.word);
    return {};
}

QString StatementNameTypeWord(const QString &text, bool &ok)
{
    const QString trimmed = text.trimmed();
    ok = true;
    if (trimmed.isEmpty() || trimmed.compare(u"none"_s, Qt::CaseInsensitive) == 0)
        return {};
    for (const QString &word : nameTypeWords())
        if (trimmed.compare(word, Qt::CaseInsensitive) == 0)
            return word;
    ok = false;
    return {};
}

TStatementBook::TStatementBook(const TStatementChoices &choices, std::vector<TParsedAccount *> &accounts)
    : FAccounts(accounts), FNextNumber(kFirstAccountNumber)
{
    bool known = false;
    const QString nameType = StatementNameTypeWord(choices.NameType, known);
    FNameTypeChosen = !choices.NameType.trimmed().isEmpty();
    // A type no one knows stays, for the checks to name it.
    FNameType = known ? nameType : choices.NameType.trimmed();
    const QString typed = StatementAccountTypeWord(choices.AccountType);
    FStatement = account(choices.AccountName, typed.isEmpty() ? choices.AccountType : typed, choices.AccountNumber);
    if (!choices.OffsetAccountName.isEmpty()) {
        FOffsetOut = FOffsetIn = account(choices.OffsetAccountName, StatementAccountTypeWord(choices.OffsetAccountType));
    } else {
        FOffsetOut = account(DefaultExpenseOffsetName(), u"Expense"_s);
        FOffsetIn = account(DefaultIncomeOffsetName(), u"Income"_s);
    }
}

TParsedAccount *TStatementBook::account(const QString &name, const QString &type, const QString &number)
{
    TParsedAccount *&known = FByName[name.toUpper()];
    if (known)
        return known;
    known = new TParsedAccount(QString());
    FAccounts.push_back(known);
    known->SetAccountName(name);
    known->SetAccountRawType(type);
    if (number.isEmpty())
        known->SetGeneratedAccountID(QString::number(FNextNumber));
    else
        known->SetAccountID(number);
    ++FNextNumber;
    return known;
}

TParsedAccount *TStatementBook::OffsetAccount(const TParsedTransaction &row)
{
    const bool moneyIn = row.Amount() > 0;
    // A category or rule may name the account's type after a colon.
    const TAccountAndType category = SplitOffsetAccount(row.MappedCategory());
    TParsedAccount *offset = category.Name.isEmpty() ? (moneyIn ? FOffsetIn : FOffsetOut)
                                                     : account(category.Name, category.Type);
    // An account of no given type takes the side it is first met on.
    if (offset->AccountRawType().isEmpty())
        offset->SetAccountRawType(moneyIn ? u"Income"_s : u"Expense"_s);
    return offset;
}

QString TStatementBook::Reference(const TParsedTransaction &row)
{
    return rowReference(row);
}

void TStatementBook::CountReference(const QString &reference)
{
    if (!reference.isEmpty())
        ++FReferenceUses[reference];
}

// The row's own reference when no other row has it too, else the next
// number that no row's reference uses: unique in the file, and the same for
// the same rows.
bool TStatementBook::OwnReference(const QString &reference) const
{
    return !reference.isEmpty() && FReferenceUses.value(reference) == 1;
}

int TStatementBook::NextEntryNumber()
{
    while (FReferenceUses.contains(QString::number(FNextEntry)))
        ++FNextEntry;
    return FNextEntry++;
}

// The chosen type names every payee. Without a choice the row keeps the
// type the reader gave it (the file's own, else vendor for money out and
// customer for money in) when the journal knows it; a payee that was cut
// at a slash into no known type gets its whole text back and the type of
// its side.
TStatementBook::TName TStatementBook::nameOf(const TParsedTransaction &row) const
{
    const bool knownType = row.NameType().isEmpty() || IsJournalNameType(row.NameType());
    const QString payee = knownType ? row.Payee() : row.RawName();
    if (FNameTypeChosen)
        return {payee, FNameType};
    if (knownType && !row.NameType().isEmpty())
        return {payee, row.NameType()};
    return {payee, row.Amount() > 0 ? TransactionWords::CustomerNameType : TransactionWords::VendorNameType};
}

// Every field a line has is set, so one line object can take the entries
// of row after row.
void TStatementBook::FillLines(const TParsedTransaction &row, const QString &entry, TParsedAccount *offset,
                               TParsedTransaction &statementLine, TParsedTransaction &offsetLine) const
{
    fillLine(row, FStatement, entry, statementLine);
    fillLine(row, offset, entry, offsetLine);
    // A debit raises the statement account: money in is its debit side.
    const double money = row.Amount();
    const bool moneyIn = money > 0;
    (moneyIn ? statementLine : offsetLine).SetAmountOut(std::fabs(money));
    (moneyIn ? offsetLine : statementLine).SetAmountIn(std::fabs(money));
}

void TStatementBook::fillLine(const TParsedTransaction &row, TParsedAccount *target, const QString &entry,
                              TParsedTransaction &t) const
{
    t.SwitchAccount(target);
    t.SetRow(row.Row());
    t.SetDate(row.Date());
    t.SetEntry(entry);
    t.SetAmountIn(0);
    t.SetAmountOut(0);
    const TName name = nameOf(row);
    if (!name.payee.isEmpty() && !name.type.isEmpty()) {
        t.SetPayee(name.payee);
        t.SetNameType(name.type);
        t.SetMemo(row.Memo());
    } else {
        t.SetPayee(QString());
        t.SetNameType(QString());
        t.SetMemo(memoWithPayee(name.payee, row.Memo()));
    }
    t.SetRawClass(row.RawClass());
    t.SetParentClass(row.ParentClass());
}

TStatementJournal::TStatementJournal(const TStatementChoices &choices, const QList<TParsedTransaction *> &rows)
{
    TStatementBook book(choices, FAccounts);
    QStringList references;
    references.reserve(rows.size());
    for (const TParsedTransaction *row : rows) {
        references << TStatementBook::Reference(*row);
        book.CountReference(references.last());
    }
    FLines.reserve(rows.size() * 2);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (CancelRequestedAt(i))
            return; // a cancelled load's checks: it is thrown away
        const TParsedTransaction &row = *rows.at(i);
        const QString &reference = references.at(i);
        const QString entry = book.OwnReference(reference) ? reference : QString::number(book.NextEntryNumber());
        TParsedAccount *offset = book.OffsetAccount(row);
        auto *statementLine = new TParsedTransaction();
        auto *offsetLine = new TParsedTransaction();
        book.FillLines(row, entry, offset, *statementLine, *offsetLine);
        FLines << statementLine << offsetLine;
    }
    SortJournalList(FLines);
}

TStatementJournal::~TStatementJournal()
{
    for (auto it = FLines.rbegin(); it != FLines.rend(); ++it)
        delete *it;
    for (auto it = FAccounts.rbegin(); it != FAccounts.rend(); ++it)
        delete *it;
}
