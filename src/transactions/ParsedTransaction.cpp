/*
 * Holds the parsed model of an import: transactions, the accounts that own them, and process-wide
 * registries of accounts, names, classes and securities, plus issue-line formatting and text
 * clean-up. A transaction joins an account through its constructor, AssignAccount or
 * SwitchAccount, all of which end in TParsedAccount::AddTransaction. Each account keeps its
 * transactions in an intrusive doubly linked list, and keeps a min/max date range that SetDate and
 * RemoveTransaction maintain, partly lazily. Investment and journal fields live in blocks
 * allocated on first non-empty write, and split parts are owned and deleted by their parent. All
 * registries sit in one function-local static that is cleared at exit or by ResetTransactionModel;
 * deleting an account deletes its transactions.
 */
#include "transactions/ParsedTransaction.h"

#include "services/Clock.h"
#include "transactions/AccountTypeWords.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Getters return this by reference when their optional block is absent, so callers get a valid
// reference without allocating.
const QString &emptyText()
{
    static const QString empty;
    return empty;
}

// Decimal text of the clock's tick count, appended to generated list IDs after the running number.
QString tickText()
{
    return QString::number(Clock().TickCount());
}

// Process-wide registries; the destructor runs the shutdown order.
struct TModelRegistries
{
    TSecurityRegistry securities;
    TAccountRegistry accounts;
    // Names get list IDs starting with "N", since TParsedName builds its ID from this prefix.
    TNameRegistry names{u"N"_s};
    // Classes share the name record type but get list IDs starting with "C".
    TNameRegistry classes{u"C"_s};

    // Runs at static destruction. Clearing in the body, while every member is still alive, means
    // each account's destructor can still reach AccountRegistry(). By the time the members' own
    // destructors run, they find nothing left.
    ~TModelRegistries() { clear(); }

    // Accounts are cleared after securities. Deleting an account deletes all its transactions, and
    // those destructors touch only accounts and split lists.
    void clear()
    {
        securities.Clear();
        accounts.Clear();
        names.Clear();
        classes.Clear();
    }
};

TModelRegistries &registries()
{
    // Built on first use and destroyed at exit, which triggers the clear above.
    static TModelRegistries instance;
    return instance;
}

// Normalises a tag list: "A , B, C ,D" becomes "A /B /C /D".
QString normalizeTags(const QString &tags)
{
    // The order matters. Spaces on both sides of a comma go first, then a space after, then a
    // space before, and only then does each bare comma become " /". Trace: "A , B, C ,D" becomes
    // "A,B, C ,D", then "A,B,C ,D", then "A,B,C,D", then "A /B /C /D". Only one space on each side
    // of a comma is absorbed.
    QString result = tags;
    result.replace(u" , "_s, u","_s);
    result.replace(u", "_s, u","_s);
    result.replace(u" ,"_s, u","_s);
    result.replace(u","_s, u" /"_s);
    return result;
}

// Four decimals, ties to the even neighbour.
double roundPrice(double value)
{
    // nearbyint follows the current rounding mode, which is ties-to-even by default. Example:
    // 1.23456 becomes 12345.6, rounds to 12346, and ends as 1.2346.
    return std::nearbyint(value * 10000.0) / 10000.0;
}

} // namespace

// ---------------------------------------------------------------------------
// TParsedTransaction

TParsedTransaction::TParsedTransaction() = default;

// A null account leaves the transaction unattached. Otherwise it is appended to the end of the
// account's list.
TParsedTransaction::TParsedTransaction(TParsedAccount *account)
{
    if (account)
        account->AddTransaction(this);
}

// Reuses the first account registered under the label, or creates one for the file.
TParsedTransaction::TParsedTransaction(const QString &accountLabel, const QString &fileName)
{
    AssignAccount(accountLabel, fileName);
}

// The split list is moved out and reset, and each part's owner link is cleared, before the parts
// are deleted. That way a part's destructor skips the removeOne on its owner and never edits the
// list being iterated. Each part still leaves its own account through its own destructor.
TParsedTransaction::~TParsedTransaction()
{
    if (FSplit) {
        const QList<TParsedTransaction *> parts = std::move(*FSplit);
        FSplit.reset();
        for (TParsedTransaction *part : parts) {
            part->FSplitOwner = nullptr;
            delete part;
        }
    }
    // When this is itself a split part, it takes itself out of its parent's list so the parent
    // never deletes it a second time.
    if (FSplitOwner && FSplitOwner->FSplit)
        FSplitOwner->FSplit->removeOne(this);
    if (FAccount)
        FAccount->RemoveTransaction(this);
}

// Every caller of this allocates the block. Getters read FInvestment directly so that reading
// never allocates.
TParsedTransaction::TInvestmentFields &TParsedTransaction::investment()
{
    if (!FInvestment)
        FInvestment = std::make_unique<TInvestmentFields>();
    return *FInvestment;
}

// Takes a pointer to a member so one routine serves every journal text. An empty value is not
// worth allocating for, but once the block exists an empty value overwrites the old one.
void TParsedTransaction::setJournalText(QString TJournalTexts::*field, const QString &value)
{
    if (!FJournal && value.isEmpty())
        return;
    if (!FJournal)
        FJournal = std::make_unique<TJournalTexts>();
    (*FJournal).*field = value;
}

// Unlike setJournalText, this marks the row touched even when an empty value was dropped.
void TParsedTransaction::setInvestmentText(QString TInvestmentFields::*field, const QString &value)
{
    if (FInvestment || !value.isEmpty())
        investment().*field = value;
    FTouched = true;
}

