#include "update/ProgramLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Close-on-exec: a program this one starts (the setup copy of an update)
// must not inherit the lock and wait for itself.
int openForLock(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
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
