/*
 * Counts the entries of an ordered journal list and sums its debit amounts in cents, then formats
 * such a total for display.
 */
#include "journal/JournalSummary.h"

#include "journal/NumberText.h"
#include "transactions/PatternFormat.h"

#include <cmath>

TJournalSummary SummarizeJournal(const TJournalList &transactions)
{
    TJournalSummary summary;
    const TParsedTransaction *previous = nullptr;
    for (const TParsedTransaction *t : transactions) {
        // Only neighbouring lines are compared, so one entry number split by another entry counts
        // twice.
        if (!previous || t->Entry() != previous->Entry() || t->Date() != previous->Date())
            ++summary.Entries;
        // The writer makes a line with a negative amount a debit line.
        int64_t cents = 0;
        // A line whose amount does not convert to cents is left out of the total.
        if (t->Amount() < 0 && TNumberText::cents(std::abs(t->Amount()), cents))
            summary.TotalCents += cents;
        previous = t;
    }
    return summary;
}

QString FormatJournalTotal(int64_t cents)
{
    // For example, 123450 cents becomes 1234.5, shown as "1,234.50".
    return formatNumberPattern(double(cents) / 100.0, QStringLiteral(",0.00;-,0.00"));
}
