/*
 * Parses decimal integers, trims blanks, maps non-ASCII digits and full-width forms to ASCII, and
 * replaces substrings after a cheap check for a match. ReplaceAll and ReplaceFirst both go through
 * findFirst, which scans by hand when case matters. Without case, findFirst rules a pattern out by
 * its first character before calling QString::indexOf. LetterMaskOf builds the bit mask that the
 * header's MayContain and CheapestCase read.
 */
#include "services/TextScan.h"

#include <algorithm>

#include <limits>

bool TryParseInteger(QStringView text, int &value)
{
    // Zeroed up front, so a failed parse leaves 0 in value rather than the caller's old value.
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
    // Nothing left after the spaces and sign, as in "", "  " or "-", is not a number.
    if (i >= n)
        return false;
    long long result = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        // The magnitude may reach INT_MAX + 1 so that "-2147483648" is accepted. Anything larger
        // is refused at once, which also keeps long long from overflowing on long runs of digits.
        if (result > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        result = -result;
    // Catches "+2147483648" and "2147483648", which pass the magnitude check but are one above
    // INT_MAX without a minus sign.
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

namespace {

constexpr char16_t kFirstFullWidth = 0xFF01; // "!"
constexpr char16_t kLastFullWidth = 0xFF5E;  // "~"
constexpr char16_t kFullWidthOffset = 0xFEE0;
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kArabicDecimalSeparator = 0x066B;
constexpr char16_t kArabicThousandsSeparator = 0x066C;

// The ASCII character c stands for, or c itself.
QChar asciiFor(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return c;
    // Any Unicode decimal digit becomes the ASCII digit of the same value; a Devanagari digit with
    // value 7 gives '7'.
    if (c.category() == QChar::Number_DecimalDigit)
        return QChar(u'0' + c.digitValue());
    // Full-width forms from U+FF01 to U+FF5E sit a fixed 0xFEE0 above ASCII '!' to '~', so
    // full-width 'A' at U+FF21 becomes U+0041.
    if (u >= kFirstFullWidth && u <= kLastFullWidth)
        return QChar(char16_t(u - kFullWidthOffset));
    if (u == kIdeographicSpace)
        return QChar(u' ');
    if (u == kArabicDecimalSeparator)
        return QChar(u'.');
    if (u == kArabicThousandsSeparator)
        return QChar(u',');
    return c;
}

} // namespace

QString WithAsciiDigits(const QString &text)
{
    // Looks for the first character that asciiFor would change, and skips ASCII without calling
    // it. When there is none, the text is returned as it is.
    const auto firstChange =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80 && asciiFor(c) != c; });
    if (firstChange == text.cend())
        return text;
    QString result = text;
    // Starts at the first change, because the characters before it are known to stay the same.
    for (qsizetype i = firstChange - text.cbegin(); i < result.size(); ++i)
        result[i] = asciiFor(result.at(i));
    return result;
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
    // Equal lengths mean nothing was trimmed, so the original string is returned instead of a new
    // one built from the view.
    if (trimmed.size() == text.size())
        return text;
    return trimmed.toString();
}

namespace {

// The first place of what in s. The rule tables look for short words in
// short texts all day; with case that runs as a plain loop, several times
// cheaper there than Qt's general search. Without case only a first ASCII
// non-letter can rule a word out beforehand.
qsizetype findFirst(const QString &s, QStringView what, Qt::CaseSensitivity cs)
{
    // what must not be empty, because front() is read before any check; ReplaceAll and
    // ReplaceFirst test for an empty pattern before calling.
    const char16_t first = what.front().unicode();
    if (cs == Qt::CaseInsensitive) {
        // An ASCII non-letter has no other case form, so if s does not hold it, the pattern cannot
        // occur. A first letter could match in its other case and rules nothing out.
        const bool ruledOut = first < 0x80 && !QChar(first).isLetter() && !s.contains(QChar(first));
        return ruledOut ? -1 : s.indexOf(what, 0, cs);
    }
    const char16_t *text = reinterpret_cast<const char16_t *>(s.constData());
    const char16_t *word = what.utf16();
    const qsizetype length = what.size();
    // The first code unit is compared before the rest, so most positions cost one comparison. A
    // pattern longer than s never enters the loop and gives -1.
    for (qsizetype i = 0; i + length <= s.size(); ++i) {
        if (text[i] == first && std::equal(word + 1, word + length, text + i + 1))
            return i;
    }
    return -1;
}

} // namespace

void ReplaceAll(QString &s, QStringView from, QStringView to, Qt::CaseSensitivity cs)
{
    // findFirst only decides whether a match exists, and QString::replace does the replacing, so s
    // is not modified when there is none.
    if (from.isEmpty() || findFirst(s, from, cs) < 0)
        return;
    s.replace(from.data(), from.size(), to.data(), to.size(), cs);
}

bool ReplaceFirst(QString &s, QStringView from, QStringView to, Qt::CaseSensitivity cs)
{
    if (from.isEmpty())
        return false;
    const qsizetype at = findFirst(s, from, cs);
    if (at < 0)
        return false;
    s.replace(at, from.size(), to.data(), to.size());
    return true;
}

void RemoveAll(QString &s, QStringView what, Qt::CaseSensitivity cs)
{
    // Removal is replacement with an empty view, so ReplaceAll's rules for an empty pattern and
    // for no match hold here too.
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
        else if (u >= u'a' && u <= u'z') {
            // Bit 0 stands for 'a' and bit 25 for 'z', shared by both cases: "Ab" sets bits 0 and
            // 1 and sets lowerCase.
            mask.letters |= 1u << (u - u'a');
            mask.lowerCase = true;
        }
        else if (u >= u'A' && u <= u'Z')
            mask.letters |= 1u << (u - u'A');
    }
    return mask;
}

