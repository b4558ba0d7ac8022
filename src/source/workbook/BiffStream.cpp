/*
 * Reads BIFF records from a workbook stream and decodes the values inside them. TBiffRecordReader
 * walks record headers from a start offset up to an end. For each record it gathers the body and
 * the bodies of any CONTINUE records that follow it. Data() passes these bodies to a
 * TBiffRecordData as a list of segments. TBiffRecordData keeps a cursor made of a segment index
 * and a position, and decodes little-endian integers, doubles and strings, moving to the next
 * segment when the current one runs out. Once a read fails, FOk stays false and every later read
 * yields zero or an empty string.
 */
#include "source/workbook/BiffStream.h"

#include "source/workbook/BiffRecords.h"
#include "services/CodePage.h"

#include <QtEndian>

#include <cstring>

namespace {
// Each record header is a 16-bit id followed by a 16-bit body length, both little-endian.
constexpr qsizetype RecordHeaderSize = 4;
// These are bits of the flags byte that opens a BIFF8 string, and that opens each CONTINUE segment
// reached in the middle of its characters.
constexpr uint8_t FlagHighByte = 0x01;
constexpr uint8_t FlagPhonetic = 0x04;
constexpr uint8_t FlagRichText = 0x08;
} // namespace

TBiffRecordData::TBiffRecordData(QVector<QByteArrayView> segments)
    : FSegments(std::move(segments))
{
}

// When the current segment is the last one, this returns false and leaves the cursor where it is.
bool TBiffRecordData::nextSegment()
{
    if (FSegment + 1 >= FSegments.size())
        return false;
    ++FSegment;
    FPos = 0;
    return true;
}

// Empty segments after the cursor still count as the end. A reader with no segments at all is at
// its end.
bool TBiffRecordData::AtEnd() const
{
    for (qsizetype i = FSegment; i < FSegments.size(); ++i)
        if ((i == FSegment ? FSegments.at(i).size() - FPos : FSegments.at(i).size()) > 0)
            return false;
    return true;
}

// A reader built with no segments reports 0, so the first read fails at once.
qsizetype TBiffRecordData::Remaining() const
{
    return FSegment < FSegments.size() ? FSegments.at(FSegment).size() - FPos : 0;
}

// Plain values may straddle a CONTINUE boundary; they are copied piece by
// piece across it.
bool TBiffRecordData::read(char *target, qsizetype count)
{
    // The FOk test makes a failed reader stop moving. Example: a count of 4 with 1 byte left in
    // segment 0 and a 10-byte segment 1 copies 1 byte, moves on, then copies 3.
    while (FOk && count > 0) {
        if (Remaining() == 0 && !nextSegment()) {
            FOk = false;
            break;
        }
        // An empty CONTINUE body gives n == 0, and the next pass moves on again.
        const qsizetype n = qMin(count, Remaining());
        std::memcpy(target, FSegments.at(FSegment).data() + FPos, size_t(n));
        FPos += n;
        target += n;
        count -= n;
    }
    return FOk;
}

bool TBiffRecordData::take(qsizetype count, QByteArray &bytes)
{
    bytes.resize(count);
    return read(bytes.data(), count);
}

uint8_t TBiffRecordData::U8()
{
    char bytes[1] = {};
    // A failed read returns 0 rather than the partly filled buffer.
    return read(bytes, 1) ? uint8_t(bytes[0]) : 0;
}

uint16_t TBiffRecordData::U16()
{
    char bytes[2] = {};
    return read(bytes, 2) ? qFromLittleEndian<uint16_t>(bytes) : 0;
}

uint32_t TBiffRecordData::U32()
{
    char bytes[4] = {};
    return read(bytes, 4) ? qFromLittleEndian<uint32_t>(bytes) : 0;
}

