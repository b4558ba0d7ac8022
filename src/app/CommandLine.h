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
// The first argument is an input when it is not a profile's name but names
// a file, holds a path or an input file's extension, or is the only input;
// otherwise it was meant as a profile that does not exist, which Problem
// then says (it stays among the inputs, for the window to report).
struct TCommandLineFiles
{
    QString Profile;
    QStringList Inputs;
    QString Output;  // empty: no output requested
    QString Problem; // why a quiet run refuses the command line, empty when it does not
};
TCommandLineFiles SplitCommandLineFiles(const QStringList &arguments, const TImportSession &session);

// Applies the profile and loads the inputs into the session; with an output
// it converts the checked rows into it and reports the issues found,
// Warnings included. Refused before anything is loaded: a profile argument
// that names no profile, an output that is one of the files read, a file
// named twice (exit 1), and any input that is missing or cannot be read
// (exit 2). An input whose content cannot be read ends the run after the
// loads, with nothing written (exit 3). Returns the exit code; messages go
// through ShowMessageBox (standard error): each load's message, a profile
// that could not be read or found nothing, and, when converting, which
// profile each input used.
int LoadFromCommandLine(TImportSession &session, const QStringList &arguments, bool force);