// A zero is dropped while the block is absent, since the getters already report 0 then.
void TParsedTransaction::setInvestmentNumber(double TInvestmentFields::*field, double value)
{
    if (FInvestment || value != 0)
        investment().*field = value;
    FTouched = true;
}

void TParsedTransaction::SetRow(int value) { FRow = value; FTouched = true; }
void TParsedTransaction::SetId(int value) { FId = value; FTouched = true; }
void TParsedTransaction::SetRawDate(const QString &value) { FRawDate = value; FTouched = true; }

// The new date is stored before the account is told, so the account's update includes it. The old
// value is passed along for the dirty-range bookkeeping. The initiated date is taken only while it
// is still 0, so it keeps the first date set.
void TParsedTransaction::SetDate(double value)
{
    const double oldDate = FDate;
    FDate = value;
    if (FInitiatedDate == 0)
        FInitiatedDate = value;
    FTouched = true;
    if (FAccount)
        FAccount->dateChanged(this, oldDate);
}

double TParsedTransaction::SettleDate() const { return FInvestment ? FInvestment->FSettleDate : 0; }
void TParsedTransaction::SetSettleDate(double value) { setInvestmentNumber(&TInvestmentFields::FSettleDate, value); }
double TParsedTransaction::TradeDate() const { return FInvestment ? FInvestment->FTradeDate : 0; }
void TParsedTransaction::SetTradeDate(double value) { setInvestmentNumber(&TInvestmentFields::FTradeDate, value); }
void TParsedTransaction::SetInitiatedDate(double value) { FInitiatedDate = value; FTouched = true; }
void TParsedTransaction::SetTransactionType(int value) { FTransactionType = value; FTouched = true; }

// Sets only the incoming side and leaves FAmountOut as it was, unlike SetAmount. FHasAmount
// records that a value was given even when it is 0.
void TParsedTransaction::SetAmountIn(double value)
{
    FAmountIn = value;
    FHasAmount = true;
    FTouched = true;
}

void TParsedTransaction::SetAmountOut(double value)
{
    FAmountOut = value;
    FHasAmount = true;
    FTouched = true;
}

void TParsedTransaction::SetCategory(int value) { FCategory = value; FTouched = true; }
void TParsedTransaction::SetRate(double value) { FRate = value; FTouched = true; }
const QString &TParsedTransaction::RawClass() const { return FJournal ? FJournal->FRawClass : emptyText(); }
void TParsedTransaction::SetRawClass(const QString &value) { setJournalText(&TJournalTexts::FRawClass, value); FTouched = true; }
const QString &TParsedTransaction::ParentClass() const { return FJournal ? FJournal->FParentClass : emptyText(); }
void TParsedTransaction::SetParentClass(const QString &value) { setJournalText(&TJournalTexts::FParentClass, value); FTouched = true; }
const QString &TParsedTransaction::IIFType() const { return FInvestment ? FInvestment->FIIFType : emptyText(); }
void TParsedTransaction::SetIIFType(const QString &value) { setInvestmentText(&TInvestmentFields::FIIFType, value); }
const QString &TParsedTransaction::RawTag() const { return FJournal ? FJournal->FRawTag : emptyText(); }
void TParsedTransaction::SetRawTag(const QString &value)
{
    setJournalText(&TJournalTexts::FRawTag, normalizeTags(CleanText(value)));
    FTouched = true;
}
void TParsedTransaction::SetRawMemo(const QString &value) { FRawMemo = CleanText(value); FTouched = true; }

void TParsedTransaction::SetMemo(const QString &value)
{
    FMemo = CleanText(value);
    FHasMemo = true;
    FTouched = true;
}

void TParsedTransaction::SetPayee(const QString &value)
{
    FPayee = CleanText(value);
    FMappedPayee = FPayee;
    FTouched = true;
}

void TParsedTransaction::SetRawName(const QString &value) { FRawName = CleanText(value); FTouched = true; }
const QString &TParsedTransaction::NameType() const { return FJournal ? FJournal->FNameType : emptyText(); }
void TParsedTransaction::SetNameType(const QString &value) { setJournalText(&TJournalTexts::FNameType, CleanText(value)); FTouched = true; }
void TParsedTransaction::SetReference(const QString &value) { FReference = CleanText(value); FTouched = true; }
const QString &TParsedTransaction::Reference2() const { return FInvestment ? FInvestment->FReference2 : emptyText(); }
void TParsedTransaction::SetReference2(const QString &value) { setInvestmentText(&TInvestmentFields::FReference2, CleanText(value)); }
void TParsedTransaction::SetCheckNum(const QString &value) { FCheckNum = CleanText(value); FTouched = true; }
void TParsedTransaction::SetTransType(const QString &value) { FTransType = value; FTouched = true; }
void TParsedTransaction::SetAlreadyAdded(int value) { FAlreadyAdded = value; FTouched = true; }
void TParsedTransaction::SetBalance(double value) { FBalance = value; FTouched = true; }
const QString &TParsedTransaction::Address() const { return FInvestment ? FInvestment->FAddress : emptyText(); }
void TParsedTransaction::SetAddress(const QString &value) { setInvestmentText(&TInvestmentFields::FAddress, CleanText(value)); }
const QString &TParsedTransaction::Address2() const { return FInvestment ? FInvestment->FAddress2 : emptyText(); }
void TParsedTransaction::SetAddress2(const QString &value) { setInvestmentText(&TInvestmentFields::FAddress2, CleanText(value)); }
const QString &TParsedTransaction::Cleared() const { return FInvestment ? FInvestment->FCleared : emptyText(); }
void TParsedTransaction::SetCleared(const QString &value) { setInvestmentText(&TInvestmentFields::FCleared, value); }
const QString &TParsedTransaction::Reimbursed() const { return FInvestment ? FInvestment->FReimbursed : emptyText(); }
void TParsedTransaction::SetReimbursed(const QString &value) { setInvestmentText(&TInvestmentFields::FReimbursed, value); }

