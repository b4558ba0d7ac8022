#pragma once

#include <QString>

// A program installed by the system's package manager (its file lies under
// /usr and a Debian package owns it) is updated by that package manager,
// never replaced by the program itself. dpkgQuery is the program asked.
bool IsPackageManagerInstall(const QString &programPath,
                             const QString &dpkgQuery = QStringLiteral("dpkg-query"));

// What the update dialog shows instead of "Update Now" for such a program.
extern const QString kPackageManagerUpdateMessage;

// Whether this process may replace the file at path: its folder must be
// writable, as the new file is renamed into place.
bool MayReplaceFile(const QString &path);

// The program that runs another with administrator rights: the environment
// variable QUIRLON_PKEXEC, else the setting "PkexecPath", else "pkexec".
QString PkexecProgram();
