#pragma once

#include "app/LoadProgress.h"
#include "app/LoadResult.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <mutex>

class QThread;
class TImportSession;

// Runs the session's long work (loads, re-parses, rebuilds) on a worker
// thread, so the window repaints and answers Cancel throughout. Only one
// piece of work runs at a time: the engine's parse state is process-wide.
// A request made while one runs cancels it and runs after it ("the last
// choice wins"). While work runs, nobody else may touch the session.
class TLoadRunner : public QObject
{
    Q_OBJECT

public:
    // A piece of work: runs on the worker thread, returns how each of its
    // loads went (in order).
    using TWork = std::function<QList<TLoadResult>(TImportSession &session)>;

    explicit TLoadRunner(TImportSession &session, QObject *parent = nullptr);
    ~TLoadRunner() override;

    // True from the moment work is taken up, before aboutToStart, until its
    // worker has ended: whatever the window does while it prepares the work
    // finds it busy.
    bool busy() const { return FRunning; }
    // Work waits to run after the running one.
    bool pending() const { return bool(FPending); }
    void run(TWork work);
    // Stops the running work and drops the one waiting after it.
    void cancel();
    // Blocks until the running work ended (closing the window); finished
    // is emitted for it, and no waiting work starts after it.
    void waitForIdle();

Q_SIGNALS:
    // On the window's thread: right before the worker starts (detach the
    // models, sync the options into the session) and after it ended.
    void aboutToStart();
    void progressChanged(const TLoadProgress &progress);
    void finished(const QList<TLoadResult> &results);

private:
    void startNext();
    void stopRunning();
    void threadEnded();
    void publishProgress();

    TImportSession &FSession;
    QThread *FThread = nullptr;
    bool FRunning = false;
    TWork FPending;
    QList<TLoadResult> FResults;
    QTimer FProgressTimer; // shows the newest progress a few times a second
    std::mutex FProgressLock;
    // The worker hands its results and the session over through this lock:
    // QThread::wait() orders them too, but through a lock of Qt's own that
    // ThreadSanitizer cannot see.
    std::mutex FHandOffLock;
    TLoadProgress FProgress;
    bool FProgressFresh = false;
    std::atomic<bool> FCancelRequested{false};
};
