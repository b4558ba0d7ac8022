/*
 * Puts process-wide services back to fixed test defaults: US-like regional settings and a fixed
 * clock, with settings storage, message boxes, date helper state and separator candidates reset.
 * TestEnvironment does this once before all tests.
 */
#include "support/TestEnvironment.h"

#include "services/Clock.h"
#include "services/desktop.h"
#include "services/RegionalSettings.h"
#include "services/settings_helper.h"
#include "source/LineSplitter.h"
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
    // Assigning a fresh clock clears any date a test set on the shared static instance before it
    // is installed again.
    fixedClock() = TFixedClock();
    SetClock(&fixedClock());
    ResetSettingsStorage();
    ResetMessageBoxes();
    TDateHelper::ResetState();
    ResetSeparatorCandidates();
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
