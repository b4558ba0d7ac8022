/*
 * Tests the transaction model. This covers TParsedTransaction values and setters, TParsedAccount
 * membership, labels and date range, the name, class and security registries, and the AddIssue and
 * CleanText helpers. Transactions and accounts point at each other: an account lists its
 * transactions and tracks their earliest and latest dates, and every account is listed in
 * AccountRegistry by creation order. Deleting a transaction, a split parent or an account unlinks
 * or frees what hangs on it. Fixture tests reset the model before and after and hold
 * ScopedDefaults for their whole run; plain TEST cases use only static functions.
 */
#include "support/TestEnvironment.h"
#include "transactions/ParsedTransaction.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetTransactionModel(); }
    void TearDown() override { ResetTransactionModel(); }

    // As a member, ScopedDefaults is built before SetUp runs and destroyed after TearDown, so it
    // covers the whole test including both resets.
    ScopedDefaults defaults;
};

// Each account joins AccountRegistry when it is built, so its ListID and its place in label
// searches depend on how many accounts earlier calls created in the same test.
TParsedAccount *makeAccount(const QString &name, const QString &id = QString(), const QString &rawType = QString())
{
    auto *account = new TParsedAccount(u"file.csv"_s);
    account->SetAccountName(name);
    account->SetAccountID(id);
    account->SetAccountRawType(rawType);
    return account;
}

} // namespace

// ---------------------------------------------------------------------------
// Transaction values

TEST_F(ModelTest, NewTransactionIsEmptyUntouchedWithRateOne)
{
    // A default transaction has a Rate of 1 while every other number is 0. With no account, the
    // account-derived texts are empty and AccountType is 0.
    const TParsedTransaction t;
    EXPECT_EQ(t.Rate(), 1.0);
    EXPECT_EQ(t.Amount(), 0);
    EXPECT_EQ(t.AmountIn(), 0);
    EXPECT_EQ(t.AmountOut(), 0);
    EXPECT_EQ(t.Date(), 0);
    EXPECT_EQ(t.Price(), 0);
    EXPECT_EQ(t.Quantity(), 0);
    EXPECT_EQ(t.Row(), 0);
    EXPECT_FALSE(t.isTouched());
    EXPECT_FALSE(t.HasAmount());
    EXPECT_EQ(t.Account(), nullptr);
    EXPECT_TRUE(t.Split().isEmpty());
    EXPECT_EQ(t.Currency(), QString());
    EXPECT_EQ(t.AccountID(), QString());
    EXPECT_EQ(t.AccountType(), 0);
}

TEST_F(ModelTest, SetAmountSplitsIntoInAndOut)
{
    struct Case { double amount; double in; double out; const char *rule; };
    const Case cases[] = {
        {-12.5, 0, 12.5, "negative goes out"},
        {0, 0, 0, "zero clears both"},
        {7.25, 7.25, 0, "positive goes in"},
    };
    // SetAmount replaces both earlier halves. A negative amount goes to AmountOut as a positive
    // magnitude (-12.5 gives out 12.5), a positive one goes to AmountIn, and Amount returns the
    // signed value. HasAmount is true even for zero, so it records that an amount was set, not
    // that it is nonzero.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TParsedTransaction t;
        t.SetAmountIn(3);
        t.SetAmountOut(4);
        t.SetAmount(c.amount);
        EXPECT_EQ(t.AmountIn(), c.in);
        EXPECT_EQ(t.AmountOut(), c.out);
        EXPECT_EQ(t.Amount(), c.amount);
        EXPECT_TRUE(t.HasAmount());
    }
}

