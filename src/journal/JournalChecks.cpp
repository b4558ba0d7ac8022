#include "journal/JournalWords.h"
#include "journal/QBJParser.h"

#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

constexpr double firstDayOf1900 = 2.0; // days since 1899-12-30

bool runs(int level, JournalSeverity severity)
{
    return level <= int(severity);
}

int64_t cents(double amount)
{
    return static_cast<int64_t>(std::nearbyint(amount * 100.0));
}

// Reports one check when it runs at this level and its condition holds.
class TLineReport
{
public:
    TLineReport(const TParsedTransaction &t, QStringList *issues, int level)
        : row(t.Row()), issues(issues), level(level)
    {
    }

    void check(bool condition, JournalSeverity severity, const QString &text)
    {
        if (runs(level, severity) && condition) {
            AddIssue(issues, row, severity, text);
            reported = true;
        }
    }

    bool reported = false;

private:
    int row;
    QStringList *issues;
    int level;
};

} // namespace

bool CheckJournalLine(const TParsedTransaction *transaction, QStringList *issues, int level)
{
    if (!transaction)
        return false;
    const TParsedTransaction &t = *transaction;
    const TParsedAccount *account = t.Account();
    const QString accountName = account ? account->AccountName() : QString();
    const QString accountNumber = account ? account->GetAccountID() : QString();
    const QString accountType = account ? account->FinalAccountRawType() : QString();

    TLineReport report(t, issues, level);
    report.check(t.Date() == 0 || t.Date() < firstDayOf1900, JournalSeverity::Warning, IssueDateLooksWrong());
    report.check(accountName.isEmpty(), JournalSeverity::Critical, IssueAccountNameMissing());
    report.check(accountNumber.isEmpty(), JournalSeverity::Critical, IssueAccountNumberMissing());
    report.check(accountType.isEmpty(), JournalSeverity::Critical, IssueAccountTypeMissing());
    report.check(!accountType.isEmpty() && NormalizeAccountType(accountType, QString()).isEmpty(),
                 JournalSeverity::Critical, IssueAccountTypeUnknown().replace(u"{type}"_s, accountType));
    report.check(!t.Payee().isEmpty() && t.NameType().isEmpty(), JournalSeverity::Critical,
                 IssueNameTypeMissing().replace(u"{payee}"_s, t.Payee()));
    return report.reported;
}

int CheckJournalEntries(const TJournalList &transactions, QStringList *issues, int level)
{
    if (issues)
        issues->clear();
    if (!runs(level, JournalSeverity::Critical))
        return 0;

    int count = 0;
    int64_t debits = 0;
    int64_t credits = 0;
    const auto closeEntry = [&](const TParsedTransaction &last) {
        if (std::llabs(debits - credits) > 1) {
            AddIssue(issues, 0, JournalSeverity::Critical, IssueEntryUnbalanced() + last.Entry());
            ++count;
        }
        debits = 0;
        credits = 0;
    };

    const TParsedTransaction *previous = nullptr;
    for (const TParsedTransaction *t : transactions) {
        if (previous) {
            const bool sameEntry = t->Entry() == previous->Entry();
            const bool sameDate = t->Date() == previous->Date();
            if (sameEntry && !sameDate) {
                AddIssue(issues, t->Row(), JournalSeverity::Critical, IssueEntryDatesDiffer());
                ++count;
            }
            if (!sameEntry || !sameDate)
                closeEntry(*previous);
        }
        debits += cents(t->AmountOut());
        credits += cents(t->AmountIn());
        if (CheckJournalLine(t, issues, level))
            ++count;
        previous = t;
    }
    if (previous)
        closeEntry(*previous);
    return count;
}

bool IsJournalReady(const TJournalList &transactions, int level)
{
    return CheckJournalEntries(transactions, nullptr, level) == 0;
}
