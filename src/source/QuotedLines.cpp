// The normalisations of a freshly loaded line list: whole-record quoting,
// records spanning lines, blank lines at the top.
#include "source/LineSplitter.h"

#include <algorithm>

namespace {

constexpr QChar kQuote = u'"';

bool isBlank(QStringView text)
{
    for (QChar c : text)
        if (c > u' ')
            return false;
    return true;
}

bool looksWrappedWhole(QStringView line)
{
    return line.size() >= 4 && line.startsWith(kQuote) && line.endsWith(u"\"\"\"");
}

// Drops the outer quotes and halves doubled quotes, left to right.
QString unwrap(QStringView line)
{
    const QStringView inner = line.mid(1, line.size() - 2);
    QString result;
    result.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        result.append(inner[i]);
        if (inner[i] == kQuote && i + 1 < inner.size() && inner[i + 1] == kQuote)
            ++i;
    }
    return result;
}

bool oddQuotes(QStringView text)
{
    return text.count(kQuote) % 2 == 1;
}

} // namespace

QString UnwrapQuotedLine(const QString &line)
{
    return looksWrappedWhole(line) ? unwrap(line) : line;
}

bool HasOddQuotes(const QString &text)
{
    return oddQuotes(text);
}

// Joins in one pass: a record grows in its own buffer with a running quote
// parity, and finished records are compacted towards the front, so a file
// inside one unbalanced quote costs no more than reading it. The joined record
// is unwrapped again whenever it looks wrapped whole; each unwrap shortens its
// leading quote run, so that happens only a few times per record. The lines
// a record consumes are only read, never moved, until it closes, so a record
// still open at the end can put them back as they were.
qsizetype JoinQuotedLines(QStringList &lines)
{
    qsizetype kept = 0;
    qsizetype next = 0;
    qsizetype unclosedLine = 0;
    while (next < lines.size()) {
        const qsizetype start = next;
        QString record = UnwrapQuotedLine(lines[next++]);
        bool odd = oddQuotes(record);
        while (odd && next < lines.size()) {
            const QString &following = lines[next++];
            record.append(u' ');
            record.append(following);
            odd ^= oddQuotes(following);
            if (looksWrappedWhole(record)) {
                record = unwrap(record);
                odd = oddQuotes(record);
            }
        }
        if (odd) {
            unclosedLine = start + 1;
            const qsizetype rest = lines.size() - start;
            if (kept != start)
                std::move(lines.begin() + start, lines.end(), lines.begin() + kept);
            kept += rest;
            break;
        }
        lines[kept++] = std::move(record);
    }
    lines.resize(kept);
    return unclosedLine;
}

void DropLeadingBlankLines(QStringList &lines)
{
    qsizetype blank = 0;
    while (blank < lines.size() && isBlank(lines[blank]))
        ++blank;
    lines.remove(0, blank);
}
