/*
 * Checks the zip reader against archives that buildZip makes in memory. Each test wraps the bytes
 * in an OpenedZip, which opens a TZipArchive over a read-only QBuffer, then reads entries through
 * OpenFile streams or looks names up through ZipEntries. Damaged archives come from patching
 * fields of one known single-entry layout at fixed offsets, and each must fail with the one
 * generic message and leave no entries. A last group checks THashInteger and HashOfKey with names
 * built to share one value under a simple multiplicative hash, then opens the largest archive that
 * needs no ZIP64, with every entry named that way.
 */
#include "update/ZipArchive.h"

#include "support/TestZip.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// An archive over an in-memory buffer that outlives the test body.
struct OpenedZip
{
    // Declared first so it is constructed before buffer takes its address, and owned here so the
    // buffer and the archive reading through it stay valid for the struct's whole life.
    QByteArray bytes;
    QBuffer buffer;
    TZipArchive archive;
    bool ok = false;

    // The buffer must be open before OpenArchive reads through it; ok keeps the result so tests
    // can assert on it next to the archive's ErrorString.
    explicit OpenedZip(const QByteArray &zip) : bytes(zip), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        ok = archive.OpenArchive(&buffer);
    }

    QByteArray read(const QString &name)
    {
        std::unique_ptr<QIODevice> stream = archive.OpenFile(name);
        // A missing stream yields a marker text instead of an empty array, so a missing entry
        // can't pass for an empty one in a comparison.
        return stream ? stream->readAll() : QByteArray("<no stream>");
    }
};

// 2000 lines of one shape: 6890 digits for the numbers plus 28 fixed bytes per line give 62890
// bytes, repetitive enough for deflate to shrink well.
QByteArray sampleText()
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "row " + QByteArray::number(i) + ",some text that repeats\n";
    return text;
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntries)
{
    const QByteArray text = sampleText();
    // The third value is the compression method: 0 stores the bytes as they are and 8 deflates
    // them, which is the cmDeflated checked below.
    OpenedZip zip(buildZip({{"plain.txt", "hello", 0}, {"deep/packed.txt", text, 8}}));
    // On failure the archive's own error text is printed, since ok alone says nothing of the
    // cause.
    ASSERT_TRUE(zip.ok) << zip.archive.ErrorString().toStdString();
    EXPECT_EQ(zip.archive.ZipEntries().Count(), 2);
    EXPECT_EQ(zip.read(QStringLiteral("plain.txt")), QByteArray("hello"));
    EXPECT_EQ(zip.read(QStringLiteral("deep/packed.txt")), text);
    EXPECT_EQ(zip.archive.ZipEntries().GetUncompressedSize(QStringLiteral("deep/packed.txt")),
              quint32(text.size()));
    EXPECT_EQ(zip.archive.ZipEntries().GetEntry(1)->CompressionMethod(), TCompressionMethod::cmDeflated);
}

