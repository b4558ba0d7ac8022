/*
 * Reads zip archives from a seekable device. It finds the end record in the file's tail, reads
 * each central directory header it announces, then reads each entry's local header and checks that
 * the data lies inside the file. Entry data is served through a TZipSubStream window over the
 * input device. For deflated entries a TInflateStream wraps the window and caps its output at the
 * announced size and at kMaxInflatedEntrySize. TZipArchive owns the parsed directory, and also the
 * file when opened by name, so streams it hands out must be released before it closes.
 */
#include "update/ZipArchive.h"

#include "services/CodePage.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace {

const char kEndRecordSignature[] = "PK\x05\x06";
const char kCentralFileSignature[] = "PK\x01\x02";
const char kLocalFileSignature[] = "PK\x03\x04";
constexpr qint64 kSearchBlockSize = 256;
constexpr quint32 kDirectoryAttribute = 16;
constexpr quint16 kUtf8NameFlag = 1u << 11;
constexpr quint16 kDataDescriptorFlag = 1u << 3;
constexpr qint64 kInflateInputChunk = 64 * 1024;

const QString kCannotOpenArchive = QStringLiteral("Can't open zip archive");

// Callers pass buffers already checked to hold the whole field.
quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// Reads exactly count bytes at offset; false when the device has fewer.
bool readAt(QIODevice &stream, qint64 offset, qint64 count, QByteArray &bytes)
{
    // The bounds check runs before the seek, so a forged offset or length is refused without
    // reading. Offset 100 with count 30 on a 120-byte device fails.
    if (offset < 0 || count < 0 || offset + count > stream.size() || !stream.seek(offset))
        return false;
    bytes = stream.read(count);
    return bytes.size() == count;
}

QString decodeName(const QByteArray &bytes, quint16 flags)
{
    // Bit 11 of the flags marks UTF-8 names. Other names are decoded with the 8-bit code page.
    return (flags & kUtf8NameFlag) ? QString::fromUtf8(bytes) : DecodeAnsi(bytes);
}

// The newest signature in one block, scanned from its end; -1 when none.
qint64 lastSignatureIn(const QByteArray &block)
{
    // Scanning back finds the signature nearest the file's end. A block shorter than 4 bytes skips
    // the loop and yields -1.
    for (qint64 i = block.size() - 4; i >= 0; --i)
        if (std::equal(kEndRecordSignature, kEndRecordSignature + 4, block.constData() + i))
            return i;
    return -1;
}

// Raw inflate (no zlib header) of a sub-stream, refusing to hand out more
// than the announced size so a zip bomb cannot exhaust memory.
class TInflateStream : public QIODevice
{
public:
    TInflateStream(std::unique_ptr<QIODevice> source, qint64 limit)
        : FSource(std::move(source)), FLimit(limit)
    {
        FZ.zalloc = Z_NULL;
        FZ.zfree = Z_NULL;
        FZ.opaque = Z_NULL;
        // Negative window bits select raw deflate, the form zip entries store. A failed init is
        // only remembered here, and the first read reports it.
        FReady = inflateInit2(&FZ, -MAX_WBITS) == Z_OK;
        // Unbuffered, so every read goes straight to readData and the limit counts exactly the
        // bytes handed out.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~TInflateStream() override
    {
        if (FReady)
            inflateEnd(&FZ);
    }

    bool isSequential() const override { return true; }

protected:
    // 0 at the clean end of the data, -1 with an error text when it is corrupt
    // or longer than announced.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!FReady)
            return fail(QStringLiteral("Cannot start the decompressor"));
        if (FFailed)
            return -1;
        if (FEnded)
            return 0;
        // At the limit one more byte is tried. A stream that ends there returns 0, and one that
        // goes on fails.
        if (FProduced == FLimit)
            return probeBeyondLimit();
        // Each read is clipped to what remains under the limit. With limit 100 and 90 produced, at
        // most 10 bytes come out, however large maxSize is.
        const qint64 produced = inflateInto(data, std::min(maxSize, FLimit - FProduced));
        if (produced > 0)
            FProduced += produced;
        return produced;
    }

