#pragma once

#include <QIODevice>
#include <QString>
#include <QUrl>

#include <functional>

// One HTTP GET into a device, blocking the caller while the event loop runs
// (the window stays responsive and can cancel). No redirects are followed.
struct TDownloadRequest
{
    QUrl url;
    int timeoutMs = 15000;   // no bytes for this long ends the transfer
    int deadlineMs = 60000;  // the whole transfer must end within this
    qint64 maxBytes = -1;    // more than this (or announcing more) fails the transfer; -1: no limit
    std::function<void(int percent)> progress; // 0-100, may be empty
    std::function<bool()> cancel;              // true stops the transfer; may be empty
};

enum class TDownloadResult { Done, Failed, Cancelled };

// The progress of n bytes of an announced length: n * 100 / length rounded,
// or 100 when the length is 0 or already passed.
int DownloadPercent(qint64 received, qint64 announced);

TDownloadResult Download(const TDownloadRequest &request, QIODevice &out, QString &error);
