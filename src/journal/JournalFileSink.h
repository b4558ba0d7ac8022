#pragma once

#include "journal/JournalDocument.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QStringEncoder>

#include <memory>

// Encodes the journal document in an 8-bit or multi-byte code page as it
// comes and writes it through in chunks, every line ending in CR LF. A
// character the code page cannot carry is written as a numeric character
// reference, so no text is lost and the file keeps its code page. The first
// failed write stops all further writing.
class TJournalFileSink : public IJournalLineSink
{
public:
    TJournalFileSink(QIODevice &device, int codePage);

    void addLine(std::initializer_list<QStringView> parts) override;
    // Writes what is left; false when any write failed.
    bool finish();

private:
    void encodeByCharacter(QStringView text);
    char *room(qsizetype bytes);
    void put(const char *bytes, qsizetype count);
    const QByteArray &encodedCharacter(char32_t character);
    void flush();

    QIODevice &device;
    int codePage;
    QStringEncoder encoder;
    std::unique_ptr<char[]> buffer;
    qsizetype capacity = 0;
    qsizetype used = 0;
    QHash<char32_t, QByteArray> encodedCharacters; // few distinct ones per file
    bool ok = true;
};
