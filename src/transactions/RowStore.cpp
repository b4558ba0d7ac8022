#include "transactions/RowStore.h"

#include "transactions/ParsedTransaction.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Records are cut from blocks of this size; small enough to come from the
// heap the source lines give back while the rows go in.
constexpr qsizetype kBlockSize = 64 * 1024;

// Record flags.
enum TFlag : uint16_t {
    Touched = 1 << 0,
    SplitPart = 1 << 1,
    SplitParent = 1 << 2,
    IsAdjustment = 1 << 3,
    Billable = 1 << 4,
    HasCategory = 1 << 5,
    HasMemo = 1 << 6,
    HasAmount = 1 << 7,
    Whole = 1 << 8,          // the row is kept as its object
    MemoIsRawMemo = 1 << 9,  // Memo shares RawMemo's text
    PayeeIsMapped = 1 << 10, // MappedPayee shares Payee's text
    JournalTexts = 1 << 11,  // the row has its journal texts part
};

// Numbers that follow the head, each only when it differs from a new row's.
enum TNumber : uint16_t {
    Rate = 1 << 0,
    Balance = 1 << 1,
    SplitAmount = 1 << 2,
    Row = 1 << 3,
    Id = 1 << 4,
    TransactionType = 1 << 5,
    Category = 1 << 6,
    AlreadyAdded = 1 << 7,
};

// The dates and amounts stand in every record, so the end of a source can
// change them in place (another sign, a date read again).
struct TRecordHead
{
    double date = 0;
    double initiatedDate = 0;
    double amountIn = 0;
    double amountOut = 0;
    uint32_t account = 0; // index in the store's accounts, or of the whole row
    uint16_t texts = 0;   // bit i: text i is stored
    uint16_t flags = 0;
    uint16_t numbers = 0; // which numbers follow
    uint8_t tag = 0;
};

} // namespace

// The record of one row: the head, the numbers set, then each stored text as
// its length (with a bit for two bytes a character) and its characters.
class TRowStore::TWriter
{
public:
    explicit TWriter(std::vector<char> &out) : out(out) { out.resize(sizeof(TRecordHead)); }

    TRecordHead head;

    void number(TNumber bit, double value)
    {
        head.numbers |= bit;
        put(&value, sizeof value);
    }

    void integer(TNumber bit, int value)
    {
        head.numbers |= bit;
        put(&value, sizeof value);
    }

    void text(int field, const QString &value)
    {
        if (value.isEmpty())
            return;
        head.texts |= uint16_t(1u << field);
        const char16_t *chars = reinterpret_cast<const char16_t *>(value.constData());
        const qsizetype n = value.size();
        char16_t all = 0;
        for (qsizetype i = 0; i < n; ++i)
            all |= chars[i];
        const bool wide = all > 0xFF;
        length((uint64_t(n) << 1) | (wide ? 1 : 0));
        if (wide) {
            put(chars, n * 2);
            return;
        }
        const size_t at = out.size();
        out.resize(at + size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            out[at + size_t(i)] = char(chars[i]);
    }

    void finish() { std::memcpy(out.data(), &head, sizeof head); }

private:
    void put(const void *data, size_t bytes)
    {
        const size_t at = out.size();
        out.resize(at + bytes);
        std::memcpy(out.data() + at, data, bytes);
    }

    void length(uint64_t value)
    {
        while (value >= 0x80) {
            out.push_back(char(0x80 | (value & 0x7F)));
            value >>= 7;
        }
        out.push_back(char(value));
    }

    std::vector<char> &out;
};

class TRowStore::TReader
{
public:
    explicit TReader(const char *record) : at(record + sizeof(TRecordHead)) { std::memcpy(&head, record, sizeof head); }

    TRecordHead head;

    double number(TNumber bit, double otherwise)
    {
        if (!(head.numbers & bit))
            return otherwise;
        double value = 0;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }

    int integer(TNumber bit)
    {
        if (!(head.numbers & bit))
            return 0;
        int value = 0;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }

    // Leaves target's characters alone when they are the same already (the
    // date of a run of rows), so a string shared elsewhere stays shared.
    void text(int field, QString &target)
    {
        if (!(head.texts & (1u << field))) {
            if (!target.isEmpty())
                target.clear();
            return;
        }
        const uint64_t header = length();
        const qsizetype n = qsizetype(header >> 1);
        if (header & 1) {
            if (target.size() != n || std::memcmp(target.constData(), at, size_t(n) * 2) != 0) {
                target.resize(n);
                std::memcpy(target.data(), at, size_t(n) * 2);
            }
            at += n * 2;
            return;
        }
        const auto *bytes = reinterpret_cast<const uchar *>(at);
        at += n;
        if (target.size() == n) {
            const QChar *chars = target.constData();
            qsizetype i = 0;
            while (i < n && chars[i].unicode() == bytes[i])
                ++i;
            if (i == n)
                return;
        }
        target.resize(n);
        QChar *chars = target.data();
        for (qsizetype i = 0; i < n; ++i)
            chars[i] = QChar(char16_t(bytes[i]));
    }

private:
    uint64_t length()
    {
        uint64_t value = 0;
        int shift = 0;
        uchar byte = 0;
        do {
            byte = uchar(*at++);
            value |= uint64_t(byte & 0x7F) << shift;
            shift += 7;
        } while (byte & 0x80);
        return value;
    }