TEST_F(ModelTest, TextSettersCleanAndNormalise)
{
    TParsedTransaction t;
    // The payee passes through CleanText: the middle dot becomes '-' and the left single quote
    // becomes an apostrophe.
    t.SetPayee(u"Caf\u00B7 \u2018Bar"_s);
    EXPECT_EQ(t.Payee(), u"Caf- 'Bar"_s);
    EXPECT_EQ(t.MappedPayee(), t.Payee()) << "the payee setter maps the payee to itself";

    // Commas with any surrounding spaces become " /": "A , B, C ,D" gives "A /B /C /D".
    t.SetRawTag(u"A , B, C ,D"_s);
    EXPECT_EQ(t.RawTag(), u"A /B /C /D"_s);
    t.SetRawCategory(u"Meals"_s);
    EXPECT_TRUE(t.HasCategory());
    EXPECT_EQ(t.RawJustCategory(), u"Meals"_s);
    // RawCategory joins the plain category and the tags with " /". RawJustCategory returns the
    // category alone.
    EXPECT_EQ(t.RawCategory(), u"Meals /A /B /C /D"_s);
    t.SetRawTag(QString());
    EXPECT_EQ(t.RawCategory(), u"Meals /"_s) << "the separator stays without tags";

    EXPECT_FALSE(t.HasMemo());
    t.SetMemo(u"\u2022 note"_s);
    EXPECT_TRUE(t.HasMemo());
    EXPECT_EQ(t.Memo(), u"- note"_s);
    t.SetReference2(u"ref "_s);
    // Notes joins the memo and the trimmed second reference with one space: "- note" and "ref "
    // give "- note ref".
    EXPECT_EQ(t.Notes(), u"- note ref"_s);
    // Description prefers the payee and falls back to the memo once the payee is empty.
    EXPECT_EQ(t.Description(), u"Caf- 'Bar"_s);
    t.SetPayee(QString());
    EXPECT_EQ(t.Description(), u"- note"_s) << "without payee the memo describes the row";

    t.SetTransType(u"\u2022"_s);
    EXPECT_EQ(t.TransType(), u"\u2022"_s) << "not every text is cleaned";
}

TEST_F(ModelTest, EverySetterButRawInvestmentActionTouches)
{
    // SetRawInvestmentAction is the one setter here that stores its value without marking the
    // transaction touched.
    TParsedTransaction quiet;
    quiet.SetRawInvestmentAction(u"Buy"_s);
    EXPECT_FALSE(quiet.isTouched());
    EXPECT_EQ(quiet.RawInvestmentAction(), u"Buy"_s);

    // Setting a value equal to the default, such as quantity 0 or an empty security name, still
    // touches. Touching records that a setter ran, not that a value changed.
    const std::vector<std::pair<const char *, std::function<void(TParsedTransaction &)>>> setters = {
        {"Row", [](TParsedTransaction &t) { t.SetRow(1); }},
        {"Quantity zero", [](TParsedTransaction &t) { t.SetQuantity(0); }},
        {"Security name empty", [](TParsedTransaction &t) { t.SetSecurityName(QString()); }},
        {"Memo", [](TParsedTransaction &t) { t.SetMemo(u"m"_s); }},
        {"Date", [](TParsedTransaction &t) { t.SetDate(45000); }},
        {"Entry", [](TParsedTransaction &t) { t.SetEntry(u"1"_s); }},
        {"SplitAmount", [](TParsedTransaction &t) { t.SetSplitAmount(1); }},
    };
    for (const auto &[name, set] : setters) {
        SCOPED_TRACE(name);
        TParsedTransaction t;
        set(t);
        EXPECT_TRUE(t.isTouched());
    }
}

TEST_F(ModelTest, DateSetsInitiatedDateOnce)
{
    TParsedTransaction t;
    // Only the first SetDate also records InitiatedDate. Later calls move Date alone, so 45000.5
    // stays as the initiated date.
    t.SetDate(45000.5);
    t.SetDate(45010.5);
    EXPECT_EQ(t.Date(), 45010.5);
    EXPECT_EQ(t.InitiatedDate(), 45000.5);
}

TEST_F(ModelTest, PriceFallsBackToComputedValue)
{
    struct Case { double price; double quantity; double amount; double commission; double expected; const char *rule; };
    const Case cases[] = {
        {0, -3, -31, 1, 10.0, "(|amount| - |commission|) / |quantity|"},
        {0, 3, 10, 0, 3.3333, "rounded to four decimals"},
        {0, 3, 0, 1, 0, "no amount, no price"},
        {0, 0, 10, 0, 0, "no quantity, no price"},
        {12.5, 3, 10, 0, 12.5, "a stored price wins"},
    };
    // With no stored price, Price computes (|amount| - |commission|) / |quantity|, rounded to four
    // decimals. For amount -31, commission 1 and quantity -3 that is (31 - 1) / 3 = 10; 10 / 3
    // gives 3.3333. A zero amount or zero quantity gives 0, and a nonzero stored price is returned
    // unchanged.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TParsedTransaction t;
        t.SetPrice(c.price);
        t.SetQuantity(c.quantity);
        t.SetAmount(c.amount);
        t.SetCommission(c.commission);
        EXPECT_DOUBLE_EQ(t.Price(), c.expected);
    }
}

