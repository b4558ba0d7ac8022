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

// Checks the list a stretch of whole entries at a time, so a million rows
// with issues on every row never hold all their lines at once. stretch is
// the number of lines after which a stretch ends at the next entry.
TIssueSummary SummarizeIssues(const TJournalList &list, qsizetype shown, qsizetype stretch = 4096);

// The summary as the quiet conversion prints it: a first line saying what
// happened (headline), the Critical issues, then the Warnings, each cut to
// the number shown with how many more there are and how to see them.
QString IssueReport(const QString &headline, const TIssueSummary &summary);

// "2 Critical issues and 1 Warning", "1 Critical issue", "3 Warnings".
QString IssueCounts(const TIssueSummary &summary);