    const char *at;
};

// The fields of TParsedTransaction a record holds, in record order.
struct TRowStore::TFields
{
    using TTextField = QString TParsedTransaction::*;
    using TJournalField = QString TParsedTransaction::TJournalTexts::*;

    // The texts of every row, then those of its journal texts part. A text
    // that repeats the one before it in a pair (the memo its raw memo, the
    // mapped payee the payee) is not stored again: the row gets the same
    // string back.
    static constexpr std::array<TTextField, 11> rowTexts = {
        &TParsedTransaction::FRawDate,   &TParsedTransaction::FRawJustCategory, &TParsedTransaction::FRawMemo,
        &TParsedTransaction::FMemo,      &TParsedTransaction::FPayee,           &TParsedTransaction::FRawName,
        &TParsedTransaction::FReference, &TParsedTransaction::FCheckNum,        &TParsedTransaction::FTransType,
        &TParsedTransaction::FMappedPayee, &TParsedTransaction::FMappedCategory};
    static constexpr int memoField = 3;
    static constexpr int mappedPayeeField = 9;

    static constexpr std::array<TJournalField, 5> journalTexts = {
        &TParsedTransaction::TJournalTexts::FRawClass, &TParsedTransaction::TJournalTexts::FParentClass,
        &TParsedTransaction::TJournalTexts::FRawTag, &TParsedTransaction::TJournalTexts::FNameType,
        &TParsedTransaction::TJournalTexts::FEntry};