double TBiffRecordData::F64()
{
    char bytes[8] = {};
    if (!read(bytes, 8))
        return 0;
    const uint64_t bits = qFromLittleEndian<uint64_t>(bytes);
    double value = 0;
    // memcpy reinterprets the 64 little-endian bits as a double without an aliasing cast.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TBiffRecordData::Skip(qsizetype count)
{
    // Skipping past the last segment fails the reader, just as read does.
    while (FOk && count > 0) {
        if (Remaining() == 0 && !nextSegment()) {
            FOk = false;
            break;
        }
        const qsizetype n = qMin(count, Remaining());
        FPos += n;
        count -= n;
    }
}

QString TBiffRecordData::Chars(qsizetype count, bool highByte)
{
    QString text;
    while (FOk && text.size() < count) {
        // fit counts the whole characters left in this segment. With 16-bit characters and 7 bytes
        // left, fit is 3. Example: 10 characters at 8 bits with 4 bytes left takes 4 here. The
        // next segment's flags byte then sets the width for the remaining 6; if it selects 16
        // bits, they use 12 bytes.
        qsizetype fit = qMin(count - text.size(), highByte ? Remaining() / 2 : Remaining());
        if (fit == 0) {
            if (!nextSegment()) {
                FOk = false;
                break;
            }
            highByte = (U8() & FlagHighByte) != 0;
            continue;
        }
        const char *at = FSegments.at(FSegment).data() + FPos;
        if (highByte) {
            const qsizetype start = text.size();
            text.resize(start + fit);
            for (qsizetype i = 0; i < fit; ++i)
                text[start + i] = QChar(qFromLittleEndian<uint16_t>(at + 2 * i));
            FPos += 2 * fit;
        } else {
            text.append(QString::fromLatin1(at, fit));
            FPos += fit;
        }
    }
    // Text read before a failure is dropped.
    return FOk ? text : QString();
}

QString TBiffRecordData::unicodeString(qsizetype count)
{
    // The reads follow the stored layout: flags, then the run count if rich, then the phonetic
    // size if phonetic, then the characters, then 4 bytes per run, then the phonetic bytes. With
    // flags 0x09 and 3 runs, the characters are 16-bit and 12 bytes are skipped after them.
    const uint8_t flags = U8();
    const uint16_t runs = (flags & FlagRichText) ? U16() : 0;
    const uint32_t phonetic = (flags & FlagPhonetic) ? U32() : 0;
    QString text = Chars(count, (flags & FlagHighByte) != 0);
    Skip(qsizetype(runs) * 4);
    Skip(phonetic);
    return FOk ? text : QString();
}

QString TBiffRecordData::UnicodeString16()
{
    const uint16_t count = U16();
    return unicodeString(count);
}

QString TBiffRecordData::UnicodeString8()
{
    const uint8_t count = U8();
    return unicodeString(count);
}

QString TBiffRecordData::ByteString16(int codePage)
{
    const uint16_t count = U16();
    QByteArray bytes;
    // count is a byte count, not a character count. The bytes are decoded through the given code
    // page only if all of them were read.
    return take(count, bytes) ? DecodeCodePage(bytes, codePage) : QString();
}

QString TBiffRecordData::ByteString8(int codePage)
{
    const uint8_t count = U8();
    QByteArray bytes;
    return take(count, bytes) ? DecodeCodePage(bytes, codePage) : QString();
}

// A negative end, or one past the stream, means the end of the stream. FStream is a reference
// member, so the array must outlive the reader.
TBiffRecordReader::TBiffRecordReader(const QByteArray &stream, qsizetype offset, qsizetype end)
    : FStream(stream)
    , FNext(offset)
    , FEnd(end < 0 || end > stream.size() ? stream.size() : end)
{
}

// FTruncated is set only when the body runs past the whole stream, not merely past FEnd. Example:
// with FEnd 100, a record at 90 of length 20 needs 114 bytes. That is truncated if the stream
// holds 105 bytes, but only out of range if it holds 200.
bool TBiffRecordReader::readHeader(qsizetype at, uint16_t &id, QByteArrayView &body)
{
    if (at < 0 || at + RecordHeaderSize > FEnd)
        return false;
    const char *header = FStream.constData() + at;
    id = qFromLittleEndian<uint16_t>(header);
    const qsizetype length = qFromLittleEndian<uint16_t>(header + 2);
    if (at + RecordHeaderSize + length > FEnd) {
        FTruncated = at + RecordHeaderSize + length > FStream.size();
        return false;
    }
    body = QByteArrayView(header + RecordHeaderSize, length);
    return true;
}

bool TBiffRecordReader::Next()
{
    FContinues.clear();
    FOffset = FNext;
    // Once a record has been truncated, every later call returns false.
    if (FTruncated || !readHeader(FOffset, FId, FBody))
        return false;
    FNext = FOffset + RecordHeaderSize + FBody.size();
    uint16_t id = 0;
    QByteArrayView body;
    // The id is read before readHeader so that a following non-CONTINUE record is left for the
    // next call. A CONTINUE that runs past the stream sets FTruncated here, yet the current record
    // is still returned.
    while (FNext + RecordHeaderSize <= FEnd
           && qFromLittleEndian<uint16_t>(FStream.constData() + FNext) == BiffRecord::Continue
           && readHeader(FNext, id, body)) {
        FContinues.append(body);
        FNext += RecordHeaderSize + body.size();
    }
    return true;
}

// Each call builds a new reader positioned at the start; its segments are views into FStream.
TBiffRecordData TBiffRecordReader::Data() const
{
    QVector<QByteArrayView> segments;
    segments.reserve(1 + FContinues.size());
    segments.append(FBody);
    segments.append(FContinues);
    return TBiffRecordData(std::move(segments));
}
