#pragma once

#include "services/desktop.h"

#include <QString>

#include <cstdint>

// How one load ended. A load never shows a message box itself: the window
// and the command line read this and tell the user their own way.
enum class TLoadOutcome {
    Found,        // transactions were added
    NothingFound, // the source was read but no transaction came out of it
    Failed,       // the source could not be read (missing, unreadable, damaged workbook)
    Cancelled,    // stopped on request; the session is as it was before the load
};

struct TLoadResult
{
    TLoadOutcome Outcome = TLoadOutcome::NothingFound;
    int Transactions = 0; // added by this load

    // What to tell the user, empty when there is nothing to tell. For
    // NothingFound on a first load it is kNoTransactionsMessage; a re-parse
    // that finds nothing has no message (the window only shows the Raw View).
    QString Message;
    uint16_t MessageFlags = MB_ICONINFORMATION; // MB_ICONERROR or MB_ICONINFORMATION, for a message box

    // The mapping that was used: a profile name, or empty for detection.
    QString UsedProfile;
    // The selected profile that was dropped from the selector, empty when none
    // was: it yielded no transactions, or could not be read (then
    // ProfileProblem says why, e.g. too big or not a profile at all).
    QString DroppedProfile;
    QString ProfileProblem;
    // True when detection took over from a selected profile.
    bool DetectionTookOver = false;

    bool found() const { return Outcome == TLoadOutcome::Found; }
    bool cancelled() const { return Outcome == TLoadOutcome::Cancelled; }
};
