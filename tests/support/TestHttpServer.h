#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>

// A loopback HTTP/1.1 server for tests, answering requests of any method from
// a table of paths on the thread's event loop (which a blocking download or
// post runs). Every request is recorded with its headers and body.
class TestHttpServer
{
public:
    struct Response
    {
        QByteArray body;
        int status = 200;
        bool announceLength = true; // without: the end of the body is the closed connection
        qint64 sendOnly = -1;       // close after this many body bytes; -1: all
        int chunk = 16 * 1024;      // bytes per write
        int intervalMs = 1;         // between writes (the client reports progress at most every 20 ms or so)
        int delayMs = 0;            // before the answer starts
        QByteArray extraHeaders{};  // lines ending in "\r\n", such as "Location: ...\r\n"
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    TestHttpServer();
    void Serve(const QString &path, const Response &response);
    QString Url(const QString &path) const;
    // The requests received so far, in their order.
    const QList<Request> &Requests() const { return FRequests; }

private:
    void received(QTcpSocket *socket, QByteArray &data, bool &answered);
    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer FServer;
    QHash<QString, Response> FResponses;
    QList<Request> FRequests;
};
