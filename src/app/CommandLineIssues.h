#pragma once

#include "journal/QBJParser.h"

#include <QStringList>

// The issues of a journal list for a terminal: how many of each severity and
// the first lines of each, as the Issues tab lists them (level 1).
struct TIssueSummary
{
    qsizetype CriticalCount = 0;
    qsizetype WarningCount = 0;
    QStringList Criticals; // the first ones, at most the number asked for
    QStringList Warnings;
};

// Counts the issues a walk of the checks hands it and keeps the first
// lines of each severity, at most shown of each.
class TIssueCollector
{
public:
    explicit TIssueCollector(qsizetype shown);

    void add(int row, JournalSeverity severity, const QString &text);
    // For TJournalCheckWalk; the collector must outlive the walk.
    TJournalIssueSink handler();
    const TIssueSummary &summary() const { return FSummary; }

private:
    void keep(QStringList &lines, qsizetype &count, int row, JournalSeverity severity, const QString &text);

    qsizetype FShown;
    TIssueSummary FSummary;
};

// Checks the list as a conversion walks its journal: stretch lines at a
// time, each stretch a list of its own that is gone before the next one
// comes, so no issue line is held but the ones shown.
TIssueSummary SummarizeIssues(const TJournalList &list, qsizetype shown, qsizetype stretch = 4096);

// The summary as the quiet conversion prints it: a first line saying what
// happened (headline), the Critical issues, then the Warnings, each cut to
// the number shown with how many more there are and how to see them.
QString IssueReport(const QString &headline, const TIssueSummary &summary);

// "2 Critical issues and 1 Warning", "1 Critical issue", "3 Warnings".
QString IssueCounts(const TIssueSummary &summary);
