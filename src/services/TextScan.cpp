#include "services/TextScan.h"

#include <limits>

bool TryParseInteger(QStringView text, int &value)
{
    value = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= n)
        return false;
    long long result = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        result = -result;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return false;
    value = static_cast<int>(result);
    return true;
}

int IntegerOr(QStringView text, int fallback)
{
    int value = 0;
    return TryParseInteger(text, value) ? value : fallback;
}

bool IsInteger(QStringView text)
{
    int value = 0;
    return TryParseInteger(text, value);
}

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

QString TrimmedBlanks(const QString &text)
{
    const QStringView trimmed = TrimBlanks(text);
    if (trimmed.size() == text.size())
        return text;
    return trimmed.toString();
}

namespace {

// One fast scan for the first character rules most words out before the
// far costlier substring search. Without case only ASCII non-letters are
// certain to match nothing but themselves.
bool mayOccur(const QString &s, QStringView what, Qt::CaseSensitivity cs)
{
    const QChar first = what.front();
    if (cs == Qt::CaseInsensitive && (first.unicode() >= 0x80 || first.isLetter()))
        return true;
    return s.contains(first);
}

} // namespace

void ReplaceAll(QString &s, QStringView from, QStringView to, Qt::CaseSensitivity cs)
{
    if (from.isEmpty() || !mayOccur(s, from, cs) || s.indexOf(from, 0, cs) < 0)
        return;
    s.replace(from.data(), from.size(), to.data(), to.size(), cs);
}

bool ReplaceFirst(QString &s, QStringView from, QStringView to, Qt::CaseSensitivity cs)
{
    if (from.isEmpty() || !mayOccur(s, from, cs))
        return false;
    const qsizetype at = s.indexOf(from, 0, cs);
    if (at < 0)
        return false;
    s.replace(at, from.size(), to.data(), to.size());
    return true;
}

void RemoveAll(QString &s, QStringView what, Qt::CaseSensitivity cs)
{
    ReplaceAll(s, what, QStringView(), cs);
}

bool RemoveFirst(QString &s, QStringView what, Qt::CaseSensitivity cs)
{
    return ReplaceFirst(s, what, QStringView(), cs);
}

TLetterMask LetterMaskOf(QStringView text)
{
    TLetterMask mask;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            mask.nonAscii = true;
        else if (u >= u'a' && u <= u'z')
            mask.letters |= 1u << (u - u'a');
        else if (u >= u'A' && u <= u'Z')
            mask.letters |= 1u << (u - u'A');
    }
    return mask;
}

