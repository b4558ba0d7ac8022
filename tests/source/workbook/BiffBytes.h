/*
 * Test inputs are composed from the bottom up. le16, le32, f64 and chars give little-endian fields
 * and characters, record() wraps a body with its id and 16-bit length, and the named record
 * builders fill fixed bodies. workbookStream() concatenates records and computes each sheet's
 * BOUNDSHEET offset from the sizes before it. compoundFile() lays finished streams into sectors,
 * builds the FAT, mini FAT and directory, and puts the header in front.
 */
#pragma once

// Builds compound files and BIFF8 record streams byte by byte, so tests can
// state exactly the structure (or the damage) they exercise.

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace BiffBytes {

inline QByteArray le16(uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 2);
}

inline QByteArray le32(uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray f64(double value)
{
    uint64_t bits = 0;
    // memcpy reads the double's bit pattern without aliasing it through another pointer type. The
    // 64 bits are then written little-endian.
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    return QByteArray(bytes, 8);
}

inline QByteArray record(uint16_t id, const QByteArray &body)
{
    // Bodies must stay below 65536 bytes because their size is cast to the 16-bit length field.
    return le16(id) + le16(uint16_t(body.size())) + body;
}

// Characters 8-bit (compressed) or 16-bit, without length or flags.
inline QByteArray chars(const QString &text, bool highByte)
{
    // In 8-bit mode only the low byte of each UTF-16 unit is kept, so text must stay within
    // U+00FF. In 16-bit mode each unit is written as two little-endian bytes.
    QByteArray out;
    for (const QChar ch : text)
        out += highByte ? le16(ch.unicode()) : QByteArray(1, char(ch.unicode()));
    return out;
}

// XLUnicodeString with a 16-bit length.
inline QByteArray string16(const QString &text, bool highByte = false)
{
    // The count is in characters, not bytes. A flags byte of 1 marks 16-bit characters and 0 marks
    // 8-bit.
    return le16(uint16_t(text.size())) + QByteArray(1, highByte ? 1 : 0) + chars(text, highByte);
}

inline QByteArray cell(uint16_t row, uint16_t column, uint16_t xf)
{
    // The row, column and XF index that open every cell record built here.
    return le16(row) + le16(column) + le16(xf);
}

inline QByteArray bof(uint16_t substream)
{
    // workbookStream passes 0x0005 for the globals and 0x0010 for each sheet, and the chart test
    // passes 0x0020. The other fields are fixed.
    return record(0x0809, le16(0x0600) + le16(substream) + le16(0x1FD3) + le16(1997) + le32(0) + le32(0x0006));
}

inline QByteArray eof()
{
    return record(0x000A, {});
}

inline QByteArray window1(uint16_t activeTab)
{
    // Only the sixth field, activeTab, varies. The rest of the body is fixed.
    return record(0x003D, le16(0) + le16(0) + le16(0x4000) + le16(0x2000) + le16(0x38) + le16(activeTab)
                              + le16(0) + le16(1) + le16(0x258));
}

inline QByteArray window2(bool selected)
{
    // selected switches one flag word between two fixed values, followed by 16 zero bytes.
    return record(0x023E, le16(selected ? 0x06B6 : 0x04B6) + QByteArray(16, '\0'));
}

// 16 default style XFs and one cell XF per given format id (XF 16 on).
inline QByteArray xfRecords(const QVector<uint16_t> &cellFormats)
{
    // The 16 style XFs come first, so the first given format becomes XF 16. BiffReader_test relies
    // on this for XfGeneral and the XFs after it.
    QByteArray out;
    for (int i = 0; i < 16; ++i)
        out += record(0x00E0, le16(0) + le16(0) + le16(0xFFF5) + QByteArray(14, '\0'));
    for (const uint16_t format : cellFormats)
        out += record(0x00E0, le16(0) + le16(format) + le16(0x0001) + QByteArray(14, '\0'));
    return out;
}

struct TSheet
{
    QString Name;
    QByteArray Records; // between BOF and WINDOW2
    // Passed to window2 when the sheet body is built.
    bool Selected = false;
};

// A BIFF8 workbook stream: globals (BOF, the given records, BOUNDSHEETs,
// EOF), then each sheet (BOF, records, WINDOW2, EOF).
inline QByteArray workbookStream(const QByteArray &globalsRecords, const QVector<TSheet> &sheets)
{
    // The name length is a single byte, so names must stay under 256 characters. The names are
    // written as 8-bit characters.
    auto boundSheet = [](uint32_t offset, const QString &name) {
        return record(0x0085, le32(offset) + QByteArray(1, 0) + QByteArray(1, 0)
                                  + QByteArray(1, char(name.size())) + QByteArray(1, 0) + chars(name, false));
    };
    // A BOUNDSHEET's size does not depend on its offset, so sizing them with offset 0 gives the
    // globals length before any offset is known. For one sheet named S: BOF 20 + globalsRecords +
    // BOUNDSHEET 13 + EOF 4 = 37 + globalsRecords bytes.
    qsizetype globalsSize = bof(0x0005).size() + globalsRecords.size() + eof().size();
    for (const TSheet &sheet : sheets)
        globalsSize += boundSheet(0, sheet.Name).size();
    QByteArray bodies;
    QByteArray boundSheets;
    for (const TSheet &sheet : sheets) {
        // Each sheet's offset is the globals size plus the bodies already appended, so sheets
        // follow one another right after the globals EOF.
        boundSheets += boundSheet(uint32_t(globalsSize + bodies.size()), sheet.Name);
        bodies += bof(0x0010) + sheet.Records + window2(sheet.Selected) + eof();
    }
    return bof(0x0005) + globalsRecords + boundSheets + eof() + bodies;
}

// A compound file, version 3 (512-byte sectors) or, with sectorShift 12,
// version 4 (4096-byte sectors). Streams below 4096 bytes go to the mini
// stream, as the format requires. The directory is a chain of right
// siblings below the root.
inline QByteArray compoundFile(const QVector<QPair<QString, QByteArray>> &streams, int sectorShift = 9)
{
    // sectorShift 9 gives 512-byte sectors holding 128 FAT entries each. sectorShift 12 gives 4096
    // bytes and 1024 entries.
    const int sectorSize = 1 << sectorShift;
    const int perFatSector = sectorSize / 4;
    constexpr uint32_t endOfChain = 0xFFFFFFFE, freeSector = 0xFFFFFFFF, fatSector = 0xFFFFFFFD;
    QVector<uint32_t> fat;
    QByteArray sectors;
    // Sector numbers are FAT indices, counted from the first sector after the header. For example,
    // 1000 bytes at 512 per sector take two sectors: the first entry points to first + 1 and the
    // second ends the chain, with 24 bytes of padding. Empty data takes no sector and returns
    // end-of-chain.
    auto place = [&](const QByteArray &data) -> uint32_t {
        if (data.isEmpty())
            return endOfChain;
        const uint32_t first = uint32_t(fat.size());
        const int count = int((data.size() + sectorSize - 1) / sectorSize);
        for (int i = 0; i < count; ++i)
            fat.append(i + 1 < count ? first + i + 1 : endOfChain);
        QByteArray padded = data;
        padded.append(QByteArray(count * sectorSize - data.size(), '\0'));
        sectors += padded;
        return first;
    };

    QByteArray miniStream;
    QVector<uint32_t> miniFat;
    QVector<uint32_t> starts;
    for (const auto &stream : streams) {
        if (stream.second.size() >= 4096) {
            starts.append(place(stream.second));
            continue;
        }
        const uint32_t first = uint32_t(miniFat.size());
        // Mini sectors are 64 bytes and chained in the mini FAT the same way. A 100-byte stream
        // takes two mini sectors, padded to 128 bytes. An empty stream gets end-of-chain as its
        // start.
        const int count = int((stream.second.size() + 63) / 64);
        for (int i = 0; i < count; ++i)
            miniFat.append(i + 1 < count ? first + i + 1 : endOfChain);
        miniStream += stream.second;
        miniStream.append(QByteArray(count * 64 - stream.second.size(), '\0'));
        starts.append(count > 0 ? first : endOfChain);
    }
    // The mini stream and the mini FAT are placed before the directory, so their start sectors are
    // known when the root entry is written.
    const uint32_t miniStreamStart = place(miniStream);
    QByteArray miniFatBytes;
    for (const uint32_t next : miniFat)
        miniFatBytes += le32(next);
    const uint32_t miniFatStart = place(miniFatBytes);

    // Each entry is 128 bytes: the UTF-16 name padded to 64 bytes, then its byte length including
    // the terminator ((10 + 1) * 2 = 22 for the root), type, link fields, 36 zero bytes, start
    // sector, size, and a zero final field.
    auto entry = [](const QString &name, uint8_t type, uint32_t right, uint32_t child, uint32_t start,
                    uint32_t size) {
        QByteArray out = chars(name, true);
        out.append(QByteArray(64 - out.size(), '\0'));
        out += le16(uint16_t((name.size() + 1) * 2)) + QByteArray(1, char(type)) + QByteArray(1, 1);
        out += le32(0xFFFFFFFF) + le32(right) + le32(child) + QByteArray(16 + 4 + 16, '\0');
        out += le32(start) + le32(size) + le32(0);
        return out;
    };
    // The root is entry 0 and its data is the mini stream. Stream i becomes entry i + 1, the
    // root's child is entry 1, and each entry's right sibling is the next one until the last,
    // which has none.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 0xFFFFFFFF, streams.isEmpty() ? 0xFFFFFFFF : 1,
                                 miniStreamStart, uint32_t(miniStream.size()));
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const uint32_t right = i + 1 < streams.size() ? uint32_t(i + 2) : 0xFFFFFFFF;
        directory += entry(streams.at(i).first, 2, right, 0xFFFFFFFF, starts.at(i),
                           uint32_t(streams.at(i).second.size()));
    }
    const uint32_t directoryStart = place(directory);

    // The FAT covers itself too.
    int fatSectors = 1;
    // The FAT needs entries for its own sectors, so the sector count grows until it holds them
    // too. At 512-byte sectors, 127 data entries plus one FAT entry fit in one sector. 128 data
    // entries need two sectors, since (128 + 1 + 127) / 128 = 2.
    while ((fat.size() + fatSectors + perFatSector - 1) / perFatSector > fatSectors)
        ++fatSectors;
    // FAT sectors follow every data sector, so their numbers start at the current FAT size.
    const uint32_t fatStart = uint32_t(fat.size());
    for (int i = 0; i < fatSectors; ++i)
        fat.append(fatSector);
    // The FAT is padded with free entries to whole sectors.
    while (fat.size() < fatSectors * perFatSector)
        fat.append(freeSector);
    QByteArray fatBytes;
    for (const uint32_t next : fat)
        fatBytes += le32(next);
    sectors += fatBytes;

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += QByteArray(16, '\0') + le16(0x3E) + le16(sectorShift == 12 ? 4 : 3) + le16(0xFFFE)
              + le16(uint16_t(sectorShift)) + le16(6);
    header += QByteArray(10, '\0') + le32(uint32_t(fatSectors)) + le32(directoryStart) + le32(0);
    header += le32(4096) + le32(miniFatStart) + le32(uint32_t((miniFatBytes.size() + sectorSize - 1) / sectorSize));
    header += le32(endOfChain) + le32(0);
    // The header has room for 109 FAT sector numbers, and unused slots are marked free.
    for (int i = 0; i < 109; ++i)
        header += le32(i < fatSectors ? fatStart + i : freeSector);
    // The header is padded to one full sector, so sector 0 starts at byte sectorSize. In version 4
    // this is 4096 bytes.
    header.append(QByteArray(sectorSize - header.size(), '\0'));
    return header + sectors;
}

} // namespace BiffBytes
