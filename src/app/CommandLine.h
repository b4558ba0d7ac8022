#pragma once

#include <QString>
#include <QStringList>

class TImportSession;

// Exit codes of the command line: 0 only when the asked work was done.
enum TExitCode : int {
    ExitOk = 0,
    ExitUsage = 1,
    ExitNoInput = 2,        // no input file found
    ExitNoTransactions = 3, // the inputs hold no transactions
    ExitNotReady = 4,       // Critical issues (see --force)
    ExitWriteFailed = 5,    // the journal could not be written
};

// Set when a "setup" command line could not complete; the command line is
// then ignored by everything else.
bool &SetupConsumed();

// True when the last argument names a ".qbj" output: a quiet conversion.
// arguments exclude the program name.
bool isCommandLineQuiet(const QStringList &arguments);

// The inputs of a command line: an optional profile (the first argument,
// when a profile of that name exists), input files and an optional output.
struct TCommandLineFiles
{
    QString Profile;
    QStringList Inputs;
    QString Output; // empty: no output requested
};
TCommandLineFiles SplitCommandLineFiles(const QStringList &arguments, const TImportSession &session);

// Applies the profile and loads the inputs into the session, skipping (with a
// message) those that cannot be read; with an output it converts the checked
// rows into it and reports the issues found, Warnings included. An output that
// is one of the files read is refused before anything is loaded. Returns the
// exit code; messages go through ShowMessageBox (standard error): each load's
// message, a profile that could not be read or found nothing, and, when
// converting, which profile each input used.
int LoadFromCommandLine(TImportSession &session, const QStringList &arguments, bool force);
