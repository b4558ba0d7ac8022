#pragma once

#include <QtGlobal>

#include <functional>

// Long loops deep in the engine (decoding a text file, exporting a sheet,
// detection, the journal checks) stop early when the load they serve was
// cancelled, without a cancel parameter in every signature between the load
// and the loop. A load names its stop test for its own thread with a scope;
// the loops ask at their cancel points. Outside a scope nothing ever stops,
// so the quiet run and every other caller see no change.
//
// A loop that stops returns whatever is cheapest and harmless; the load that
// set the scope sees the stop too and throws its partial work away.
class TCancelScope
{
public:
    explicit TCancelScope(std::function<bool()> stopped);
    ~TCancelScope();
    TCancelScope(const TCancelScope &) = delete;
    TCancelScope &operator=(const TCancelScope &) = delete;

private:
    friend bool CancelRequested();
    std::function<bool()> FStopped;
    TCancelScope *FOuter;
};

// True when the load running on this thread was cancelled.
bool CancelRequested();

// A cancel point for hot loops: asks only at every few thousandth step.
inline bool CancelRequestedAt(qsizetype step)
{
    constexpr qsizetype kStepsBetweenChecks = 4096;
    return step % kStepsBetweenChecks == 0 && CancelRequested();
}
