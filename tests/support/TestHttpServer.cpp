#include "support/TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

TestHttpServer::TestHttpServer()
{
    FServer.listen(QHostAddress::LocalHost);
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
        while (QTcpSocket *socket = FServer.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, answered] {
                *request += socket->readAll();
                if (*answered || !request->contains("\r\n\r\n"))
                    return;
                *answered = true;
                const QByteArray path = request->split(' ').value(1);
                socket->setProperty("path", QString::fromLatin1(path));
                answer(socket);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void TestHttpServer::Serve(const QString &path, const Response &response)
{
    FResponses.insert(path, response);
}

QString TestHttpServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
}

void TestHttpServer::answer(QTcpSocket *socket)
{
    const auto found = FResponses.constFind(socket->property("path").toString());
    const Response response = found != FResponses.constEnd() ? found.value() : Response{"missing", 404};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nConnection: close\r\n";
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    socket->write(head + "\r\n");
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
    timer->start(response.intervalMs);
}
