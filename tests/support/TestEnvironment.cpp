#include "support/TestEnvironment.h"

#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "transactions/DateHelper.h"

namespace {
TFixedClock &fixedClock()
{
    static TFixedClock clock;
    return clock;
}
} // namespace

void ResetProcessWideState()
{
    SetRegionalSettings(TRegionalSettings::usLike());
    fixedClock() = TFixedClock();
    SetClock(&fixedClock());
    TDateHelper::ResetState();
}

void TestEnvironment::SetUp()
{
    ResetProcessWideState();
}

QString SharedPath(const QString &relative)
{
    return QStringLiteral(QUIRLON_SHARED_DIR "/") + relative;
}

QString FixturePath(const QString &relative)
{
    return QStringLiteral(QUIRLON_FIXTURES_DIR "/") + relative;
}
