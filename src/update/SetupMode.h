#pragma once

#include <QString>

// What an accepted update hand-off did.
struct TSetupOutcome
{
    bool done = false; // the program was replaced (and, unless under pkexec, started)
    QString error;     // otherwise why not, for the user
};

// Runs an accepted hand-off: copies the program at self over target
// (CopyMe). Under pkexec that is all: the user's own process that asked for
// the rights starts the result, so it never runs as root. Otherwise, when
// this user may not replace target, it runs itself through pkexec for the
// copy and waits; then it starts target as this user and removes the update
// folder self was extracted into.
TSetupOutcome RunSetup(const QString &self, const QString &target);
