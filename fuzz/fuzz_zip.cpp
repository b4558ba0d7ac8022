// The zip reader: open an archive from memory and read every entry.
#include "FuzzSupport.h"

#include "update/ZipArchive.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    QByteArray bytes = FuzzBytes(data, size);
    // QBuffer reads through a pointer to bytes, so bytes must live as long as buffer does; both
    // last until the function returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TZipArchive archive;
    if (!archive.OpenArchive(&buffer))
        return 0;
    const TZipEntries &entries = archive.ZipEntries();
    for (int i = 0; i < entries.Count(); ++i) {
        const QString name = entries.GetEntry(i)->FileName();
        // The size lookup by name runs for each entry only to reach that code, and its result is
        // not used.
        entries.GetUncompressedSize(name);
        std::unique_ptr<QIODevice> stream = archive.OpenFile(name);
        if (!stream)
            continue;
        char chunk[16384];
        // Each entry is read in 16 KiB chunks until read returns 0 or -1, so a broken stream ends
        // the loop.
        while (stream->read(chunk, sizeof chunk) > 0) {
        }
    }
    return 0;
}
