/*
 * Runs the web posting helpers against a local test server. It covers which addresses may be
 * posted to, how PostForm url-encodes its fields as UTF-8, and how PostMultipart lays out its
 * fields and file. It also covers the rules both share for refused addresses, error statuses,
 * redirects, time-outs and answer size. partsOf splits a multipart body at the boundary named in
 * the content type, so each part can be checked on its own.
 */
#include "services/WebAddress.h"
#include "services/WebPost.h"

#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

TEST(WebAddress, AllowsHttpsAndLoopbackHttpOnly)
{
    const struct
    {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://download.example.com/quirlon.zip", true}, {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},                      {"http://[::1]/x", true},
        {"http://download.example.com/x", false},          {"http://127.0.0.1.example.com/x", false},
        {"ftp://127.0.0.1/x", false},                      {"file:///tmp/x", false},
        {"not a url", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsAllowedWebUrl(QUrl(QString::fromLatin1(c.url))), c.allowed);
    }
}

TEST(WebPost, FormEscapesEveryValueAndSendsUtf8)
{
    TestHttpServer server;
    server.Serve(u"/report"_s, {"gespeichert \xc3\xa4"});
    const TWebResponse response =
        PostForm(QUrl(server.Url(u"/report"_s)),
                 {{u"app"_s, u"Quirlon"_s}, {u"note"_s, u"a&b=c+d%e f"_s}, {u"name"_s, u"Zo\u00eb \u041a"_s},
                  {u"empty"_s, QString()}});
    EXPECT_TRUE(response.ok) << response.error.toStdString();
    EXPECT_EQ(response.body, u"gespeichert \u00e4"_s);
    ASSERT_EQ(server.Requests().size(), 1);
    const TestHttpServer::Request &request = server.Requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, u"/report"_s);
    // Every value is percent-encoded as UTF-8, including &, =, + and %, and a space becomes %20.
    // An empty value still sends its name, and each pair, the last one too, ends with &.
    EXPECT_EQ(request.body, "app=Quirlon&note=a%26b%3Dc%2Bd%25e%20f&name=Zo%C3%AB%20%D0%9A&empty=&");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(request.headers.value("accept-charset"), "UTF-8");
}

// The parts of a multipart body, each as its header block and its bytes.
QList<QPair<QByteArray, QByteArray>> partsOf(const QByteArray &body, const QByteArray &contentType)
{
    // 9 is the length of "boundary=". The quotes around the value are dropped and -- is prefixed,
    // so boundary="abc" gives the delimiter --abc.
    const QByteArray boundary = "--" + contentType.mid(contentType.indexOf("boundary=") + 9).replace('"', "");
    QList<QPair<QByteArray, QByteArray>> parts;
    qsizetype at = body.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        // -- right after a delimiter marks the closing delimiter.
        if (body.mid(start, 2) == "--")
            break;
        // Only a delimiter at the start of a line ends a part, so a -- inside the file bytes does
        // not cut it.
        const qsizetype next = body.indexOf(QByteArray("\r\n" + boundary), start);
        if (next < 0)
            break;
        // The 2 skips the CRLF that ends the delimiter line.
        const QByteArray part = body.mid(start + 2, next - start - 2);
        const qsizetype split = part.indexOf("\r\n\r\n");
        parts.append({part.left(split), part.mid(split + 4)});
        // at moves past the CRLF onto the next delimiter itself.
        at = next + 2;
    }
    return parts;
}

TEST(WebPost, MultipartSendsTheFieldsInOrderThenTheFileBytes)
{
    TestHttpServer server;
    server.Serve(u"/upload"_s, {"thanks"});
    // The explicit length keeps the NUL and the bytes after it, which a plain C string would cut
    // off. The CRLF and -- inside the data check that content resembling a delimiter survives.
    const QByteArray bytes("[credits]\r\n1=Zo\xc3\xab\r\n--\0\xff end", 24);
    const TWebResponse response = PostMultipart(
        QUrl(server.Url(u"/upload"_s)), {{u"language"_s, u"de"_s}, {u"note"_s, u"a&b \u00e4"_s}, {u"app"_s, u"Quirlon"_s}},
        {u"file"_s, u"de \"neu\".lng"_s, u"text/plain"_s, bytes});
    EXPECT_TRUE(response.ok) << response.error.toStdString();
    EXPECT_EQ(response.body, u"thanks"_s);
    ASSERT_EQ(server.Requests().size(), 1);
    const TestHttpServer::Request &request = server.Requests().first();
    EXPECT_EQ(request.method, "POST");
    const QByteArray contentType = request.headers.value("content-type");
    EXPECT_TRUE(contentType.startsWith("multipart/form-data; boundary=")) << contentType.constData();
    const auto parts = partsOf(request.body, contentType);
    ASSERT_EQ(parts.size(), 4) << request.body.constData();
    const struct
    {
        QByteArray disposition;
        QByteArray bytes;
    } expected[] = {
        {"form-data; name=\"language\"", "de"},
        {"form-data; name=\"note\"", "a&b \xc3\xa4"},
        {"form-data; name=\"app\"", "Quirlon"},
        {"form-data; name=\"file\"; filename=\"de %22neu%22.lng\"", bytes},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The quotes in the file name are sent as %22, so they do not end the quoted filename
        // value.
        EXPECT_TRUE(parts[i].first.contains(QByteArray("Content-Disposition: " + expected[i].disposition))) << parts[i].first.constData();
        EXPECT_EQ(parts[i].second, expected[i].bytes);
    }
    // Only the file part carries the content type passed with it.
    EXPECT_TRUE(parts[3].first.contains("Content-Type: text/plain")) << parts[3].first.constData();
}

