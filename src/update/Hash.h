#pragma once

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The hash of a text key, keyed with the process's random seed: with a
// fixed function (h * 33 + c) an archive can name its entries so that all
// of them share one chain, and opening it takes quadratic time.
size_t HashOfKey(const QString &key);

// A chained hash table keyed by text. The bucket count is a power of two,
// from 8, doubling (all entries rehashed) whenever the entry count exceeds
// the bucket count minus one before an insertion. Keys compare exactly.
template <typename TValue>
class THash
{
public:
    THash() : FBuckets(std::size_t(8)) {}

    int Count() const { return FCount; }

    // The value stored under key, or nullptr.
    const TValue *Find(const QString &key) const
    {
        const size_t hash = HashOfKey(key);
        for (const TEntry *e = FBuckets[bucketOf(hash)].get(); e; e = e->next.get())
            if (e->hash == hash && e->key == key)
                return &e->value;
        return nullptr;
    }

    // Stores value under key, replacing what was there.
    void Put(const QString &key, TValue value)
    {
        const size_t hash = HashOfKey(key);
        for (TEntry *e = FBuckets[bucketOf(hash)].get(); e; e = e->next.get()) {
            if (e->hash == hash && e->key == key) {
                e->value = std::move(value);
                return;
            }
        }
        if (FCount > FBuckets.size() - 1)
            grow();
        auto entry = std::make_unique<TEntry>();
        entry->hash = hash;
        entry->key = key;
        entry->value = std::move(value);
        std::unique_ptr<TEntry> &head = FBuckets[bucketOf(hash)];
        entry->next = std::move(head);
        head = std::move(entry);
        ++FCount;
    }

private:
    struct TEntry
    {
        std::unique_ptr<TEntry> next;
        size_t hash = 0;
        QString key;
        TValue value{};
    };

    int bucketOf(size_t hash) const { return int(hash & size_t(FBuckets.size() - 1)); }

    void grow()
    {
        std::vector<std::unique_ptr<TEntry>> old(FBuckets.size());
        for (int i = 0; i < FBuckets.size(); ++i)
            old[i] = std::move(FBuckets[i]);
        FBuckets = TBuckets(std::size_t(FBuckets.size()) * 2);
        for (std::unique_ptr<TEntry> &chain : old) {
            while (chain) {
                std::unique_ptr<TEntry> entry = std::move(chain);
                chain = std::move(entry->next);
                std::unique_ptr<TEntry> &head = FBuckets[bucketOf(entry->hash)];
                entry->next = std::move(head);
                head = std::move(entry);
            }
        }
    }

    struct TBuckets : std::vector<std::unique_ptr<TEntry>>
    {
        using std::vector<std::unique_ptr<TEntry>>::vector;
        int size() const { return int(std::vector<std::unique_ptr<TEntry>>::size()); }
    };

    TBuckets FBuckets;
    int FCount = 0;
};

// Text key to integer; absent keys read as 0.
class THashInteger
{
public:
    int Count() const { return FHash.Count(); }
    bool Contains(const QString &key) const { return FHash.Find(key) != nullptr; }
    int Get(const QString &key) const
    {
        const int *value = FHash.Find(key);
        return value ? *value : 0;
    }
    void Put(const QString &key, int value) { FHash.Put(key, value); }

private:
    THash<int> FHash;
};

// Text key to an object the table owns and frees.
template <typename TObject>
class THashObject
{
public:
    int Count() const { return FHash.Count(); }
    TObject *Get(const QString &key) const
    {
        const std::unique_ptr<TObject> *value = FHash.Find(key);
        return value ? value->get() : nullptr;
    }
    void Put(const QString &key, std::unique_ptr<TObject> object) { FHash.Put(key, std::move(object)); }

private:
    THash<std::unique_ptr<TObject>> FHash;
};

// Owning objects by integer index, kept as a THashObject keyed by the index's
// decimal text.
template <typename TObject>
class TObjectArray
{
public:
    int Count() const { return FHash.Count(); }
    TObject *Get(int index) const { return FHash.Get(QString::number(index)); }
    void Put(int index, std::unique_ptr<TObject> object)
    {
        FHash.Put(QString::number(index), std::move(object));
    }

private:
    THashObject<TObject> FHash;
};