TEST_F(ModelTest, SplitPartsCarryTheirOwnAmounts)
{
    TParsedTransaction parent;
    parent.SetAmount(-580);
    // A null part is refused with -1 and does not turn the transaction into a split parent.
    EXPECT_EQ(parent.AddSplitTransaction(nullptr), -1);
    EXPECT_FALSE(parent.SplitParent());

    auto *rent = new TParsedTransaction;
    rent->SetRawCategory(u"Rent"_s);
    rent->SetSplitAmount(500);
    auto *utilities = new TParsedTransaction;
    utilities->SetRawCategory(u"Utilities"_s);
    utilities->SetSplitAmount(80);
    // AddSplitTransaction returns the new part's index in Split(), counting from 0 in order of
    // adding.
    EXPECT_EQ(parent.AddSplitTransaction(rent), 0);
    EXPECT_EQ(parent.AddSplitTransaction(utilities), 1);

    EXPECT_TRUE(parent.SplitParent());
    EXPECT_TRUE(rent->SplitPart());
    EXPECT_EQ(parent.Split().size(), 2);
    // SplitAmount is 0 on a split parent, the part's own value on a part, and Amount on a plain
    // transaction. OutputAmount gives the parent its amount and a part its split amount.
    EXPECT_EQ(parent.SplitAmount(), 0) << "a split parent has no split amount";
    EXPECT_EQ(parent.OutputAmount(), -580);
    EXPECT_EQ(rent->OutputAmount(), 500);
    EXPECT_EQ(parent.GetSplitAmounts(1), 80);
    // Indexes outside the split list give 0 for amounts and an empty string for categories rather
    // than failing. GetSplitCategory returns the part's RawCategory, hence the trailing " /".
    EXPECT_EQ(parent.GetSplitAmounts(2), 0);
    EXPECT_EQ(parent.GetSplitAmounts(-1), 0);
    EXPECT_EQ(parent.GetSplitCategory(0), u"Rent /"_s);
    EXPECT_EQ(parent.GetSplitCategory(5), QString());

    TParsedTransaction plain;
    plain.SetAmount(-4);
    EXPECT_EQ(plain.SplitAmount(), -4) << "neither parent nor part: the amount";
}

TEST_F(ModelTest, DestroyingAParentDestroysItsPartsAndAPartLeavesItsParent)
{
    TParsedAccount *account = makeAccount(u"Bank"_s);
    auto *parent = new TParsedTransaction;
    auto *part = new TParsedTransaction(account);
    auto *other = new TParsedTransaction;
    parent->AddSplitTransaction(part);
    parent->AddSplitTransaction(other);

    // Deleting a part removes it both from its parent's split list and from its account, so
    // neither keeps a dangling pointer.
    delete part; // e.g. freed with its account: it must not stay in the parent's list
    ASSERT_EQ(parent->Split().size(), 1);
    EXPECT_EQ(parent->Split().at(0), other);
    EXPECT_FALSE(account->HasTransactions());

    auto *joined = new TParsedTransaction(account);
    parent->AddSplitTransaction(joined);
    // The parent's destructor deletes its remaining parts, and each part leaves its account as it
    // goes, so the account ends empty.
    delete parent;
    EXPECT_EQ(account->TransactionCount(), 0) << "the parent destroyed its parts, which left the account";
}

TEST_F(ModelTest, CurrencyAndAccountPropertiesFollowTheAccount)
{
    TParsedAccount *parent = makeAccount(u"Assets"_s, u"1"_s, u"Asset"_s);
    TParsedAccount *account = makeAccount(u"Visa"_s, u"1234"_s, u"Credit Card"_s);
    account->SetCurrency(u"EUR"_s);
    account->SetSubAccountID(u"01"_s);
    // GetAccountType maps the raw text "Credit Card" to atCreditCard, which AccountType then
    // reports through the transaction.
    account->SetAccountType(TParsedAccount::GetAccountType(account->AccountRawType()));
    account->SetParentAccount(parent);
    // The account-pointer constructor joins without touching. Currency comes from the account
    // until the transaction sets its own. AccountID joins the ID and the sub-account ID with '-'.
    auto *t = new TParsedTransaction(account);
    EXPECT_FALSE(t->isTouched()) << "joining an account on creation does not touch";
    EXPECT_EQ(t->Currency(), u"EUR"_s);
    t->SetCurrency(u"USD"_s);
    EXPECT_EQ(t->Currency(), u"USD"_s);
    EXPECT_EQ(t->AccountName(), u"Visa"_s);
    EXPECT_EQ(t->AccountID(), u"1234-01"_s);
    EXPECT_EQ(t->AccountType(), atCreditCard);
    EXPECT_EQ(t->FileName(), u"file.csv"_s);
    EXPECT_EQ(t->ParentAccountName(), u"Assets"_s);
    EXPECT_EQ(t->ParentAccountID(), u"1"_s);
    EXPECT_EQ(t->ParentAccountType(), u"Asset"_s);
}

// ---------------------------------------------------------------------------
// Account texts

