#pragma once

#include <QString>
#include <QStringList>

// A running window program holds a shared lock (flock) on its own file until
// it ends, so the setup copy of an update waits for it before replacing the
// file. Several windows may run at once; each holds its own shared lock.
class TProgramLock
{
public:
    explicit TProgramLock(const QString &programPath);
    ~TProgramLock();
    TProgramLock(const TProgramLock &) = delete;
    TProgramLock &operator=(const TProgramLock &) = delete;

    bool Held() const { return FHandle >= 0; }

private:
    int FHandle = -1;
};

// True while a running program holds its lock on the file at path.
bool IsProgramLocked(const QString &path);

// The processes holding a lock on the file at path, as the system lists them
// (/proc/locks), each as its number and name: "1234 (quirlon)". Empty when
// none is known.
QStringList ProgramLockHolders(const QString &path);
