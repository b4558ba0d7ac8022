/*
 * Serves canned HTTP responses on a loopback port. Each connection gathers bytes until the head
 * and its Content-Length body are complete, records the request and answers once from the path
 * table. Qt timers on the socket pace the answer, so delays, chunking and cut-off bodies can be
 * staged.
 */
#include "support/TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// The request line and header fields of a complete head; false while it is
// not complete.
bool parseHead(const QByteArray &data, TestHttpServer::Request &request, qsizetype &bodyStart)
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Lines split on LF keep their CR, which trimmed() removes. The first line gives the method
    // and path, e.g. "POST /up HTTP/1.1".
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = QString::fromLatin1(first.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // Lines with no colon, or one at the start, are skipped, and a repeated header keeps its
        // last value.
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    bodyStart = end + 4;
    return true;
}

} // namespace

TestHttpServer::TestHttpServer()
{
    FServer.listen(QHostAddress::LocalHost);
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
        while (QTcpSocket *socket = FServer.nextPendingConnection()) {
            // The socket's readyRead lambda shares the buffer and the answered flag, so both live
            // as long as that connection.
            auto data = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, data, answered] {
                *data += socket->readAll();
                received(socket, *data, *answered);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void TestHttpServer::received(QTcpSocket *socket, QByteArray &data, bool &answered)
{
    Request request;
    qsizetype bodyStart = 0;
    // The whole buffer is parsed again on each read until the head is complete. After the answer,
    // later bytes on the connection are ignored.
    if (answered || !parseHead(data, request, bodyStart))
        return;
    const qint64 length = request.headers.value("content-length", "0").toLongLong();
    // E.g. a 100-byte head with Content-Length 10 waits until 110 bytes have arrived. With no
    // Content-Length there is no body.
    if (data.size() - bodyStart < length)
        return;
    answered = true;
    request.body = data.mid(bodyStart, length);
    FRequests.append(request);
    answer(socket, request.path);
}

void TestHttpServer::Serve(const QString &path, const Response &response)
{
    FResponses.insert(path, response);
}

QString TestHttpServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
}

void TestHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    const auto found = FResponses.constFind(path);
    const Response response = found != FResponses.constEnd() ? found.value() : Response{"missing", 404};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nConnection: close\r\n";
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += response.extraHeaders;
    // Content-Length still announces the full body, so sendOnly leaves the client with a short
    // body.
    const QByteArray body = response.sendOnly < 0 ? response.body : response.body.left(response.sendOnly);
    auto sent = std::make_shared<qsizetype>(0);
    auto timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, body, sent, timer, chunk = response.chunk] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid(*sent, chunk));
        *sent += chunk;
    });
    // After delayMs the head and its empty line go out, then the timer writes one chunk per
    // interval. E.g. 40000 bytes in 16384-byte chunks take three writes, and the fourth tick
    // disconnects.
    QTimer::singleShot(response.delayMs, socket, [socket, head, timer, interval = response.intervalMs] {
        socket->write(head + "\r\n");
        timer->start(interval);
    });
}
