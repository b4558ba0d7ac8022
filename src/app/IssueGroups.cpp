/*
 * Groups journal issues and issue lines so that each distinct message appears once, with its
 * count, its rows and its advice. Add takes structured TJournalIssue values, and AddLine parses
 * text lines into a row, a severity and a message. Both end in groupFor, which keeps one group per
 * severity and text in FGroups and finds it through the FByText indexes; groupForCheck first tries
 * a faster lookup by check for checks whose text never varies. Rows are gathered into ranges as
 * they arrive. TakeGroups then sorts and merges those ranges, empties the grouper and orders the
 * groups Critical first, then by first row.
 */
#include "app/IssueGroups.h"

#include "journal/JournalWords.h"

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

// A line split into its parts; Row stays 0 when the line names no row, and Severity stays Warning
// when no known prefix is found.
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
        // A colon past position 4 leaves at least one character for the number: in "Row 12: x" the
        // colon is at 6, so the slice (4, 2) gives "12".
        const int row = colon > 4 ? rest.sliced(4, colon - 4).toInt(&ok) : 0;
        // Colon + 2 skips ": ". If the number fails to parse, rest keeps its "Row " start, the row
        // stays 0 and the prefix checks below see the whole line.
        if (ok && colon + 2 <= rest.size()) {
            parsed.Row = row;
            rest = rest.sliced(colon + 2);
        }
    }
    // A line with neither prefix keeps the default Warning and its whole remaining text.
    if (rest.startsWith(critical)) {
        parsed.Severity = JournalSeverity::Critical;
        rest = rest.sliced(critical.size());
    } else if (rest.startsWith(warning)) {
        rest = rest.sliced(warning.size());
    }
    parsed.Text = rest.toString();
    return parsed;
}

// Checks whose message is the same for every line: their group is found by the check.
bool hasFixedText(TJournalCheck check)
{
    switch (check) {
    case TJournalCheck::AccountTypeUnknown:
    case TJournalCheck::NameTypeMissing:
    case TJournalCheck::NameTypeUnknown:
        return false;
    default:
        return true;
    }
}

// Rows arrive in journal order, by date: mostly runs up or down. A row next
// to the last range widens it; any other starts a range of its own.
void addRow(QList<TRowRange> &ranges, int row)
{
    // Row 0 means no row, so groups about the source keep an empty Rows list.
    if (row < 1)
        return;
    if (!ranges.isEmpty()) {
        TRowRange &last = ranges.last();
        // Only the last range is checked, so a row joining an earlier range is appended as a range
        // of its own. For example, rows 5, 6, 7, 3, 4 give [5–7] and [3–4], which mergeRanges
        // later joins into [3–7].
        if (row >= last.First && row <= last.Last)
            return;
        if (row == last.Last + 1) {
            last.Last = row;
            return;
        }
        if (row == last.First - 1) {
            last.First = row;
            return;
        }
    }
    ranges.append({row, row});
}

// Ascending ranges apart from each other, each row once.
void mergeRanges(QList<TRowRange> &ranges)
{
    // After sorting by First, a range that overlaps or touches the kept one extends it: [1–3],
    // [4–6], [5–9] become [1–9].
    std::sort(ranges.begin(), ranges.end(), [](const TRowRange &a, const TRowRange &b) { return a.First < b.First; });
    qsizetype kept = 0;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        if (kept > 0 && ranges[i].First <= ranges[kept - 1].Last + 1)
            ranges[kept - 1].Last = std::max(ranges[kept - 1].Last, ranges[i].Last);
        else
            ranges[kept++] = ranges[i];
    }
    ranges.resize(kept);
}

} // namespace

// As AddIssue writes it, taken from it rather than copied.
QString IssueSeverityPrefix(JournalSeverity severity)
{
    QStringList line;
    // Row 0 and an empty text are passed; first() relies on AddIssue having appended a line.
    AddIssue(&line, 0, severity, QString());
    return line.first();
}

TIssueGrouper::TIssueGrouper(const TIssueContext &context) : FContext(context) {}

// The rows of a statement become entries only once the statement account is
// typed: until then that is the one fix for their account, type and balance.
TIssueAdvice TIssueGrouper::adviceFor(TJournalCheck check) const
{
    const bool statement = FContext.Statement;
    // A statement whose account is not yet typed sends AccountTypeMissing and EntryUnbalanced to
    // that one fix.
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
    case TJournalCheck::MemoCut:
        return TIssueAdvice::SeeRows;
    }
    return TIssueAdvice::SeeRows;
}

TIssueGroup &TIssueGrouper::groupFor(JournalSeverity severity, const QString &text, TIssueAdvice advice)
{
    // Index 0 holds Critical and index 1 every other severity, so the same text under two
    // severities makes two groups.
    QHash<QString, qsizetype> &index = FByText[severity == JournalSeverity::Critical ? 0 : 1];
    const auto found = index.constFind(text);
    if (found != index.cend())
        return FGroups[found.value()];
    // Positions are stored rather than references because emplace_back may reallocate FGroups. A
    // returned reference stays valid only until the next new group.
    index.insert(text, FGroups.size());
    TIssueGroup &group = FGroups.emplace_back();
    group.Severity = severity;
    group.Text = text;
    group.Advice = advice;
    return group;
}

