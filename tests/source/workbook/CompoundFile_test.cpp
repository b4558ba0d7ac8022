/*
 * Tests TCompoundFile by building compound files in memory with compoundFile, opening them with
 * Open and querying streams through StreamNames, HasStream and ReadStream. The helpers patch
 * header fields and FAT or directory entries at fixed byte offsets, so each damage case breaks
 * exactly one structure. Every check calls Open first and reads streams only after it succeeds. A
 * failed Open must leave a non-empty error. A failed read must return an empty stream along with
 * the damaged() message. One test reads a shared real workbook and is guarded by
 * QUIRLON_REQUIRE_SHARED.
 */
#include "source/workbook/CompoundFile.h"
#include "source/workbook/WorkbookReaderMessages.h"
#include "support/TestEnvironment.h"
#include "BiffBytes.h"
#include "support/SharedData.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace BiffBytes;

namespace {

// Byte i becomes seed + 7*i + i/251, wrapping within char, so seed 'a' starts 'a', 'h', 'o'. The
// i/251 term breaks the 256-byte period of 7*i, so a sector read from the wrong offset compares
// unequal.
QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// A file with one stream in normal sectors and one in the mini stream.
QByteArray twoStreamFile()
{
    return compoundFile({{QStringLiteral("Workbook"), pattern(5000, 'a')},
                         {QStringLiteral("SummaryInformation"), pattern(300, 'z')}});
}

// Compound-file header and directory fields are little-endian, so every read of them goes through
// here.
uint32_t readU32(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<uint32_t>(data.constData() + offset);
}

// Overwrites the field in place; offset + 4 must lie inside data.
void writeU32(QByteArray &data, qsizetype offset, uint32_t value)
{
    qToLittleEndian(value, data.data() + offset);
}

// Offset of FAT entry `sector` in a file built by compoundFile (one FAT sector).
qsizetype fatEntry(const QByteArray &file, uint32_t sector)
{
    // Header offset 0x4C holds the first FAT sector number. Sector n starts at (n + 1) * 512
    // because the 512-byte header comes first, and each FAT entry is 4 bytes. For example, a FAT
    // in sector 1 puts entry 3 at 1024 + 12 = 1036. This holds only for 512-byte sectors.
    return (qsizetype(readU32(file, 0x4C)) + 1) * 512 + 4 * sector;
}

qsizetype directoryEntry(const QByteArray &file, int index)
{
    // Header offset 0x30 holds the first directory sector, and entries are 128 bytes each. Index 0
    // is the root, so index 1 is the first stream passed to compoundFile. Only entries in the
    // first directory sector can be addressed this way.
    return (qsizetype(readU32(file, 0x30)) + 1) * 512 + 128 * index;
}

} // namespace

TEST(CompoundFile, ReadsStreamsFromNormalSectorsAndTheMiniStream)
{
    // Shift 9 gives 512-byte sectors and shift 12 gives 4096-byte sectors, so the same streams are
    // read under both header versions.
    for (const int sectorShift : {9, 12}) {
        SCOPED_TRACE(sectorShift == 9 ? "version 3, 512-byte sectors" : "version 4, 4096-byte sectors");
        TCompoundFile file;
        QString error;
        const QByteArray data = compoundFile({{QStringLiteral("Workbook"), pattern(5000, 'a')},
                                              {QStringLiteral("SummaryInformation"), pattern(300, 'z')}},
                                             sectorShift);
        ASSERT_TRUE(file.Open(data, error)) << error.toStdString();
        // The names come back in the order the streams were given.
        EXPECT_EQ(file.StreamNames(),
                  QStringList({QStringLiteral("Workbook"), QStringLiteral("SummaryInformation")}));

        QByteArray stream;
        // The lower-case name checks that lookup ignores case. The 5000-byte stream comes from
        // normal sectors; the 300-byte one read next comes from the mini stream.
        ASSERT_TRUE(file.ReadStream(QStringLiteral("workbook"), stream, error)) << "names ignore case";
        EXPECT_EQ(stream, pattern(5000, 'a'));
        ASSERT_TRUE(file.ReadStream(QStringLiteral("SummaryInformation"), stream, error));
        EXPECT_EQ(stream, pattern(300, 'z'));
        EXPECT_FALSE(file.ReadStream(QStringLiteral("Book"), stream, error));
        EXPECT_FALSE(file.IsEncryptedPackage());
    }
}

TEST(CompoundFile, RecognisesAPasswordProtectedOfficeOpenXmlPackage)
{
    TCompoundFile file;
    QString error;
    // IsEncryptedPackage is asked right after Open, without reading either stream first.
    ASSERT_TRUE(file.Open(compoundFile({{QStringLiteral("EncryptionInfo"), pattern(200, 'e')},
                                        {QStringLiteral("EncryptedPackage"), pattern(6000, 'p')}}),
                          error));
    EXPECT_TRUE(file.IsEncryptedPackage());
}

