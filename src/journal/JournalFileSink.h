#pragma once

#include "journal/JournalDocument.h"

#include <QByteArray>
#include <QIODevice>

#include <memory>

// Writes the journal document as it comes, through in chunks, every line
// ending in CR LF. The file is pure ASCII: every other character is written
// as a numeric character reference, so every XML reader reads the same text
// whatever code page it assumes, and the bytes are the same under every
// locale. The first failed write stops all further writing.
class TJournalFileSink : public IJournalLineSink
{
public:
    explicit TJournalFileSink(QIODevice &device);

    void addLine(std::initializer_list<QStringView> parts) override;
    // Writes what is left; false when any write failed.
    bool finish();

private:
    void encodeByCharacter(QStringView text);
    char *room(qsizetype bytes);
    void put(const char *bytes, qsizetype count);
    void flush();

    QIODevice &device;
    std::unique_ptr<char[]> buffer;
    qsizetype capacity = 0;
    qsizetype used = 0;
    bool ok = true;
};