TIssueGroup &TIssueGrouper::groupForCheck(const TJournalIssue &issue, const QString &text)
{
    // Checks with varying text are grouped by severity and text alone.
    if (!hasFixedText(issue.Check))
        return groupFor(issue.Severity, text, adviceFor(issue.Check));
    // Distinct for each check and severity pair while severity values stay below 16; for example,
    // check 3 with severity 1 gives the key 49.
    const int key = int(issue.Check) * 16 + int(issue.Severity);
    const auto found = FByCheck.constFind(key);
    if (found != FByCheck.cend())
        return FGroups[found.value()];
    TIssueGroup &group = groupFor(issue.Severity, text, adviceFor(issue.Check));
    // The new group's position, taken from its address in FGroups.
    FByCheck.insert(key, &group - FGroups.data());
    return group;
}

void TIssueGrouper::Add(const TJournalIssue &issue)
{
    if (issue.Check == TJournalCheck::EntryUnbalanced) {
        // All unbalanced entries share one message. Each issue adds its entry as "#" plus the
        // number, or as the date when it has no number, and adds all of its rows.
        TIssueGroup &group = groupForCheck(issue, IssueEntriesUnbalanced());
        ++group.Count;
        group.Entries << (issue.Entry.isEmpty() ? IssueDateText(issue.Date) : u'#' + issue.Entry);
        for (const int row : issue.Rows)
            addRow(group.Rows, row);
        return;
    }
    // Other issues carry one row each, and a row of 0 adds none.
    TIssueGroup &group = groupForCheck(issue, issue.Text);
    ++group.Count;
    addRow(group.Rows, issue.Row);
}

void TIssueGrouper::AddLine(const QString &line)
{
    const TParsedLine parsed = parseLine(line);
    // A line with a row points to the rows, one without to the source; the undated-row message
    // overrides both.
    TIssueAdvice advice = parsed.Row > 0 ? TIssueAdvice::SeeRows : TIssueAdvice::SeeSource;
    if (parsed.Text == IssueUndatedRowLeftOut())
        advice = TIssueAdvice::DateToBook;
    TIssueGroup &group = groupFor(parsed.Severity, parsed.Text, advice);
    ++group.Count;
    addRow(group.Rows, parsed.Row);
}

QList<TIssueGroup> TIssueGrouper::TakeGroups()
{
    // The indexes hold positions into the old FGroups, so they are cleared together with it.
    QList<TIssueGroup> groups = std::exchange(FGroups, {});
    FByCheck.clear();
    FByText[0].clear();
    FByText[1].clear();
    for (TIssueGroup &group : groups)
        mergeRanges(group.Rows);
    // The stable sort keeps the order in which groups were first met among equal keys.
    std::stable_sort(groups.begin(), groups.end(), [](const TIssueGroup &a, const TIssueGroup &b) {
        if (a.Severity != b.Severity)
            return a.Severity == JournalSeverity::Critical;
        // Groups about the source as a whole, without rows, stand last.
        const int firstA = a.Rows.isEmpty() ? INT_MAX : a.Rows.first().First;
        const int firstB = b.Rows.isEmpty() ? INT_MAX : b.Rows.first().First;
        return firstA < firstB;
    });
    return groups;
}

qsizetype TIssueGroup::RowCount() const
{
    qsizetype count = 0;
    for (const TRowRange &range : Rows)
        count += range.Last - range.First + 1;
    return count;
}

bool TIssueGroup::HasRow(int row) const
{
    // This needs ascending, separate ranges. upper_bound finds the first range starting after row,
    // so only the range before it can hold row. With [1–3] and [7–9], row 8 gives end, the range
    // before it is [7–9], and 8 ≤ 9 holds.
    const auto after = std::upper_bound(Rows.begin(), Rows.end(), row,
                                        [](int value, const TRowRange &range) { return value < range.First; });
    return after != Rows.begin() && row <= std::prev(after)->Last;
}

QString RowRangesText(const QList<TRowRange> &rows, int maxParts, const QString &moreText)
{
    QStringList parts;
    qsizetype at = 0;
    // At most maxParts ranges are written, a single row as one number and a longer range with an
    // en dash.
    for (; at < rows.size() && parts.size() < maxParts; ++at) {
        const TRowRange &range = rows[at];
        parts << (range.First == range.Last ? QString::number(range.First)
                                            : QString::number(range.First) + u'\u2013' + QString::number(range.Last));
    }
    QString text = parts.join(u", "_s);
    qsizetype left = 0;
    // The rest is counted in rows, not ranges. With [1–3], [5], [8–10] and maxParts 2, the text is
    // "1–3, 5" and then moreText with 3.
    for (; at < rows.size(); ++at)
        left += rows[at].Last - rows[at].First + 1;
    if (left > 0)
        text += u' ' + QString(moreText).replace(u"%1"_s, QString::number(left));
    return text;
}

QString EntryListText(const QStringList &entries, int maxParts, const QString &moreText)
{
    // Unlike rows, the leftover here is counted in entries.
    QString text = entries.mid(0, maxParts).join(u", "_s);
    if (entries.size() > maxParts)
        text += u' ' + QString(moreText).replace(u"%1"_s, QString::number(entries.size() - maxParts));
    return text;
}
