#pragma once

#include <QHash>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TParsedAccount;
class TParsedTransaction;

// Parsed rows held compactly: the fields of a million statement rows as
// packed records of the values that are set, texts in one byte a character
// where they allow it, instead of a heap of objects and strings. A row goes
// in as a TParsedTransaction and comes out as one again, equal in every field
// and in its account. A row whose rarer parts are set (investment fields,
// split parts) is kept as the object it is.
class TRowStore
{
public:
    TRowStore();
    ~TRowStore();
    TRowStore(const TRowStore &) = delete;
    TRowStore &operator=(const TRowStore &) = delete;

    qsizetype size() const { return qsizetype(FRows.size()); }
    bool isEmpty() const { return FRows.empty(); }

    // Takes the row; tag is the caller's, one byte kept with it.
    void append(std::unique_ptr<TParsedTransaction> row, uint8_t tag = 0);
    void removeLast();
    uint8_t tag(qsizetype index) const;
    // Hands the row to change; when change returns true, the row is stored
    // again as changed.
    void update(qsizetype index, const std::function<bool(TParsedTransaction &)> &change);

    // Row index: the object of a row kept whole, else scratch filled with the
    // row (everything scratch held before is replaced).
    TParsedTransaction &load(qsizetype index, TParsedTransaction &scratch) const;
    // The object of a row kept whole, null for a packed one.
    TParsedTransaction *keptWhole(qsizetype index) const;

private:
    class TWriter;
    class TReader;
    struct TFields;
    static bool packable(const TParsedTransaction &row);
    void pack(const TParsedTransaction &row, uint8_t tag); // into FScratch
    char *reserve(qsizetype bytes);
    uint32_t accountIndex(TParsedAccount *account);

    std::vector<const char *> FRows;              // each row's record
    std::vector<uint32_t> FSizes;                 // and its size
    std::vector<std::unique_ptr<char[]>> FBlocks; // the records, never moved
    qsizetype FBlockUsed = 0;
    qsizetype FBlockSize = 0;
    std::vector<TParsedAccount *> FAccounts; // index 0 is no account
    QHash<const TParsedAccount *, uint32_t> FAccountIndex;
    TParsedAccount *FLastAccount = nullptr;  // rows of one account mostly follow each other
    uint32_t FLastAccountIndex = 0;
    std::vector<std::unique_ptr<TParsedTransaction>> FWhole;
    std::vector<char> FScratch; // one record while it is written
    std::unique_ptr<TParsedTransaction> FChanging; // a row while it is updated
};