const QString &TParsedTransaction::InvestmentAction() const { return FInvestment ? FInvestment->FInvestmentAction : emptyText(); }
void TParsedTransaction::SetInvestmentAction(const QString &value) { setInvestmentText(&TInvestmentFields::FInvestmentAction, value); }
const QString &TParsedTransaction::RawInvestmentAction() const { return FInvestment ? FInvestment->FRawInvestmentAction : emptyText(); }

// Same rule as the other investment setters about allocating, but it leaves FTouched as it was.
void TParsedTransaction::SetRawInvestmentAction(const QString &value)
{
    if (FInvestment || !value.isEmpty())
        investment().FRawInvestmentAction = value;
}

const QString &TParsedTransaction::SecurityName() const { return FInvestment ? FInvestment->FSecurityName : emptyText(); }
void TParsedTransaction::SetSecurityName(const QString &value) { setInvestmentText(&TInvestmentFields::FSecurityName, value); }
const QString &TParsedTransaction::SecurityID() const { return FInvestment ? FInvestment->FSecurityID : emptyText(); }
void TParsedTransaction::SetSecurityID(const QString &value) { setInvestmentText(&TInvestmentFields::FSecurityID, value); }
const QString &TParsedTransaction::Ticker() const { return FInvestment ? FInvestment->FTicker : emptyText(); }
void TParsedTransaction::SetTicker(const QString &value) { setInvestmentText(&TInvestmentFields::FTicker, value); }
const QString &TParsedTransaction::SecurityType() const { return FInvestment ? FInvestment->FSecurityType : emptyText(); }
void TParsedTransaction::SetSecurityType(const QString &value) { setInvestmentText(&TInvestmentFields::FSecurityType, value); }

// With no stored price, the price is derived from the amount net of commission per unit. Example:
// amount -1005, commission 5 and quantity 10 give (1005 - 5) / 10 = 100. A stored nonzero price
// always wins. With a zero quantity or amount, the result is the stored 0.
double TParsedTransaction::Price() const
{
    const double stored = FInvestment ? FInvestment->FPrice : 0;
    if (stored == 0 && Quantity() != 0 && Amount() != 0)
        return roundPrice((std::abs(Amount()) - std::abs(Commission())) / std::abs(Quantity()));
    return stored;
}

void TParsedTransaction::SetPrice(double value) { setInvestmentNumber(&TInvestmentFields::FPrice, value); }
double TParsedTransaction::Quantity() const { return FInvestment ? FInvestment->FQuantity : 0; }
void TParsedTransaction::SetQuantity(double value) { setInvestmentNumber(&TInvestmentFields::FQuantity, value); }
double TParsedTransaction::Commission() const { return FInvestment ? FInvestment->FCommission : 0; }
void TParsedTransaction::SetCommission(double value) { setInvestmentNumber(&TInvestmentFields::FCommission, value); }
double TParsedTransaction::AmountTransferred() const { return FInvestment ? FInvestment->FAmountTransferred : 0; }
void TParsedTransaction::SetAmountTransferred(double value) { setInvestmentNumber(&TInvestmentFields::FAmountTransferred, value); }

// A transaction with no parts returns a shared empty list rather than allocating one.
const QList<TParsedTransaction *> &TParsedTransaction::Split() const
{
    static const QList<TParsedTransaction *> none;
    return FSplit ? *FSplit : none;
}

void TParsedTransaction::SetSplitPart(bool value) { FSplitPart = value; FTouched = true; }
void TParsedTransaction::SetSplitParent(bool value) { FSplitParent = value; FTouched = true; }

// A split parent contributes 0 and each part contributes its own split amount. A transaction that
// is neither gives its full amount.
double TParsedTransaction::SplitAmount() const
{
    if (FSplitParent)
        return 0;
    if (FSplitPart)
        return FSplitAmount;
    return Amount();
}

void TParsedTransaction::SetSplitAmount(double value) { FSplitAmount = value; FTouched = true; }
double TParsedTransaction::Fees() const { return FInvestment ? FInvestment->FFees : 0; }
void TParsedTransaction::SetFees(double value) { setInvestmentNumber(&TInvestmentFields::FFees, value); }
double TParsedTransaction::Markup() const { return FInvestment ? FInvestment->FMarkup : 0; }
void TParsedTransaction::SetMarkup(double value) { setInvestmentNumber(&TInvestmentFields::FMarkup, value); }
const QString &TParsedTransaction::OptionSellType() const { return FInvestment ? FInvestment->FOptionSellType : emptyText(); }
void TParsedTransaction::SetOptionSellType(const QString &value) { setInvestmentText(&TInvestmentFields::FOptionSellType, value); }
const QString &TParsedTransaction::OptionBuyType() const { return FInvestment ? FInvestment->FOptionBuyType : emptyText(); }
void TParsedTransaction::SetOptionBuyType(const QString &value) { setInvestmentText(&TInvestmentFields::FOptionBuyType, value); }
void TParsedTransaction::SetIsAdjustment(bool value) { FIsAdjustment = value; FTouched = true; }
const QString &TParsedTransaction::Entry() const { return FJournal ? FJournal->FEntry : emptyText(); }
void TParsedTransaction::SetEntry(const QString &value) { setJournalText(&TJournalTexts::FEntry, value); FTouched = true; }
void TParsedTransaction::SetBillable(bool value) { FBillable = value; FTouched = true; }
void TParsedTransaction::SetMappedPayee(const QString &value) { FMappedPayee = CleanText(value); FTouched = true; }
const QString &TParsedTransaction::InvItem() const { return FInvestment ? FInvestment->FInvItem : emptyText(); }
void TParsedTransaction::SetInvItem(const QString &value) { setInvestmentText(&TInvestmentFields::FInvItem, value); }

