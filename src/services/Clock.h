#pragma once

#include <QDate>
#include <QDateTime>
#include <QUuid>
#include <cstdint>

// Every source of non-determinism the engine reads: tests install a fixed
// clock so golden journal files stay byte-stable.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual uint32_t TickCount() = 0; // monotonic milliseconds, wraps at 2^32
    virtual QUuid NewGuid() = 0;
    virtual QDate Today() = 0;
    virtual int CurrentYear() = 0;
    virtual QDateTime Now() = 0; // UTC
};

IClock &Clock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(IClock *clock);

// A clock with fixed answers, for tests and reproducible runs.
class TFixedClock : public IClock
{
public:
    uint32_t tick = 1000;
    QUuid guid = QUuid(QStringLiteral("{12345678-1234-1234-1234-123456789abc}"));
    QDate today = QDate(2026, 1, 15);

    uint32_t TickCount() override { return tick; }
    QUuid NewGuid() override { return guid; }
    QDate Today() override { return today; }
    int CurrentYear() override { return today.year(); }
    QDateTime Now() override { return QDateTime(today, QTime(12, 0), Qt::UTC); }
};