TEST_F(ModelTest, AccountLabelsAndNames)
{
    struct Case { QString name, id, rawType, label, qbjName; const char *rule; };
    const Case cases[] = {
        {{}, {}, {}, u"Default"_s, {}, "nothing given"},
        {u"Visa"_s, {}, {}, u"Visa"_s, u"VISA"_s, "name only"},
        {{}, u"1234"_s, u"x"_s, u"1234"_s, u"1234"_s, "id wins over the raw type"},
        {{}, {}, u"Savings"_s, u"Savings"_s, {}, "raw type when nothing else"},
        {u"Visa"_s, u"1234"_s, u"x"_s, u"Visa:1234"_s, u"VISA#1234"_s, "name and id"},
        {u"Northbank"_s, u"99"_s, {}, u"Northbank:99"_s, u"NORTHBANK#99"_s, "upper-cased journal name"},
    };
    // The label is "name:id" when both are present, otherwise the id, the name or the raw type in
    // that order, and "Default" when all are empty. The journal name is the upper-cased name
    // joined to the id with '#', or the id alone. It stays empty when only a raw type or nothing
    // is given.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TParsedAccount::GetAccountLabel(c.name, c.id, c.rawType), c.label);
        TParsedAccount *account = makeAccount(c.name, c.id, c.rawType);
        EXPECT_EQ(account->AccountLabel(), c.label);
        EXPECT_EQ(account->QBJAccountName(), c.qbjName);
    }
}

TEST_F(ModelTest, AccountIdJoinsSubAccount)
{
    struct Case { QString id, sub, expected; const char *rule; };
    const Case cases[] = {
        {u"1"_s, {}, u"1"_s, "id alone"},
        {{}, u"7"_s, u"7"_s, "sub-account when there is no id"},
        {u"1"_s, u"1"_s, u"1"_s, "equal parts once"},
        {u"1"_s, u"7"_s, u"1-7"_s, "different parts joined"},
    };
    // GetAccountID uses the ID, falls back to the sub-account ID, writes equal parts once, and
    // joins different parts as "id-sub".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TParsedAccount *account = makeAccount(u"A"_s, c.id);
        account->SetSubAccountID(c.sub);
        EXPECT_EQ(account->GetAccountID(), c.expected);
    }
}

TEST_F(ModelTest, FinalRawTypePrefersTheMappedType)
{
    // FinalAccountRawType returns the target raw type once one is set, else the raw type.
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    EXPECT_EQ(account->FinalAccountRawType(), u"Bank"_s);
    account->SetTargetAccountRawType(u"Expense"_s);
    EXPECT_EQ(account->FinalAccountRawType(), u"Expense"_s);
}

