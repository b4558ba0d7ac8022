#pragma once

#include "transactions/ParsedTransaction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The .qbj journal writer and the journal checks. Both read a journal list:
// transactions (not owned) sorted with QBJTransactionComparer, so that
// consecutive lines with the same entry number and date form one entry.
using TJournalList = QList<TParsedTransaction *>;

// "&", "<", ">" become entities, in that order; quotes stay.
QString EscapeXmlText(const QString &text);

// The account type word that rawType names (blanks and case ignored), e.g.
// "credit card" gives "CreditCard"; defaultText when none does.
QString NormalizeAccountType(const QString &rawType, const QString &defaultText);

// Appends the document, one line per entry, to lines. Always true.
bool BuildJournalDocument(const TJournalList &transactions, QStringList &lines);

// Streams the same document to fileName in pure ASCII (every other character
// as a numeric character reference), every line ending in CR LF. False when
// the file cannot be written; an existing file is then left as it was, and
// error (when given) holds the system's reason.
bool SaveJournalFile(const QString &fileName, const TJournalList &transactions, QString *error = nullptr);

// Journal order: numeric entry number, entry text, whole day, row.
// Negative, zero or positive like a three-way comparison.
using TTransactionComparer = std::function<int(const TParsedTransaction *, const TParsedTransaction *)>;
TTransactionComparer QBJTransactionComparer();
// Sorts a list into journal order (stable).
void SortJournalList(TJournalList &transactions);

// Journal order for a journal that is never held whole: the comparer's keys
// of each line (or of lines that always sort together) in list order, and
// the positions in journal order. Exports mostly come in journal order: a
// first walk can hand the keys in without keeping them, only to learn
// whether a second walk that keeps them is needed.
class TJournalOrder
{
public:
    enum class TKeys { Kept, Dropped };
    explicit TJournalOrder(TKeys keys);

    void add(const QString &entry, double date, int row);
    // The same for an entry number that is written as the plain decimal of
    // a number above 0.
    void addNumbered(int number, double date, int row);
    qsizetype size() const { return FCount; }
    // Already in journal order: order() gives every position in place.
    bool isSorted() const { return FSorted; }
    // The positions of the keys added, in journal order (stable); the keys
    // must have been kept unless they are sorted.
    std::vector<qsizetype> order() const;

private:
    struct TKey
    {
        int number;
        int row;
        double day;
        uint32_t text; // 1-based in FTexts; 0: the entry is empty or its number's plain text
    };
    void add(TKey key);
    bool less(const TKey &l, const TKey &r) const;
    QStringView entryText(const TKey &key, std::array<char16_t, 12> &digits) const;

    bool FKeep;
    std::vector<TKey> FKeys;
    QStringList FTexts;
    TKey FLast{};
    qsizetype FCount = 0;
    bool FSorted = true;
};

// Runs the line checks (date, memo length, account name, number and type,
// name type) at and above level; true when at least one reported. issues may
// be null.
bool CheckJournalLine(const TParsedTransaction *transaction, QStringList *issues, int level);

// Clears issues (when given), checks every line and every entry and returns
// the number of issues counted (one per line, however many checks fired). A
// line of the same source row and entry as the line before repeats none of
// that row's issues, and counts only for an issue of its own.
int CheckJournalEntries(const TJournalList &transactions, QStringList *issues, int level);

// Which check an issue comes from, for views that group and explain them.
enum class TJournalCheck {
    DateLooksWrong,
    AccountNameMissing,
    AccountNumberMissing,
    AccountTypeMissing,
    AccountTypeUnknown,
    NameTypeMissing,
    NameTypeUnknown,
    EntryDatesDiffer,
    EntryUnbalanced,
    MemoCut,
};

// One issue as the checks found it: the text of its issue line and what it
// concerns, a line's row or the rows of a whole entry.
struct TJournalIssue
{
    TJournalCheck Check = TJournalCheck::DateLooksWrong;
    JournalSeverity Severity = JournalSeverity::Critical;
    QString Text;    // as the issue line says it, without the row
    int Row = 0;     // the line's row; 0 for a whole entry
    QList<int> Rows; // a whole entry: the rows of its lines, in journal order
    QString Entry;   // a whole entry: its number, empty for lines without one
    double Date = 0; // a whole entry: its date
};
using TJournalIssueSink = std::function<void(const TJournalIssue &)>;

// How the issues name the day of lines without an entry number: 2024-03-01.
QString IssueDateText(double date);

// The same checks, handing each issue (every one an issue line says) to found too.
int CheckJournalEntries(const TJournalList &transactions, QStringList *issues, int level,
                        const TJournalIssueSink &found);

// The checks of CheckJournalEntries one line at a time, for a journal that is
// never held whole: hand in every line in journal order, then finish. A line
// may be gone once handed in. With entryRows, an unbalanced entry's issue
// names the rows of its lines, as CheckJournalEntries does for its found.
class TJournalCheckWalk
{
public:
    TJournalCheckWalk(int level, TJournalIssueSink found, bool entryRows = false);
    ~TJournalCheckWalk();
    TJournalCheckWalk(const TJournalCheckWalk &) = delete;
    TJournalCheckWalk &operator=(const TJournalCheckWalk &) = delete;

    void add(const TParsedTransaction &line);
    // Closes the last entry; the issues counted as CheckJournalEntries counts them.
    int finish();
    // The issues counted so far.
    int count() const { return FCount; }

private:
    struct TState;
    void closeEntry();

    int FLevel;
    TJournalIssueSink FFound;
    bool FEntryRows;
    int FCount = 0;
    std::unique_ptr<TState> FState;
};

// No issue at that level (9: Critical only).
bool IsJournalReady(const TJournalList &transactions, int level);
