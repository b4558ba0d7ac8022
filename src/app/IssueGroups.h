#pragma once

#include "journal/QBJParser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The Issues tab as groups a bookkeeper can act on: equal messages once,
// with their count, the rows they concern and what fixes them. The issue
// lines stay as they are; this only sorts what they say.

// What fixes a group, and so what the window does when it is clicked.
enum class TIssueAdvice {
    TypeStatementAccount, // focus "Statement account:"
    ChooseStatementType,  // focus the statement account's "Type:"
    ChoosePayeeNames,     // focus "Payee names:"
    ChooseAccountType,    // focus the type box of the accounts under "Map Accounts:"
    MapAccountColumn,     // rows without an account: the mapping, or the file
    FixNameTypeInFile,    // payees without a name type in a journal file
    CheckDateOrder,       // "Input dates:" or the rows' dates
    OneDatePerEntry,      // lines of one entry with several dates
    BalanceEntries,       // entries whose debits and credits differ
    DateToBook,           // an unticked row without a date is not booked
    SeeRows,              // any other message about rows
    SeeSource,            // a message about the source, without rows
};

// Rows First to Last, both included.
struct TRowRange
{
    int First = 0;
    int Last = 0;
    friend bool operator==(const TRowRange &, const TRowRange &) = default;
};

struct TIssueGroup
{
    JournalSeverity Severity = JournalSeverity::Critical;
    QString Text;           // the message; for unbalanced entries the message without its entry
    QList<TRowRange> Rows;  // the rows concerned: ascending ranges, apart from each other
    QStringList Entries;    // unbalanced entries: "#7", or the date of lines without a number
    int Count = 0;          // issues in the group
    TIssueAdvice Advice = TIssueAdvice::SeeRows;

    qsizetype RowCount() const;
    bool HasRow(int row) const; // a binary search over the ranges
};

// What the advice depends on besides the message.
struct TIssueContext
{
    bool Statement = false;        // the rows have no accounts of their own
    bool AccountChosen = false;    // a statement account is typed in
};

// Collects issues as the checks and the loads report them and groups them.
// Critical groups come first, then by their first row, then in the order met.
class TIssueGrouper
{
public:
    explicit TIssueGrouper(const TIssueContext &context);

    void Add(const TJournalIssue &issue);
    // An issue line of a load or of the undated rows: "Row N: Word - text" or "Word - text".
    void AddLine(const QString &line);

    // The groups, sorted; the grouper is empty afterwards.
    QList<TIssueGroup> TakeGroups();

private:
    TIssueGroup &groupFor(JournalSeverity severity, const QString &text, TIssueAdvice advice);
    TIssueGroup &groupForCheck(const TJournalIssue &issue, const QString &text);
    TIssueAdvice adviceFor(TJournalCheck check) const;

    TIssueContext FContext;
    QList<TIssueGroup> FGroups;
    // Looked up for each of a million issues: a check whose text never
    // varies finds its group by the check, the others by severity and text.
    QHash<int, qsizetype> FByCheck; // check * 16 + severity -> position in FGroups
    QHash<QString, qsizetype> FByText[2]; // Critical, Warning
};

// "Critical - ", "Warning - ": how an issue line names its severity.
QString IssueSeverityPrefix(JournalSeverity severity);

// "1–9, 12, 15–20": the ranges, at most maxParts of them; the rest is
// counted by moreText ("%1" stands for how many rows are left).
QString RowRangesText(const QList<TRowRange> &rows, int maxParts, const QString &moreText);
// The first maxParts entries joined by ", ", then moreText with the count left.
QString EntryListText(const QStringList &entries, int maxParts, const QString &moreText);
