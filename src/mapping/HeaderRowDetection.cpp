#include "mapping/CSVDetection.h"

#include "mapping/LayoutWords.h"
#include "mapping/MatchHelper.h"
#include "mapping/StatementColumnMatches.h"
#include "source/LineSplitter.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/RowShapeCodes.h"
#include "transactions/SummaryRows.h"

namespace {

// Scoring ends after the first scored line past this index: headers sit near
// the top, and the rest of a large file would only cost time.
constexpr int kLastHeaderCandidate = 1000;
constexpr int kNotAHeader = -1000;

bool startsWithKeyword(const QString &text, const QString &keywords)
{
    return TMatchHelper::Match(text, keywords, false, true);
}

// Opening balances, and "TOTAL " / "TOTAL:" lines, frame the table.
bool isFramingLine(const QString &line)
{
    if (TMatchHelper::MatchLine(line, LayoutWords::OpeningBalance, true))
        return true;
    return TMatchHelper::MatchLine(line, LayoutWords::Total, true) && line.size() > 5
           && (line.at(5) == u' ' || line.at(5) == u':');
}

bool isDateOrAmount(const QString &text)
{
    return TDateHelper::IsDate(text, false) || IsAmount(text);
}

// A cell such as "Account: 1234" carries a value, so its line is data.
bool endsInValue(const QString &cell)
{
    const qsizetype colon = cell.indexOf(u':');
    return colon >= 0 && isDateOrAmount(cell.mid(colon + 1).trimmed());
}

int headerScore(const QStringList &cells)
{
    int score = 0;
    for (const QString &cell : cells) {
        if (cell.isEmpty())
            continue;
        if (isDateOrAmount(cell) || endsInValue(cell))
            return kNotAHeader;
        if (TMatchHelper::Match(cell, HeaderRowMatches, false, false))
            ++score;
    }
    return score;
}

bool allEmpty(const QStringList &cells)
{
    for (const QString &cell : cells)
        if (!cell.isEmpty())
            return false;
    return true;
}

// A number or text followed by a date, then a line starting with a date: the
// first line is a lead-in (such as an account number and a statement date)
// and the rows start at the second.
bool followsLeadInLine(const QStringList &lines, int i, const QStringList &cells, QChar separator)
{
    QStringList previous;
    SplitDelimitedLine(lines[i - 1], previous, separator);
    return startsWithKeyword(RowShapeCodes(previous, u'E'), LayoutWords::LeadInShapes)
           && startsWithKeyword(RowShapeCodes(cells, u'E'), LayoutWords::RowShapes);
}

bool isBlankOrSeparators(const QString &line, QChar separator)
{
    for (QChar c : line)
        if (c != separator && !c.isSpace())
            return false;
    return true;
}

bool isDigitOr(QChar c, QStringView others)
{
    return (c >= u'0' && c <= u'9') || others.contains(c);
}

// "(12.50)", "-3", "2024-01-31": starts and ends like a number or a date.
bool looksLikeNumberOrDate(const QString &cell)
{
    return isDigitOr(cell.front(), u"(-") && isDigitOr(cell.back(), u"()-");
}

// Rows looked at below a candidate header for a date.
constexpr int kRowsBelowHeader = 3;

// An account summary above the transactions has a header of its own
// ("Opening Balance", "Total Debits", ...) over rows without a date, or over
// balance and total rows (which may carry one).
bool headsUndatedRows(const QStringList &lines, int header, QChar separator)
{
    QStringList cells;
    int looked = 0;
    for (int i = header + 1; i < lines.size() && looked < kRowsBelowHeader; ++i) {
        SplitDelimitedLine(lines[i], cells, separator);
        if (allEmpty(cells))
            continue;
        if (headerScore(cells) > 2)
            break; // the rows below belong to the next header
        ++looked;
        if (IsSummaryRow(cells))
            continue;
        for (const QString &cell : cells)
            if (!cell.isEmpty() && TDateHelper::IsDate(cell, false) && !IsAmount(cell))
                return false; // "1000.00" or "12345678" may read as a date too
    }
    return looked > 0;
}

} // namespace

int FindHeaderRow(const QStringList &lines, QChar separator)
{
    if (NoBodyDetection())
        return 0;
    int best = 0;
    int bestScore = 0;
    bool bestUndated = true;
    bool shapeRuleDone = false;
    QStringList cells;
    for (int i = 0; i < lines.size(); ++i) {
        if (isFramingLine(lines[i]))
            continue;
        SplitDelimitedLine(lines[i], cells, separator);
        if (!shapeRuleDone && i > 0 && !cells.isEmpty()) {
            shapeRuleDone = true;
            if (followsLeadInLine(lines, i, cells, separator)) {
                best = i;
                continue;
            }
        }
        if (allEmpty(cells))
            continue;
        const int score = headerScore(cells);
        // A header over rows without dates (a summary block) loses to one
        // over dated rows, whatever their scores; among equals the higher
        // score, then the first wins.
        if (score > 2) {
            const bool undated = headsUndatedRows(lines, i, separator);
            if (undated != bestUndated ? !undated : score > bestScore) {
                best = i;
                bestScore = score;
                bestUndated = undated;
            }
        }
        if (i > kLastHeaderCandidate)
            break;
    }
    return best;
}

bool LooksLikeHeaderRow(const QStringList &lines, QChar separator, int lineNumber)
{
    if (lineNumber < 1 || lines.size() < lineNumber)
        return false;
    const QString &line = lines[lineNumber - 1];
    if (isBlankOrSeparators(line, separator))
        return false;
    QStringList cells;
    SplitDelimitedLine(line, cells, separator);
    for (const QString &cell : cells)
        if (!cell.isEmpty() && looksLikeNumberOrDate(cell))
            return false;
    return true;
}
