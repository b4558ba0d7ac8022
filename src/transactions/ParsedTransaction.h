#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The converter's data model: one TParsedTransaction per source row (plus
// split parts), grouped under TParsedAccount objects, and four process-wide
// registries (accounts, securities, payee names, class names).
//
// Property convention: a property X is read with X() and written with SetX().
// Dates are days since 1899-12-30 (0 = no date).

class TParsedAccount;

// Account type codes (TParsedAccount::AccountType).
enum : uint8_t {
    atUnknown = 0,
    atChequing = 1,
    atCreditCard = 2,
    atCash = 3,
    atInvestment = 4,
    atAsset = 5,
    atLiability = 6,
    atCreditLine = 7,
    atSaving = 8,
};

class TParsedTransaction
{
public:
    TParsedTransaction();
    // Joins account when it is not null.
    explicit TParsedTransaction(TParsedAccount *account);
    // Joins the account of that label (AssignAccount).
    TParsedTransaction(const QString &accountLabel, const QString &fileName);
    // Destroys the split parts, then leaves the account.
    virtual ~TParsedTransaction();

    TParsedTransaction(const TParsedTransaction &) = delete;
    TParsedTransaction &operator=(const TParsedTransaction &) = delete;

    // Stored properties; every setter marks the transaction touched.
    int Row() const { return FRow; }
    void SetRow(int value);
    int Id() const { return FId; }
    void SetId(int value);
    const QString &RawDate() const { return FRawDate; }
    void SetRawDate(const QString &value);
    double Date() const { return FDate; }
    void SetDate(double value); // also InitiatedDate (once) and the account's dates
    double SettleDate() const;
    void SetSettleDate(double value);
    double TradeDate() const;
    void SetTradeDate(double value);
    double InitiatedDate() const { return FInitiatedDate; }
    void SetInitiatedDate(double value);
    int TransactionType() const { return FTransactionType; } // 0 none, 1 debit, 2 credit
    void SetTransactionType(int value);
    double AmountIn() const { return FAmountIn; }
    void SetAmountIn(double value);
    double AmountOut() const { return FAmountOut; }
    void SetAmountOut(double value);
    int Category() const { return FCategory; }
    void SetCategory(int value);
    double Rate() const { return FRate; }
    void SetRate(double value);
    const QString &RawClass() const;
    void SetRawClass(const QString &value);
    const QString &ParentClass() const;
    void SetParentClass(const QString &value);
    const QString &IIFType() const;
    void SetIIFType(const QString &value);
    const QString &RawJustCategory() const { return FRawJustCategory; } // written through SetRawCategory
    const QString &RawTag() const;
    void SetRawTag(const QString &value);
    const QString &RawMemo() const { return FRawMemo; }
    void SetRawMemo(const QString &value);
    const QString &Memo() const { return FMemo; }
    void SetMemo(const QString &value);
    const QString &Payee() const { return FPayee; }
    void SetPayee(const QString &value); // also MappedPayee
    const QString &RawName() const { return FRawName; }
    void SetRawName(const QString &value);
    const QString &NameType() const;
    void SetNameType(const QString &value);
    const QString &Reference() const { return FReference; }
    void SetReference(const QString &value);
    const QString &Reference2() const;
    void SetReference2(const QString &value);
    const QString &CheckNum() const { return FCheckNum; }
    void SetCheckNum(const QString &value);
    const QString &TransType() const { return FTransType; }
    void SetTransType(const QString &value);
    int AlreadyAdded() const { return FAlreadyAdded; }
    void SetAlreadyAdded(int value);
    TParsedAccount *Account() const { return FAccount; } // changed by AssignAccount / SwitchAccount
    double Balance() const { return FBalance; }
    void SetBalance(double value);
    const QString &Address() const;
    void SetAddress(const QString &value);
    const QString &Address2() const;
    void SetAddress2(const QString &value);
    const QString &Cleared() const;
    void SetCleared(const QString &value);
    const QString &Reimbursed() const;
    void SetReimbursed(const QString &value);
    const QString &InvestmentAction() const;
    void SetInvestmentAction(const QString &value);
    const QString &RawInvestmentAction() const;
    void SetRawInvestmentAction(const QString &value); // stores only, does not touch
    const QString &SecurityName() const;
    void SetSecurityName(const QString &value);
    const QString &SecurityID() const;
    void SetSecurityID(const QString &value);
    const QString &Ticker() const;
    void SetTicker(const QString &value);
    const QString &SecurityType() const;
    void SetSecurityType(const QString &value);
    double Price() const; // stored price, or one computed from amount, commission and quantity
    void SetPrice(double value);
    double Quantity() const;
    void SetQuantity(double value);
    double Commission() const;
    void SetCommission(double value);
    double AmountTransferred() const;
    void SetAmountTransferred(double value);
    const QList<TParsedTransaction *> &Split() const; // split parts, owned
    bool SplitPart() const { return FSplitPart; }
    void SetSplitPart(bool value);
    bool SplitParent() const { return FSplitParent; }
    void SetSplitParent(bool value);
    double SplitAmount() const; // 0 for a split parent, FSplitAmount for a part, else Amount
    void SetSplitAmount(double value);
    double Fees() const;
    void SetFees(double value);
    double Markup() const;
    void SetMarkup(double value);
    const QString &OptionSellType() const;
    void SetOptionSellType(const QString &value);
    const QString &OptionBuyType() const;
    void SetOptionBuyType(const QString &value);
    bool IsAdjustment() const { return FIsAdjustment; }
    void SetIsAdjustment(bool value);
    const QString &Entry() const;
    void SetEntry(const QString &value);
    bool Billable() const { return FBillable; }
    void SetBillable(bool value);
    const QString &MappedPayee() const { return FMappedPayee; }
    void SetMappedPayee(const QString &value);
    const QString &InvItem() const;
    void SetInvItem(const QString &value);
    QString Currency() const; // own currency, else the account's
    void SetCurrency(const QString &value);
    const QString &MappedCategory() const { return FMappedCategory; }
    void SetMappedCategory(const QString &value);
    // What the row's cells held that could not be read (an amount that is
    // no amount, a date that is no date), one issue text each.
    const QStringList &ReadFaults() const;
    void AddReadFault(const QString &text);