    qint64 writeData(const char *, qint64) override
    {
        setErrorString(QStringLiteral("Unsupported feature"));
        return -1;
    }

private:
    // At the limit: fine when the data ends there, an error when it goes on.
    qint64 probeBeyondLimit()
    {
        char probe;
        const qint64 extra = inflateInto(&probe, 1);
        if (extra > 0)
            return fail(QStringLiteral("Inflated data is larger than announced"));
        return extra;
    }

    qint64 inflateInto(char *data, qint64 size)
    {
        FZ.next_out = reinterpret_cast<Bytef *>(data);
        // avail_out is zlib's uInt, so one call is capped at 1 GiB.
        FZ.avail_out = uInt(std::min<qint64>(size, 1 << 30));
        const uInt wanted = FZ.avail_out;
        // The loop repeats until some output appears, the stream ends or an error returns. One
        // inflate call can consume input and produce nothing, and returning 0 then would look like
        // the end of the data.
        while (FZ.avail_out == wanted && !FEnded) {
            if (FZ.avail_in == 0)
                fillInput();
            const int result = inflate(&FZ, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                FEnded = true;
            else if (result == Z_BUF_ERROR && FInput.isEmpty())
                return fail(QStringLiteral("Truncated deflate data"));
            else if (result != Z_OK && result != Z_BUF_ERROR)
                return fail(QString::fromLatin1(FZ.msg ? FZ.msg : "Corrupt deflate data"));
        }
        return wanted - FZ.avail_out;
    }

    void fillInput()
    {
        // FInput keeps the chunk alive while next_in points into it. It is replaced only once
        // avail_in reaches 0.
        FInput = FSource->read(kInflateInputChunk);
        FZ.next_in = reinterpret_cast<Bytef *>(FInput.data());
        FZ.avail_in = uInt(FInput.size());
    }

    qint64 fail(const QString &message)
    {
        setErrorString(message);
        FFailed = true;
        return -1;
    }

    std::unique_ptr<QIODevice> FSource;
    z_stream FZ{};
    QByteArray FInput;
    qint64 FLimit;
    qint64 FProduced = 0;
    // True only after inflateInit2 succeeded, which is also what makes inflateEnd in the
    // destructor necessary.
    bool FReady = false;
    bool FEnded = false;
    bool FFailed = false;
};

} // namespace

QString NormalizeZipPath(const QString &name)
{
    QString path = name;
    path.replace(u'\\', u'/');
    // Example: "C:\dir\a.txt" becomes "C:/dir/a.txt". ":/" is then found at index 1, and cutting
    // through it leaves "dir/a.txt". Only one leading slash is removed, so "//x" becomes "/x".
    const qsizetype drive = path.indexOf(QStringLiteral(":/"), 1);
    if (drive > 0)
        path.remove(0, drive + 2);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return path;
}

