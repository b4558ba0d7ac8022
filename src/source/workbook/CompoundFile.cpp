/*
 * Parses a compound file held in memory and reads streams out of it. Open resets the object, then
 * runs readHeader, readFat and readDirectory in that order. Each step needs what the one before it
 * stored: first sector sizes and counts, then the FAT, then the directory, mini stream and mini
 * FAT. Streams directly below the root are indexed by lower-cased name. ReadStream follows a
 * stream's chain through the FAT, or, for sizes under the cutoff, through the mini FAT inside the
 * mini stream. Chain walks are checked against the sectors the file holds and against revisiting a
 * sector; a failure returns false and puts a message in error.
 */
#include "source/workbook/CompoundFile.h"

#include "source/workbook/WorkbookReaderMessages.h"

#include <QBitArray>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr char CompoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// The header takes the first 512 bytes and holds the first 109 FAT sector numbers, starting at
// 0x4C.
constexpr qsizetype HeaderSize = 512;
constexpr int HeaderDifatEntries = 109;
// Within an entry, the code reads the name at 0, the name length at 64, the type at 0x42, the
// siblings at 0x44 and 0x48, the child at 0x4C, the start sector at 0x74 and the size at 0x78.
constexpr qsizetype DirectoryEntrySize = 128;
// The format fixes the cutoff; the header's copy of it is not trusted.
constexpr uint64_t MiniStreamCutoff = 4096;

// FreeSector and NoEntry share one value. EndOfChain is the only value that ends the directory
// chain.
constexpr uint32_t FreeSector = 0xFFFFFFFFu;
constexpr uint32_t EndOfChain = 0xFFFFFFFEu;
constexpr uint32_t NoEntry = 0xFFFFFFFFu;

// Entry type byte values. Entries of other types are still walked for their siblings but are not
// listed.
constexpr int EntryStream = 2;
constexpr int EntryRoot = 5;

// These read without bounds checks, so callers keep the offset and the width inside data.
uint16_t u16At(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<uint16_t>(data.constData() + offset);
}

uint32_t u32At(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<uint32_t>(data.constData() + offset);
}

uint64_t u64At(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<uint64_t>(data.constData() + offset);
}

QString entryName(const QByteArray &directory, qsizetype offset)
{
    // The stored length counts bytes including the terminating zero; a bad
    // length falls back to the zero-terminated text of the 32-character field.
    const int storedChars = u16At(directory, offset + 64) / 2 - 1;
    const int limit = storedChars >= 0 && storedChars <= 31 ? storedChars : 31;
    QString name;
    for (int i = 0; i < limit; ++i) {
        const char16_t ch = u16At(directory, offset + 2 * i);
        if (ch == 0)
            break;
        name.append(QChar(ch));
    }
    return name;
}

} // namespace

bool TCompoundFile::HasSignature(const QByteArray &data)
{
    // Data shorter than 8 bytes gives false.
    return data.startsWith(QByteArrayView(CompoundSignature, 8));
}

bool TCompoundFile::Open(const QByteArray &data, QString &error)
{
    *this = TCompoundFile();
    FData = data;
    return readHeader(error) && readFat(error) && readDirectory(error);
}

bool TCompoundFile::readHeader(QString &error)
{
    if (FData.size() < HeaderSize || !HasSignature(FData)) {
        error = WorkbookReaderMessages::notCompoundFile();
        return false;
    }
    FSectorShift = u16At(FData, 0x1E);
    FMiniSectorShift = u16At(FData, 0x20);
    // Only 512- or 4096-byte sectors (shift 9 or 12) with 64-byte mini sectors are accepted.
    if ((FSectorShift != 9 && FSectorShift != 12) || FMiniSectorShift != 6) {
        error = WorkbookReaderMessages::damaged();
        return false;
    }
    FFatSectorCount = u32At(FData, 0x2C);
    FFirstDirSector = u32At(FData, 0x30);
    FFirstMiniFatSector = u32At(FData, 0x3C);
    FMiniFatSectorCount = u32At(FData, 0x40);
    FFirstDifatSector = u32At(FData, 0x44);
    FDifatSectorCount = u32At(FData, 0x48);
    const qsizetype sectorSize = qsizetype(1) << FSectorShift;
    // Sector -1 is the header; with 4096-byte sectors it is padded to 4096.
    const qsizetype body = FData.size() - sectorSize;
    // Sector n starts at (n + 1) * sectorSize. Example: 512-byte sectors in a 1636-byte file give
    // body 1124 and (1124 + 511) / 512 = 3 sectors, the last holding only 100 bytes.
    FSectorCount = body > 0 ? uint32_t((body + sectorSize - 1) / sectorSize) : 0;
    return true;
}

