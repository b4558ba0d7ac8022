#pragma once

// The fields column names are matched against, with the passes that match
// them; shared by the statement and the journal-line rules of header matching.

#include "mapping/CSVConfig.h"
#include "mapping/MatchHelper.h"

#include <array>
#include <vector>

struct TMatchPass
{
    bool HasToBeExact;
    bool HastoStartWith;
    int Index; // 0, 1, 2: which date keyword list
    TMatchFit LeastFit;
};

// Keywords filling a whole name or word are tried in every pass before any
// keyword inside a longer word ("TRANS" in "Transfer ID" must not take the
// date from "Sale Date"); the ignored columns are set aside once per kind.
inline constexpr std::array kPasses = {
    TMatchPass{true, true, 0, TMatchFit::WholeHeader}, // exact
    TMatchPass{false, true, 1, TMatchFit::WholeWord},  // starting text
    TMatchPass{false, false, 2, TMatchFit::WholeWord}, // contained text
    TMatchPass{false, true, 1, TMatchFit::InsideWord},
    TMatchPass{false, false, 2, TMatchFit::InsideWord},
};

// JournalOnly fields are matched whole, after the passes, and only when an
// entry column was found; AccountPair fields are claimed before the passes,
// both or neither.
enum class TFieldRule { Plain, Date, AmountWhenNoMoneyColumn, ExactOnly, JournalOnly, AccountPair };

struct THeaderField
{
    QString TCSVConfig::*Member;
    const QString *Keywords;
    const QString *Negative;
    TFieldRule Rule;
};

// Tried in this order in every pass: a column taken by an earlier field is
// excluded from all later fields and passes. A member listed twice takes
// the column of whichever entry matches first.
const std::vector<THeaderField> &HeaderFields();

// Position of the column found for each field of HeaderFields(), or -1.
using TFoundColumns = std::vector<int>;

// Positions of the money fields in HeaderFields().
inline constexpr size_t kAmountInIndex = 1;
inline constexpr size_t kAmountOutIndex = 2;
inline constexpr size_t kAmountIndex = 3;

// True when a field writing member has found its column.
bool MemberFound(QString TCSVConfig::*member, const TFoundColumns &found);