    // Derived properties.
    double Amount() const { return FAmountIn - FAmountOut; }
    void SetAmount(double value); // x <= 0 goes to AmountOut as -x, x > 0 to AmountIn
    double OutputAmount() const;
    QString RawCategory() const; // RawJustCategory + " /" + trimmed RawTag
    void SetRawCategory(const QString &value);
    QString Notes() const;
    QString Description() const;
    QString FileName() const;
    QString AccountName() const;
    QString BankID() const;
    QString BranchID() const;
    QString AccountRawType() const;
    QString IntuBID() const;
    QString FinancialOrganization() const;
    QString FinancialOrganizationID() const;
    QString AccountID() const; // the account's GetAccountID
    uint8_t AccountType() const;
    int AccountOrderId() const;
    double AccountBalance() const;
    QString ParentAccountName() const;
    QString ParentAccountID() const;
    QString ParentAccountType() const;
    bool isTouched() const { return FTouched; }

    bool HasCategory() const { return FHasCategory; }
    bool HasMemo() const { return FHasMemo; }
    bool HasAmount() const { return FHasAmount; }
    void SetTouched() { FTouched = true; }

    // -1 for a null part; else appends the part (taking ownership) and returns its index.
    int AddSplitTransaction(TParsedTransaction *part);
    double GetSplitAmounts(int part) const;
    QString GetSplitCategory(int part) const;

    // Moves the transaction to the first account (in creation order) with
    // that label, creating one for fileName when there is none.
    TParsedAccount *AssignAccount(const QString &accountLabel, const QString &fileName);
    // Moves the transaction to account; null changes nothing and gives null.
    TParsedAccount *SwitchAccount(TParsedAccount *account);

    void RegisterSecurityByName();

private:
    friend class TParsedAccount;
    friend class TRowStore; // packs and unpacks every field

    // Investment and spare fields, allocated on first write of a non-default
    // value: most rows never have them, and a million rows must stay small.
    struct TInvestmentFields
    {
        double FSettleDate = 0;
        double FTradeDate = 0;
        QString FInvestmentAction;
        QString FRawInvestmentAction;
        QString FSecurityName;
        QString FSecurityID;
        QString FTicker;
        QString FSecurityType;
        double FPrice = 0;
        double FQuantity = 0;
        double FCommission = 0;
        double FAmountTransferred = 0;
        double FFees = 0;
        double FMarkup = 0;
        QString FOptionSellType;
        QString FOptionBuyType;
        QString FInvItem;
        // Texts of the rarer source columns.
        QString FIIFType;
        QString FReference2;
        QString FAddress;
        QString FAddress2;
        QString FCleared;
        QString FReimbursed;
        QString FCurrency;
        // Cells that could not be read: rare, so kept here too.
        QStringList FReadFaults;
    };

