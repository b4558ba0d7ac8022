/*
 * Moves the two stored history switches of THistoryUse to and from the settings store; the path,
 * the busy timeout and the found conversions are never stored.
 */
#include "journal/HistoryUse.h"

#include "services/settings_helper.h"

void THistoryUse::ReadSettings(const TStorage &store)
{
    Enabled = store.ReadBoolean(QStringLiteral("ConversionHistory"), true);
    JournalLines = store.ReadBoolean(QStringLiteral("HistoryJournalLines"), false);
}

void THistoryUse::WriteSettings(TStorage &store) const
{
    store.WriteBoolean(QStringLiteral("ConversionHistory"), Enabled);
    store.WriteBoolean(QStringLiteral("HistoryJournalLines"), JournalLines);
}
