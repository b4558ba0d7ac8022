#include "services/WebPost.h"

#include "services/WebAddress.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>

namespace {

using TSend = std::function<QNetworkReply *(QNetworkAccessManager &, const QNetworkRequest &)>;

QString errorOf(QNetworkReply &reply, int timeoutMs)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = status != 0;
    if (answered && (status < 200 || status > 299))
        return QStringLiteral("The server answered with HTTP status %1").arg(status);
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("The server did not answer within %1 seconds").arg(timeoutMs / 1000.0);
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    return {};
}

TWebResponse post(const QUrl &address, int timeoutMs, const TSend &send)
{
    if (!IsAllowedWebUrl(address))
        return {false, {}, RefusedWebUrlMessage(address)};
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept-Charset", "UTF-8");
    QNetworkReply *reply = send(manager, request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    TWebResponse response;
    if (reply->isOpen())
        response.body = QString::fromUtf8(reply->readAll());
    response.error = errorOf(*reply, timeoutMs);
    response.ok = response.error.isEmpty();
    delete reply;
    return response;
}

// A quoted value of a Content-Disposition header: quotes and line breaks
// would end it early.
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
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
        multipart->setParent(reply);
        return reply;
    });
}
