#include "services/CodePage.h"

#include "services/RegionalSettings.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray CodecNameForCodePage(int codePage)
{
    switch (codePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    default: return "windows-" + QByteArray::number(codePage);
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

QString DecodeCodePage(const QByteArray &bytes, int codePage)
{
    QStringDecoder decoder(CodecNameForCodePage(codePage).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    return decoder.decode(bytes);
}

QString DecodeAnsi(const QByteArray &bytes)
{
    return DecodeCodePage(bytes, RegionalSettings().AnsiCodePage);
}
