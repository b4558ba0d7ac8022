/*
 * Runs one blocking HTTP GET into the caller's device by spinning a local event loop until the
 * reply finishes. Download builds a TTransfer that holds the request by reference. Its signal
 * handlers stream each readyRead chunk into the device, check the byte limit against both the
 * announced length and the bytes actually received, report progress and poll the cancel callback.
 * Any of these, or the overall deadline timer, calls stop, which records a reason and aborts the
 * reply. finish then turns the cancelled, stopped, network-error or non-200 outcome into the
 * result and error text.
 */
#include "update/UpdateDownload.h"

#include "services/WebAddress.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cmath>

// Example: 512 of 2048 bytes gives lround(25.0) = 25, and 1 of 3 gives 33. An unknown length (0,
// or -1) or a count already past the announced one reports 100, which avoids a division by zero
// and keeps the value at most 100.
int DownloadPercent(qint64 received, qint64 announced)
{
    if (announced <= 0 || announced < received)
        return 100;
    return int(std::lround(double(received) * 100.0 / double(announced)));
}

namespace {

class TTransfer
{
public:
    TTransfer(const TDownloadRequest &request, QIODevice &out) : FRequest(request), FOut(out) {}

    TDownloadResult Run(QString &error)
    {
        // The address is checked before any network object exists, so a refused URL fails without
        // sending a request.
        if (!IsAllowedWebUrl(FRequest.url)) {
            error = RefusedWebUrlMessage(FRequest.url);
            return TDownloadResult::Failed;
        }
        QNetworkAccessManager manager;
        QNetworkRequest request(FRequest.url);
        // Redirects are not followed, so a 3xx reply ends with its own status, and finish reports
        // it as "HTTP status 301" or similar.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(FRequest.timeoutMs);
        QNetworkReply *reply = manager.get(request);
        QEventLoop loop;
        // A server that sends a byte now and then never trips the silence
        // time-out; the deadline ends it all the same.
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            // The deadline is shown in seconds with fractions: 60000 ms reads "60 seconds" and
            // 1500 ms reads "1.5 seconds".
            stop(*reply, QStringLiteral("The server did not finish within %1 seconds").arg(FRequest.deadlineMs / 1000.0));
        });
        deadline.start(FRequest.deadlineMs);
        // The announced length is checked as soon as the headers arrive, so an oversized download
        // can be aborted before any body byte is written.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] { checkAnnounced(*reply); });
        QObject::connect(reply, &QNetworkReply::readyRead, [&] { take(*reply); });
        QObject::connect(reply, &QNetworkReply::downloadProgress,
                         [&](qint64 received, qint64) { report(*reply, received); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop runs only while the reply is unfinished. For a reply that has already finished,
        // exec would wait for a quit that never comes.
        if (!reply->isFinished())
            loop.exec();
        // A last take drains bytes still buffered when the loop quit. After a stop it does
        // nothing.
        take(*reply);
        const TDownloadResult result = finish(*reply, error);
        reply->deleteLater();
        return result;
    }

private:
    void checkAnnounced(QNetworkReply &reply)
    {
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        // A negative maxBytes disables the check. A missing Content-Length gives an invalid
        // variant and passes. The FStopped test keeps an earlier reason.
        if (!FStopped && FRequest.maxBytes >= 0 && length.isValid() && length.toLongLong() > FRequest.maxBytes)
            stop(reply, QStringLiteral("The server announced %1 bytes, more than the %2 expected")
                            .arg(length.toLongLong())
                            .arg(FRequest.maxBytes));
    }

    void take(QNetworkReply &reply)
    {
        if (FStopped)
            return;
        // Bytes are counted before they are written, so the chunk that crosses the limit is never
        // written. With maxBytes 1000 and chunks of 600, the second chunk brings FReceived to 1200
        // and stops with 600 bytes in the device.
        const QByteArray bytes = reply.readAll();
        FReceived += bytes.size();
        if (FRequest.maxBytes >= 0 && FReceived > FRequest.maxBytes)
            return stop(reply, QStringLiteral("The server sent more bytes than expected"));
        // A short write aborts with the device's own error text.
        if (FOut.write(bytes) != bytes.size())
            return stop(reply, FOut.errorString());
    }

    void report(QNetworkReply &reply, qint64 received)
    {
        if (FStopped)
            return;
        // A missing Content-Length converts to 0, which DownloadPercent reports as 100.
        const qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (FRequest.progress)
            FRequest.progress(DownloadPercent(received, announced));
        // Cancel is polled only when progress arrives, so a silent server is ended by the
        // time-outs rather than by cancel.
        if (FRequest.cancel && FRequest.cancel()) {
            FCancelled = true;
            stop(reply, QStringLiteral("The download was stopped"));
        }
    }

    void stop(QNetworkReply &reply, const QString &why)
    {
        // The flag makes take, report and checkAnnounced ignore whatever the aborted reply still
        // delivers. abort also ends the reply, which quits the loop.
        FStopped = true;
        FError = why;
        reply.abort();
    }

    TDownloadResult finish(QNetworkReply &reply, QString &error)
    {
        // Cancellation is checked before FStopped because a cancel also sets FStopped. The
        // recorded reason replaces the abort's own network error text.
        if (FCancelled) {
            error = FError;
            return TDownloadResult::Cancelled;
        }
        if (FStopped) {
            error = FError;
            return TDownloadResult::Failed;
        }
        // Only status 200 counts. A 204, a 206 or an unfollowed redirect fails with "HTTP status
        // N".
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply.error() != QNetworkReply::NoError || status != 200) {
            error = reply.error() != QNetworkReply::NoError ? reply.errorString()
                                                             : QStringLiteral("HTTP status %1").arg(status);
            return TDownloadResult::Failed;
        }
        return TDownloadResult::Done;
    }

    // Held by reference, so the request must outlive the transfer. Download keeps both within one
    // full expression.
    const TDownloadRequest &FRequest;
    QIODevice &FOut;
    qint64 FReceived = 0;
    bool FStopped = false;
    bool FCancelled = false;
    QString FError;
};

} // namespace

TDownloadResult Download(const TDownloadRequest &request, QIODevice &out, QString &error)
{
    return TTransfer(request, out).Run(error);
}
