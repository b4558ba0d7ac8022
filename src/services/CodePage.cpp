#include "services/CodePage.h"

#include "services/CancelPoint.h"
#include "services/RegionalSettings.h"

#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {

using TByteTable = std::array<char16_t, 256>;
constexpr qsizetype kDecodeBlock = qsizetype(1) << 20;

bool isSingleBytePage(int codePage)
{
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258) || codePage == 20866
           || (codePage >= 28591 && codePage <= 28605);
}

// What the converter makes of each byte alone; empty when a byte does not
// become exactly one UTF-16 unit.
std::optional<TByteTable> tableFromConverter(const QByteArray &codecName)
{
    TByteTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        QStringDecoder decoder(codecName.constData());
        if (!decoder.isValid())
            return std::nullopt;
        const QString one = decoder.decode(QByteArray(1, char(byte)));
        if (one.size() != 1)
            return std::nullopt;
        table[size_t(byte)] = one.at(0).unicode();
    }
    return table;
}

// Single-byte pages decode through a table taken once from the converter:
// the same characters at a fraction of the converter's cost on big files.
const TByteTable *singleByteTable(int codePage)
{
    static QMutex mutex;
    static std::map<int, std::optional<TByteTable>> tables;
    const QMutexLocker lock(&mutex);
    auto found = tables.find(codePage);
    if (found == tables.end())
        found = tables.emplace(codePage, tableFromConverter(CodecNameForCodePage(codePage))).first;
    return found->second ? &*found->second : nullptr;
}

} // namespace

QByteArray CodecNameForCodePage(int codePage)
{
    switch (codePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 20866: return "KOI8-R";
    case 51932: return "EUC-JP";
    case 54936: return "GB18030";
    default:
        if (codePage >= 28591 && codePage <= 28605)
            return "ISO-8859-" + QByteArray::number(codePage - 28590);
        return "windows-" + QByteArray::number(codePage);
    }
}

QByteArray EncodeAnsi(const QString &text)
{
    const int codePage = RegionalSettings().AnsiCodePage;
    QStringEncoder encoder(CodecNameForCodePage(codePage).constData());
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Latin1);
    QByteArray bytes = encoder.encode(text);
    // ICU substitutes SUB (0x1A) in single-byte pages; the platform writes "?".
    bytes.replace('\x1a', '?');
    return bytes;
}

bool CodePageKeepsAscii(int codePage)
{
    const TByteTable *table = isSingleBytePage(codePage) ? singleByteTable(codePage) : nullptr;
    if (!table)
        return false;
    for (int byte = 0; byte < 0x80; ++byte)
        if ((*table)[size_t(byte)] != char16_t(byte))
            return false;
    return true;
}

QString DecodeCodePage(const QByteArray &bytes, int codePage)
{
    if (const TByteTable *table = isSingleBytePage(codePage) ? singleByteTable(codePage) : nullptr) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
        // In blocks: a cancelled load stops within one of them (a short
        // text, such as a name, is always decoded whole).
        for (qsizetype start = 0; start < bytes.size(); start += kDecodeBlock) {
            if (start > 0 && CancelRequested())
                return {};
            const qsizetype end = std::min(bytes.size(), start + kDecodeBlock);
            for (qsizetype i = start; i < end; ++i)
                out[i] = (*table)[in[i]];
        }
        return text;
    }
    QStringDecoder decoder(CodecNameForCodePage(codePage).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    return decoder.decode(bytes);
}

QString DecodeAnsi(const QByteArray &bytes)
{
    return DecodeCodePage(bytes, RegionalSettings().AnsiCodePage);
}
