#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

#include <cstdint>

// One record of a BIFF stream together with the CONTINUE records that carry
// the rest of its data. Reads never run past the data: a read that would
// leaves the reader failed and yields zeros, so a malformed record costs its
// own contents only.
class TBiffRecordData
{
public:
    TBiffRecordData() = default;
    explicit TBiffRecordData(QVector<QByteArrayView> segments);

    bool Ok() const { return FOk; }
    bool AtEnd() const;
    qsizetype Remaining() const; // in the current segment

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    double F64();
    void Skip(qsizetype count);

    // Characters stored 8-bit (Latin-1 low bytes) or 16-bit. When the data
    // move on to the next CONTINUE segment in the middle of the characters,
    // that segment starts with a new flags byte telling their width.
    QString Chars(qsizetype count, bool highByte);

    // BIFF8 strings: XLUnicodeString with a 16-bit or an 8-bit length,
    // including rich-text runs and phonetic data, which are skipped.
    QString UnicodeString16();
    QString UnicodeString8();
    // BIFF5 strings: bytes in the workbook's code page.
    QString ByteString16(int codePage);
    QString ByteString8(int codePage);

private:
    bool nextSegment();
    bool read(char *target, qsizetype count);
    bool take(qsizetype count, QByteArray &bytes);
    QString unicodeString(qsizetype count);

    QVector<QByteArrayView> FSegments;
    qsizetype FSegment = 0;
    qsizetype FPos = 0;
    bool FOk = true;
};

// Walks the records of a BIFF stream from a given offset up to an end (the
// start of the next substream, or the end of the stream).
class TBiffRecordReader
{
public:
    TBiffRecordReader(const QByteArray &stream, qsizetype offset, qsizetype end = -1);

    // Moves to the next record, gathering its CONTINUE records; false at the
    // end. A record whose length runs past the stream sets Truncated and ends
    // the walk.
    bool Next();
    uint16_t Id() const { return FId; }
    qsizetype Offset() const { return FOffset; }
    QByteArrayView Body() const { return FBody; }
    TBiffRecordData Data() const;
    bool Truncated() const { return FTruncated; }

private:
    bool readHeader(qsizetype at, uint16_t &id, QByteArrayView &body);

    const QByteArray &FStream;
    qsizetype FNext;
    qsizetype FEnd;
    qsizetype FOffset = 0;
    uint16_t FId = 0;
    QByteArrayView FBody;
    QVector<QByteArrayView> FContinues;
    bool FTruncated = false;
};
