// Cutting one line into cells and choosing a file's separator.
#include "source/LineSplitter.h"

#include "services/TextScan.h"
#include "transactions/DateHelper.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kNoBreakSpace = u'\u00A0';
// The two bytes of a UTF-8 no-break space read as one 16-bit character.
constexpr QChar kMisreadNoBreakSpace = u'\uC2A0';
// Detection looks at this many lines from the top.
constexpr qsizetype kDetectionSample = 20;
// A run of empty semicolon cells some exports pad their rows with; it would
// make the semicolon win on files that are really comma-separated.
constexpr QStringView kSemicolonPadding = u"; ; ; ; ,";

QStringList initialCandidates()
{
    return {u","_s, u"\t"_s, u";"_s, u"|"_s};
}

// Trims blanks and control characters from both ends, but never a TAB (or
// other control character) that separates: it stands for an empty cell there.
// Spaces are padding even when they separate.
QStringView trimmedLine(QStringView text, QChar separator)
{
    const auto trimmable = [separator](QChar c) { return c <= u' ' && (c != separator || c == u' '); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmable(text[begin]))
        ++begin;
    while (end > begin && trimmable(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// A whole line in one pair of quotes, with separators and no other quote
// inside, stands for its inner text.
QStringView withoutWholeLineQuotes(QStringView text, QChar separator)
{
    if (text.size() < 2 || !text.startsWith(kQuote) || !text.endsWith(kQuote))
        return text;
    const QStringView inner = text.sliced(1, text.size() - 2);
    return inner.contains(separator) && !inner.contains(kQuote) ? inner : text;
}

QStringView withoutCellQuotes(QStringView cell)
{
    while (cell.size() > 2 && cell.startsWith(kQuote) && cell.endsWith(kQuote))
        cell = cell.sliced(1, cell.size() - 2);
    return cell;
}

thread_local int dateDotRuleScopes = 0;

// A date written with "/" or "-" shows that dots do not separate dates here.
void applyDateDotRule(const QString &cell)
{
    if (dateDotRuleScopes > 0 && TDateHelper::IsDotConsideredAsSeparator() && (cell.contains(u'/') || cell.contains(u'-'))
        && TDateHelper::IsDate(cell, false))
        TDateHelper::ConsiderDotAsSeparator(false);
}

void appendCell(QStringList &cells, QStringView buffer)
{
    cells.append(withoutCellQuotes(TrimBlanks(buffer)).toString());
    applyDateDotRule(cells.last());
}

QString &cellBuffer()
{
    // Reused from line to line, so a cell costs no allocation but its own;
    // one per thread, so a view may split while a load runs elsewhere.
    thread_local QString buffer;
    return buffer;
}

int countCells(const QStringList &lines, QChar separator, QStringList &cells)
{
    int total = 0;
    const qsizetype sample = qMin(lines.size(), kDetectionSample);
    for (qsizetype i = 0; i < sample; ++i) {
        const QString &line = lines[i];
        if (line.contains(kSemicolonPadding))
            SplitDelimitedLine(QString(line).remove(kSemicolonPadding.toString()), cells, separator);
        else
            SplitDelimitedLine(line, cells, separator);
        total += static_cast<int>(cells.size());
    }
    return total;
}

void moveToFront(QStringList &candidates, QChar seed)
{
    candidates.removeAll(QString(seed));
    candidates.prepend(QString(seed));
}

} // namespace

TDateDotRuleScope::TDateDotRuleScope()
{
    ++dateDotRuleScopes;
}

TDateDotRuleScope::~TDateDotRuleScope()
{
    --dateDotRuleScopes;
}

// Positions run over the untrimmed length: the last cell ends at its end even
// when trimming made the text shorter.
void SplitDelimitedLine(const QString &line, QStringList &cells, QChar separator)
{
    cells.clear();
    const qsizetype n = line.size();
    if (n == 0)
        return;
    const QStringView text = withoutWholeLineQuotes(trimmedLine(line, separator), separator);
    const qsizetype length = text.size();
    // A cell is never longer than the line: its characters go straight into
    // the reused buffer, without a call per character.
    QString &buffer = cellBuffer();
    if (buffer.size() < length)
        buffer.resize(length);
    QChar *const out = buffer.data();
    qsizetype used = 0;
    bool inQuotes = false;
    for (qsizetype k = 0; k < length; ++k) {
        QChar c = text[k];
        if (c == kNoBreakSpace || c == kMisreadNoBreakSpace)
            c = u' ';
        bool cellEnds = false;
        const bool isSeparator = c != kQuote && c == separator;
        if (c == kQuote) {
            if (!inQuotes) {
                inQuotes = true;
            } else if (k + 1 < length && text[k + 1] == kQuote) {
                out[used++] = kQuote;
                ++k;
            } else {
                inQuotes = false;
            }
        } else if (isSeparator) {
            if (inQuotes)
                out[used++] = c;
            else
                cellEnds = true;
        } else {
            out[used++] = c;
        }
        const bool atLastPosition = k == n - 1;
        if (cellEnds || atLastPosition) {
            appendCell(cells, QStringView(out, used));
            used = 0;
        }
        if (isSeparator && atLastPosition)
            cells.append(QString());
    }
    if (length < n)
        appendCell(cells, QStringView(out, used));
}

QChar DetectSeparator(const QStringList &lines, QChar seed)
{
    if (lines.isEmpty())
        return seed;
    QStringList &candidates = SeparatorCandidates();
    moveToFront(candidates, seed);
    QStringList cells;
    QChar best = seed;
    int bestTotal = -1;
    for (const QString &candidate : std::as_const(candidates)) {
        const int total = countCells(lines, candidate.front(), cells);
        if (total > bestTotal) {
            best = candidate.front();
            bestTotal = total;
        }
    }
    return best;
}

QStringList &SeparatorCandidates()
{
    static QStringList candidates = initialCandidates();
    return candidates;
}

void ResetSeparatorCandidates()
{
    SeparatorCandidates() = initialCandidates();
}
