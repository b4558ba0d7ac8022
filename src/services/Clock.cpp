#include "services/Clock.h"

#include <QElapsedTimer>

namespace {

// Reading the local date consults the time zone each time; date recognition
// asks for the year on every cell, so the date is refreshed once a second.
class TSystemClock : public IClock
{
public:
    TSystemClock() { timer.start(); }
    uint32_t TickCount() override { return static_cast<uint32_t>(timer.elapsed()); }
    QUuid NewGuid() override { return QUuid::createUuid(); }
    QDate Today() override { return currentDate(); }
    int CurrentYear() override { return currentDate().year(); }
    QDateTime Now() override { return QDateTime::currentDateTimeUtc(); }

private:
    static constexpr qint64 kRefreshMs = 1000;

    QDate currentDate()
    {
        const qint64 now = timer.elapsed();
        if (!today.isValid() || now - readAt >= kRefreshMs) {
            today = QDate::currentDate();
            readAt = now;
        }
        return today;
    }

    QElapsedTimer timer;
    QDate today;
    qint64 readAt = 0;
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
