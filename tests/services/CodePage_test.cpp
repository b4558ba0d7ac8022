#include "services/CodePage.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

// The characters the code page charts give for a few bytes of each page,
// with ASCII on both sides: facts from outside the converter the tables are
// taken from, so a wrong table, a byte read as a signed index or a page
// decoded by the wrong converter shows here.
TEST(CodePage, BytesBecomeTheCharactersOfTheirPage)
{
    const struct
    {
        int codePage;
        QByteArray bytes;
        const char16_t *text;
        const char *chart;
    } cases[] = {
        {874, "a\x80\xa1\xdf\xf0z", u"a\u20ac\u0e01\u0e3f\u0e50z", "Thai: euro, ko kai, baht, zero"},
        {1250, "a\x8a\x9a\xa5\xb9\xe8\xf8z", u"a\u0160\u0161\u0104\u0105\u010d\u0159z", "Central European"},
        {1251, "a\xa8\xb8\xc0\xffz", u"a\u0401\u0451\u0410\u044fz", "Cyrillic"},
        {1252, "a\x80\x96\x9f\xe9z", u"a\u20ac\u2013\u0178\u00e9z", "Western"},
        {1253, "a\xa2\xc1\xe1z", u"a\u0386\u0391\u03b1z", "Greek"},
        {1254, "a\xd0\xdd\xde\xf0\xfdz", u"a\u011e\u0130\u015e\u011f\u0131z", "Turkish"},
        {1255, "a\xa4\xe0\xfaz", u"a\u20aa\u05d0\u05eaz", "Hebrew: sheqel, alef, tav"},
        {1256, "a\x81\xc7\xc8z", u"a\u067e\u0627\u0628z", "Arabic"},
        {1257, "a\xc0\xd0\xe0\xf0z", u"a\u0104\u0160\u0105\u0161z", "Baltic"},
        {1258, "a\xc3\xd0\xe3\xf0\xfez", u"a\u0102\u0110\u0103\u0111\u20abz", "Vietnamese"},
        {932, "\x93\xfa\x95\x74,\x8b\xe0\x8a\x7a\r\n", u"\u65e5\u4ed8,\u91d1\u984d\r\n", "Shift_JIS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chart);
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), QString::fromUtf16(c.text)) << c.codePage;
    }
}

// Every byte of every single-byte page, in one buffer with ASCII around it,
// decodes through the table as the converter decodes it in a stream.
TEST(CodePage, DecodesAsTheConverterDoes)
{
    QByteArray bytes("Date;Betrag\r\n");
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(char(byte));
    bytes.append("\r\n12,50 \x80");
    for (int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        QStringDecoder decoder(CodecNameForCodePage(codePage).constData());
        ASSERT_TRUE(decoder.isValid()) << codePage;
        const QString expected = decoder.decode(bytes);
        EXPECT_EQ(DecodeCodePage(bytes, codePage), expected) << codePage;
    }
}
