#include "app/CommandLineIssues.h"

#include <cmath>

namespace {

enum class TSeverity { Critical, Warning, None };

// The words as AddIssue writes them, taken from it rather than copied.
QString wordPrefix(JournalSeverity severity)
{
    QStringList line;
    AddIssue(&line, 0, severity, QString());
    return line.first();
}

struct TParsedIssue
{
    TSeverity severity = TSeverity::None;
    bool hasRow = false;
};

// An issue line is "Row {n}: {word} - {text}", or "{word} - {text}" when it
// belongs to a whole entry. Read for every issue of a million-row file, so
// the row part is skipped by its colon rather than by a text search.
TParsedIssue parseIssue(const QString &line)
{
    static const QString critical = wordPrefix(JournalSeverity::Critical);
    static const QString warning = wordPrefix(JournalSeverity::Warning);
    TParsedIssue parsed;
    QStringView rest(line);
    if (rest.startsWith(u"Row ")) {
        const qsizetype colon = rest.indexOf(u':');
        if (colon > 0 && colon + 2 <= rest.size()) {
            rest = rest.sliced(colon + 2);
            parsed.hasRow = true;
        }
    }
    if (rest.startsWith(critical))
        parsed.severity = TSeverity::Critical;
    else if (rest.startsWith(warning))
        parsed.severity = TSeverity::Warning;
    return parsed;
}

// Where the checks of the whole list close one entry and start the next: the
// entry number or the day changes. The checks never carry totals over such a
// point; only a rule about neighbouring lines (dates within one entry) can
// report across it.
bool isStretchEnd(const TParsedTransaction *previous, const TParsedTransaction *next)
{
    return previous->Entry() != next->Entry() || std::trunc(previous->Date()) != std::trunc(next->Date());
}

// Whether the walk over a stretch ends by closing its last entry, which the
// whole-list walk does only after what it reports across the next cut. That
// entry (same number, same date) is walked alone: it closes the same totals.
bool endsWithClosing(const TJournalList &stretch)
{
    qsizetype first = stretch.size() - 1;
    while (first > 0 && stretch.at(first - 1)->Entry() == stretch.at(first)->Entry() &&
           stretch.at(first - 1)->Date() == stretch.at(first)->Date())
        --first;
    QStringList lines;
    CheckJournalEntries(stretch.mid(first), &lines, 1);
    return !lines.isEmpty() && !parseIssue(lines.last()).hasRow;
}

// What the whole-list walk reports at next because previous stands before
// it: the two-line walk less what each line gives alone.
QStringList issuesAcross(TParsedTransaction *previous, TParsedTransaction *next)
{
    QStringList both, first, second;
    CheckJournalEntries({previous, next}, &both, 1);
    CheckJournalEntries({previous}, &first, 1);
    CheckJournalEntries({next}, &second, 1);
    for (const QString &line : std::as_const(first) + second)
        both.removeOne(line);
    return both;
}

class TIssueCollector
{
public:
    explicit TIssueCollector(qsizetype shown) : shown(shown) {}

    // One stretch's lines, after what was reported across its start. The
    // whole-list walk reports a neighbour rule before it closes the entry
    // before, so the closing line of the last stretch waits for them.
    void addStretch(const QStringList &across, QStringList lines, bool closing)
    {
        for (const QString &line : across)
            add(line);
        flushPending();
        if (closing && !lines.isEmpty()) {
            pending = lines.takeLast();
            hasPending = true;
        }
        for (const QString &line : std::as_const(lines))
            add(line);
    }

    TIssueSummary finish()
    {
        flushPending();
        return std::move(summary);
    }

private:
    void add(const QString &line)
    {
        switch (parseIssue(line).severity) {
        case TSeverity::Critical:
            keep(summary.Criticals, summary.CriticalCount, line);
            break;
        case TSeverity::Warning:
            keep(summary.Warnings, summary.WarningCount, line);
            break;
        case TSeverity::None:
            break;
        }
    }

    void keep(QStringList &lines, qsizetype &count, const QString &line)
    {
        if (lines.size() < shown)
            lines << line;
        ++count;
    }

    void flushPending()
    {
        if (hasPending)
            add(pending);
        hasPending = false;
    }

    qsizetype shown;
    TIssueSummary summary;
    QString pending;
    bool hasPending = false;
};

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
    const qsizetype more = count - shown.size();
    if (more > 0)
        text += QStringLiteral("\n... and ") + QString::number(more) + QStringLiteral(" more ") + names.of(more) +
                u'.';
}

} // namespace

TIssueSummary SummarizeIssues(const TJournalList &list, qsizetype shown, qsizetype stretch)
{
    TIssueCollector collector(shown);
    qsizetype start = 0;
    for (qsizetype i = 1; i <= list.size(); ++i) {
        if (i < list.size() && (i - start < stretch || !isStretchEnd(list.at(i - 1), list.at(i))))
            continue;
        const TJournalList stretchLines = list.mid(start, i - start);
        QStringList lines;
        CheckJournalEntries(stretchLines, &lines, 1);
        collector.addStretch(start > 0 ? issuesAcross(list.at(start - 1), list.at(start)) : QStringList(),
                             std::move(lines), i < list.size() && endsWithClosing(stretchLines));
        start = i;
    }
    return collector.finish();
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
    if (summary.CriticalCount > summary.Criticals.size() || summary.WarningCount > summary.Warnings.size())
        text += QStringLiteral("\nquirlon --print with the same inputs lists every issue.");
    return text;
}
