#pragma once

#include <QString>
#include <QStringList>

// Reading a .CSV or .TXT file into source lines.

// The items of the input-encoding choice, in the order they are offered.
const QStringList &InputEncodingNames();

enum class TTextEncoding { None, Auto, UTF8, Western, Unicode, Hebrew, Japanese, Polish };

// The encoding an item text names, found by keyword in the upper-cased text;
// None when it names none.
TTextEncoding EncodingFromChoice(const QString &encodingChoice);

// Decodes fileName by encodingChoice, joins quoted records that span lines,
// drops blank lines at the top and, for a ".TXT" file, turns space columns
// into tabs. On a read error lines stay untouched, error holds the message
// for the user and the result is false. A choice naming no encoding gives no
// lines. unclosedQuoteLine, when given, receives the line number of a quote
// never closed (JoinQuotedLines), 0 when there is none; encodingNote, when
// given, why the automatic rule chose a code page by content (else untouched).
bool ReadTextFileLines(const QString &fileName, const QString &encodingChoice, QStringList &lines,
                       QString &error, qsizetype *unclosedQuoteLine = nullptr, QString *encodingNote = nullptr);

// Decodes bytes into lines as one read of the given encoding would (no quote
// joining); Auto applies the automatic rule and says in encodingNote when
// the bytes chose the code page.
QStringList DecodeTextLines(const QByteArray &bytes, TTextEncoding encoding, QString *encodingNote = nullptr);

// Turns runs of two spaces, and a space before "$", after a word into a TAB,
// in every line that holds no TAB.
void ConvertSpaceColumnsToTabs(QStringList &lines);
