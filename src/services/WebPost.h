#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// What a post brought back: ok for a 2xx answer; body is the answer decoded
// as UTF-8 (also for an error status, whose page may say why); error says
// what failed.
struct TWebResponse
{
    bool ok = false;
    QString body;
    QString error;
};

struct TFormFile
{
    QString fieldName;
    QString fileName;
    QString mimeType;
    QByteArray contents;
};

// The largest answer a post reads; a larger one fails the post.
inline constexpr qint64 kMaxWebAnswerBytes = 64 * 1024;

// The posts block the caller while a local event loop runs. Only addresses
// IsAllowedWebUrl accepts are posted to, redirects are not followed, and a
// post that has not ended within timeoutMs fails, however the server trickles.

// application/x-www-form-urlencoded, UTF-8: "name=value&" for every pair in
// order, names and values percent-escaped.
TWebResponse PostForm(const QUrl &address, const QList<QPair<QString, QString>> &pairs, int timeoutMs = 15000);

// multipart/form-data: the text fields in order, then the file field.
TWebResponse PostMultipart(const QUrl &address, const QList<QPair<QString, QString>> &fields,
                           const TFormFile &file, int timeoutMs = 15000);
