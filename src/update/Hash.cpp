/*
 * Hashes a text key with Qt's process-wide global seed.
 */
#include "update/Hash.h"

size_t HashOfKey(const QString &key)
{
    return qHash(key, QHashSeed::globalSeed());
}
