#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// The compound-file container (OLE2 structured storage) that holds the
// streams of an Excel 97-2003 workbook, and of a password-protected Office
// Open XML package. Only the streams directly below the root storage are
// reachable: embedded objects keep their own "Workbook" streams in
// sub-storages, and those must never be mistaken for the workbook.
//
// The file is never trusted: every sector chain is bounded by the number of
// sectors the file really has, so loops and chains that leave the file end
// in an error instead of a hang or a huge allocation.
class TCompoundFile
{
public:
    static bool HasSignature(const QByteArray &data);

    // Reads the header, the allocation tables and the root directory.
    bool Open(const QByteArray &data, QString &error);

    bool HasStream(const QString &name) const;
    QStringList StreamNames() const;
    // Names are compared case-insensitively, as the container does.
    bool ReadStream(const QString &name, QByteArray &stream, QString &error) const;

    // "EncryptionInfo" and "EncryptedPackage": an Office Open XML workbook
    // saved with a password.
    bool IsEncryptedPackage() const;

private:
    struct TEntry
    {
        QString Name;
        uint32_t StartSector = 0;
        uint64_t Size = 0;
    };

    bool readHeader(QString &error);
    bool readFat(QString &error);
    bool readDirectory(QString &error);
    bool readMiniStream(QString &error);
    void collectRootStreams(const QByteArray &directory, uint32_t rootChild);

    bool readChain(const QVector<uint32_t> &table, uint32_t start, uint64_t size,
                   bool mini, QByteArray &out, QString &error) const;
    bool sectorSpan(uint32_t sector, qsizetype &offset, qsizetype &length) const;

    QByteArray FData;
    int FSectorShift = 9;
    int FMiniSectorShift = 6;
    uint32_t FFirstDirSector = 0;
    uint32_t FFirstMiniFatSector = 0;
    uint32_t FMiniFatSectorCount = 0;
    uint32_t FFirstDifatSector = 0;
    uint32_t FDifatSectorCount = 0;
    uint32_t FFatSectorCount = 0;
    uint32_t FSectorCount = 0; // sectors the file really holds
    QVector<uint32_t> FFat;
    QVector<uint32_t> FMiniFat;
    QByteArray FMiniStream;
    QVector<TEntry> FStreams;
    QHash<QString, qsizetype> FStreamIndex; // lower-cased name -> FStreams
};