TEST(ZipArchive, LooksNamesUpIgnoringCaseAndSeparator)
{
    // The first name is stored with backslashes; lookups by slash, another case or a leading slash
    // all find it, while ZipFileName keeps the spelling from the archive.
    OpenedZip zip(buildZip({{"xl\\worksheets\\sheet1.xml", "one", 0}, {"readme.txt", "two", 0}}));
    ASSERT_TRUE(zip.ok);
    TZipEntries &entries = zip.archive.ZipEntries();
    EXPECT_TRUE(entries.Exists(QStringLiteral("README.TXT")));
    EXPECT_TRUE(entries.Exists(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(entries.Exists(QStringLiteral("/XL/Worksheets/Sheet1.xml")));
    EXPECT_EQ(zip.read(QStringLiteral("xl/worksheets/SHEET1.xml")), QByteArray("one"));
    EXPECT_EQ(entries.GetEntry(0)->ZipFileName(), QStringLiteral("xl\\worksheets\\sheet1.xml"));
}

TEST(ZipArchive, MissingEntryGivesNoStreamAndSizeZero)
{
    OpenedZip zip(buildZip({{"a.txt", "a", 0}}));
    ASSERT_TRUE(zip.ok);
    EXPECT_FALSE(zip.archive.ZipEntries().Exists(QStringLiteral("b.txt")));
    EXPECT_EQ(zip.archive.ZipEntries().GetUncompressedSize(QStringLiteral("b.txt")), 0u);
    EXPECT_EQ(zip.archive.OpenFile(QStringLiteral("b.txt")), nullptr);
    // A name that isn't there is not an error: ErrorString stays empty and the size reads as zero.
    EXPECT_TRUE(zip.archive.ErrorString().isEmpty());
}

TEST(ZipArchive, TakesSizesFromTheDirectoryWhenTheyFollowTheData)
{
    // Streaming writers set flag bit 3 and leave the local sizes zero.
    const QByteArray text = sampleText();
    QByteArray zip = buildZip({{"s.xml", text, 8}});
    // Byte 6 is the low byte of the local header's flags, and 8 sets bit 3. Bytes 18 to 25 hold
    // the compressed and uncompressed sizes, zeroed here as a streaming writer leaves them, so the
    // reader must take both sizes from the central directory.
    zip[6] = 8;
    for (int i = 18; i < 26; ++i)
        zip[i] = 0;
    OpenedZip opened(zip);
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.read(QStringLiteral("s.xml")), text);
}

TEST(ZipArchive, LaterEntryWithSameNameTakesOverTheName)
{
    OpenedZip zip(buildZip({{"dup.txt", "first", 0}, {"DUP.txt", "second", 0}}));
    ASSERT_TRUE(zip.ok);
    EXPECT_EQ(zip.archive.ZipEntries().Count(), 2);
    // Names match without regard to case, so the later entry answers for both spellings while both
    // entries are still counted.
    EXPECT_EQ(zip.read(QStringLiteral("dup.txt")), QByteArray("second"));
}

TEST(ZipArchive, NormalizesPaths)
{
    const struct
    {
        const char *name;
        const char *expected;
        const char *rule;
    } cases[] = {
        {"a\\b.txt", "a/b.txt", "backslash becomes slash"},
        {"/a/b.txt", "a/b.txt", "one leading slash dropped"},
        {"//a", "/a", "only one leading slash dropped"},
        {"C:\\dir\\f.exe", "dir/f.exe", "drive dropped"},
        {":/x", ":/x", "a drive marker at the very start stays"},
    };
    // SCOPED_TRACE adds the case's rule to every failure message, so a failing row can be told
    // apart from the others.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(NormalizeZipPath(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected));
    }
}

