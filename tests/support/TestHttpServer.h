#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

// A loopback HTTP/1.1 server for tests, answering GET requests from a table
// of paths on the thread's event loop (which a blocking download runs).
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
    };

    TestHttpServer();
    void Serve(const QString &path, const Response &response);
    QString Url(const QString &path) const;

private:
    void answer(QTcpSocket *socket);

    QTcpServer FServer;
    QHash<QString, Response> FResponses;
};