// The transaction's own currency wins. Otherwise the account's currency is used, and with no
// account the result is empty.
QString TParsedTransaction::Currency() const
{
    if (!ownCurrency().isEmpty())
        return ownCurrency();
    return FAccount ? FAccount->Currency() : QString();
}

const QString &TParsedTransaction::ownCurrency() const { return FInvestment ? FInvestment->FCurrency : emptyText(); }
void TParsedTransaction::SetCurrency(const QString &value) { setInvestmentText(&TInvestmentFields::FCurrency, CleanText(value)); }

const QStringList &TParsedTransaction::ReadFaults() const
{
    static const QStringList none;
    return FInvestment ? FInvestment->FReadFaults : none;
}

// Always allocates the investment block, even though the faults are not investment data, because
// the list lives there.
void TParsedTransaction::AddReadFault(const QString &text)
{
    investment().FReadFaults.append(text);
    FTouched = true;
}
void TParsedTransaction::SetMappedCategory(const QString &value) { FMappedCategory = value; FTouched = true; }

// Clears both sides and puts the value on one of them. For example, -25 gives out 25 and in 0, and
// 40 gives in 40 and out 0. A zero lands on the outgoing side, stored as its negation.
void TParsedTransaction::SetAmount(double value)
{
    FAmountIn = 0;
    FAmountOut = 0;
    if (value <= 0)
        FAmountOut = -value;
    else
        FAmountIn = value;
    FHasAmount = true;
    FTouched = true;
}

// Only split parts report their split amount here. Parents and plain rows report Amount().
double TParsedTransaction::OutputAmount() const
{
    return FSplitPart ? SplitAmount() : Amount();
}

// The " /" joiner is always present, so an empty tag leaves a trailing " /". Example: category
// "Food" with tag "A /B" gives "Food /A /B".
QString TParsedTransaction::RawCategory() const
{
    return FRawJustCategory + u" /"_s + RawTag().trimmed();
}

void TParsedTransaction::SetRawCategory(const QString &value)
{
    FRawJustCategory = CleanText(value);
    FHasCategory = true;
    FTouched = true;
}

// Trimming drops the joining space when either the memo or the second reference is empty.
QString TParsedTransaction::Notes() const
{
    return QString(FMemo + u' ' + Reference2()).trimmed();
}

// Falls back to the memo only when the payee is empty.
QString TParsedTransaction::Description() const
{
    return FPayee.isEmpty() ? FMemo : FPayee;
}

// Every account-derived getter returns an empty value or 0 while the transaction has no account.
QString TParsedTransaction::FileName() const { return FAccount ? FAccount->FileName() : QString(); }
QString TParsedTransaction::AccountName() const { return FAccount ? FAccount->AccountName() : QString(); }
QString TParsedTransaction::BankID() const { return FAccount ? FAccount->BankID() : QString(); }
QString TParsedTransaction::BranchID() const { return FAccount ? FAccount->BranchID() : QString(); }
QString TParsedTransaction::AccountRawType() const { return FAccount ? FAccount->AccountRawType() : QString(); }
QString TParsedTransaction::IntuBID() const { return FAccount ? FAccount->IntuBID() : QString(); }
QString TParsedTransaction::FinancialOrganization() const { return FAccount ? FAccount->FinancialOrganization() : QString(); }
QString TParsedTransaction::FinancialOrganizationID() const { return FAccount ? FAccount->FinancialOrganizationID() : QString(); }
QString TParsedTransaction::AccountID() const { return FAccount ? FAccount->GetAccountID() : QString(); }
uint8_t TParsedTransaction::AccountType() const { return FAccount ? FAccount->AccountType() : 0; }
int TParsedTransaction::AccountOrderId() const { return FAccount ? FAccount->OrderID() : 0; }
double TParsedTransaction::AccountBalance() const { return FAccount ? FAccount->Balance() : 0; }

// Both the account and its parent must exist, or the result is empty. The same holds for the two
// getters below.
QString TParsedTransaction::ParentAccountName() const
{
    return FAccount && FAccount->ParentAccount() ? FAccount->ParentAccount()->AccountName() : QString();
}

QString TParsedTransaction::ParentAccountID() const
{
    return FAccount && FAccount->ParentAccount() ? FAccount->ParentAccount()->AccountID() : QString();
}

QString TParsedTransaction::ParentAccountType() const
{
    return FAccount && FAccount->ParentAccount() ? FAccount->ParentAccount()->AccountRawType() : QString();
}

// Takes ownership of the part, which this parent's destructor deletes. A part held by another
// parent is first taken out of that parent's list. Returns the part's index in the list, or -1 for
// null. The part's own split amount is not changed.
int TParsedTransaction::AddSplitTransaction(TParsedTransaction *part)
{
    if (!part)
        return -1;
    if (part->FSplitOwner && part->FSplitOwner != this && part->FSplitOwner->FSplit)
        part->FSplitOwner->FSplit->removeOne(part);
    FSplitParent = true;
    part->FSplitPart = true;
    part->FSplitOwner = this;
    if (!FSplit)
        FSplit = std::make_unique<QList<TParsedTransaction *>>();
    FSplit->append(part);
    return int(FSplit->size() - 1);
}

