/*
 * Decides how this copy may be updated. A file under /usr that a Debian package owns belongs to
 * the package manager, a writable folder allows a direct replacement, and PkexecProgram names the
 * helper that gets administrator rights otherwise.
 */
#include "update/InstallKind.h"

#include "services/settings_helper.h"

#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

const QString kPackageManagerUpdateMessage = QStringLiteral(
    "This copy was installed by the system's package manager. Update it there, for example with "
    "\"sudo apt update; sudo apt upgrade\".");

bool IsPackageManagerInstall(const QString &programPath, const QString &dpkgQuery)
{
    // The canonical path follows links, so a link in /usr to a file elsewhere is judged by its
    // target.
    const QString path = QFileInfo(programPath).canonicalFilePath();
    if (!path.startsWith(QStringLiteral("/usr/")))
        return false;
    QProcess query;
    query.start(dpkgQuery, {QStringLiteral("-S"), path});
    // After 10 seconds a hung query is killed and reaped, and the file is treated as owned by a
    // package.
    if (!query.waitForFinished(10000)) {
        query.kill();
        query.waitForFinished();
        return true; // when in doubt, leave /usr to the package manager
    }
    // dpkg-query -S exits with 0 only when a package lists the path.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0;
}

bool MayReplaceFile(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // access() checks write permission on the folder for the process's real user.
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString PkexecProgram()
{
    const QString fromEnvironment = qEnvironmentVariable("QUIRLON_PKEXEC");
    // An empty variable counts as unset.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return AppStorage().ReadString(QStringLiteral("PkexecPath"), QStringLiteral("pkexec"));
}