TEST(AccountType, FromText)
{
    // GetAccountType looks for words in the text, ignoring case. Some words are tried before
    // others, so "Debit Card" gives 1 and not the card value 2, and "cash back visa" gives 3. Text
    // with no known word, including an empty string, gives 0.
    struct Case { const char16_t *text; int type; const char *rule; };
    const Case cases[] = {
        {u"Master Card Gold", 2, "card brand"},
        {u"Savings", 8, "saving"},
        {u"Business Checking", 1, "checking"},
        {u"Brokerage", 0, "unknown"},
        {u"Debit Card", 1, "debit is tried before card"},
        {u"cash back visa", 3, "cash is tried before visa"},
        {u"Personal Creditline", 7, "credit line"},
        {u"INVST", 4, "investment short form"},
        {u"american express", 2, "case ignored"},
        {u"", 0, "empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TParsedAccount::GetAccountType(QString::fromUtf16(c.text)), c.type);
    }
}

TEST(AccountType, Words)
{
    // Values outside the set the function handles, such as 9 and 255, give "UNKNOWN", the same
    // word as 0.
    EXPECT_EQ(TParsedAccount::GetAccountRawType(0), u"UNKNOWN"_s);
    EXPECT_EQ(TParsedAccount::GetAccountRawType(1), u"CHEQUING"_s);
    EXPECT_EQ(TParsedAccount::GetAccountRawType(2), u"CREDITCARD"_s);
    EXPECT_EQ(TParsedAccount::GetAccountRawType(8), u"SAVING"_s);
    EXPECT_EQ(TParsedAccount::GetAccountRawType(9), u"UNKNOWN"_s);
    EXPECT_EQ(TParsedAccount::GetAccountRawType(255), u"UNKNOWN"_s);
}

// ---------------------------------------------------------------------------
// Accounts and membership

TEST_F(ModelTest, AccountsAreNumberedByRegistrySize)
{
    TParsedAccount *first = makeAccount(u"A"_s);
    TParsedAccount *second = makeAccount(u"B"_s);
    // ListID is "A" plus the registry count after this account joined, then "-1000". The first
    // account gets A1 and the second A2.
    EXPECT_EQ(first->ListID(), u"A1-1000"_s);
    EXPECT_EQ(second->ListID(), u"A2-1000"_s);
    EXPECT_EQ(AccountRegistry().Count(), 2);
    EXPECT_EQ(AccountRegistry().Accounts(), (QList<TParsedAccount *>{first, second}));
}

TEST_F(ModelTest, DefaultLabelIsSharedAcrossFiles)
{
    // The label-and-file constructor finds an account by label or creates one with that file name.
    // The second file reuses the "Default" account, whose file name stays that of its creator.
    // Unlike the account-pointer constructor, this one touches the transaction.
    auto *a = new TParsedTransaction(u"Default"_s, u"first.csv"_s);
    auto *b = new TParsedTransaction(u"Default"_s, u"second.csv"_s);
    ASSERT_NE(a->Account(), nullptr);
    EXPECT_EQ(a->Account(), b->Account());
    EXPECT_EQ(a->Account()->FileName(), u"first.csv"_s);
    EXPECT_TRUE(a->isTouched());
    EXPECT_EQ(a->Account()->Transactions(), (QList<TParsedTransaction *>{a, b}));
}

TEST_F(ModelTest, LabelSearchFollowsLabelChangesInCreationOrder)
{
    TParsedAccount *first = makeAccount(u"X"_s);
    TParsedAccount *second = makeAccount(u"X"_s);
    // FindAccountByLabel returns the earliest-created account whose current label matches exactly,
    // case included. The index follows every change to name, ID or raw type.
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"X"_s), first);
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"x"_s), nullptr) << "labels are case-sensitive";

    first->SetAccountName(u"Y"_s);
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"X"_s), second);
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"Y"_s), first);

    first->SetAccountName(u"X"_s);
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"X"_s), first) << "creation order, not order of renaming";

    first->SetAccountID(u"9"_s);
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"X:9"_s), first);
    second->SetAccountName(QString());
    second->SetAccountRawType(u"Checking"_s);
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"Checking"_s), second);
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"X"_s), nullptr);

    auto *t = new TParsedTransaction;
    // AssignAccount reuses the account found by label. Deleting that account then also frees t,
    // which is why the next label lookup must create a fresh account.
    EXPECT_EQ(t->AssignAccount(u"X:9"_s, u"other.csv"_s), first);
    delete first;
    EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"X:9"_s), nullptr) << "a destroyed account leaves the index";
    auto *later = new TParsedTransaction(u"X:9"_s, u"other.csv"_s);
    EXPECT_NE(later->Account(), nullptr) << "a new account, since t went with the old one";
    // Two accounts remain: second, and the one created for later.
    EXPECT_EQ(AccountRegistry().Count(), 2);
}

TEST_F(ModelTest, AssignAccountCreatesMovesAndReuses)
{
    TParsedAccount *visa = makeAccount(u"Visa"_s, u"1"_s);
    auto *t = new TParsedTransaction(u"Visa:1"_s, u"f.csv"_s);
    EXPECT_EQ(t->Account(), visa);

    // An unknown label makes AssignAccount create an account with the given file name. It moves t
    // out of its old account, so the transaction belongs to one account only.
    TParsedAccount *created = t->AssignAccount(u"Amex"_s, u"g.csv"_s);
    EXPECT_NE(created, visa);
    EXPECT_EQ(created->FileName(), u"g.csv"_s);
    EXPECT_FALSE(visa->HasTransactions());
    EXPECT_EQ(created->Transactions(), (QList<TParsedTransaction *>{t}));
    EXPECT_EQ(AccountRegistry().Count(), 2);

    // SwitchAccount(nullptr) returns nullptr and leaves the transaction where it was. A real
    // account moves the transaction there and returns that account.
    EXPECT_EQ(t->SwitchAccount(nullptr), nullptr);
    EXPECT_EQ(t->Account(), created);
    EXPECT_EQ(t->SwitchAccount(visa), visa);
    EXPECT_EQ(visa->TransactionCount(), 1);
    EXPECT_FALSE(created->HasTransactions());
}