// Both posts share these rules, so each case runs through both.
TEST(WebPost, FailsOnRefusedAddressesErrorStatusesRedirectsSilenceTricklesAndHugeAnswers)
{
    TestHttpServer server;
    server.Serve(u"/broken"_s, {"database down", 500});
    TestHttpServer::Response moved{"", 302};
    moved.extraHeaders = "Location: /elsewhere\r\n";
    server.Serve(u"/moved"_s, moved);
    server.Serve(u"/elsewhere"_s, {"followed"});
    TestHttpServer::Response silent{"late"};
    silent.delayMs = 5000;
    server.Serve(u"/silent"_s, silent);
    TestHttpServer::Response trickle{QByteArray(100, 't')}; // a byte every 200 ms: never silent for long
    trickle.chunk = 1;
    // 100 bytes at 200 ms each take about 20 seconds, yet no gap reaches the 1000 ms time-out, so
    // only a limit on the whole answer stops it.
    trickle.intervalMs = 200;
    server.Serve(u"/trickle"_s, trickle);
    server.Serve(u"/huge"_s, {QByteArray(kMaxWebAnswerBytes + 1, 'h')});
    // Without a Content-Length, the bound has to be enforced while the bytes arrive, not from an
    // announced size.
    TestHttpServer::Response hugeUnannounced{QByteArray(4 * kMaxWebAnswerBytes, 'h')};
    hugeUnannounced.announceLength = false;
    server.Serve(u"/huge-unannounced"_s, hugeUnannounced);
    server.Serve(u"/largest"_s, {QByteArray(kMaxWebAnswerBytes, 'l')});
    const std::function<TWebResponse(const QUrl &, int)> posts[] = {
        [](const QUrl &url, int timeoutMs) { return PostForm(url, {{u"a"_s, u"1"_s}}, timeoutMs); },
        [](const QUrl &url, int timeoutMs) {
            return PostMultipart(url, {{u"a"_s, u"1"_s}}, {u"f"_s, u"f.txt"_s, u"text/plain"_s, "x"}, timeoutMs);
        },
    };
    // A requests count of 0 means the address is refused before any connection. A count of 1 means
    // exactly one request, so the redirect to /elsewhere is not followed. The trickle's message
    // names 1 second, from its 1000 ms time-out.
    const struct
    {
        QString url;
        int requests;
        int timeoutMs;
        const char *error;
        const char *rule;
    } cases[] = {
        {u"http://quirlon.example.com/report"_s, 0, 5000, "Only https", "plain http to another computer is never sent"},
        {server.Url(u"/broken"_s), 1, 5000, "500", "a server error"},
        {server.Url(u"/moved"_s), 1, 5000, "302", "a redirect is not followed"},
        {server.Url(u"/silent"_s), 1, 400, "did not answer", "no answer within the time-out"},
        {server.Url(u"/trickle"_s), 1, 1000, "did not answer in full within 1 seconds", "an answer that trickles"},
        {server.Url(u"/huge"_s), 1, 5000, "larger than 64 KB", "an answer over the bound"},
        {server.Url(u"/huge-unannounced"_s), 1, 5000, "larger than 64 KB", "an answer over the bound, unannounced"},
    };
    for (const auto &post : posts) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.rule);
            const qsizetype before = server.Requests().size();
            const TWebResponse response = post(QUrl(c.url), c.timeoutMs);
            EXPECT_FALSE(response.ok);
            EXPECT_TRUE(response.error.contains(QString::fromLatin1(c.error))) << response.error.toStdString();
            // Counting the difference keeps each check independent of the requests made by earlier
            // cases.
            EXPECT_EQ(server.Requests().size() - before, c.requests);
            // A failed answer keeps no more than the bound in its body.
            EXPECT_TRUE(response.body.isEmpty() || response.body.size() <= kMaxWebAnswerBytes);
        }
        // An answer of exactly kMaxWebAnswerBytes is still accepted, so the bound is inclusive.
        const TWebResponse largest = post(QUrl(server.Url(u"/largest"_s)), 5000);
        EXPECT_TRUE(largest.ok) << largest.error.toStdString();
        EXPECT_EQ(largest.body.size(), kMaxWebAnswerBytes) << "an answer of exactly the bound is read whole";
    }
}

} // namespace
