/*
 * Verifies the upload of a language file. The address is built below a product page, and
 * SubmitLanguageFile posts a multipart form to a local test server: first its text fields in a
 * fixed order, then the file's bytes unchanged. Failures are checked both before sending, when the
 * file cannot be read, and after sending, when the server answers with an error status.
 */
#include "services/TranslationSubmission.h"

#include "support/TestFiles.h"
#include "support/TestHttpServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The header block and the bytes of the multipart part whose disposition
// names field; the part's position in the body in at.
struct TPart
{
    QByteArray headers;
    QByteArray bytes;
    qsizetype at = -1;
};

TPart partNamed(const QByteArray &body, const QByteArray &field)
{
    TPart part;
    // A missing field leaves at at -1 and both byte arrays empty, which makes the position check
    // below fail.
    part.at = body.indexOf(QByteArray("Content-Disposition: form-data; name=\"" + field + '"'));
    if (part.at < 0)
        return part;
    // The part's bytes start after the blank line that ends its headers; the 4 skips the CRLF CRLF
    // itself.
    const qsizetype bytesAt = body.indexOf("\r\n\r\n", part.at) + 4;
    part.headers = body.mid(part.at, bytesAt - part.at);
    // The bytes end at the CRLF before the next boundary line, which starts with --.
    part.bytes = body.mid(bytesAt, body.indexOf("\r\n--", bytesAt) - bytesAt);
    return part;
}

} // namespace

TEST(TranslationSubmission, AddressIsBelowTheProductPage)
{
    const struct
    {
        const char *home;
        const char *address;
    } cases[] = {
        {"https://www.example.com/products/quirlon", "https://www.example.com/products/quirlon/lib/translate.php"},
        {"https://www.example.com/products/quirlon/", "https://www.example.com/products/quirlon/lib/translate.php"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/lib/translate.php"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.home);
        // A trailing slash on the home address is not doubled, and a bare host gets the path at
        // its root.
        EXPECT_EQ(TranslationSubmissionUrl(QString::fromLatin1(c.home)).toString(), QString::fromLatin1(c.address));
    }
}

TEST(TranslationSubmission, PostsTheFormFieldsThenTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray contents("\xEF\xBB\xBF[credits]\r\n1=Zo\xC3\xAB\r\n[TfmMain]\r\n10003=Suchen\r\n");
    const QString file = folder.filePath(u"de-de.lng"_s);
    WriteFileBytes(file, contents);
    TestHttpServer server;
    // The server answers on the path that the address rules give for the home address passed
    // below.
    server.Serve(u"/products/quirlon/lib/translate.php"_s, {"Danke, eingegangen"});

    const TWebResponse response = SubmitLanguageFile(u"de-de"_s, file, u"Quirlon"_s, u"0.1.0-test"_s,
                                                     server.Url(u"/products/quirlon"_s));
    EXPECT_TRUE(response.ok) << response.error.toStdString();
    EXPECT_EQ(response.body, u"Danke, eingegangen"_s);
    ASSERT_EQ(server.Requests().size(), 1);
    const TestHttpServer::Request &request = server.Requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, u"/products/quirlon/lib/translate.php"_s);
    EXPECT_TRUE(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    // The announced length must equal the body the server received, so the whole body was sent in
    // the one request.
    EXPECT_EQ(request.headers.value("content-length").toLongLong(), request.body.size());

    const TPart type = partNamed(request.body, "type");
    const TPart version = partNamed(request.body, "version");
    const TPart language = partNamed(request.body, "language");
    const TPart sent = partNamed(request.body, "file");
    EXPECT_EQ(type.bytes, "Quirlon");
    EXPECT_EQ(version.bytes, "0.1.0-test");
    EXPECT_EQ(language.bytes, "de-de");
    // The file goes out byte for byte, its byte order mark and CRLFs included.
    EXPECT_EQ(sent.bytes, contents);
    EXPECT_TRUE(sent.headers.contains("filename=\"de-de.lng\"")) << sent.headers.constData();
    EXPECT_TRUE(sent.headers.contains("Content-Type: application/octet-stream")) << sent.headers.constData();
    // The positions in the body show the order: type, version, language, then the file.
    EXPECT_TRUE(type.at >= 0 && type.at < version.at && version.at < language.at && language.at < sent.at)
        << request.body.constData();
}

TEST(TranslationSubmission, FailsOnAnUnreadableFileOrAnErrorAnswer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TestHttpServer server;
    // server.Url with an empty path is the server's root, so the address is /lib/translate.php
    // there.
    server.Serve(u"/lib/translate.php"_s, {"no space left", 500});

    const TWebResponse missing =
        SubmitLanguageFile(u"de"_s, folder.filePath(u"de.lng"_s), u"Quirlon"_s, u"1"_s, server.Url(u""_s));
    EXPECT_FALSE(missing.ok);
    // A file that cannot be read fails before any connection, with the file's name in the error.
    EXPECT_TRUE(missing.error.contains(u"de.lng"_s)) << missing.error.toStdString();
    EXPECT_TRUE(server.Requests().isEmpty()) << "nothing is posted without the file";

    WriteFileBytes(folder.filePath(u"de.lng"_s), "1=x\r\n");
    const TWebResponse refused =
        SubmitLanguageFile(u"de"_s, folder.filePath(u"de.lng"_s), u"Quirlon"_s, u"1"_s, server.Url(u""_s));
    // A 500 answer still counts as one request, but the submission fails.
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(server.Requests().size(), 1);
}