bool TCompoundFile::sectorSpan(uint32_t sector, qsizetype &offset, qsizetype &length) const
{
    // A sector past the file's end, or one with no bytes, is rejected. In the example above,
    // sector 2 gives offset 1536 and length 100.
    if (sector >= FSectorCount)
        return false;
    const qsizetype sectorSize = qsizetype(1) << FSectorShift;
    offset = (qsizetype(sector) + 1) * sectorSize;
    length = qMin(sectorSize, FData.size() - offset);
    return length > 0;
}

bool TCompoundFile::readFat(QString &error)
{
    // The FAT sector list: 109 entries in the header, the rest in a chain of
    // DIFAT sectors whose last entry names the next one.
    const uint32_t wanted = qMin(FFatSectorCount, FSectorCount);
    QVector<uint32_t> fatSectors;
    for (int i = 0; i < HeaderDifatEntries && uint32_t(fatSectors.size()) < wanted; ++i) {
        const uint32_t sector = u32At(FData, 0x4C + 4 * i);
        if (sector != FreeSector)
            fatSectors.append(sector);
    }
    // A 512-byte DIFAT sector holds 127 sector numbers and then the next DIFAT sector. The loop is
    // also bounded by the stored DIFAT count and the file's sector count, and each DIFAT sector
    // must be full length.
    const qsizetype perDifat = ((qsizetype(1) << FSectorShift) / 4) - 1;
    uint32_t difat = FFirstDifatSector;
    for (uint32_t steps = 0; uint32_t(fatSectors.size()) < wanted && difat < FSectorCount; ++steps) {
        qsizetype offset = 0, length = 0;
        if (steps >= qMin(FDifatSectorCount, FSectorCount) || !sectorSpan(difat, offset, length)
            || length < (perDifat + 1) * 4) {
            error = WorkbookReaderMessages::damaged();
            return false;
        }
        for (qsizetype i = 0; i < perDifat && uint32_t(fatSectors.size()) < wanted; ++i) {
            const uint32_t sector = u32At(FData, offset + 4 * i);
            if (sector != FreeSector)
                fatSectors.append(sector);
        }
        difat = u32At(FData, offset + 4 * perDifat);
    }

    // Each FAT sector gives sectorSize / 4 entries, 128 for 512-byte sectors. A short last sector
    // is padded with FreeSector.
    const qsizetype perFat = (qsizetype(1) << FSectorShift) / 4;
    FFat.reserve(fatSectors.size() * perFat);
    for (const uint32_t sector : fatSectors) {
        qsizetype offset = 0, length = 0;
        if (!sectorSpan(sector, offset, length)) {
            error = WorkbookReaderMessages::damaged();
            return false;
        }
        for (qsizetype i = 0; i < perFat; ++i)
            FFat.append(4 * i + 4 <= length ? u32At(FData, offset + 4 * i) : FreeSector);
    }
    if (FFat.isEmpty()) {
        error = WorkbookReaderMessages::damaged();
        return false;
    }
    return true;
}

// Follows a chain of sectors (or mini sectors) and collects `size` bytes. A
// chain that comes back to a sector it passed is a loop: damaged.
bool TCompoundFile::readChain(const QVector<uint32_t> &table, uint32_t start, uint64_t size,
                              bool mini, QByteArray &out, QString &error) const
{
    out.clear();
    const qsizetype unit = qsizetype(1) << (mini ? FMiniSectorShift : FSectorShift);
    const uint64_t available = mini ? uint64_t(FMiniStream.size()) : uint64_t(FData.size());
    // An impossible size is rejected before reserve, so the allocation never exceeds the data
    // held. The chain need not end with EndOfChain, because the walk stops after size bytes.
    if (size > available) {
        error = WorkbookReaderMessages::damaged();
        return false;
    }
    out.reserve(qsizetype(size));
    QBitArray visited(table.size());
    uint32_t sector = start;
    while (uint64_t(out.size()) < size) {
        // A sector outside the table, or one already visited, ends the walk. Loops are therefore
        // caught within table.size() steps.
        if (sector >= uint32_t(table.size()) || visited.testBit(sector)) {
            error = WorkbookReaderMessages::damaged();
            out.clear();
            return false;
        }
        // Example: mini units of 64 and a size of 150 take 64, 64 and then 22 bytes from three
        // mini sectors.
        const qsizetype want = qsizetype(qMin<uint64_t>(uint64_t(unit), size - out.size()));
        if (mini) {
            const qsizetype offset = qsizetype(sector) * unit;
            if (offset + want > FMiniStream.size()) {
                error = WorkbookReaderMessages::damaged();
                out.clear();
                return false;
            }
            out.append(FMiniStream.constData() + offset, want);
        } else {
            qsizetype offset = 0, length = 0;
            if (!sectorSpan(sector, offset, length) || length < want) {
                error = WorkbookReaderMessages::damaged();
                out.clear();
                return false;
            }
            out.append(FData.constData() + offset, want);
        }
        visited.setBit(sector);
        sector = table.at(sector);
    }
    return true;
}

