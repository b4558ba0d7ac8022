// The XLSX reader's XML handling: the input is the parts of a package
// separated by NUL bytes (workbook, sheet, shared strings, styles, relations),
// packed into a stored zip, so mutations reach the XML instead of breaking
// deflate streams.
#include "FuzzSupport.h"

#include "source/workbook/NumberFormat.h"
#include "source/workbook/SheetGrid.h"
#include "source/workbook/XlsxReader.h"

#include <QList>

#include <zlib.h>

namespace {

const char *const kPartNames[] = {
    "xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
    "xl/styles.xml",   "_rels/.rels",               "xl/_rels/workbook.xml.rels",
};

void appendLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A stored (uncompressed) zip holding the given parts.
QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>> &parts)
{
    QByteArray zip;
    QByteArray directory;
    for (const auto &[name, content] : parts) {
        const quint32 offset = quint32(zip.size());
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()),
                                          uInt(content.size())));
        QByteArray common;
        appendLe(common, 20, 2); // version needed
        appendLe(common, 0, 2);  // flags
        appendLe(common, 0, 2);  // stored
        appendLe(common, 0, 4);  // time and date
        appendLe(common, crc, 4);
        appendLe(common, quint32(content.size()), 4);
        appendLe(common, quint32(content.size()), 4);
        appendLe(common, quint32(name.size()), 2);
        appendLe(common, 0, 2); // extra field

        appendLe(zip, 0x04034b50, 4);
        zip += common + name + content;

        appendLe(directory, 0x02014b50, 4);
        appendLe(directory, 20, 2); // made by
        directory += common;
        appendLe(directory, 0, 2); // comment
        appendLe(directory, 0, 2); // disk
        appendLe(directory, 0, 2); // internal attributes
        appendLe(directory, 0, 4); // external attributes
        appendLe(directory, offset, 4);
        directory += name;
    }
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
    appendLe(zip, 0x06054b50, 4);
    appendLe(zip, 0, 4);
    appendLe(zip, quint32(parts.size()), 2);
    appendLe(zip, quint32(parts.size()), 2);
    appendLe(zip, quint32(directory.size()), 4);
    appendLe(zip, directoryOffset, 4);
    appendLe(zip, 0, 2);
    return zip;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    QList<std::pair<QByteArray, QByteArray>> parts;
    for (const char *name : kPartNames) {
        QByteArray content = input.TakeUntilNul();
        if (!content.isEmpty())
            parts.append({QByteArray(name), std::move(content)});
    }
    TShortDateFormatGuard dates;
    TSheetGrid grid;
    QString error;
    if (ReadXlsxWorkbook(storedZip(parts), grid, error) && !grid.IsTooLarge())
        grid.ToDelimitedText(u',');
    return 0;
}
