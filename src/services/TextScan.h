#pragma once

#include <QString>
#include <QStringView>

// Small text primitives shared by the recognisers, with the exact rules they
// rely on.

// An optional run of leading spaces, an optional sign and at least one ASCII
// digit, nothing else, within int range. Hexadecimal forms are refused.
bool TryParseInteger(QStringView text, int &value);
// The integer of text, or fallback when it is none.
int IntegerOr(QStringView text, int fallback);
bool IsInteger(QStringView text);
// Removes leading and trailing spaces and control characters (up to U+0020);
// other white space, such as the no-break space, stays.
QStringView TrimBlanks(QStringView text);
QString TrimmedBlanks(const QString &text);

// The text with the digits of other scripts (Arabic-Indic, Devanagari,
// full-width, ...) as the ASCII digits they are, the full-width forms of
// ASCII characters as those characters, and the Arabic decimal and
// thousands separators as "." and ",". The text itself when it has none.
QString WithAsciiDigits(const QString &text);

// In-place replacements without building temporary strings for the patterns.
void ReplaceAll(QString &s, QStringView from, QStringView to, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Replaces the first occurrence only; true when there was one.
bool ReplaceFirst(QString &s, QStringView from, QStringView to, Qt::CaseSensitivity cs = Qt::CaseSensitive);
void RemoveAll(QString &s, QStringView what, Qt::CaseSensitivity cs = Qt::CaseSensitive);
bool RemoveFirst(QString &s, QStringView what, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Which ASCII letters a text holds (case-blind) and whether it holds any
// other character: rules out most word searches before they run.
struct TLetterMask
{
    quint32 letters = 0;
    bool nonAscii = false;
    bool lowerCase = false; // any of a-z
};
// Searching without case is the same as searching with it when text and
// word are ASCII without small letters; that search is far cheaper.
inline Qt::CaseSensitivity CheapestCase(const TLetterMask &text, const TLetterMask &word, Qt::CaseSensitivity cs)
{
    const bool plainCapitals = !text.nonAscii && !text.lowerCase && !word.nonAscii && !word.lowerCase;
    return plainCapitals ? Qt::CaseSensitive : cs;
}
TLetterMask LetterMaskOf(QStringView text);
// False only when pattern cannot occur in text, with or without case. Valid
// for patterns whose non-ASCII characters never fold to ASCII letters.
// Inline: rule tables call it for every word on every cell.
inline bool MayContain(const TLetterMask &text, const TLetterMask &pattern)
{
    if (text.nonAscii)
        return true;
    return !pattern.nonAscii && (pattern.letters & ~text.letters) == 0;
}