TEST_F(ModelTest, AddTransactionIsIdempotentAndMovesBetweenAccounts)
{
    TParsedAccount *a = makeAccount(u"A"_s);
    TParsedAccount *b = makeAccount(u"B"_s);
    auto *t = new TParsedTransaction(a);
    // The constructor has already joined a, so adding t again must not list it twice.
    a->AddTransaction(t);
    EXPECT_EQ(a->TransactionCount(), 1);
    b->AddTransaction(t);
    EXPECT_EQ(t->Account(), b);
    EXPECT_EQ(a->TransactionCount(), 0) << "a transaction is in one account only";
    EXPECT_EQ(b->TransactionCount(), 1);
    // Removing a transaction from an account it is not in changes nothing.
    a->RemoveTransaction(t);
    EXPECT_EQ(b->TransactionCount(), 1) << "removing from a foreign account does nothing";
}

TEST_F(ModelTest, DestroyedAccountFreesTransactionsLastFirstThenNotifies)
{
    TParsedAccount *account = makeAccount(u"A"_s);
    auto *first = new TParsedTransaction(account);
    auto *second = new TParsedTransaction(account);
    Q_UNUSED(first);
    Q_UNUSED(second);
    std::vector<TParsedAccount *> told;
    // Both callbacks run when the account is destroyed. The second one checks that by then the
    // account has left the registry and freed its transactions.
    account->AddViewNotify([&told](TParsedAccount *sender) { told.push_back(sender); });
    account->AddViewNotify([&told](TParsedAccount *sender) {
        EXPECT_EQ(AccountRegistry().FindAccountByLabel(u"A"_s), nullptr) << "already out of the registry";
        EXPECT_FALSE(sender->HasTransactions()) << "transactions are gone before the notice";
        told.push_back(sender);
    });
    delete account;
    EXPECT_EQ(told, (std::vector<TParsedAccount *>{account, account}));
    EXPECT_EQ(AccountRegistry().Count(), 0);
}

TEST_F(ModelTest, AssignParentAccountFindsOrCreates)
{
    TParsedAccount *assets = makeAccount(u"Assets"_s);
    TParsedAccount *child = makeAccount(u"Checking"_s, u"1"_s);
    // AssignParentAccount reuses an account found by label and otherwise creates and registers a
    // new one. That is why the registry holds three accounts.
    EXPECT_EQ(child->AssignParentAccount(u"Assets"_s, u"f.csv"_s), assets);
    EXPECT_EQ(child->ParentAccount(), assets);
    TParsedAccount *created = child->AssignParentAccount(u"Holding"_s, u"g.csv"_s);
    EXPECT_NE(created, assets);
    EXPECT_EQ(child->ParentAccount(), created);
    EXPECT_EQ(AccountRegistry().Count(), 3);
}

// The account's earliest and latest dates, checked against a direct model of
// the rules (every change applied at once, a refresh after each removal) over
// random joins, leaves and date changes.
TEST_F(ModelTest, MinMaxDatesMatchTheImmediateRules)
{
    // Reference model of the account's date range. include lets any date replace a min of 0, but
    // otherwise ignores a date of 0, so 0, 45000 gives min 45000. A date changed in place is only
    // included, never retracted: moving 45010 to 45000 keeps max at 45010. A removal recomputes
    // over the remaining members, and an emptied list keeps its last range.
    struct Reference
    {
        std::vector<TParsedTransaction *> members;
        double min = 0, max = 0;
        void include(double d)
        {
            if (min == 0 || (d != 0 && min > d))
                min = d;
            if (d > max)
                max = d;
        }
        void refresh()
        {
            min = max = 0;
            for (TParsedTransaction *t : members)
                include(t->Date());
        }
    };

    // A fixed seed makes every run draw the same sequence, so a failing round and step can be
    // reproduced.
    std::mt19937 random(20260314);
    // The list includes 0 (no date) and a negative value to exercise the zero rule in include.
    const double dates[] = {0, 45000, 45001.5, 45010, 44990, -3, 45005};
    std::uniform_int_distribution<int> pickDate(0, 6);
    for (int round = 0; round < 20; ++round) {
        TParsedAccount *account = makeAccount(u"R"_s + QString::number(round));
        Reference reference;
        // The pool owns each transaction. All members still in the account are removed before the
        // pool frees them at the end of the round.
        std::vector<std::unique_ptr<TParsedTransaction>> pool;
        for (int step = 0; step < 60; ++step) {
            const int action = std::uniform_int_distribution<int>(0, 3)(random);
            // When no members remain, the step always adds, because the other two actions need a
            // member to pick.
            if (action == 0 || reference.members.empty()) {
                pool.push_back(std::make_unique<TParsedTransaction>());
                TParsedTransaction *t = pool.back().get();
                t->SetDate(dates[pickDate(random)]);
                account->AddTransaction(t);
                reference.members.push_back(t);
                reference.include(t->Date());
            } else {
                const size_t index = std::uniform_int_distribution<size_t>(0, reference.members.size() - 1)(random);
                TParsedTransaction *t = reference.members[index];
                if (action == 1) {
                    account->RemoveTransaction(t);
                    reference.members.erase(reference.members.begin() + std::ptrdiff_t(index));
                    if (!reference.members.empty())
                        reference.refresh();
                } else {
                    t->SetDate(dates[pickDate(random)]);
                    reference.include(t->Date());
                }
            }
            // The check runs every third step, and ASSERT stops at the first mismatch with the
            // round and step in the trace.
            if (step % 3 == 0) {
                SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
                ASSERT_EQ(account->MinDate(), reference.min);
                ASSERT_EQ(account->MaxDate(), reference.max);
            }
        }
        for (TParsedTransaction *t : reference.members)
            account->RemoveTransaction(t);
    }
}

