/*
 * Builds zip archives byte by byte. Each entry gets a local header followed by its stored or
 * raw-deflated data, while a matching central-directory record is collected. The directory is
 * appended after all entries, followed by the end-of-central-directory record. put16 and put32
 * write fields little-endian, as the zip format requires.
 */
#include "support/TestZip.h"

#include <QtEndian>

#include <zlib.h>

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream z{};
    // Negative window bits give raw deflate with no zlib header, and deflateBound sizes the buffer
    // so that one Z_FINISH call completes the stream.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray buildZip(const QList<TestEntry> &entries, const QByteArray &comment)
{
    QByteArray zip;
    QByteArray directory;
    for (const TestEntry &e : entries) {
        const QByteArray payload = e.method == 8 ? rawDeflate(e.data) : e.data;
        const quint32 offset = quint32(zip.size());
        // The uncompressed size written in both headers. announcedSize lets a test claim a size
        // other than the data's.
        const quint32 size = quint32(e.announcedSize < 0 ? e.data.size() : e.announcedSize);
        zip += QByteArray("PK\x03\x04", 4);
        put16(zip, 20);
        put16(zip, 0);
        put16(zip, e.method);
        put32(zip, 0);
        // The CRC is taken over the uncompressed data, whatever the method.
        put32(zip, quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size()))));
        put32(zip, quint32(payload.size()));
        put32(zip, size);
        put16(zip, quint16(e.name.size()));
        put16(zip, 0);
        zip += e.name;
        zip += payload;

        directory += QByteArray("PK\x01\x02", 4);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, e.method);
        put32(directory, 0);
        put32(directory, 0);
        put32(directory, quint32(payload.size()));
        put32(directory, size);
        put16(directory, quint16(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, e.externalAttributes);
        put32(directory, offset);
        directory += e.name;
    }
    // The directory starts where the last entry's data ends. Its size and offset go into the end
    // record, with the entry count in both count fields.
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
    zip += QByteArray("PK\x05\x06", 4);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, quint16(entries.size()));
    put16(zip, quint16(entries.size()));
    put32(zip, quint32(directory.size()));
    put32(zip, directoryOffset);
    put16(zip, quint16(comment.size()));
    zip += comment;
    return zip;
}
