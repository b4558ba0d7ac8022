#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

// The steps of one load, in the order they run.
enum class TLoadStage {
    Reading,   // reading and decoding the file, exporting the workbook sheet
    Detecting, // choosing the mapping: the profile, or layout detection
    Parsing,   // rows into transactions; Done/Total count source lines
    Rebuilding, // the review rows; Done/Total count rows
    Checking,  // the journal checks that fill the Issues lines
};

struct TLoadProgress
{
    TLoadStage Stage = TLoadStage::Reading;
    int64_t Done = 0;  // units done in this stage
    int64_t Total = 0; // units of this stage, 0 when unknown
    // The help-line text of this moment ("Loaded row: N" while parsing).
    QString Text;
};

// Called from the thread that runs the load, at each stage's start and then
// about every few thousand units; a long parse also about once a second.
// Return false to stop the load. The handler must not touch the session:
// a window passes the values on to its own thread (queued).
using TLoadProgressHandler = std::function<bool(const TLoadProgress &progress)>;

// A stop request another thread may set while a load runs (the window's
// Cancel button); the load looks at it wherever it reports progress.
class TLoadCancel
{
public:
    void request() { FRequested.store(true, std::memory_order_relaxed); }
    void clear() { FRequested.store(false, std::memory_order_relaxed); }
    bool requested() const { return FRequested.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> FRequested{false};
};

// A short English name of a stage, for a status line.
QString LoadStageName(TLoadStage stage);