bool TEndOfCentralDirectoryRecord::FindEndOfCentralDirectory(QIODevice &stream)
{
    // Reset first, so any failure leaves -1.
    FOffsetEOCD = -1;
    const qint64 length = stream.size();
    // A file of exactly 22 bytes, an empty archive holding only its end record, is refused as
    // well.
    if (length <= FMinSize)
        return false;
    // Only the last 22 + 65535 bytes can hold the record, since its comment is at most 65535
    // bytes.
    const qint64 range = std::min(length, FMaxSize);
    const qint64 blockSize = std::min(kSearchBlockSize, range);
    for (qint64 done = 0; done < range;) {
        const qint64 n = std::min(blockSize, range - done);
        // Blocks are taken backward from the end. In a 1000-byte file the first block covers bytes
        // 744 to 999. done becomes 253, and the next block starts at 1000 - 253 - 256 = 491,
        // overlapping the first by 3 bytes.
        const qint64 start = length - done - n;
        QByteArray block;
        if (!readAt(stream, start, n, block))
            return false;
        const qint64 hit = lastSignatureIn(block);
        if (hit >= 0) {
            QByteArray record;
            // The 22-byte record is read again at the hit because it may run past the block's end.
            if (!readAt(stream, start + hit, FMinSize, record))
                return false;
            const char *p = record.constData();
            FDiskNumber = u16(p + 4);
            FStartDisk = u16(p + 6);
            FThisDiskEntries = u16(p + 8);
            FTotalEntries = u16(p + 10);
            FSizeOfCD = u32(p + 12);
            FOffsetOfStartCD = u32(p + 16);
            FCommentLen = u16(p + 20);
            FOffsetEOCD = start + hit;
            return true;
        }
        // With 3 bytes or fewer, done would not grow, and the loop would never end.
        if (n <= 3)
            return false;
        done += n - 3; // blocks overlap so a signature across a border is found
    }
    return false;
}

bool TCentralDirectoryFile::Read(QIODevice &stream)
{
    const QByteArray header = stream.read(FixedSize);
    // Every header must start with the central directory signature. An end record announcing more
    // entries than exist fails here.
    if (header.size() != FixedSize || !header.startsWith(kCentralFileSignature))
        return false;
    const char *p = header.constData();
    FVersionMadeBy = u16(p + 4);
    FVersionNeededToExtract = u16(p + 6);
    FGeneralPurposeBitFlags = u16(p + 8);
    FCompressionMethod = u16(p + 10);
    FLastmodFileTimeDate = u32(p + 12);
    FCrc32 = u32(p + 16);
    FCompressedSize = u32(p + 20);
    FUnCompressedSize = u32(p + 24);
    FFileNameLength = u16(p + 28);
    FExtraFieldLength = u16(p + 30);
    FFileCommentLength = u16(p + 32);
    FDiscNumberStart = u16(p + 34);
    FInternalFileAttributes = u16(p + 36);
    FExternalFileAttributes = u32(p + 38);
    FRelativeOffsetOfLocalHeader = u32(p + 42);
    const QByteArray name = stream.read(FFileNameLength);
    if (name.size() != FFileNameLength)
        return false;
    FFileName = decodeName(name, FGeneralPurposeBitFlags);
    // The extra field and comment are skipped unread. The bounds check stops a forged length from
    // moving the stream past the end.
    const qint64 next = stream.pos() + FExtraFieldLength + FFileCommentLength;
    return next <= stream.size() && stream.seek(next);
}

bool TLocalFile::Read(QIODevice &stream, qint64 headerOffset)
{
    QByteArray header;
    if (!readAt(stream, headerOffset, FixedSize, header) || !header.startsWith(kLocalFileSignature))
        return false;
    const char *p = header.constData();
    FVersionNeededToExtract = u16(p + 4);
    FGeneralPurposeBitFlags = u16(p + 6);
    FCompressionMethod = u16(p + 8);
    FLastModFileTimeDate = u32(p + 10);
    FCrc32 = u32(p + 14);
    FCompressedSize = u32(p + 18);
    FUncompressedSize = u32(p + 22);
    FFilenameLength = u16(p + 26);
    FExtrafieldLength = u16(p + 28);
    QByteArray name;
    if (!readAt(stream, headerOffset + FixedSize, FFilenameLength, name))
        return false;
    FFileName = decodeName(name, FGeneralPurposeBitFlags);
    // The local name and extra-field lengths can differ from the central directory's, so the local
    // header's own lengths place the data.
    FOffset = headerOffset + FixedSize + FFilenameLength + FExtrafieldLength;
    return true;
}

