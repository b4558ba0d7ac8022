#pragma once

#include "journal/JournalDocument.h"

#include <QByteArray>
#include <QIODevice>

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
    void encode(QStringView text);
    void encodeByCharacter(QStringView text);
    void flush();

    QIODevice &device;
    QByteArray buffer;
    bool ok = true;
};
