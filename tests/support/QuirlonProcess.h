#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the quirlon program the way a user does, with a throw-away settings
// folder and a fixed clock, so its output can be compared byte for byte.
struct TRunResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class TQuirlonRunner
{
public:
    TQuirlonRunner();
    TRunResult run(const QStringList &arguments, const QByteArray &input = {}) const;
    // The same with files limited to that many kilobytes, as on a full disk.
    TRunResult runWithFileSizeLimit(const QStringList &arguments, int kilobytes) const;
    QString configFolder() const { return FConfig.path(); }
    QString profilesFolder() const; // where profiles are looked up

private:
    TRunResult start(const QString &program, const QStringList &arguments, const QByteArray &input) const;
    QTemporaryDir FConfig;
};