TZipSubStream::TZipSubStream(QIODevice *baseStream, qint64 offset, qint64 size)
    : FBaseStream(baseStream), FOffset(offset), FSize(size)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool TZipSubStream::seek(qint64 position)
{
    if (position < 0) {
        setErrorString(QStringLiteral("negative position"));
        return false;
    }
    // Seeking to exactly FSize is allowed. It is the end position, where reads return 0.
    if (position > FSize) {
        setErrorString(QStringLiteral("invalid position"));
        return false;
    }
    return QIODevice::seek(position);
}

qint64 TZipSubStream::readData(char *data, qint64 maxSize)
{
    const qint64 left = FSize - pos();
    if (left <= 0)
        return 0;
    // The base device is repositioned on every read, so windows over different entries can share
    // it and be read alternately.
    if (!FBaseStream->seek(FOffset + pos()))
        return -1;
    return FBaseStream->read(data, std::min(maxSize, left));
}

qint64 TZipSubStream::writeData(const char *, qint64)
{
    setErrorString(QStringLiteral("Unsupported feature"));
    return -1;
}

QString TZipEntry::FileName() const
{
    return NormalizeZipPath(FCdFile.FFileName);
}

QString TZipEntry::ZipFileName() const
{
    return FCdFile.FFileName;
}

bool TZipEntry::IsFolder() const
{
    // Only bit 4 (value 16) of the external attributes is tested. A trailing slash in the name
    // does not count on its own.
    return (FCdFile.FExternalFileAttributes & kDirectoryAttribute) != 0;
}

qint64 TZipEntry::DataSize() const
{
    const bool sizesInDescriptor = (FLFile.FGeneralPurposeBitFlags & kDataDescriptorFlag) != 0;
    // Example: with bit 3 set and a local size of 0, the directory's size is used. A nonzero local
    // size is used even when bit 3 is set.
    return sizesInDescriptor && FLFile.FCompressedSize == 0 ? FCdFile.FCompressedSize
                                                            : FLFile.FCompressedSize;
}

TCompressionMethod TZipEntry::CompressionMethod() const
{
    // Only the low byte of the method is kept before the cast to the enum.
    return TCompressionMethod(quint8(FCdFile.FCompressionMethod & 0xFF));
}

std::unique_ptr<QIODevice> TZipEntry::GetStream(QIODevice *inputStream, QString &error) const
{
    if (IsFolder()) {
        error = QStringLiteral("Can't get the stream for folder");
        return nullptr;
    }
    // The window limits reads to this entry's data, so even a stored entry cannot read into the
    // next one.
    auto window = std::make_unique<TZipSubStream>(inputStream, FLFile.DataOffset(), DataSize());
    switch (CompressionMethod()) {
    case TCompressionMethod::cmStored:
        return window;
    case TCompressionMethod::cmDeflated:
        return std::make_unique<TInflateStream>(
            std::move(window), std::min<qint64>(FCdFile.FUnCompressedSize, kMaxInflatedEntrySize));
    default:
        error = QStringLiteral("Unsupported compression method");
        return nullptr;
    }
}

namespace {
QString indexKey(const QString &name)
{
    // Keys are normalised and lower-cased, so "Dir\File.TXT" and "dir/file.txt" find the same
    // entry.
    return NormalizeZipPath(name).toLower();
}
} // namespace

TZipEntry *TZipEntries::Find(const QString &fileName) const
{
    const QString key = indexKey(fileName);
    if (!FNameIndex.Contains(key))
        return nullptr;
    // FNameIndex maps the key to the entry's position in FIndexItem.
    return FIndexItem.Get(FNameIndex.Get(key));
}

quint32 TZipEntries::GetUncompressedSize(const QString &fileName) const
{
    const TZipEntry *entry = Find(fileName);
    // 0 is returned both for a missing entry and for an empty one.
    return entry ? entry->FCdFile.FUnCompressedSize : 0;
}

void TZipEntries::Add(std::unique_ptr<TZipEntry> entry)
{
    // The new position is the current count, so positions run 0 to Count-1 in directory order.
    const int number = FIndexItem.Count();
    FNameIndex.Put(indexKey(entry->FCdFile.FFileName), number);
    FIndexItem.Put(number, std::move(entry));
}