// An out-of-range index gives 0 rather than failing. GetSplitCategory below gives an empty text in
// the same case.
double TParsedTransaction::GetSplitAmounts(int part) const
{
    const QList<TParsedTransaction *> &parts = Split();
    return part >= 0 && part < parts.size() ? parts.at(part)->SplitAmount() : 0;
}

QString TParsedTransaction::GetSplitCategory(int part) const
{
    const QList<TParsedTransaction *> &parts = Split();
    return part >= 0 && part < parts.size() ? parts.at(part)->RawCategory() : QString();
}

// Moving to the current account does nothing. The target must not be null, since it is
// dereferenced unchecked.
void TParsedTransaction::moveTo(TParsedAccount *account)
{
    if (account == FAccount)
        return;
    if (FAccount)
        FAccount->RemoveTransaction(this);
    account->AddTransaction(this);
}

// The lookup returns the account created first under that label. A newly created account is not
// given accountLabel: it is indexed under the label its empty fields produce until its name, ID or
// type is set.
TParsedAccount *TParsedTransaction::AssignAccount(const QString &accountLabel, const QString &fileName)
{
    TParsedAccount *account = AccountRegistry().FindAccountByLabel(accountLabel);
    if (!account)
        account = new TParsedAccount(fileName);
    moveTo(account);
    FTouched = true;
    return account;
}

// A null account leaves the transaction where it is and returns null.
TParsedAccount *TParsedTransaction::SwitchAccount(TParsedAccount *account)
{
    if (!account)
        return nullptr;
    moveTo(account);
    FTouched = true;
    return account;
}

// Securities are keyed by the trimmed, uppercased name, so "acme " and "ACME" share one entry. A
// new security's ID is the registry count just after adding, so the first one gets "1". The ticker
// flows both ways: the transaction's ticker replaces the security's, otherwise the security's
// ticker is copied back. The ID and type always end up on the transaction.
void TParsedTransaction::RegisterSecurityByName()
{
    const QString key = SecurityName().trimmed().toUpper();
    if (key.isEmpty())
        return;
    TSecurityRegistry &securities = SecurityRegistry();
    TSecurity *security = securities.Find(key);
    if (!security) {
        security = securities.Add(key);
        security->ID = QString::number(securities.Count());
        security->TypeID = u"INTERNAL"_s;
        security->Name = SecurityName();
        if (!Ticker().isEmpty())
            security->Ticker = Ticker();
    } else if (!Ticker().isEmpty()) {
        security->Ticker = Ticker();
    } else {
        SetTicker(security->Ticker);
    }
    SetSecurityID(security->ID);
    SetSecurityType(security->TypeID);
}

// ---------------------------------------------------------------------------
// TParsedAccount

void TParsedAccount::TDateRange::include(double date)
{
    // A min of 0 means unset, and a date of 0 never lowers a set min. Trace: include 0, then 5,
    // then 3 gives min 5 after the second call and 3 after the third, with max 5. Because max only
    // grows, a 0 never reaches it once a positive date has been included.
    if (min == 0 || (date != 0 && min > date))
        min = date;
    if (date > max)
        max = date;
}

// Registration comes first, so the count in the list ID already includes this account. The first
// account gets "A1-" followed by the ticks.
TParsedAccount::TParsedAccount(const QString &fileName)
    : FFileName(fileName)
{
    AccountRegistry().add(this);
    FListID = u"A"_s + QString::number(AccountRegistry().Count()) + u'-' + tickText();
}

// Deleting the tail transaction unlinks it and moves FLastTransaction back, which is what ends the
// loop. The notifiers are moved out before running, so each runs once. By then the account is
// already out of the registry.
TParsedAccount::~TParsedAccount()
{
    while (FLastTransaction)
        delete FLastTransaction;
    AccountRegistry().remove(this);
    const std::vector<TAccountNotify> notifiers = std::move(FNotifiers);
    for (const TAccountNotify &notify : notifiers)
        notify(this);
}

// Reading may first rebuild a range that earlier removals left dirty. MaxDate below does the same.
double TParsedAccount::MinDate() const
{
    resolveMinMax();
    return FDates.min;
}

double TParsedAccount::MaxDate() const
{
    resolveMinMax();
    return FDates.max;
}

