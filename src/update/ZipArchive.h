#pragma once

#include "update/Hash.h"

#include <QIODevice>
#include <QString>

#include <memory>

// A reader for zip archives: stored and deflated entries, no ZIP64,
// encryption or multi-disk archives; checksums are not verified. Damaged
// archives are refused with an error text, never with a crash or a read
// outside the file.

enum class TCompressionMethod : quint8 {
    cmStored,
    cmShrunk,
    cmReduced1,
    cmReduced2,
    cmReduced3,
    cmReduced4,
    cmImploded,
    cmTokenizingReserved,
    cmDeflated,
    cmDeflated64,
    cmDCLImploding,
    cmPKWAREReserved,
};

enum class TArchiveMode { ArchiveModeNone, ArchiveModeOpen, ArchiveModeCreate };

struct TEndOfCentralDirectoryRecord
{
    static constexpr qint64 FMinSize = 22;
    static constexpr qint64 FMaxSize = 22 + 65535; // the record plus the longest comment

    quint16 FDiskNumber = 0;
    quint16 FStartDisk = 0;
    quint16 FThisDiskEntries = 0;
    quint16 FTotalEntries = 0;
    quint32 FSizeOfCD = 0;
    quint32 FOffsetOfStartCD = 0;
    quint16 FCommentLen = 0;
    qint64 FOffsetEOCD = -1;

    // Finds the last record signature within the archive's tail, reading
    // backwards in 256-byte blocks that overlap by 3 bytes.
    bool FindEndOfCentralDirectory(QIODevice &stream);
};

struct TCentralDirectoryFile
{
    static constexpr int FixedSize = 46;

    quint16 FVersionMadeBy = 0;
    quint16 FVersionNeededToExtract = 0;
    quint16 FGeneralPurposeBitFlags = 0;
    quint16 FCompressionMethod = 0;
    quint32 FLastmodFileTimeDate = 0;
    quint32 FCrc32 = 0;
    quint32 FCompressedSize = 0;
    quint32 FUnCompressedSize = 0;
    quint16 FFileNameLength = 0;
    quint16 FExtraFieldLength = 0;
    quint16 FFileCommentLength = 0;
    quint16 FDiscNumberStart = 0;
    quint16 FInternalFileAttributes = 0;
    quint32 FExternalFileAttributes = 0;
    quint32 FRelativeOffsetOfLocalHeader = 0;
    QString FFileName;

    // Reads the header at the stream's position and leaves the stream after
    // its name, extra field and comment.
    bool Read(QIODevice &stream);
};

struct TLocalFile
{
    static constexpr int FixedSize = 30;

    quint16 FVersionNeededToExtract = 0;
    quint16 FGeneralPurposeBitFlags = 0;
    quint16 FCompressionMethod = 0;
    quint32 FLastModFileTimeDate = 0;
    quint32 FCrc32 = 0;
    quint32 FCompressedSize = 0;
    quint32 FUncompressedSize = 0;
    quint16 FFilenameLength = 0;
    quint16 FExtrafieldLength = 0;
    QString FFileName;
    qint64 FOffset = 0; // where the entry's data starts

    bool Read(QIODevice &stream, qint64 headerOffset);
    qint64 DataOffset() const { return FOffset; }
};

// A read-only window [offset, offset + size) of another device. Every read
// first moves the base device, so several windows may share it.
class TZipSubStream : public QIODevice
{
public:
    TZipSubStream(QIODevice *baseStream, qint64 offset, qint64 size);

    qint64 size() const override { return FSize; }
    bool seek(qint64 position) override;
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice *FBaseStream;
    qint64 FOffset;
    qint64 FSize;
};

class TZipEntry
{
public:
    TCentralDirectoryFile FCdFile;
    TLocalFile FLFile;

    QString FileName() const;    // the normalised name used for lookups
    QString ZipFileName() const; // the name as stored
    bool IsFolder() const;
    TCompressionMethod CompressionMethod() const;
    // Bytes of stored or compressed data: the local header's size, or the
    // directory's when the writer put the sizes in a trailing data
    // descriptor (streamed workbooks do).
    qint64 DataSize() const;

    // The entry's data read from inputStream: the stored bytes, or the
    // inflated ones for deflated entries (at most the announced size). Null
    // with a reason for folders and unsupported methods.
    std::unique_ptr<QIODevice> GetStream(QIODevice *inputStream, QString &error) const;
};

class TZipEntries
{
public:
    int Count() const { return FIndexItem.Count(); }
    TZipEntry *GetEntry(int index) const { return FIndexItem.Get(index); }
    TZipEntry *Find(const QString &fileName) const;
    bool Exists(const QString &fileName) const { return Find(fileName) != nullptr; }
    quint32 GetUncompressedSize(const QString &fileName) const;

    // Appends an entry; a later entry with the same name takes over the name.
    void Add(std::unique_ptr<TZipEntry> entry);

private:
    THashInteger FNameIndex;
    TObjectArray<TZipEntry> FIndexItem;
};

class TCentralDirectory
{
public:
    static constexpr quint8 ParseOk = 1;
    static constexpr quint8 ParseBadLocalHeader = 255; // also: no end record
    static constexpr quint8 ParseBadDirectory = 254;

    quint8 Parse(QIODevice &stream);
    TZipEntries &Entries() { return FZes; }
    const TEndOfCentralDirectoryRecord &EndRecord() const { return FEOCD; }

private:
    quint8 ParseLocalHeaders(QIODevice &stream);

    TEndOfCentralDirectoryRecord FEOCD;
    TZipEntries FZes;
};

class TZipArchive
{
public:
    TZipArchive() = default;
    ~TZipArchive();
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    // Opens and parses a file (owned by the archive) or a caller's device,
    // which must stay open while the archive and its streams are used.
    // False with ErrorString() "Can't open zip archive" when it is no
    // readable archive.
    bool OpenArchive(const QString &fileName);
    bool OpenArchive(QIODevice *stream);

    // The data of an entry (caller owns it); null when there is no such
    // entry (ErrorString() empty) or it cannot be read (ErrorString() says why).
    std::unique_ptr<QIODevice> OpenFile(const QString &fileName);

    TZipEntries &ZipEntries();
    TArchiveMode Mode() const { return FMode; }
    QString ErrorString() const { return FError; }

private:
    bool parse();
    void close();

    QIODevice *FInputStream = nullptr;
    QIODevice *FOutputStream = nullptr; // stays empty when reading
    std::unique_ptr<TCentralDirectory> Fcd = std::make_unique<TCentralDirectory>();
    TArchiveMode FMode = TArchiveMode::ArchiveModeNone;
    bool FFreeOnDestroy = false;
    QString FError;
};

// Backslashes become slashes, a drive ("C:/") and one leading slash go.
QString NormalizeZipPath(const QString &name);

// Largest inflated entry handed out, whatever the archive announces.
inline constexpr qint64 kMaxInflatedEntrySize = qint64(1) << 30;
