/*
 * Turns the issues a journal check walk reports into a summary for a terminal. SummarizeIssues
 * feeds the list, one stretch at a time, to a level 1 TJournalCheckWalk whose sink is a
 * TIssueCollector. The collector counts every issue of each severity but formats only the first
 * shown lines of each. IssueCounts and IssueReport render that summary as a phrase of counts, or
 * as a headline followed by the kept lines and how many were left out.
 */
#include "app/CommandLineIssues.h"

TIssueCollector::TIssueCollector(qsizetype shown) : FShown(shown) {}

void TIssueCollector::add(int row, JournalSeverity severity, const QString &text)
{
    // A severity other than Critical or Warning falls through this switch without being counted or
    // kept.
    switch (severity) {
    case JournalSeverity::Critical:
        keep(FSummary.Criticals, FSummary.CriticalCount, row, severity, text);
        break;
    case JournalSeverity::Warning:
        keep(FSummary.Warnings, FSummary.WarningCount, row, severity, text);
        break;
    }
}

TJournalIssueSink TIssueCollector::handler()
{
    return [this](const TJournalIssue &issue) { add(issue.Row, issue.Severity, issue.Text); };
}

// The line is only made for the issues shown: a million-row file can have
// a million issues, and the first ones tell the story.
void TIssueCollector::keep(QStringList &lines, qsizetype &count, int row, JournalSeverity severity,
                           const QString &text)
{
    if (lines.size() < FShown)
        AddIssue(&lines, row, severity, text);
    ++count;
}

namespace {

struct TSeverityNames
{
    QString one;
    QString many;
    QString of(qsizetype count) const { return count == 1 ? one : many; }
};

const TSeverityNames &criticalNames()
{
    static const TSeverityNames names{QStringLiteral("Critical issue"), QStringLiteral("Critical issues")};
    return names;
}

const TSeverityNames &warningNames()
{
    static const TSeverityNames names{QStringLiteral("Warning"), QStringLiteral("Warnings")};
    return names;
}

void appendSection(QString &text, const QStringList &shown, qsizetype count, const TSeverityNames &names)
{
    for (const QString &line : shown)
        text += u'\n' + line;
    // Example: with WarningCount 5 and two lines kept, more is 3, and the tail reads "... and 3
    // more Warnings.".
    const qsizetype more = count - shown.size();
    if (more > 0)
        text += QStringLiteral("\n... and ") + QString::number(more) + QStringLiteral(" more ") + names.of(more) +
                u'.';
}

} // namespace

TIssueSummary SummarizeIssues(const TJournalList &list, qsizetype shown, qsizetype stretch)
{
    TIssueCollector collector(shown);
    TJournalCheckWalk walk(1, collector.handler());
    // Each stretch is a separate list made by mid and is dropped before the next one. A single
    // walk receives every line in order across all stretches.
    for (qsizetype start = 0; start < list.size(); start += stretch) {
        const TJournalList lines = list.mid(start, stretch);
        for (const TParsedTransaction *line : lines)
            walk.add(*line);
    }
    // finish runs before summary() is read, so any issue the walk reports while finishing is
    // counted too.
    walk.finish();
    return collector.summary();
}

QString IssueCounts(const TIssueSummary &summary)
{
    QStringList parts;
    if (summary.CriticalCount > 0)
        parts << QString::number(summary.CriticalCount) + u' ' + criticalNames().of(summary.CriticalCount);
    if (summary.WarningCount > 0)
        parts << QString::number(summary.WarningCount) + u' ' + warningNames().of(summary.WarningCount);
    return parts.join(QStringLiteral(" and "));
}

QString IssueReport(const QString &headline, const TIssueSummary &summary)
{
    QString text = headline;
    appendSection(text, summary.Criticals, summary.CriticalCount, criticalNames());
    appendSection(text, summary.Warnings, summary.WarningCount, warningNames());
    // The hint is added only when at least one line of either severity was left out.
    if (summary.CriticalCount > summary.Criticals.size() || summary.WarningCount > summary.Warnings.size())
        text += QStringLiteral("\nquirlon --print with the same inputs lists every issue.");
    return text;
}
