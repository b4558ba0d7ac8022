/*
 * Names each load stage in short English for a status line.
 */
#include "app/LoadProgress.h"

QString LoadStageName(TLoadStage stage)
{
    switch (stage) {
    case TLoadStage::Reading: return QStringLiteral("Reading");
    case TLoadStage::Detecting: return QStringLiteral("Detecting columns");
    case TLoadStage::Parsing: return QStringLiteral("Reading rows");
    case TLoadStage::Rebuilding: return QStringLiteral("Filling the list");
    case TLoadStage::Checking: return QStringLiteral("Checking");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}