bool TCompoundFile::readDirectory(QString &error)
{
    // The directory has no stored size: collect its chain, bounded by the
    // number of sectors in the file.
    QByteArray directory;
    QBitArray visited(FFat.size());
    // The update reads FFat.at(sector) only after the body has checked that sector is inside the
    // FAT.
    for (uint32_t sector = FFirstDirSector; sector != EndOfChain; sector = FFat.at(sector)) {
        qsizetype offset = 0, length = 0;
        if (sector >= uint32_t(FFat.size()) || visited.testBit(sector) || !sectorSpan(sector, offset, length)) {
            error = WorkbookReaderMessages::damaged();
            return false;
        }
        visited.setBit(sector);
        directory.append(FData.constData() + offset, length);
    }
    // A trailing partial entry is dropped. The first entry must be the root.
    directory.truncate(directory.size() - directory.size() % DirectoryEntrySize);
    if (directory.isEmpty() || directory.at(0x42) != EntryRoot) {
        error = WorkbookReaderMessages::damaged();
        return false;
    }
    // Only the low half of the size is meaningful with 512-byte sectors.
    const uint64_t rootSize = FSectorShift == 9 ? u32At(directory, 0x78) : u64At(directory, 0x78);
    if (rootSize > 0) {
        // The root's start and size locate the mini stream, which is read through the FAT. It must
        // be loaded before readMiniStream, which does nothing when it is empty.
        if (!readChain(FFat, u32At(directory, 0x74), rootSize, false, FMiniStream, error))
            return false;
    }
    collectRootStreams(directory, u32At(directory, 0x4C));
    return readMiniStream(error);
}

// Uses a depth-first walk with an explicit stack. Siblings are pushed before the type test, so
// storages still lead on to their siblings, but a storage's own child at 0x4C is never followed.
// With duplicate names, both entries stay in FStreams and the index keeps the later one.
void TCompoundFile::collectRootStreams(const QByteArray &directory, uint32_t rootChild)
{
    // The root's children form a tree through left and right siblings; the
    // visited marks end a tree that points back into itself.
    const qsizetype count = directory.size() / DirectoryEntrySize;
    QVector<bool> visited(count, false);
    QVector<uint32_t> pending{rootChild};
    while (!pending.isEmpty()) {
        const uint32_t id = pending.takeLast();
        if (id == NoEntry || id >= uint32_t(count) || visited.at(id))
            continue;
        visited[id] = true;
        const qsizetype offset = qsizetype(id) * DirectoryEntrySize;
        pending.append(u32At(directory, offset + 0x44));
        pending.append(u32At(directory, offset + 0x48));
        if (directory.at(offset + 0x42) != EntryStream)
            continue;
        TEntry entry;
        entry.Name = entryName(directory, offset);
        entry.StartSector = u32At(directory, offset + 0x74);
        entry.Size = FSectorShift == 9 ? u32At(directory, offset + 0x78) : u64At(directory, offset + 0x78);
        FStreamIndex.insert(entry.Name.toLower(), FStreams.size());
        FStreams.append(entry);
    }
}

bool TCompoundFile::readMiniStream(QString &error)
{
    if (FMiniStream.isEmpty())
        return true;
    QByteArray table;
    // The mini FAT size comes from the header count, capped by the file's sector count. Each 4
    // bytes of the table give one entry.
    const uint64_t size = uint64_t(qMin(FMiniFatSectorCount, FSectorCount)) << FSectorShift;
    if (!readChain(FFat, FFirstMiniFatSector, size, false, table, error))
        return false;
    FMiniFat.reserve(table.size() / 4);
    for (qsizetype i = 0; i + 4 <= table.size(); i += 4)
        FMiniFat.append(u32At(table, i));
    return true;
}

bool TCompoundFile::HasStream(const QString &name) const
{
    return FStreamIndex.contains(name.toLower());
}

QStringList TCompoundFile::StreamNames() const
{
    QStringList names;
    for (const TEntry &entry : FStreams)
        names.append(entry.Name);
    return names;
}

bool TCompoundFile::ReadStream(const QString &name, QByteArray &stream, QString &error) const
{
    const auto found = FStreamIndex.constFind(name.toLower());
    if (found == FStreamIndex.constEnd()) {
        error = u"The workbook has no stream named \"%1\"."_s.arg(name);
        return false;
    }
    const TEntry &entry = FStreams.at(found.value());
    // Example: a size of 4095 is read from the mini stream, while 4096 is read through the FAT.
    if (entry.Size < MiniStreamCutoff)
        return readChain(FMiniFat, entry.StartSector, entry.Size, true, stream, error);
    return readChain(FFat, entry.StartSector, entry.Size, false, stream, error);
}

bool TCompoundFile::IsEncryptedPackage() const
{
    // Both streams must be present.
    return HasStream(u"EncryptionInfo"_s) && HasStream(u"EncryptedPackage"_s);
}
