#include "journal/JournalWords.h"
#include "journal/NumberText.h"
#include "journal/QBJParser.h"
#include "services/CancelPoint.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

constexpr double firstDayOf1900 = 2.0; // days since 1899-12-30

bool runs(int level, JournalSeverity severity)
{
    return level <= int(severity);
}

// An entry's totals in the cents the writer prints. A line whose amount
// cannot be counted in cents leaves the entry unbalanced: nothing can
// vouch for what the file then says.
struct TEntryTotals
{
    int64_t debits = 0;
    int64_t credits = 0;
    bool countable = true;

    void add(double amount)
    {
        if (amount == 0)
            return; // not written
        int64_t cents = 0;
        if (!TNumberText::cents(std::abs(amount), cents) || !countable) {
            countable = false;
            return;
        }
        int64_t &side = amount < 0 ? debits : credits;
        countable = !__builtin_add_overflow(side, cents, &side);
    }

    bool balanced() const { return countable && std::llabs(debits - credits) <= 1; }
};

// Both values go in where the text's placeholders stand, the later first,
// so neither value is read as a placeholder.
QString nameTypeUnknownText(const QString &nameType, const QString &payee)
{
    QString text = IssueNameTypeUnknown();
    const qsizetype typeAt = text.indexOf(u"{type}"_s);
    const qsizetype payeeAt = text.indexOf(u"{payee}"_s);
    const auto fill = [&](qsizetype at, qsizetype length, const QString &value) { text.replace(at, length, value); };
    if (typeAt > payeeAt) {
        fill(typeAt, 6, nameType);
        fill(payeeAt, 7, payee);
    } else {
        fill(payeeAt, 7, payee);
        fill(typeAt, 6, nameType);
    }
    return text;
}

// What the lines of one source row have reported so far within an entry. A
// row that becomes several lines of one entry (a statement row and its
// offset) has one date and one payee: a fault of those is the row's, said once.
struct TRowIssues
{
    int row = 0;
    QStringList texts;

    void startLine(const TParsedTransaction &t, bool sameEntry)
    {
        if (!sameEntry || t.Row() != row || t.Row() < 1)
            texts.clear();
        row = t.Row();
    }
};

// Where the issues of one walk go: the issue lines, and each issue to the
// sink when one is given.
struct TIssueOutput
{
    QStringList *lines = nullptr;
    const TJournalIssueSink *sink = nullptr;

    void add(TJournalIssue issue) const
    {
        AddIssue(lines, issue.Row, issue.Severity, issue.Text);
        if (sink && *sink)
            (*sink)(issue);
    }
};

// Reports one check when it runs at this level and its condition holds.
class TLineReport
{
public:
    TLineReport(const TParsedTransaction &t, const TIssueOutput &output, int level, TRowIssues *said)
        : row(t.Row()), output(output), level(level), said(said)
    {
    }

    void check(bool condition, TJournalCheck kind, JournalSeverity severity, const QString &text)
    {
        if (!runs(level, severity) || !condition)
            return;
        if (said) {
            if (said->texts.contains(text))
                return;
            said->texts << text;
        }
        TJournalIssue issue;
        issue.Check = kind;
        issue.Severity = severity;
        issue.Text = text;
        issue.Row = row;
        output.add(std::move(issue));
        reported = true;
    }

    bool reported = false;

private:
    int row;
    const TIssueOutput &output;
    int level;
    TRowIssues *said;
};

// What one walk over a list keeps from line to line. Accounts do not change
// during a walk, and a few of them take every line: each account's type word
// is looked up once.
struct TWalk
{
    TRowIssues said;
    QHash<const TParsedAccount *, bool> typeKnown;

    bool knows(const TParsedAccount *account, const QString &type)
    {
        auto known = typeKnown.constFind(account);
        if (known == typeKnown.cend())
            known = typeKnown.insert(account, !NormalizeAccountType(type, QString()).isEmpty());
        return known.value();
    }
};

bool checkLine(const TParsedTransaction &t, const TIssueOutput &output, int level, TWalk *walk)
{
    const TParsedAccount *account = t.Account();
    const QString accountName = account ? account->AccountName() : QString();
    const QString accountNumber = account ? account->FinalAccountID() : QString();
    const QString accountType = account ? account->FinalAccountRawType() : QString();

    TLineReport report(t, output, level, walk ? &walk->said : nullptr);
    report.check(t.Date() == 0 || t.Date() < firstDayOf1900, TJournalCheck::DateLooksWrong, JournalSeverity::Warning,
                 IssueDateLooksWrong());
    report.check(t.Memo().size() > JournalMemoLimit, TJournalCheck::MemoCut, JournalSeverity::Warning, IssueMemoCut());
    report.check(accountName.isEmpty(), TJournalCheck::AccountNameMissing, JournalSeverity::Critical,
                 IssueAccountNameMissing());
    report.check(accountNumber.isEmpty(), TJournalCheck::AccountNumberMissing, JournalSeverity::Critical,
                 IssueAccountNumberMissing());
    report.check(accountType.isEmpty(), TJournalCheck::AccountTypeMissing, JournalSeverity::Critical,
                 IssueAccountTypeMissing());
    // The texts with a placeholder are only built for a line that needs them.
    const bool typeUnknown = !accountType.isEmpty() && (walk ? !walk->knows(account, accountType)
                                                            : NormalizeAccountType(accountType, QString()).isEmpty());
    report.check(typeUnknown, TJournalCheck::AccountTypeUnknown, JournalSeverity::Critical,
                 typeUnknown ? IssueAccountTypeUnknown().replace(u"{type}"_s, accountType) : QString());
    const bool nameTypeMissing = !t.Payee().isEmpty() && t.NameType().isEmpty();
    report.check(nameTypeMissing, TJournalCheck::NameTypeMissing, JournalSeverity::Critical,
                 nameTypeMissing ? IssueNameTypeMissing().replace(u"{payee}"_s, t.Payee()) : QString());
    const bool nameTypeUnknown = !t.Payee().isEmpty() && !t.NameType().isEmpty() && !IsJournalNameType(t.NameType());
    report.check(nameTypeUnknown, TJournalCheck::NameTypeUnknown, JournalSeverity::Critical,
                 nameTypeUnknown ? nameTypeUnknownText(t.NameType(), t.Payee()) : QString());
    return report.reported;
}

