#include "services/Clock.h"

#include <QElapsedTimer>

namespace {

class TSystemClock : public IClock
{
public:
    TSystemClock() { timer.start(); }
    uint32_t TickCount() override { return static_cast<uint32_t>(timer.elapsed()); }
    QUuid NewGuid() override { return QUuid::createUuid(); }
    QDate Today() override { return QDate::currentDate(); }
    int CurrentYear() override { return QDate::currentDate().year(); }

private:
    QElapsedTimer timer;
};

IClock *&installed()
{
    static IClock *clock = nullptr;
    return clock;
}

} // namespace

IClock &Clock()
{
    static TSystemClock systemClock;
    return installed() ? *installed() : systemClock;
}

void SetClock(IClock *clock)
{
    installed() = clock;
}
