/*
 * Posts a form and blocks until the answer arrives. PostForm and PostMultipart only build the
 * request body inside a send callback. post checks the address, runs the exchange in a local event
 * loop under a deadline for the whole exchange, and collects the answer through TAnswer. It then
 * turns the reply into a TWebResponse and deletes the reply, together with any multipart body,
 * before returning.
 */
#include "services/WebPost.h"

#include "services/WebAddress.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <functional>

namespace {

using TSend = std::function<QNetworkReply *(QNetworkAccessManager &, const QNetworkRequest &)>;

// The status is checked before transport errors, so an unfollowed 3xx redirect or a 404 fails with
// its status. A status of 0 means no HTTP answer arrived. A cancel then came from the deadline or
// the transfer time-out, so 15000 ms reads as "15 seconds" and 2500 ms as "2.5 seconds".
QString errorOf(QNetworkReply &reply, int timeoutMs)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = status != 0;
    if (answered && (status < 200 || status > 299))
        return QStringLiteral("The server answered with HTTP status %1").arg(status);
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("The server did not answer in full within %1 seconds").arg(timeoutMs / 1000.0);
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    return {};
}

// The answer as it arrives, up to kMaxWebAnswerBytes: a larger one ends the
// transfer rather than filling memory.
class TAnswer
{
public:
    explicit TAnswer(QNetworkReply &reply) : FReply(reply) {}

    void take()
    {
        // After abort the reply is closed, so every later call reads nothing more, including the
        // final call in post.
        if (FTooLarge || !FReply.isOpen())
            return;
        // Asks for at most one byte past the limit. With 65536 bytes already held it reads 1, and
        // that single extra byte proves the answer too large.
        FBody += FReply.read(kMaxWebAnswerBytes + 1 - FBody.size());
        if (FBody.size() > kMaxWebAnswerBytes) {
            FTooLarge = true;
            FReply.abort();
        }
    }

    bool tooLarge() const { return FTooLarge; }
    QString text() const { return FTooLarge ? QString() : QString::fromUtf8(FBody); }

private:
    QNetworkReply &FReply;
    QByteArray FBody;
    bool FTooLarge = false;
};

TWebResponse post(const QUrl &address, int timeoutMs, const TSend &send)
{
    if (!IsAllowedWebUrl(address))
        return {false, {}, RefusedWebUrlMessage(address)};
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // A redirect comes back as its 3xx status, which errorOf turns into a failure. A post
    // therefore never reaches an address IsAllowedWebUrl has not checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept-Charset", "UTF-8");
    QNetworkReply *reply = send(manager, request);
    TAnswer answer(*reply);
    QEventLoop loop;
    // The silence time-out alone never ends a server that sends a byte now
    // and then; the whole exchange has the same time.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::readyRead, [&answer] { answer.take(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    // A reply that is already finished emitted finished before the connection was made, so exec
    // would have no signal to end it.
    if (!reply->isFinished())
        loop.exec();
    // Reads whatever is still buffered after finished, which readyRead may not have delivered.
    answer.take();
    TWebResponse response;
    response.body = answer.text();
    response.error = answer.tooLarge() ? QStringLiteral("The server's answer is larger than %1 KB").arg(kMaxWebAnswerBytes / 1024)
                                       : errorOf(*reply, timeoutMs);
    response.ok = response.error.isEmpty();
    delete reply;
    return response;
}

// A quoted value of a Content-Disposition header: quotes and line breaks
// would end it early.
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // A name such as a"b.txt becomes "a%22b.txt", with the surrounding quotes added below.
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

QHttpPart textPart(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(name));
    part.setRawHeader("Content-Type", "text/plain; charset=UTF-8");
    part.setBody(value.toUtf8());
    return part;
}

QHttpPart filePart(const TFormFile &file)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=" + quoted(file.fieldName) + "; filename=" + quoted(file.fileName));
    part.setRawHeader("Content-Type",
                      file.mimeType.isEmpty() ? QByteArray("application/octet-stream") : file.mimeType.toUtf8());
    part.setBody(file.contents);
    return part;
}

// Every pair followed by "&", the last one too, as the service has always
// received it.
QByteArray formBody(const QList<QPair<QString, QString>> &pairs)
{
    QByteArray body;
    for (const auto &[name, value] : pairs)
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value) + '&';
    return body;
}

} // namespace

TWebResponse PostForm(const QUrl &address, const QList<QPair<QString, QString>> &pairs, int timeoutMs)
{
    const QByteArray body = formBody(pairs);
    return post(address, timeoutMs, [&](QNetworkAccessManager &manager, const QNetworkRequest &request) {
        QNetworkRequest form(request);
        form.setHeader(QNetworkRequest::ContentTypeHeader,
                       QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
        // body is captured by reference; it stays alive because post runs this callback before
        // PostForm returns.
        return manager.post(form, body);
    });
}

TWebResponse PostMultipart(const QUrl &address, const QList<QPair<QString, QString>> &fields,
                           const TFormFile &file, int timeoutMs)
{
    return post(address, timeoutMs, [&](QNetworkAccessManager &manager, const QNetworkRequest &request) {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto &[name, value] : fields)
            multipart->append(textPart(name, value));
        multipart->append(filePart(file));
        QNetworkReply *reply = manager.post(request, multipart);
        // Making the reply the parent of the multipart frees it when post deletes the reply.
        multipart->setParent(reply);
        return reply;
    });
}
