#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Cutting source lines into cells, choosing a file's field separator, and the
// two normalisations every freshly loaded line list gets.

// Clears cells, then fills it with the trimmed cells of line. Quotes toggle
// anywhere in a cell; a doubled quote inside quotes yields one quote; a
// trailing separator yields a trailing empty cell; an empty line yields none.
// Blanks at either end of the line are trimmed, but not a separating TAB, so
// empty cells at the ends of a TAB-separated line are kept.
// While a TDateDotRuleScope is open on this thread, switches the date-dot
// rule off when a cell is a date written with "/" or "-"; otherwise it
// changes nothing outside its arguments (views and previews split freely).
void SplitDelimitedLine(const QString &line, QStringList &cells, QChar separator);

// Opened by detection and parsing: the lines they split may prove that dots
// do not separate dates in this source. Nests; one per thread.
class TDateDotRuleScope
{
public:
    TDateDotRuleScope();
    ~TDateDotRuleScope();
    TDateDotRuleScope(const TDateDotRuleScope &) = delete;
    TDateDotRuleScope &operator=(const TDateDotRuleScope &) = delete;
};

// The separator that yields the most cells over the first 20 lines; seed wins
// ties and is returned for an empty list. Moves seed to the front of
// SeparatorCandidates().
QChar DetectSeparator(const QStringList &lines, QChar seed);

// Unwraps whole-line quoting and joins each line whose quotes are unbalanced
// with the lines that follow, one space between them. A quote still open at
// the end joins nothing: the lines from its record on stay as they were, and
// the result is the 1-based number of the record's first line (0 when every
// quote closes).
qsizetype JoinQuotedLines(QStringList &lines);

// A line of at least 4 characters that starts with a quote and ends with three
// loses its outer quotes and has its doubled quotes halved; others stay.
QString UnwrapQuotedLine(const QString &line);

// True when text holds an odd number of double quotes.
bool HasOddQuotes(const QString &text);

// Deletes the lines at the top that trim to nothing.
void DropLeadingBlankLines(QStringList &lines);

// Process-wide ordered candidates of separator detection, one character each;
// starts as ",", TAB, ";", "|" and remembers the seeds of earlier detections.
QStringList &SeparatorCandidates();

// Back to the initial candidates (tests).
void ResetSeparatorCandidates();