// Name, ID and raw type are the three inputs of AccountLabel, so only their setters re-index the
// account.
void TParsedAccount::SetAccountName(const QString &value) { FAccountName = value; labelChanged(); }
void TParsedAccount::SetBankID(const QString &value) { FBankID = value; }
void TParsedAccount::SetBranchID(const QString &value) { FBranchID = value; }
void TParsedAccount::SetAccountID(const QString &value) { FAccountID = value; labelChanged(); }
void TParsedAccount::SetGeneratedAccountID(const QString &value) { FGeneratedAccountID = value; }
void TParsedAccount::SetSubAccountID(const QString &value) { FSubAccountID = value; }
void TParsedAccount::SetAccountRawType(const QString &value) { FAccountRawType = value; labelChanged(); }
void TParsedAccount::SetAccountType(uint8_t value) { FAccountType = value; }
void TParsedAccount::SetCurrency(const QString &value) { FCurrency = value; }
void TParsedAccount::SetRawBalance(const QString &value) { FRawBalance = value; }
void TParsedAccount::SetBalance(double value) { FBalance = value; }
void TParsedAccount::SetFileName(const QString &value) { FFileName = value; }
void TParsedAccount::SetIntuBID(const QString &value) { FIntuBID = value; }
void TParsedAccount::SetFinancialOrganization(const QString &value) { FFinancialOrganization = value; }
void TParsedAccount::SetFinancialOrganizationID(const QString &value) { FFinancialOrganizationID = value; }
void TParsedAccount::SetTargetAccountName(const QString &value) { FTargetAccountName = value; }
void TParsedAccount::SetTargetAccountID(const QString &value) { FTargetAccountID = value; }
void TParsedAccount::SetTargetAccountRawType(const QString &value) { FTargetAccountRawType = value; }
void TParsedAccount::SetListID(const QString &value) { FListID = value; }
void TParsedAccount::SetOrderID(int value) { FOrderID = value; }
void TParsedAccount::SetParentAccount(TParsedAccount *value) { FParentAccount = value; }

// Adding a transaction that is already here does nothing, which keeps the count right. One that
// belongs elsewhere is taken from its old account first, then appended at the tail.
void TParsedAccount::AddTransaction(TParsedTransaction *t)
{
    if (!t || t->FAccount == this)
        return;
    if (t->FAccount)
        t->FAccount->RemoveTransaction(t);
    t->FPrevInAccount = FLastTransaction;
    t->FNextInAccount = nullptr;
    if (FLastTransaction)
        FLastTransaction->FNextInAccount = t;
    else
        FFirstTransaction = t;
    FLastTransaction = t;
    ++FTransactionCount;
    t->FAccount = this;
    UpdateMinMaxDateForTransaction(t);
}

void TParsedAccount::RemoveTransaction(TParsedTransaction *t)
{
    if (!t || t->FAccount != this)
        return;
    // Without remaining transactions the dates keep their last values, so
    // settle them while the leaving one still counts.
    if (FTransactionCount == 1)
        resolveMinMax();
    // Relinks the neighbours, moving the head or the tail when the leaving transaction sits at
    // either end.
    if (t->FPrevInAccount)
        t->FPrevInAccount->FNextInAccount = t->FNextInAccount;
    else
        FFirstTransaction = t->FNextInAccount;
    if (t->FNextInAccount)
        t->FNextInAccount->FPrevInAccount = t->FPrevInAccount;
    else
        FLastTransaction = t->FPrevInAccount;
    t->FPrevInAccount = nullptr;
    t->FNextInAccount = nullptr;
    t->FAccount = nullptr;
    --FTransactionCount;
    // Removal cannot shrink a min/max range in place, so the range is only marked for a rebuild on
    // the next read.
    if (FTransactionCount > 0)
        RefreshMinMaxDate();
}

// While the range is dirty, new dates go into the seed that the rebuild starts from, so they
// survive it. Otherwise they widen the current range directly.
void TParsedAccount::UpdateMinMaxDateForTransaction(TParsedTransaction *t)
{
    if (!t)
        return;
    if (FDatesDirty)
        FReplacedDates.include(t->Date());
    else
        FDates.include(t->Date());
}

// Recomputing is deferred to the next read, so leaving many transactions
// costs nothing per transaction.
void TParsedAccount::RefreshMinMaxDate()
{
    // Resets the seed, so only dates included after this point, plus a full scan at read time,
    // make up the next range.
    FDatesDirty = true;
    FReplacedDates = TDateRange();
}

// Starts from the seed collected while dirty and then includes every linked transaction's current
// date. The fields it writes are changed from a const reader.
void TParsedAccount::resolveMinMax() const
{
    if (!FDatesDirty)
        return;
    FDates = FReplacedDates;
    for (const TParsedTransaction *t = FFirstTransaction; t; t = t->FNextInAccount)
        FDates.include(t->Date());
    FDatesDirty = false;
}

// A changed date adds the new one; until the next refresh the replaced date
// still counts, as it did when it was first included.
void TParsedAccount::dateChanged(TParsedTransaction *t, double oldDate)
{
    if (FDatesDirty)
        FReplacedDates.include(oldDate);
    UpdateMinMaxDateForTransaction(t);
}

// Returns a copy of the list in insertion order. Changing it does not affect the account.
QList<TParsedTransaction *> TParsedAccount::Transactions() const
{
    QList<TParsedTransaction *> result;
    result.reserve(FTransactionCount);
    for (TParsedTransaction *t = FFirstTransaction; t; t = t->FNextInAccount)
        result.append(t);
    return result;
}

// A serial of 0 means the account is not registered, so there is no index entry to move. An
// unchanged label keeps its entry.
void TParsedAccount::labelChanged()
{
    if (FSerial == 0)
        return;
    const QString label = AccountLabel();
    if (label == FIndexedLabel)
        return;
    AccountRegistry().unindex(this);
    AccountRegistry().index(this, label);
}

QString TParsedAccount::AccountLabel() const
{
    return GetAccountLabel(FAccountName, FAccountID, FAccountRawType);
}

// Name and ID are joined with "#" and uppercased, so "Checking" and "123" give "CHECKING#123".
// With only one of them present, that one is used alone.
QString TParsedAccount::QBJAccountName() const
{
    const QString &id = AccountID();
    QString name;
    if (!FAccountName.isEmpty() && !id.isEmpty())
        name = FAccountName + u'#' + id;
    else if (!FAccountName.isEmpty())
        name = FAccountName;
    else
        name = id;
    return name.toUpper();
}

