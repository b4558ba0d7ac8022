#pragma once

#include "journal/QBJParser.h"

#include <QString>

#include <cstdint>

// What a written journal holds, for the line that tells the user: the
// entries the file carries and the money they move.
struct TJournalSummary
{
    int Entries = 0;       // one per run of lines with the same entry number and date, as the writer groups them
    int64_t TotalCents = 0; // the debit side of all entries together, in cents
};

TJournalSummary SummarizeJournal(const TJournalList &transactions);

// A total as the review list shows amounts: regional separators, grouped
// thousands, two decimals ("1,234.50").
QString FormatJournalTotal(int64_t cents);
