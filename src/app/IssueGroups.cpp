#include "app/IssueGroups.h"

#include "journal/JournalWords.h"

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

struct TParsedLine
{
    int Row = 0;
    JournalSeverity Severity = JournalSeverity::Warning;
    QString Text;
};

// "Row N: Word - text" or "Word - text"; a line of another shape is a
// Warning about the source as it stands.
TParsedLine parseLine(const QString &line)
{
    static const QString critical = IssueSeverityPrefix(JournalSeverity::Critical);
    static const QString warning = IssueSeverityPrefix(JournalSeverity::Warning);
    TParsedLine parsed;
    QStringView rest(line);
    if (rest.startsWith(u"Row ")) {
        const qsizetype colon = rest.indexOf(u':');
        bool ok = false;
        const int row = colon > 4 ? rest.sliced(4, colon - 4).toInt(&ok) : 0;
        if (ok && colon + 2 <= rest.size()) {
            parsed.Row = row;
            rest = rest.sliced(colon + 2);
        }
    }
    if (rest.startsWith(critical)) {
        parsed.Severity = JournalSeverity::Critical;
        rest = rest.sliced(critical.size());
    } else if (rest.startsWith(warning)) {
        rest = rest.sliced(warning.size());
    }
    parsed.Text = rest.toString();
    return parsed;
}

} // namespace

// As AddIssue writes it, taken from it rather than copied.
QString IssueSeverityPrefix(JournalSeverity severity)
{
    QStringList line;
    AddIssue(&line, 0, severity, QString());
    return line.first();
}

TIssueGrouper::TIssueGrouper(const TIssueContext &context) : FContext(context) {}

// The rows of a statement become entries only once the statement account is
// typed: until then that is the one fix for their account, type and balance.
TIssueAdvice TIssueGrouper::adviceFor(TJournalCheck check) const
{
    const bool statement = FContext.Statement;
    const bool accountMissing = statement && !FContext.AccountChosen;
    switch (check) {
    case TJournalCheck::AccountNameMissing:
    case TJournalCheck::AccountNumberMissing:
        return statement ? TIssueAdvice::TypeStatementAccount : TIssueAdvice::MapAccountColumn;
    case TJournalCheck::AccountTypeMissing:
        if (accountMissing)
            return TIssueAdvice::TypeStatementAccount;
        return statement ? TIssueAdvice::ChooseStatementType : TIssueAdvice::ChooseAccountType;
    case TJournalCheck::AccountTypeUnknown:
        return statement ? TIssueAdvice::ChooseStatementType : TIssueAdvice::ChooseAccountType;
    case TJournalCheck::NameTypeMissing:
    case TJournalCheck::NameTypeUnknown:
        return statement ? TIssueAdvice::ChoosePayeeNames : TIssueAdvice::FixNameTypeInFile;
    case TJournalCheck::DateLooksWrong:
        return TIssueAdvice::CheckDateOrder;
    case TJournalCheck::EntryDatesDiffer:
        return TIssueAdvice::OneDatePerEntry;
    case TJournalCheck::EntryUnbalanced:
        return accountMissing ? TIssueAdvice::TypeStatementAccount : TIssueAdvice::BalanceEntries;
    }
    return TIssueAdvice::SeeRows;
}

TIssueGroup &TIssueGrouper::groupFor(JournalSeverity severity, const QString &text, TIssueAdvice advice)
{
    QHash<QString, qsizetype> &index = FIndex[severity == JournalSeverity::Critical ? 0 : 1];
    const auto found = index.constFind(text);
    if (found != index.cend())
        return FGroups[found.value()];
    index.insert(text, FGroups.size());
    TIssueGroup &group = FGroups.emplace_back();
    group.Severity = severity;
    group.Text = text;
    group.Advice = advice;
    return group;
}

void TIssueGrouper::Add(const TJournalIssue &issue)
{
    const TIssueAdvice advice = adviceFor(issue.Check);
    if (issue.Check == TJournalCheck::EntryUnbalanced) {
        const QString text = IssueEntriesUnbalanced();
        TIssueGroup &group = groupFor(issue.Severity, text, advice);
        ++group.Count;
        group.Entries << (issue.Entry.isEmpty() ? IssueDateText(issue.Date) : u'#' + issue.Entry);
        group.Rows << issue.Rows;
        return;
    }
    TIssueGroup &group = groupFor(issue.Severity, issue.Text, advice);
    ++group.Count;
    if (issue.Row > 0)
        group.Rows << issue.Row;
}

void TIssueGrouper::AddLine(const QString &line)
{
    const TParsedLine parsed = parseLine(line);
    TIssueAdvice advice = parsed.Row > 0 ? TIssueAdvice::SeeRows : TIssueAdvice::SeeSource;
    if (parsed.Text == IssueUndatedRowLeftOut())
        advice = TIssueAdvice::DateToBook;
    TIssueGroup &group = groupFor(parsed.Severity, parsed.Text, advice);
    ++group.Count;
    if (parsed.Row > 0)
        group.Rows << parsed.Row;
}

QList<TIssueGroup> TIssueGrouper::Groups() const
{
    QList<TIssueGroup> groups = FGroups;
    for (TIssueGroup &group : groups) {
        std::sort(group.Rows.begin(), group.Rows.end());
        group.Rows.erase(std::unique(group.Rows.begin(), group.Rows.end()), group.Rows.end());
    }
    std::stable_sort(groups.begin(), groups.end(), [](const TIssueGroup &a, const TIssueGroup &b) {
        if (a.Severity != b.Severity)
            return a.Severity == JournalSeverity::Critical;
        // Groups about the source as a whole, without rows, stand last.
        const int firstA = a.Rows.isEmpty() ? INT_MAX : a.Rows.first();
        const int firstB = b.Rows.isEmpty() ? INT_MAX : b.Rows.first();
        return firstA < firstB;
    });
    return groups;
}

QString RowRangesText(const QList<int> &rows, int maxParts, const QString &moreText)
{
    QStringList parts;
    qsizetype at = 0;
    while (at < rows.size() && parts.size() < maxParts) {
        qsizetype end = at;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        parts << (end == at ? QString::number(rows[at])
                            : QString::number(rows[at]) + u'\u2013' + QString::number(rows[end]));
        at = end + 1;
    }
    QString text = parts.join(u", "_s);
    if (at < rows.size())
        text += u' ' + QString(moreText).replace(u"%1"_s, QString::number(rows.size() - at));
    return text;
}

QString EntryListText(const QStringList &entries, int maxParts, const QString &moreText)
{
    QString text = entries.mid(0, maxParts).join(u", "_s);
    if (entries.size() > maxParts)
        text += u' ' + QString(moreText).replace(u"%1"_s, QString::number(entries.size() - maxParts));
    return text;
}
