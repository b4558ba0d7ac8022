#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// How an update hands over to its new program: the old program starts the
// program it extracted with kSetupOption and the path of its own file, and
// the new one copies itself over that file. The hand-off must be
// unmistakable, since it overwrites a file: an option that no input or
// profile can be, a program running from a private update folder of this
// user, and a target that is a program file of ours. Every other command
// line, "setup" and a path among them, is an ordinary one.
inline const QString kSetupOption = QStringLiteral("--update-setup");

// The prefix of the private folders updates are extracted into.
inline const QString kUpdateFolderPrefix = QStringLiteral("quirlon-update-");

struct TSetupHandOff
{
    bool requested = false; // the command line is kSetupOption and one path
    QString target;         // the program file to replace, when accepted
    QString refusal;        // why a requested hand-off is refused; empty: accepted
};

// arguments include the program's own name first. runningProgram is the
// file this process runs from; user the user it acts for (SetupUser).
TSetupHandOff ReadSetupHandOff(const QStringList &arguments, const QString &runningProgram, uid_t user);

// The file this process runs from, as the system names it.
QString RunningProgramPath();

// True when this process runs with administrator rights that pkexec gave it
// for another user (PKEXEC_UID names that user).
bool RunsUnderPkexec();

// The user a setup acts for: under pkexec the user who asked, else the
// process's own.
uid_t SetupUser();

// Why runningProgram is not in a private update folder of user: a folder
// named with kUpdateFolderPrefix that belongs to user and only user may
// enter, holding the program as a regular file of user. Empty when it is.
QString PrivateUpdateFolderProblem(const QString &runningProgram, uid_t user);

// Whether path is a program file of ours: an executable regular file (not a
// link) carrying the mark every build of the program holds.
bool IsProgramFileOfOurs(const QString &path);