TEST(CompoundFile, SeesOnlyTheStreamsBelowTheRoot)
{
    // Turn the second stream into a storage: its "Workbook"-like child would
    // be an embedded object's, never the workbook itself.
    QByteArray data = compoundFile({{QStringLiteral("Workbook"), pattern(5000, 'a')},
                                    {QStringLiteral("MBD0001"), QByteArray()},
                                    {QStringLiteral("Book"), pattern(100, 'b')}});
    // Entry 2 is MBD0001. Bytes 0x42, 0x48 and 0x4C of an entry are its object type, right sibling
    // and child.
    const qsizetype storage = directoryEntry(data, 2);
    data[storage + 0x42] = 1;                  // storage
    writeU32(data, storage + 0x48, 0xFFFFFFFF); // no right sibling
    writeU32(data, storage + 0x4C, 3);          // "Book" is its child
    TCompoundFile file;
    QString error;
    // Open still succeeds, but Book is now reachable only through the storage, not from the root's
    // tree.
    ASSERT_TRUE(file.Open(data, error)) << error.toStdString();
    EXPECT_TRUE(file.HasStream(QStringLiteral("Workbook")));
    EXPECT_FALSE(file.HasStream(QStringLiteral("Book")));
}

TEST(CompoundFile, ReadsTheWorkbookStreamOfARealFile)
{
    QUIRLON_REQUIRE_SHARED();
    QFile real(SharedPath(QStringLiteral("workbooks/poi_finance.xls")));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    TCompoundFile file;
    QString error;
    ASSERT_TRUE(file.Open(real.readAll(), error)) << error.toStdString();
    QByteArray stream;
    ASSERT_TRUE(file.ReadStream(QStringLiteral("Workbook"), stream, error));
    // A BIFF8 workbook starts with its BOF record, version 0x0600.
    EXPECT_EQ(stream.left(6), QByteArray("\x09\x08\x10\x00\x00\x06", 6));
}

TEST(CompoundFile, DamagedFilesFailCleanly)
{
    // Each case corrupts one field of twoStreamFile and states whether Open should succeed and
    // whether Workbook can then be read.
    struct Case
    {
        const char *rule;
        std::function<void(QByteArray &)> damage;
        bool opens;    // the header and directory survive
        bool readable; // ... and so does the workbook stream
    };
    // The header offsets used are 0x1E sector shift, 0x2C FAT sector count, 0x30 first directory
    // sector, 0x3C first mini FAT sector and 0x4C first FAT sector; 0x78 in a directory entry is
    // the stream size. A huge FAT count, a sibling cycle and a looping mini chain are all
    // tolerated: Workbook stays readable.
    const Case cases[] = {
        {"not a compound file", [](QByteArray &d) { d[0] = 'P'; }, false, false},
        {"cut inside the header", [](QByteArray &d) { d.truncate(300); }, false, false},
        {"cut before the FAT", [](QByteArray &d) { d.truncate(2048); }, false, false},
        {"bad sector size", [](QByteArray &d) { d[0x1E] = 20; }, false, false},
        {"FAT chain loops back", [](QByteArray &d) { writeU32(d, fatEntry(d, 3), 1); }, true, false},
        {"FAT chain leaves the file", [](QByteArray &d) { writeU32(d, fatEntry(d, 2), 0x00FFFFFF); }, true, false},
        {"stream claims 4 GB", [](QByteArray &d) { writeU32(d, directoryEntry(d, 1) + 0x78, 0xFFFFFFF0); }, true, false},
        {"FAT sector outside the file", [](QByteArray &d) { writeU32(d, 0x4C, 0x7FFFFFF); }, false, false},
        {"billions of FAT sectors claimed", [](QByteArray &d) { writeU32(d, 0x2C, 0xFFFFFFF); }, true, true},
        {"directory chain loops", [](QByteArray &d) {
             // Pointing the directory's own FAT entry at itself makes its chain endless, so Open
             // must stop instead of looping.
             const uint32_t directory = readU32(d, 0x30);
             writeU32(d, fatEntry(d, directory), directory);
         }, false, false},
        {"directory siblings point back", [](QByteArray &d) { writeU32(d, directoryEntry(d, 2) + 0x48, 1); }, true, true},
        {"mini chain loops", [](QByteArray &d) {
             // Setting mini FAT entry 1 (offset +4) to 0 sends the small stream's chain back to
             // its first mini sector.
             const qsizetype miniFat = (qsizetype(readU32(d, 0x3C)) + 1) * 512;
             writeU32(d, miniFat + 4, 0);
         }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        QByteArray data = twoStreamFile();
        c.damage(data);
        TCompoundFile file;
        QString error;
        const bool opened = file.Open(data, error);
        // Open must fail exactly when the header or the directory is broken.
        EXPECT_EQ(opened, c.opens) << error.toStdString();
        if (!opened) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        QByteArray workbook;
        EXPECT_EQ(file.ReadStream(QStringLiteral("Workbook"), workbook, error), c.readable);
        // A failed read leaves the output empty rather than holding a partial stream.
        EXPECT_EQ(workbook, c.readable ? pattern(5000, 'a') : QByteArray());
        if (!c.readable) {
            EXPECT_EQ(error, WorkbookReaderMessages::damaged());
        }
        // A damaged mini chain costs only the small stream.
        QByteArray summary;
        // Either outcome is allowed here, but a failure must carry damaged() and a success must
        // return the intact bytes.
        if (file.ReadStream(QStringLiteral("SummaryInformation"), summary, error)) {
            EXPECT_EQ(summary, pattern(300, 'z'));
        } else {
            EXPECT_EQ(error, WorkbookReaderMessages::damaged());
        }
    }
}