TEST_F(ModelTest, DatelessTransactionsDoNotLowerTheMinimum)
{
    TParsedAccount *account = makeAccount(u"A"_s);
    auto *dated = new TParsedTransaction;
    dated->SetDate(45000);
    account->AddTransaction(dated);
    // A dateless transaction (date 0) joining after a dated one leaves both the minimum and the
    // maximum at 45000.
    auto *dateless = new TParsedTransaction(account);
    EXPECT_EQ(account->MinDate(), 45000);
    EXPECT_EQ(account->MaxDate(), 45000);
    Q_UNUSED(dateless);
}

TEST_F(ModelTest, LastLeavingTransactionKeepsTheDates)
{
    TParsedAccount *account = makeAccount(u"A"_s);
    auto *early = new TParsedTransaction;
    early->SetDate(100);
    auto *late = new TParsedTransaction;
    late->SetDate(200);
    account->AddTransaction(early);
    account->AddTransaction(late);
    // Deleting a member removes it from the account, and the range is recomputed over what
    // remains, so the minimum rises to 200.
    delete early;
    EXPECT_EQ(account->MinDate(), 200) << "refreshed over the remaining transaction";
    delete late;
    EXPECT_FALSE(account->HasTransactions());
    EXPECT_EQ(account->MinDate(), 200) << "no refresh once the list is empty";
    EXPECT_EQ(account->MaxDate(), 200);
}

// ---------------------------------------------------------------------------
// Names, classes, securities

TEST_F(ModelTest, NamesAreFoundIgnoringCaseAndKeepTheLastType)
{
    // Names get ListIDs "N<count>-1000" and are matched ignoring case. A later non-empty type
    // replaces the stored one and an empty type keeps it. The first spelling stays as the name.
    TParsedName *acme = RegisterName(u"Acme"_s, u"Vendor"_s);
    EXPECT_EQ(acme->ListID(), u"N1-1000"_s);
    EXPECT_EQ(acme->Prefix(), u"N"_s);
    EXPECT_EQ(RegisterName(u"ACME"_s, QString()), acme);
    EXPECT_EQ(acme->NameType(), u"Vendor"_s) << "an empty type keeps the old one";
    RegisterName(u"acme"_s, u"Customer"_s);
    EXPECT_EQ(GetNameType(u"Acme"_s, u"x"_s), u"Customer"_s);
    EXPECT_EQ(acme->Name(), u"Acme"_s) << "the first spelling stays";

    TParsedName *bob = RegisterName(u"Bob"_s, QString());
    EXPECT_EQ(bob->ListID(), u"N2-1000"_s);
    // GetNameType returns the default when the name is unknown or its stored type is empty.
    EXPECT_EQ(GetNameType(u"Bob"_s, u"Other"_s), u"Other"_s) << "empty type gives the default";
    EXPECT_EQ(GetNameType(u"Nobody"_s, u"Other"_s), u"Other"_s);
    EXPECT_EQ(FindName(u"BOB"_s), bob);
    EXPECT_EQ(FindName(u"Nobody"_s), nullptr);
    EXPECT_EQ(GetNameListID(u"Nobody"_s), QString());
    EXPECT_EQ(NameRegistry().Count(), 2);
}

TEST_F(ModelTest, ClassesHaveTheirOwnRegistry)
{
    // Classes use their own registry and the prefix C, so a class name is never found by FindName.
    TParsedName *east = RegisterClassName(u"East"_s);
    EXPECT_EQ(east->ListID(), u"C1-1000"_s);
    EXPECT_EQ(RegisterClassName(u"EAST"_s), east);
    EXPECT_EQ(FindClassName(u"east"_s), east);
    EXPECT_EQ(GetClassListID(u"East"_s), u"C1-1000"_s);
    EXPECT_EQ(FindName(u"East"_s), nullptr);
    EXPECT_EQ(GetClassListID(u"West"_s), QString());
}