// The sub-account ID is appended only when it differs from the ID. Example: "123" and "A" give
// "123-A", and "123" and "123" give "123". An empty ID yields the sub-account ID.
QString TParsedAccount::GetAccountID() const
{
    const QString &id = AccountID();
    if (id.isEmpty())
        return FSubAccountID;
    if (!FSubAccountID.isEmpty() && FSubAccountID != id)
        return id + u'-' + FSubAccountID;
    return id;
}

// A target ID, when set, replaces the combined ID. The raw type below follows the same rule.
QString TParsedAccount::FinalAccountID() const
{
    return FTargetAccountID.isEmpty() ? GetAccountID() : FTargetAccountID;
}

QString TParsedAccount::FinalAccountRawType() const
{
    return FTargetAccountRawType.isEmpty() ? FAccountRawType : FTargetAccountRawType;
}

// Looks up or creates the parent the same way AssignAccount does, and always links it.
TParsedAccount *TParsedAccount::AssignParentAccount(const QString &accountLabel, const QString &fileName)
{
    TParsedAccount *parent = AccountRegistry().FindAccountByLabel(accountLabel);
    if (!parent)
        parent = new TParsedAccount(fileName);
    FParentAccount = parent;
    return parent;
}

// Rules are tried in order and the first word found in the uppercased text decides the type. Rule
// order therefore settles texts that match several rules. No match gives atUnknown.
uint8_t TParsedAccount::GetAccountType(const QString &text)
{
    const QString upper = text.toUpper();
    for (const TAccountTypeRule &rule : AccountTypeRules()) {
        for (const QString &word : rule.words) {
            if (upper.contains(word))
                return rule.accountType;
        }
    }
    return atUnknown;
}

// A type past the end of the word list falls back to the word for atUnknown.
QString TParsedAccount::GetAccountRawType(uint8_t accountType)
{
    const QStringList &words = AccountRawTypeWords();
    return accountType < words.size() ? words.at(accountType) : words.at(atUnknown);
}

// Precedence is name and ID joined as "name:id", then ID alone, then name, then raw type, then the
// default label. Example: "Savings" and "42" give "Savings:42", and an empty name with ID "42"
// gives "42".
QString TParsedAccount::GetAccountLabel(const QString &name, const QString &id, const QString &rawType)
{
    if (!name.isEmpty() && !id.isEmpty())
        return name + u':' + id;
    if (!id.isEmpty())
        return id;
    if (!name.isEmpty())
        return name;
    if (!rawType.isEmpty())
        return rawType;
    return DefaultAccountLabel();
}

// Callbacks run once, when the account is destroyed, and receive the dying account.
void TParsedAccount::AddViewNotify(const TAccountNotify &callback)
{
    FNotifiers.push_back(callback);
}

// ---------------------------------------------------------------------------
// TParsedName

TParsedName::TParsedName(const QString &prefix, qsizetype ownerCount)
    : FPrefix(prefix)
    , FListID(prefix + QString::number(ownerCount + 1) + u'-' + tickText())
{
}

// Splits at the first space after trimming. "North West Traders" gives first name "North" and last
// name "West Traders". A single word leaves the last name empty.
void TParsedName::SetName(const QString &value)
{
    FName = value.trimmed();
    const qsizetype space = FName.indexOf(u' ');
    FFirstName = space < 0 ? FName : FName.left(space);
    FLastName = space < 0 ? QString() : FName.mid(space + 1);
}

void TParsedName::SetNameType(const QString &value) { FNameType = value; }
void TParsedName::SetListID(const QString &value) { FListID = value; }

// ---------------------------------------------------------------------------
// Registries

TAccountRegistry::~TAccountRegistry()
{
    // Deletes every remaining account, and with them their transactions.
    Clear();
}

QList<TParsedAccount *> TAccountRegistry::Accounts() const
{
    QList<TParsedAccount *> result;
    result.reserve(FCount);
    for (TParsedAccount *a = FFirst; a; a = a->FNextInRegistry)
        result.append(a);
    return result;
}

// Empty buckets are erased in unindex, so a found bucket always has a first entry, namely the
// lowest serial.
TParsedAccount *TAccountRegistry::FindAccountByLabel(const QString &label) const
{
    const auto bucket = FByLabel.constFind(label);
    return bucket == FByLabel.cend() ? nullptr : bucket->begin()->second;
}

// Each deleted account removes itself and moves FLast back, which is what ends the loop.
void TAccountRegistry::Clear()
{
    while (FLast)
        delete FLast;
}

// Every account gets a fresh serial. remove and labelChanged treat a serial of 0 as unregistered.
void TAccountRegistry::add(TParsedAccount *account)
{
    account->FSerial = FNextSerial++;
    account->FPrevInRegistry = FLast;
    if (FLast)
        FLast->FNextInRegistry = account;
    else
        FFirst = account;
    FLast = account;
    ++FCount;
    index(account, account->AccountLabel());
}

// An account that is already removed is ignored, so removing it a second time does nothing.
void TAccountRegistry::remove(TParsedAccount *account)
{
    if (account->FSerial == 0)
        return;
    unindex(account);
    if (account->FPrevInRegistry)
        account->FPrevInRegistry->FNextInRegistry = account->FNextInRegistry;
    else
        FFirst = account->FNextInRegistry;
    if (account->FNextInRegistry)
        account->FNextInRegistry->FPrevInRegistry = account->FPrevInRegistry;
    else
        FLast = account->FPrevInRegistry;
    account->FPrevInRegistry = nullptr;
    account->FNextInRegistry = nullptr;
    account->FSerial = 0;
    --FCount;
}

