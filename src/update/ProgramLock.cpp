#include "update/ProgramLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Close-on-exec: a program this one starts (the setup copy of an update)
// must not inherit the lock and wait for itself.
int openForLock(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

// A lock line reads "1: FLOCK  ADVISORY  READ 1234 fe:00:10953304 0 EOF"
// (a waiting lock has "->" after the number): the process, then the file
// as device major:minor (hex) and inode.
QByteArray lockedFileId(const QString &path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const auto hex = [](unsigned number) { return QByteArray::number(number, 16).rightJustified(2, '0'); };
    return hex(major(info.st_dev)) + ':' + hex(minor(info.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(info.st_ino));
}

QString processName(const QByteArray &pid)
{
    QFile comm(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QString::fromLatin1(pid);
    return QString::fromLatin1(pid) + QStringLiteral(" (") + QString::fromLocal8Bit(comm.readLine(256).trimmed()) +
           u')';
}

} // namespace

TProgramLock::TProgramLock(const QString &programPath) : FHandle(openForLock(programPath))
{
    if (FHandle >= 0 && ::flock(FHandle, LOCK_SH | LOCK_NB) != 0) {
        ::close(FHandle);
        FHandle = -1;
    }
}

TProgramLock::~TProgramLock()
{
    if (FHandle >= 0)
        ::close(FHandle); // closing the last handle releases the lock
}

bool IsProgramLocked(const QString &path)
{
    const int handle = openForLock(path);
    if (handle < 0)
        return false;
    const bool locked = ::flock(handle, LOCK_EX | LOCK_NB) != 0;
    ::close(handle);
    return locked;
}

QStringList ProgramLockHolders(const QString &path)
{
    const QByteArray id = lockedFileId(path);
    QFile locks(QStringLiteral("/proc/locks"));
    if (id.isEmpty() || !locks.open(QIODevice::ReadOnly))
        return {};
    QStringList holders;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype at = fields.indexOf(id);
        if (at < 1 || fields.contains("->"))
            continue;
        const QString holder = processName(fields.at(at - 1));
        if (!holders.contains(holder))
            holders << holder;
    }
    return holders;
}