    // Texts of journal-line files, rare in bank exports: apart, allocated on
    // first use, so a bank row carries one pointer for all of them.
    struct TJournalTexts
    {
        QString FRawClass;
        QString FParentClass;
        QString FRawTag;
        QString FNameType;
        QString FEntry;
    };

    TInvestmentFields &investment();
    void setJournalText(QString TJournalTexts::*field, const QString &value);
    const QString &ownCurrency() const;
    void setInvestmentText(QString TInvestmentFields::*field, const QString &value);
    void setInvestmentNumber(double TInvestmentFields::*field, double value);
    void moveTo(TParsedAccount *account);

    int FRow = 0;
    int FId = 0;
    QString FRawDate;
    double FDate = 0;
    double FInitiatedDate = 0;
    int FTransactionType = 0;
    double FAmountIn = 0;
    double FAmountOut = 0;
    int FCategory = 0;
    double FRate = 1.0;
    QString FRawJustCategory;
    QString FRawMemo;
    QString FMemo;
    QString FPayee;
    QString FRawName;
    QString FReference;
    QString FCheckNum;
    QString FTransType;
    int FAlreadyAdded = 0;
    TParsedAccount *FAccount = nullptr;
    double FBalance = 0;
    std::unique_ptr<QList<TParsedTransaction *>> FSplit;
    double FSplitAmount = 0;
    QString FMappedPayee;
    QString FMappedCategory;
    std::unique_ptr<TInvestmentFields> FInvestment;
    std::unique_ptr<TJournalTexts> FJournal;
    // Membership in the account's ordered list (intrusive, O(1) join and leave).
    TParsedTransaction *FPrevInAccount = nullptr;
    TParsedTransaction *FNextInAccount = nullptr;
    TParsedTransaction *FSplitOwner = nullptr; // the parent whose Split list holds this part
    bool FTouched = false;
    bool FSplitPart = false;
    bool FSplitParent = false;
    bool FIsAdjustment = false;
    bool FBillable = false;
    bool FHasCategory = false;
    bool FHasMemo = false;
    bool FHasAmount = false;
};

using TAccountNotify = std::function<void(TParsedAccount *sender)>;

class TParsedAccount
{
public:
    // Appends the account to AccountRegistry; ListID "A" + registry count + "-" + tick.
    explicit TParsedAccount(const QString &fileName);
    // Destroys its transactions (last first), leaves the registry, then calls the notifiers.
    virtual ~TParsedAccount();

    TParsedAccount(const TParsedAccount &) = delete;
    TParsedAccount &operator=(const TParsedAccount &) = delete;

    double MinDate() const;
    double MaxDate() const;
    const QString &AccountName() const { return FAccountName; }
    void SetAccountName(const QString &value);
    const QString &BankID() const { return FBankID; }
    void SetBankID(const QString &value);
    const QString &BranchID() const { return FBranchID; }
    void SetBranchID(const QString &value);
    // The account number: the source's, or else the one the account mapping
    // generated; see GetAccountID for the combined number.
    const QString &AccountID() const { return FAccountID.isEmpty() ? FGeneratedAccountID : FAccountID; }
    void SetAccountID(const QString &value);
    // Numbers an account that the source left without a number. The label
    // stays the source's, so a later file's rows find this account again.
    void SetGeneratedAccountID(const QString &value);
    const QString &GeneratedAccountID() const { return FGeneratedAccountID; }
    const QString &SubAccountID() const { return FSubAccountID; }
    void SetSubAccountID(const QString &value);
    const QString &AccountRawType() const { return FAccountRawType; }
    void SetAccountRawType(const QString &value);
    uint8_t AccountType() const { return FAccountType; }
    void SetAccountType(uint8_t value);
    const QString &Currency() const { return FCurrency; }
    void SetCurrency(const QString &value);
    const QString &RawBalance() const { return FRawBalance; }
    void SetRawBalance(const QString &value);
    double Balance() const { return FBalance; }
    void SetBalance(double value);
    const QString &FileName() const { return FFileName; }
    void SetFileName(const QString &value);
    const QString &IntuBID() const { return FIntuBID; }
    void SetIntuBID(const QString &value);
    const QString &FinancialOrganization() const { return FFinancialOrganization; }
    void SetFinancialOrganization(const QString &value);
    const QString &FinancialOrganizationID() const { return FFinancialOrganizationID; }
    void SetFinancialOrganizationID(const QString &value);
    const QString &TargetAccountName() const { return FTargetAccountName; }
    void SetTargetAccountName(const QString &value);
    const QString &TargetAccountID() const { return FTargetAccountID; }
    void SetTargetAccountID(const QString &value);
    const QString &TargetAccountRawType() const { return FTargetAccountRawType; }
    void SetTargetAccountRawType(const QString &value);
    const QString &ListID() const { return FListID; }
    void SetListID(const QString &value);
    int OrderID() const { return FOrderID; }
    void SetOrderID(int value);
    TParsedAccount *ParentAccount() const { return FParentAccount; }
    void SetParentAccount(TParsedAccount *value);