TEST(ZipArchive, FindsEndRecordBehindCommentsAndAcrossBlockBorders)
{
    // The record starts 22 + comment bytes before the end; a 236-byte comment
    // puts its signature across the border of the last 256-byte block.
    const struct
    {
        int commentLength;
        const char *rule;
    } cases[] = {
        {0, "no comment"},
        {100, "100-byte comment"},
        {235, "signature one byte past the block border"},
        {236, "signature straddles the block border"},
        {237, "signature straddles the block border by three bytes"},
        {65535, "longest comment"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        // The second argument to buildZip is the archive comment. The longest case, 65535, is the
        // largest value the end record's two-byte comment length can hold, so the search must
        // reach 65535 + 22 = 65557 bytes back from the end.
        OpenedZip zip(buildZip({{"a.txt", "payload", 0}}, QByteArray(c.commentLength, 'c')));
        ASSERT_TRUE(zip.ok);
        EXPECT_EQ(zip.read(QStringLiteral("a.txt")), QByteArray("payload"));
    }
}

TEST(ZipArchive, StoredStreamIsAWindowOfExactlyItsSize)
{
    OpenedZip zip(buildZip({{"first.bin", "0123456789", 0}, {"second.bin", "abc", 0}}));
    ASSERT_TRUE(zip.ok);
    std::unique_ptr<QIODevice> stream = zip.archive.OpenFile(QStringLiteral("first.bin"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->size(), 10);
    EXPECT_EQ(stream->read(100), QByteArray("0123456789"));
    // Seeking to exactly the size, 10, is accepted as the end position. One byte past it is
    // refused and sets errorString, and a negative position gets a message of its own.
    EXPECT_TRUE(stream->seek(10));
    EXPECT_FALSE(stream->seek(11));
    EXPECT_EQ(stream->errorString(), QStringLiteral("invalid position"));
    EXPECT_FALSE(stream->seek(-1));
    EXPECT_EQ(stream->errorString(), QStringLiteral("negative position"));
    EXPECT_TRUE(stream->seek(4));
    EXPECT_EQ(stream->read(3), QByteArray("456"));
}

TEST(ZipArchive, StreamsOfOneArchiveReadIndependently)
{
    OpenedZip zip(buildZip({{"a", "aaaa", 0}, {"b", "bbbb", 0}}));
    ASSERT_TRUE(zip.ok);
    std::unique_ptr<QIODevice> a = zip.archive.OpenFile(QStringLiteral("a"));
    std::unique_ptr<QIODevice> b = zip.archive.OpenFile(QStringLiteral("b"));
    EXPECT_EQ(a->read(2), QByteArray("aa"));
    EXPECT_EQ(b->read(2), QByteArray("bb"));
    // Both streams read through the one shared buffer, yet each keeps its own position, so
    // interleaved reads don't disturb each other.
    EXPECT_EQ(a->read(2), QByteArray("aa"));
}

TEST(ZipArchive, RefusesFoldersAndUnsupportedMethods)
{
    // The fourth value is the external attributes, where 16 is the MS-DOS directory bit. Method 6
    // is one the reader refuses.
    OpenedZip zip(buildZip({{"dir/", "", 0, 16}, {"old.bin", "xx", 6}}));
    ASSERT_TRUE(zip.ok);
    EXPECT_TRUE(zip.archive.ZipEntries().GetEntry(0)->IsFolder());
    EXPECT_EQ(zip.archive.OpenFile(QStringLiteral("dir/")), nullptr);
    EXPECT_EQ(zip.archive.ErrorString(), QStringLiteral("Can't get the stream for folder"));
    EXPECT_EQ(zip.archive.OpenFile(QStringLiteral("old.bin")), nullptr);
    EXPECT_EQ(zip.archive.ErrorString(), QStringLiteral("Unsupported compression method"));
}

// Offsets of fields in an archive built from one stored entry "a.txt" with
// seven data bytes: local header 0-41, directory 42-92, end record 93-114.
constexpr int kLocalCompressedSize = 18;
// Worked layout: a 30-byte local header plus the 5-byte name plus 7 data bytes puts the directory
// at 42.
constexpr int kDirectoryStart = 42;
// The local header offset field sits 42 bytes into a central directory entry.
constexpr int kDirectoryLocalOffset = kDirectoryStart + 42;
// A fixed 46-byte directory entry plus the 5-byte name gives 42 + 46 + 5 = 93.
constexpr int kEndRecord = kDirectoryStart + 46 + 5;

// Writes value little-endian, as zip fields are stored, into a copy of the archive: two bytes when
// width is 2 and four otherwise.
QByteArray patched(QByteArray zip, int offset, quint32 value, int width)
{
    if (width == 2)
        qToLittleEndian(quint16(value), zip.data() + offset);
    else
        qToLittleEndian(value, zip.data() + offset);
    return zip;
}

TEST(ZipArchive, RefusesDamagedArchivesCleanly)
{
    const QByteArray good = buildZip({{"a.txt", "payload", 0}});
    // The end record is 22 bytes without a comment, so a total of 93 + 22 = 115 confirms the
    // offsets above.
    ASSERT_EQ(good.size(), kEndRecord + 22);
    const struct
    {
        QByteArray zip;
        const char *rule;
    } cases[] = {
        {QByteArray(), "empty"},
        {QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "exactly 22 bytes"},
        {QByteArray(5000, 'x'), "no end record"},
        {good.left(kEndRecord + 10), "end record cut short"},
        {good.mid(kDirectoryStart), "local headers cut away"},
        {patched(good, kEndRecord + 16, 0x7FFFFFF0, 4), "directory offset beyond the file"},
        {patched(good, kEndRecord + 10, 60000, 2), "absurd entry count"},
        {patched(good, kDirectoryStart, 0x11111111, 4), "bad directory signature"},
        {patched(good, kDirectoryLocalOffset, 0xFFFFFFF0, 4), "local header offset beyond the file"},
        {patched(good, 0, 0x22222222, 4), "bad local header signature"},
        {patched(good, kLocalCompressedSize, 0x10000000, 4), "entry data beyond the file"},
        {patched(good, kDirectoryStart + 28, 0xFFFF, 2), "name longer than the directory"},
    };
    // Whatever field is damaged, the outcome must be the same: the generic message and no entries
    // left over from a partial read.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        OpenedZip zip(c.zip);
        EXPECT_FALSE(zip.ok);
        EXPECT_EQ(zip.archive.ErrorString(), QStringLiteral("Can't open zip archive"));
        EXPECT_EQ(zip.archive.ZipEntries().Count(), 0);
    }
}

TEST(ZipArchive, OpensAFileAndRefusesAMissingOne)
{
    TZipArchive archive;
    // A path that can't be opened fails like a damaged archive, and Mode stays ArchiveModeNone.
    EXPECT_FALSE(archive.OpenArchive(QStringLiteral("/nonexistent/update.zip")));
    EXPECT_EQ(archive.ErrorString(), QStringLiteral("Can't open zip archive"));
    EXPECT_EQ(archive.Mode(), TArchiveMode::ArchiveModeNone);
}

TEST(ZipArchive, StopsInflatingAtTheAnnouncedSize)
{
    // 8 MB of zeros that claim to be 1000 bytes: a small zip bomb.
    const QByteArray zeros(8 * 1024 * 1024, '\0');
    // The fifth value is the uncompressed size the entry announces, 1000, while its data inflate
    // to 8 MB.
    OpenedZip zip(buildZip({{"bomb.xml", zeros, 8, 0, 1000}}));
    ASSERT_TRUE(zip.ok);
    std::unique_ptr<QIODevice> stream = zip.archive.OpenFile(QStringLiteral("bomb.xml"));
    ASSERT_NE(stream, nullptr);
    QByteArray all;
    qint64 n;
    char buffer[4096];
    while ((n = stream->read(buffer, sizeof buffer)) > 0)
        all.append(buffer, int(n));
    // The final read returns -1 rather than the 0 of a normal end of data once the 1000 announced
    // bytes are passed, and errorString says why.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(all.size(), 1000);
    EXPECT_EQ(stream->errorString(), QStringLiteral("Inflated data is larger than announced"));
}

TEST(ZipArchive, ReportsCorruptAndTruncatedDeflateData)
{
    const QByteArray text = sampleText();
    // The deflate data begins after the 30-byte fixed local header and the 5-byte name "c.txt".
    QByteArray corrupt = buildZip({{"c.txt", text, 8}});
    corrupt[30 + 5] = char(0xFF); // first bytes of the deflate data
    corrupt[30 + 6] = char(0xFF);
    OpenedZip bad(corrupt);
    ASSERT_TRUE(bad.ok);
    std::unique_ptr<QIODevice> stream = bad.archive.OpenFile(QStringLiteral("c.txt"));
    ASSERT_NE(stream, nullptr);
    char buffer[65536];
    qint64 n;
    qint64 total = 0;
    while ((n = stream->read(buffer, sizeof buffer)) > 0)
        total += n;
    EXPECT_EQ(n, -1);
    // Only what inflated before the damage is delivered, which is less than the text, and the read
    // ends with -1 rather than 0.
    EXPECT_LT(total, text.size());

    // A deflate stream cut short: the local size says fewer bytes than needed.
    const QByteArray whole = buildZip({{"t.txt", text, 8}});
    // Reads the compressed size from the local header and halves it, so the entry's data ends
    // partway through the deflate stream.
    const quint32 packed = qFromLittleEndian<quint32>(whole.constData() + kLocalCompressedSize);
    OpenedZip truncated(patched(whole, kLocalCompressedSize, packed / 2, 4));
    ASSERT_TRUE(truncated.ok);
    std::unique_ptr<QIODevice> cut = truncated.archive.OpenFile(QStringLiteral("t.txt"));
    total = 0;
    while ((n = cut->read(buffer, sizeof buffer)) > 0)
        total += n;
    EXPECT_EQ(n, -1);
    EXPECT_EQ(cut->errorString(), QStringLiteral("Truncated deflate data"));
}

// Names that all had one hash under h * 33 + c: "0a" and "1@" weigh the
// same (48 * 33 + 97 = 49 * 33 + 64), and so does every string of such pairs.
QString collidingName(int number, int pairs)
{
    QString name;
    // Each bit of number chooses one pair, so 16 pairs give 65536 distinct 32-character names, all
    // with one value under the old hash.
    for (int bit = 0; bit < pairs; ++bit)
        name += (number >> bit) & 1 ? QStringLiteral("1@") : QStringLiteral("0a");
    return name;
}

TEST(Hash, KeepsEveryEntryWhileGrowing)
{
    THashInteger index;
    for (int i = 0; i < 1000; ++i)
        index.Put(QStringLiteral("key") + QString::number(i), i + 1);
    // Putting an existing key replaces its value without adding an entry, so the count stays 1000.
    // Keys here are case-sensitive, unlike zip names.
    index.Put(QStringLiteral("key7"), 77);
    EXPECT_EQ(index.Count(), 1000);
    EXPECT_EQ(index.Get(QStringLiteral("key999")), 1000);
    EXPECT_EQ(index.Get(QStringLiteral("key7")), 77);
    EXPECT_EQ(index.Get(QStringLiteral("KEY7")), 0);
    EXPECT_FALSE(index.Contains(QStringLiteral("missing")));
}

TEST(Hash, SpreadsKeysChosenToCollide)
{
    // Two names built to collide must now hash differently, while one name always gives the same
    // hash.
    EXPECT_NE(HashOfKey(collidingName(0, 8)), HashOfKey(collidingName(255, 8)));
    EXPECT_EQ(HashOfKey(collidingName(7, 8)), HashOfKey(collidingName(7, 8)));
}

TEST(ZipArchive, OpensAnArchiveOfEntriesNamedToCollide)
{
    // The most entries an archive without ZIP64 holds, every name of one
    // old hash: each is still found under its own name.
    QList<TestEntry> entries;
    const int count = 65535;
    for (int i = 0; i < count; ++i)
        entries.append({collidingName(i, 16).toLatin1(), QByteArray::number(i)});
    OpenedZip zip(buildZip(entries));
    ASSERT_TRUE(zip.ok) << zip.archive.ErrorString().toStdString();
    EXPECT_EQ(zip.archive.ZipEntries().Count(), count);
    // Each sampled entry is looked up upper-cased, which also exercises the case-insensitive
    // lookup over 65535 such names.
    for (int i : {0, 1, 4097, count - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zip.read(collidingName(i, 16).toUpper()), QByteArray::number(i));
    }
}

} // namespace
