#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The language file format: UTF-8 text (a byte-order mark is skipped), lines
// ended by CR LF, LF or CR, section headers "[name]" and "key=text" entries.

// Entries before the first header belong to this pseudo-section.
extern const QString kDefaultSectionName;

// Language files hold a few kilobytes of short texts. A larger file or a
// longer line is damaged or hostile (a text of millions of characters takes
// the window down when it is laid out), so neither is used.
inline constexpr qint64 kMaxLanguageFileSize = 1 << 20;
inline constexpr qsizetype kMaxLanguageLineLength = 2000;

// The file's lines as written, empty ones included; a last line break does not
// add an empty line. No lines when the file cannot be read or is larger than
// kMaxLanguageFileSize; a line longer than kMaxLanguageLineLength is left out.
// Either is said on standard error, naming the file.
QStringList ReadLanguageFileLines(const QString &fileName);
QStringList SplitLanguageFileText(const QByteArray &bytes);

// Any "[" makes a line a header, so a text can never hold one.
bool IsSectionHeader(const QString &line);
// The text after the first "[" up to the line's first "]" (empty when that
// "]" comes earlier), or to the line's end.
QString SectionNameOfHeader(const QString &line);

struct TLanguageEntry
{
    uint16_t key = 0; // 0 when the part before "=" is not a number
    QString text;
};
TLanguageEntry ParseLanguageEntry(const QString &line);