    // Membership. A transaction is in at most one account: joining one
    // leaves the previous.
    void AddTransaction(TParsedTransaction *t);
    void RemoveTransaction(TParsedTransaction *t);
    void UpdateMinMaxDateForTransaction(TParsedTransaction *t);
    void RefreshMinMaxDate();
    bool HasTransactions() const { return FTransactionCount > 0; }
    qsizetype TransactionCount() const { return FTransactionCount; }
    // The transactions in order of joining: a copy, O(n); use
    // TransactionCount / HasTransactions for per-row questions.
    QList<TParsedTransaction *> Transactions() const;

    QString AccountLabel() const;
    QString QBJAccountName() const;
    QString GetAccountID() const;
    // What the journal gets: the number and type chosen in the account
    // mapping, else the account's own.
    QString FinalAccountID() const;
    QString FinalAccountRawType() const;
    TParsedAccount *AssignParentAccount(const QString &accountLabel, const QString &fileName);

    static uint8_t GetAccountType(const QString &text);
    static QString GetAccountRawType(uint8_t accountType);
    static QString GetAccountLabel(const QString &name, const QString &id, const QString &rawType);

    void AddViewNotify(const TAccountNotify &callback);

private:
    friend class TParsedTransaction;
    friend class TAccountRegistry;

    // Earliest and latest dates seen; zero dates never lower a set minimum.
    struct TDateRange
    {
        double min = 0;
        double max = 0;
        void include(double date);
    };

    void resolveMinMax() const;
    void dateChanged(TParsedTransaction *t, double oldDate);
    void labelChanged();

    mutable TDateRange FDates;             // FMinDate, FMaxDate
    mutable bool FDatesDirty = false;      // recomputed on read
    TDateRange FReplacedDates;             // dates replaced since the last refresh still count
    QString FAccountName;
    QString FBankID;
    QString FBranchID;
    QString FAccountID;
    QString FGeneratedAccountID;
    QString FSubAccountID;
    QString FAccountRawType;
    uint8_t FAccountType = 0;
    QString FCurrency;
    QString FRawBalance;
    double FBalance = 0;
    TParsedTransaction *FFirstTransaction = nullptr; // FTransactions, intrusive
    TParsedTransaction *FLastTransaction = nullptr;
    qsizetype FTransactionCount = 0;
    QString FFileName;
    QString FIntuBID;
    QString FFinancialOrganization;
    QString FFinancialOrganizationID;
    QString FTargetAccountName;
    QString FTargetAccountID;
    QString FTargetAccountRawType;
    std::vector<TAccountNotify> FNotifiers;
    QString FListID;
    int FOrderID = 0;
    TParsedAccount *FParentAccount = nullptr;
    // Registry bookkeeping.
    quint64 FSerial = 0;
    QString FIndexedLabel;
    TParsedAccount *FPrevInRegistry = nullptr;
    TParsedAccount *FNextInRegistry = nullptr;
};

class TParsedName
{
public:
    // ListID = prefix + (ownerCount + 1) + "-" + tick; ownerCount is the size
    // of the owning registry before this name joins it.
    TParsedName(const QString &prefix, qsizetype ownerCount);
    virtual ~TParsedName() = default;

