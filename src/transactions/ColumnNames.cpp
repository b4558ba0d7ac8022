/*
 * Keeps one function-local static TColumnNames, shared by the read-only accessor, the writable
 * accessor and the reset.
 */
#include "transactions/ColumnNames.h"

namespace {

TColumnNames &current()
{
    static TColumnNames names;
    return names;
}

} // namespace

const TColumnNames &ColumnNames()
{
    return current();
}

TColumnNames &MutableColumnNames()
{
    return current();
}

void ResetColumnNames()
{
    current() = TColumnNames();
}
