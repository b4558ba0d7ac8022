#include "services/CodePage.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

// Every byte of every single-byte page, in one buffer with ASCII around it,
// decodes as the converter itself decodes it; a page of double-byte
// characters still goes through the converter.
TEST(CodePage, DecodesAsTheConverterDoes)
{
    QByteArray bytes("Date;Betrag\r\n");
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(char(byte));
    bytes.append("\r\n12,50 \x80");
    const QByteArray japanese("\x93\xfa\x95\x74,\x8b\xe0\x8a\x7a\r\n");
    const struct
    {
        int codePage;
        QByteArray bytes;
    } cases[] = {{874, bytes},  {1250, bytes}, {1251, bytes}, {1252, bytes}, {1253, bytes},
                 {1254, bytes}, {1255, bytes}, {1256, bytes}, {1257, bytes}, {1258, bytes},
                 {932, japanese}};
    for (const auto &c : cases) {
        QStringDecoder decoder(CodecNameForCodePage(c.codePage).constData());
        ASSERT_TRUE(decoder.isValid()) << c.codePage;
        const QString expected = decoder.decode(c.bytes);
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), expected) << c.codePage;
    }
    EXPECT_EQ(DecodeCodePage(japanese, 932), QString::fromUtf8("\xe6\x97\xa5\xe4\xbb\x98,\xe9\x87\x91\xe9\xa1\x8d\r\n"));
}