// Buckets are ordered by creation serial, so the first entry is the first
// account created with that label.
void TAccountRegistry::index(TParsedAccount *account, const QString &label)
{
    // The label is remembered so unindex can find the bucket even after the fields that built it
    // have changed.
    FByLabel[label].emplace(account->FSerial, account);
    account->FIndexedLabel = label;
}

// Uses the remembered label rather than the current one, which may already differ after a setter
// ran.
void TAccountRegistry::unindex(TParsedAccount *account)
{
    const auto bucket = FByLabel.find(account->FIndexedLabel);
    if (bucket == FByLabel.end())
        return;
    bucket->erase(account->FSerial);
    if (bucket->empty())
        FByLabel.erase(bucket);
    account->FIndexedLabel.clear();
}

// Lookups are case-insensitive because keys are uppercased, while the record keeps the name as
// given, trimmed.
TParsedName *TNameRegistry::Find(const QString &name) const
{
    return FByKey.value(name.toUpper());
}

// The count is passed before the push and the name constructor adds one, so the first record's ID
// is the prefix, then "1-", then the ticks.
TParsedName *TNameRegistry::FindOrAdd(const QString &name)
{
    const QString key = name.toUpper();
    if (TParsedName *found = FByKey.value(key))
        return found;
    auto record = std::make_unique<TParsedName>(FPrefix, Count());
    record->SetName(name);
    TParsedName *added = record.get();
    FItems.push_back(std::move(record));
    FByKey.insert(key, added);
    return added;
}

// The index is cleared before the owning list frees the records, so it never holds freed pointers.
void TNameRegistry::Clear()
{
    FByKey.clear();
    FItems.clear();
}

TSecurity *TSecurityRegistry::Find(const QString &key) const
{
    return FByKey.value(key);
}

// Adds without checking for the key. RegisterSecurityByName calls Find first.
TSecurity *TSecurityRegistry::Add(const QString &key)
{
    FItems.push_back(std::make_unique<TSecurity>());
    TSecurity *added = FItems.back().get();
    FByKey.insert(key, added);
    return added;
}

void TSecurityRegistry::Clear()
{
    FByKey.clear();
    FItems.clear();
}

TAccountRegistry &AccountRegistry() { return registries().accounts; }
TSecurityRegistry &SecurityRegistry() { return registries().securities; }
TNameRegistry &NameRegistry() { return registries().names; }
TNameRegistry &ClassRegistry() { return registries().classes; }

// Deletes all accounts, and so all their transactions, and empties the other registries in the
// same order as at exit.
void ResetTransactionModel()
{
    registries().clear();
}

// An empty type leaves any type the name already has.
TParsedName *RegisterName(const QString &name, const QString &nameType)
{
    TParsedName *record = NameRegistry().FindOrAdd(name);
    if (!nameType.isEmpty())
        record->SetNameType(nameType);
    return record;
}

TParsedName *FindName(const QString &name)
{
    return NameRegistry().Find(name);
}

QString GetNameListID(const QString &name)
{
    const TParsedName *record = FindName(name);
    return record ? record->ListID() : QString();
}

// A registered name without a type still yields the default.
QString GetNameType(const QString &name, const QString &defaultType)
{
    const TParsedName *record = FindName(name);
    return record && !record->NameType().isEmpty() ? record->NameType() : defaultType;
}

TParsedName *RegisterClassName(const QString &className)
{
    return ClassRegistry().FindOrAdd(className);
}

TParsedName *FindClassName(const QString &className)
{
    return ClassRegistry().Find(className);
}

QString GetClassListID(const QString &className)
{
    const TParsedName *record = FindClassName(className);
    return record ? record->ListID() : QString();
}

// ---------------------------------------------------------------------------
// Issue lines and text clean-up

QString IssueLine(int row, int severity, const QString &text)
{
    // Severities other than warning and critical leave the word empty. Example: row 5, warning,
    // "bad date" gives "Row 5: Warning - bad date". A row below 1 drops the "Row" prefix, giving
    // "Warning - bad date".
    QString word;
    if (severity == int(JournalSeverity::Warning))
        word = u"Warning"_s;
    else if (severity == int(JournalSeverity::Critical))
        word = u"Critical"_s;
    if (row < 1)
        return word + u" - "_s + text;
    return u"Row "_s + QString::number(row) + u": "_s + word + u" - "_s + text;
}

void AddIssue(QStringList *list, int row, int severity, const QString &text)
{
    // A null list silently discards the issue.
    if (list)
        list->append(IssueLine(row, severity, text));
}

void AddIssue(QStringList *list, int row, JournalSeverity severity, const QString &text)
{
    AddIssue(list, row, int(severity), text);
}

QString CleanText(const QString &text)
{
    static const QChar middleDot(0x00B7), bullet(0x2022), leftQuote(0x2018);
    // Every row's texts pass here: one look tells plain text (all three
    // characters lie above what it holds) from text that needs a second one.
    char16_t all = 0;
    for (const QChar c : text)
        all |= c.unicode();
    if (all < middleDot.unicode())
        return text;
    if (!text.contains(middleDot) && !text.contains(bullet) && !text.contains(leftQuote))
        return text;
    // Middle dot and bullet become "-" and the left single quote becomes an apostrophe, so "A•B"
    // gives "A-B". Text with none of them is returned unchanged.
    QString result = text;
    result.replace(middleDot, u'-');
    result.replace(bullet, u'-');
    result.replace(leftQuote, u'\'');
    return result;
}