TEST(ParsedName, SplitsAtTheFirstSpace)
{
    struct Case { QString name, stored, first, last; const char *rule; };
    // SetName trims the outer spaces and splits at the first inner space. The last name keeps
    // everything after it, extra spaces included: "John  Smith" gives "John" and " Smith".
    const Case cases[] = {
        {u"  John  Smith "_s, u"John  Smith"_s, u"John"_s, u" Smith"_s, "trimmed, second space kept"},
        {u"Cher"_s, u"Cher"_s, u"Cher"_s, QString(), "no space"},
        {u"Mary Ann Lee"_s, u"Mary Ann Lee"_s, u"Mary"_s, u"Ann Lee"_s, "first space only"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TParsedName name(u"N"_s, 0);
        name.SetName(c.name);
        EXPECT_EQ(name.Name(), c.stored);
        EXPECT_EQ(name.FirstName(), c.first);
        EXPECT_EQ(name.LastName(), c.last);
    }
}

TEST_F(ModelTest, SecuritiesAreRegisteredOncePerName)
{
    TParsedTransaction first;
    // Securities match by name, ignoring case and outer spaces, so these three transactions share
    // one entry. The entry keeps the first spelling as given, and its ID is the registry count as
    // text.
    first.SetSecurityName(u"  acme corp "_s);
    first.RegisterSecurityByName();
    TParsedTransaction second;
    second.SetSecurityName(u"ACME CORP"_s);
    second.SetTicker(u"ACM"_s);
    second.RegisterSecurityByName();
    TParsedTransaction third;
    third.SetSecurityName(u"Acme Corp"_s);
    third.RegisterSecurityByName();

    ASSERT_EQ(SecurityRegistry().Count(), 1);
    const TSecurity *security = SecurityRegistry().At(0);
    EXPECT_EQ(security->ID, u"1"_s);
    EXPECT_EQ(security->TypeID, u"INTERNAL"_s);
    EXPECT_EQ(security->Name, u"  acme corp "_s);
    // A ticker given by a later transaction fills the entry, and registering a transaction without
    // a ticker copies the entry's ticker into it.
    EXPECT_EQ(security->Ticker, u"ACM"_s) << "a later ticker is taken";
    EXPECT_EQ(third.Ticker(), u"ACM"_s) << "a missing ticker is filled in";
    EXPECT_EQ(first.SecurityID(), u"1"_s);
    EXPECT_EQ(first.SecurityType(), u"INTERNAL"_s);

    TParsedTransaction other;
    other.SetSecurityName(u"Beta"_s);
    other.RegisterSecurityByName();
    EXPECT_EQ(other.SecurityID(), u"2"_s);

    TParsedTransaction none;
    // A blank name registers nothing and leaves the SecurityID empty.
    none.SetSecurityName(u"   "_s);
    none.RegisterSecurityByName();
    EXPECT_EQ(SecurityRegistry().Count(), 2);
    EXPECT_EQ(none.SecurityID(), QString());
}

// ---------------------------------------------------------------------------
// Issue lines and text clean-up

TEST(AddIssue, FormatsRowAndSeverity)
{
    // A row above 0 adds "Row N: ". Severity 5 writes "Warning" and 10 writes "Critical". Any
    // other severity writes no word, which leaves two spaces before the dash.
    struct Case { int row; int severity; QString expected; const char *rule; };
    const Case cases[] = {
        {3, 5, u"Row 3: Warning - text"_s, "warning with row"},
        {12, 10, u"Row 12: Critical - text"_s, "critical with row"},
        {0, 10, u"Critical - text"_s, "row 0 has no row part"},
        {-1, 5, u"Warning - text"_s, "negative row has no row part"},
        {1, 7, u"Row 1:  - text"_s, "other severities have no word"},
    };
    QStringList lines;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        lines.clear();
        AddIssue(&lines, c.row, c.severity, u"text"_s);
        EXPECT_EQ(lines, QStringList{c.expected});
    }
    // A null list is accepted, and the call must just return.
    AddIssue(nullptr, 1, 5, u"text"_s);
}

TEST(CleanText, ReplacesDecorativeCharacters)
{
    struct Case { const char16_t *input; const char16_t *expected; const char *rule; };
    // Only the middle dot, the bullet and the left single quote are replaced. The right single
    // quote passes through unchanged.
    const Case cases[] = {
        {u"a\u00B7b", u"a-b", "middle dot"},
        {u"\u2022 item", u"- item", "bullet"},
        {u"\u2018quoted\u2019", u"'quoted\u2019", "left quote only"},
        {u"plain", u"plain", "untouched"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CleanText(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
    }
}