// An entry is named by its number; lines without one by their date.
QString unbalancedText(const QString &entry, double date)
{
    if (!entry.isEmpty())
        return IssueEntryUnbalanced() + entry;
    return IssueDateUnbalanced().replace(u"{date}"_s, IssueDateText(date));
}

} // namespace

QString IssueDateText(double date)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(date))).toString(Qt::ISODate);
}

bool CheckJournalLine(const TParsedTransaction *transaction, QStringList *issues, int level)
{
    return transaction && checkLine(*transaction, TIssueOutput{issues, nullptr}, level, nullptr);
}

// What the walk keeps of the line before: the values, not the line, which
// may be gone by the time the next one comes.
struct TJournalCheckWalk::TState
{
    TWalk walk;
    TEntryTotals totals;
    bool hasPrevious = false;
    QString previousEntry;
    double previousDate = 0;
    QList<int> entryRows; // the rows of the entry being summed, when asked for
};

TJournalCheckWalk::TJournalCheckWalk(int level, TJournalIssueSink found, bool entryRows)
    : FLevel(level), FFound(std::move(found)), FEntryRows(entryRows), FState(std::make_unique<TState>())
{
}

TJournalCheckWalk::~TJournalCheckWalk() = default;

void TJournalCheckWalk::add(const TParsedTransaction &t)
{
    if (!runs(FLevel, JournalSeverity::Critical))
        return;
    TState &s = *FState;
    const TIssueOutput output{nullptr, &FFound};
    const bool sameEntry = s.hasPrevious && t.Entry() == s.previousEntry;
    const bool sameDate = s.hasPrevious && t.Date() == s.previousDate;
    s.walk.said.startLine(t, sameEntry && sameDate);
    if (s.hasPrevious) {
        // Lines without an entry number form one entry per date, as the
        // writer groups them: a new date is no fault there.
        if (sameEntry && !sameDate && !t.Entry().isEmpty()) {
            TJournalIssue issue;
            issue.Check = TJournalCheck::EntryDatesDiffer;
            issue.Text = IssueEntryDatesDiffer();
            issue.Row = t.Row();
            output.add(std::move(issue));
            ++FCount;
        }
        if (!sameEntry || !sameDate)
            closeEntry();
    }
    s.totals.add(t.Amount());
    if (FEntryRows)
        s.entryRows << t.Row();
    if (checkLine(t, output, FLevel, &s.walk))
        ++FCount;
    s.hasPrevious = true;
    if (!sameEntry)
        s.previousEntry = t.Entry();
    s.previousDate = t.Date();
}

int TJournalCheckWalk::finish()
{
    if (FState->hasPrevious)
        closeEntry();
    FState->hasPrevious = false;
    return FCount;
}

void TJournalCheckWalk::closeEntry()
{
    TState &s = *FState;
    if (!s.totals.balanced()) {
        TJournalIssue issue;
        issue.Check = TJournalCheck::EntryUnbalanced;
        issue.Text = unbalancedText(s.previousEntry, s.previousDate);
        issue.Entry = s.previousEntry;
        issue.Date = s.previousDate;
        issue.Rows = s.entryRows;
        TIssueOutput{nullptr, &FFound}.add(std::move(issue));
        ++FCount;
    }
    s.totals = TEntryTotals();
    s.entryRows.clear();
}

int CheckJournalEntries(const TJournalList &transactions, QStringList *issues, int level)
{
    return CheckJournalEntries(transactions, issues, level, {});
}

int CheckJournalEntries(const TJournalList &transactions, QStringList *issues, int level,
                        const TJournalIssueSink &found)
{
    if (issues)
        issues->clear();
    const TIssueOutput output{issues, &found};
    TJournalCheckWalk walk(level, [&output](const TJournalIssue &issue) { output.add(issue); }, bool(found));
    for (qsizetype line = 0; line < transactions.size(); ++line) {
        if (CancelRequestedAt(line))
            return walk.count(); // the load that asked is being undone
        walk.add(*transactions[line]);
    }
    return walk.finish();
}

bool IsJournalReady(const TJournalList &transactions, int level)
{
    return CheckJournalEntries(transactions, nullptr, level) == 0;
}