    const QString &Prefix() const { return FPrefix; }
    const QString &Name() const { return FName; }
    void SetName(const QString &value); // trimmed; splits first and last name at the first space
    const QString &NameType() const { return FNameType; }
    void SetNameType(const QString &value);
    const QString &ListID() const { return FListID; }
    void SetListID(const QString &value);
    const QString &FirstName() const { return FFirstName; }
    const QString &LastName() const { return FLastName; }

private:
    QString FPrefix;
    QString FName;
    QString FListID;
    QString FNameType;
    QString FFirstName;
    QString FLastName;
};

struct TSecurity
{
    QString ID;
    QString TypeID;
    QString Name;
    QString Ticker;
};

// Every account ever created and not yet destroyed, in creation order, with
// an index by label.
class TAccountRegistry
{
public:
    TAccountRegistry() = default;
    ~TAccountRegistry(); // destroys the remaining accounts, last first
    TAccountRegistry(const TAccountRegistry &) = delete;
    TAccountRegistry &operator=(const TAccountRegistry &) = delete;

    qsizetype Count() const { return FCount; }
    QList<TParsedAccount *> Accounts() const; // creation order
    // The first account in creation order whose AccountLabel equals label (case-sensitive).
    TParsedAccount *FindAccountByLabel(const QString &label) const;
    // Destroys every account, last first (each destroys its transactions).
    void Clear();

private:
    friend class TParsedAccount;
    void add(TParsedAccount *account);
    void remove(TParsedAccount *account);
    void index(TParsedAccount *account, const QString &label);
    void unindex(TParsedAccount *account);

    TParsedAccount *FFirst = nullptr;
    TParsedAccount *FLast = nullptr;
    qsizetype FCount = 0;
    quint64 FNextSerial = 1;
    QHash<QString, std::map<quint64, TParsedAccount *>> FByLabel;
};

// Payee or class names in order of registration, found by upper-case name.
class TNameRegistry
{
public:
    explicit TNameRegistry(const QString &prefix) : FPrefix(prefix) {}

    qsizetype Count() const { return qsizetype(FItems.size()); }
    TParsedName *At(qsizetype index) const { return FItems.at(size_t(index)).get(); }
    TParsedName *Find(const QString &name) const; // ignoring case
    TParsedName *FindOrAdd(const QString &name);
    void Clear();

private:
    QString FPrefix;
    std::vector<std::unique_ptr<TParsedName>> FItems;
    QHash<QString, TParsedName *> FByKey;
};

// Securities in order of registration, found by trimmed upper-case name.
class TSecurityRegistry
{
public:
    qsizetype Count() const { return qsizetype(FItems.size()); }
    TSecurity *At(qsizetype index) const { return FItems.at(size_t(index)).get(); }
    TSecurity *Find(const QString &key) const;
    TSecurity *Add(const QString &key); // appends an empty security under key
    void Clear();

private:
    std::vector<std::unique_ptr<TSecurity>> FItems;
    QHash<QString, TSecurity *> FByKey;
};

TAccountRegistry &AccountRegistry();
TSecurityRegistry &SecurityRegistry();
TNameRegistry &NameRegistry();  // prefix "N"
TNameRegistry &ClassRegistry(); // prefix "C"

// Empties the four registries in shutdown order: securities, accounts (last
// first, each with its transactions), names, classes. Tests start from here.
void ResetTransactionModel();

TParsedName *RegisterName(const QString &name, const QString &nameType);
TParsedName *FindName(const QString &name);
QString GetNameListID(const QString &name);
QString GetNameType(const QString &name, const QString &defaultType);
TParsedName *RegisterClassName(const QString &className);
TParsedName *FindClassName(const QString &className);
QString GetClassListID(const QString &className);

// Severity scale of issue lines; any other value has no word.
enum class JournalSeverity : int { Warning = 5, Critical = 10 };

// "Row {row}: {word} - {text}", or "{word} - {text}" for row < 1.
QString IssueLine(int row, int severity, const QString &text);
// Appends IssueLine; does nothing for a null list.
void AddIssue(QStringList *list, int row, int severity, const QString &text);
void AddIssue(QStringList *list, int row, JournalSeverity severity, const QString &text);

// Replaces middle dots and bullets by "-" and the left single quotation mark by "'".
QString CleanText(const QString &text);