    struct TFlagField
    {
        bool TParsedTransaction::*field;
        TFlag flag;
    };
    static constexpr std::array<TFlagField, 8> flags = {{
        {&TParsedTransaction::FTouched, Touched},
        {&TParsedTransaction::FSplitPart, SplitPart},
        {&TParsedTransaction::FSplitParent, SplitParent},
        {&TParsedTransaction::FIsAdjustment, IsAdjustment},
        {&TParsedTransaction::FBillable, Billable},
        {&TParsedTransaction::FHasCategory, HasCategory},
        {&TParsedTransaction::FHasMemo, HasMemo},
        {&TParsedTransaction::FHasAmount, HasAmount},
    }};
};

namespace {

// Two texts are one when they are the same characters; the row then gets
// one string for both, as the parse gave it.
bool sameText(const QString &a, const QString &b)
{
    return a.constData() == b.constData() || a == b;
}

} // namespace

TRowStore::TRowStore()
{
    FAccounts.push_back(nullptr);
}

TRowStore::~TRowStore() = default;

// Investment fields and split parts are rare and have owners and registries
// of their own: such a row stays the object it is.
bool TRowStore::packable(const TParsedTransaction &t)
{
    return !t.FInvestment && !(t.FSplit && !t.FSplit->isEmpty()) && !t.FSplitOwner;
}

void TRowStore::pack(const TParsedTransaction &t, uint8_t tag)
{
    TWriter record(FScratch);
    record.head.tag = tag;
    for (const TFields::TFlagField &f : TFields::flags)
        if (t.*(f.field))
            record.head.flags |= f.flag;
    record.head.account = accountIndex(t.FAccount);
    record.head.date = t.FDate;
    record.head.initiatedDate = t.FInitiatedDate;
    record.head.amountIn = t.FAmountIn;
    record.head.amountOut = t.FAmountOut;
    if (t.FRate != 1.0)
        record.number(Rate, t.FRate);
    if (t.FBalance != 0)
        record.number(Balance, t.FBalance);
    if (t.FSplitAmount != 0)
        record.number(SplitAmount, t.FSplitAmount);
    for (const auto &[bit, value] : {std::pair{Row, t.FRow}, {Id, t.FId}, {TransactionType, t.FTransactionType},
                                     {Category, t.FCategory}, {AlreadyAdded, t.FAlreadyAdded}})
        if (value != 0)
            record.integer(bit, value);
    const auto &fields = TFields::rowTexts;
    for (int i = 0; i < int(fields.size()); ++i) {
        if (i == TFields::memoField && sameText(t.FMemo, t.FRawMemo)) {
            record.head.flags |= MemoIsRawMemo;
            continue;
        }
        if (i == TFields::mappedPayeeField && sameText(t.FMappedPayee, t.FPayee)) {
            record.head.flags |= PayeeIsMapped;
            continue;
        }
        record.text(i, t.*(fields[size_t(i)]));
    }
    if (t.FJournal) {
        record.head.flags |= JournalTexts;
        const auto &journal = TFields::journalTexts;
        for (int i = 0; i < int(journal.size()); ++i)
            record.text(int(fields.size()) + i, (*t.FJournal).*(journal[size_t(i)]));
    }
    record.finish();
}

void TRowStore::append(std::unique_ptr<TParsedTransaction> row, uint8_t tag)
{
    if (packable(*row)) {
        pack(*row, tag);
    } else {
        TWriter record(FScratch);
        record.head.tag = tag;
        record.head.flags = Whole;
        record.head.account = uint32_t(FWhole.size());
        record.finish();
        FWhole.push_back(std::move(row));
    }
    char *stored = reserve(qsizetype(FScratch.size()));
    std::memcpy(stored, FScratch.data(), FScratch.size());
    FRows.push_back(stored);
    FSizes.push_back(uint32_t(FScratch.size()));
}

// A changed row packs to a record of the size it had (its texts stay, and
// the numbers that change stand in every record); one that no longer packs
// is kept whole from then on.
void TRowStore::update(qsizetype index, const std::function<bool(TParsedTransaction &)> &change)
{
    if (TParsedTransaction *whole = keptWhole(index)) {
        change(*whole);
        return;
    }
    if (!FChanging)
        FChanging = std::make_unique<TParsedTransaction>();
    if (!change(load(index, *FChanging)))
        return;
    char *record = const_cast<char *>(FRows[size_t(index)]);
    if (packable(*FChanging)) {
        pack(*FChanging, tag(index));
        if (FScratch.size() == FSizes[size_t(index)]) {
            std::memcpy(record, FScratch.data(), FScratch.size());
            return;
        }
    }
    TRecordHead head;
    std::memcpy(&head, record, sizeof head);
    head.flags = Whole;
    head.account = uint32_t(FWhole.size());
    std::memcpy(record, &head, sizeof head);
    FWhole.push_back(std::move(FChanging));
}

void TRowStore::removeLast()
{
    if (FRows.empty())
        return;
    TReader record(FRows.back());
    if (record.head.flags & Whole)
        FWhole.pop_back();
    FRows.pop_back();
    FSizes.pop_back();
}

uint8_t TRowStore::tag(qsizetype index) const
{
    return TReader(FRows[size_t(index)]).head.tag;
}

TParsedTransaction *TRowStore::keptWhole(qsizetype index) const
{
    const TReader record(FRows[size_t(index)]);
    return (record.head.flags & Whole) ? FWhole[record.head.account].get() : nullptr;
}

TParsedTransaction &TRowStore::load(qsizetype index, TParsedTransaction &t) const
{
    TReader record(FRows[size_t(index)]);
    if (record.head.flags & Whole)
        return *FWhole[record.head.account];
    for (const TFields::TFlagField &f : TFields::flags)
        t.*(f.field) = (record.head.flags & f.flag) != 0;
    t.FDate = record.head.date;
    t.FInitiatedDate = record.head.initiatedDate;
    t.FAmountIn = record.head.amountIn;
    t.FAmountOut = record.head.amountOut;
    t.FRate = record.number(Rate, 1.0);
    t.FBalance = record.number(Balance, 0);
    t.FSplitAmount = record.number(SplitAmount, 0);
    t.FRow = record.integer(Row);
    t.FId = record.integer(Id);
    t.FTransactionType = record.integer(TransactionType);
    t.FCategory = record.integer(Category);
    t.FAlreadyAdded = record.integer(AlreadyAdded);
    const auto &fields = TFields::rowTexts;
    for (int i = 0; i < int(fields.size()); ++i) {
        if (i == TFields::memoField && (record.head.flags & MemoIsRawMemo))
            t.FMemo = t.FRawMemo;
        else if (i == TFields::mappedPayeeField && (record.head.flags & PayeeIsMapped))
            t.FMappedPayee = t.FPayee;
        else
            record.text(i, t.*(fields[size_t(i)]));
    }
    if (record.head.flags & JournalTexts) {
        if (!t.FJournal)
            t.FJournal = std::make_unique<TParsedTransaction::TJournalTexts>();
        const auto &journal = TFields::journalTexts;
        for (int i = 0; i < int(journal.size()); ++i)
            record.text(int(fields.size()) + i, (*t.FJournal).*(journal[size_t(i)]));
    } else {
        t.FJournal.reset();
    }
    t.FInvestment.reset();
    t.FSplit.reset();
    TParsedAccount *account = FAccounts[record.head.account];
    if (account)
        t.moveTo(account);
    else if (t.FAccount)
        t.FAccount->RemoveTransaction(&t);
    return t;
}

uint32_t TRowStore::accountIndex(TParsedAccount *account)
{
    if (!account)
        return 0;
    if (account == FLastAccount)
        return FLastAccountIndex;
    uint32_t &index = FAccountIndex[account];
    if (!index) {
        index = uint32_t(FAccounts.size());
        FAccounts.push_back(account);
    }
    FLastAccount = account;
    FLastAccountIndex = index;
    return index;
}

char *TRowStore::reserve(qsizetype bytes)
{
    if (FBlocks.empty() || FBlockUsed + bytes > FBlockSize) {
        FBlockSize = std::max(kBlockSize, bytes);
        FBlocks.push_back(std::make_unique<char[]>(size_t(FBlockSize)));
        FBlockUsed = 0;
    }
    char *at = FBlocks.back().get() + FBlockUsed;
    FBlockUsed += bytes;
    return at;
}
