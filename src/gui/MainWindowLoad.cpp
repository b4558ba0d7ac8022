#include "gui/MainWindowLoad.h"

#include "app/ImportSession.h"

#include <QThread>

namespace {

// The progress bar repaints this often; the worker reports far more often.
constexpr int kProgressRepaintMs = 100;

} // namespace

TLoadRunner::TLoadRunner(TImportSession &session, QObject *parent) : QObject(parent), FSession(session)
{
    FProgressTimer.setInterval(kProgressRepaintMs);
    connect(&FProgressTimer, &QTimer::timeout, this, &TLoadRunner::publishProgress);
    FSession.OnProgress = [this](const TLoadProgress &progress) {
        std::lock_guard lock(FProgressLock);
        FProgress = progress;
        FProgressFresh = true;
        // The session clears its own flag at each load's start; this one
        // also stops the later loads of the same work.
        return !FCancelRequested.load(std::memory_order_relaxed);
    };
}

TLoadRunner::~TLoadRunner()
{
    cancel();
    waitForIdle();
    FSession.OnProgress = nullptr;
}

void TLoadRunner::run(TWork work)
{
    FPending = std::move(work);
    if (busy())
        stopRunning();
    else
        startNext();
}

void TLoadRunner::cancel()
{
    FPending = nullptr;
    stopRunning();
}

void TLoadRunner::stopRunning()
{
    if (!busy())
        return;
    FCancelRequested.store(true, std::memory_order_relaxed);
    FSession.Cancel.request();
}

void TLoadRunner::waitForIdle()
{
    FPending = nullptr;
    if (FThread)
        threadEnded();
}

void TLoadRunner::startNext()
{
    if (!FPending)
        return;
    TWork work = std::move(FPending);
    FPending = nullptr;
    FRunning = true;
    Q_EMIT aboutToStart();
    FResults.clear();
    FCancelRequested.store(false, std::memory_order_relaxed);
    {
        std::lock_guard lock(FProgressLock);
        FProgress = {};
        FProgressFresh = false;
    }
    QThread *thread = QThread::create([this, work] {
        QList<TLoadResult> results = work(FSession);
        const std::lock_guard handOff(FHandOffLock);
        FResults = std::move(results);
    });
    FThread = thread;
    // Queued: a stale notice of an earlier thread must not end a later one.
    connect(thread, &QThread::finished, this, [this, thread] {
        if (FThread == thread)
            threadEnded();
    }, Qt::QueuedConnection);
    FProgressTimer.start();
    FThread->start();
}

void TLoadRunner::threadEnded()
{
    if (!FThread)
        return; // waitForIdle already handled it
    FThread->wait();
    {
        // The worker's last step took this lock: all it did happens before.
        const std::lock_guard handOff(FHandOffLock);
    }
    delete FThread;
    FThread = nullptr;
    FProgressTimer.stop();
    FRunning = false;
    Q_EMIT finished(FResults);
    startNext();
}

void TLoadRunner::publishProgress()
{
    TLoadProgress progress;
    {
        std::lock_guard lock(FProgressLock);
        if (!FProgressFresh)
            return;
        progress = FProgress;
        FProgressFresh = false;
    }
    Q_EMIT progressChanged(progress);
}