quint8 TCentralDirectory::Parse(QIODevice &stream)
{
    if (!FEOCD.FindEndOfCentralDirectory(stream))
        return ParseBadLocalHeader;
    // Every header takes at least its fixed part: a count the directory
    // cannot hold is refused before anything is read.
    const qint64 start = FEOCD.FOffsetOfStartCD;
    // Example: 1000 entries need at least 46000 bytes from the directory start. At most 65535
    // entries can be announced, so the product stays small.
    if (start + qint64(FEOCD.FTotalEntries) * TCentralDirectoryFile::FixedSize > stream.size()
        || !stream.seek(start))
        return ParseBadDirectory;
    for (int i = 0; i < FEOCD.FTotalEntries; ++i) {
        auto entry = std::make_unique<TZipEntry>();
        if (!entry->FCdFile.Read(stream))
            return ParseBadDirectory;
        FZes.Add(std::move(entry));
    }
    // Local headers are read only after the whole directory, since each read moves the shared
    // stream position.
    return ParseLocalHeaders(stream);
}

quint8 TCentralDirectory::ParseLocalHeaders(QIODevice &stream)
{
    for (int i = 0; i < FZes.Count(); ++i) {
        TZipEntry *entry = FZes.GetEntry(i);
        if (!entry->FLFile.Read(stream, entry->FCdFile.FRelativeOffsetOfLocalHeader))
            return ParseBadLocalHeader;
        // Example: data at offset 900 with size 200 in a 1000-byte file is refused.
        if (entry->FLFile.DataOffset() + entry->DataSize() > stream.size())
            return ParseBadLocalHeader; // the data must lie inside the archive
    }
    return ParseOk;
}

TZipArchive::~TZipArchive()
{
    close();
}

void TZipArchive::close()
{
    // Only a file opened by name is deleted. A caller's device is just forgotten.
    if (FFreeOnDestroy) {
        delete FInputStream;
        delete FOutputStream;
    }
    FInputStream = nullptr;
    FOutputStream = nullptr;
    FFreeOnDestroy = false;
    FMode = TArchiveMode::ArchiveModeNone;
    // A fresh directory drops the previous entries, so pointers taken from ZipEntries() no longer
    // refer to live objects.
    Fcd = std::make_unique<TCentralDirectory>();
}

bool TZipArchive::OpenArchive(const QString &fileName)
{
    close();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        FError = kCannotOpenArchive;
        return false;
    }
    // The unique_ptr is released only after a successful open. If open fails, it deletes the
    // QFile.
    FInputStream = file.release();
    FFreeOnDestroy = true;
    return parse();
}

bool TZipArchive::OpenArchive(QIODevice *stream)
{
    close();
    FInputStream = stream;
    return parse();
}

bool TZipArchive::parse()
{
    FError.clear();
    // Sequential devices are refused because parsing seeks backward from the end and between
    // headers. On failure the partly filled directory is replaced by an empty one.
    if (!FInputStream || !FInputStream->isOpen() || FInputStream->isSequential()
        || Fcd->Parse(*FInputStream) != TCentralDirectory::ParseOk) {
        Fcd = std::make_unique<TCentralDirectory>();
        FError = kCannotOpenArchive;
        return false;
    }
    FMode = TArchiveMode::ArchiveModeOpen;
    return true;
}

std::unique_ptr<QIODevice> TZipArchive::OpenFile(const QString &fileName)
{
    FError.clear();
    const TZipEntry *entry = Fcd->Entries().Find(fileName);
    if (!entry)
        return nullptr;
    // The stream reads through FInputStream, which a close may delete. The caller must drop it
    // before reopening or destroying the archive.
    return entry->GetStream(FInputStream, FError);
}

TZipEntries &TZipArchive::ZipEntries()
{
    return Fcd->Entries();
}
