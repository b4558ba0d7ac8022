#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the quirlon program the way a user does, with a throw-away settings
// and data folder (so one runner's runs share a conversion history) and a
// fixed clock, so its output can be compared byte for byte.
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
    // Several runs started at once, each with its arguments; waits for all.
    QList<TRunResult> runAtOnce(const QList<QStringList> &runs) const;
    // The same with files limited to that many kilobytes, as on a full disk.
    TRunResult runWithFileSizeLimit(const QStringList &arguments, int kilobytes) const;
    QString configFolder() const { return FConfig.path(); }
    QString profilesFolder() const; // where profiles are looked up
    QString dataFolder() const;     // XDG_DATA_HOME of the runs
    QString historyPath() const;    // the conversion history the runs share

private:
    TRunResult start(const QString &program, const QStringList &arguments, const QByteArray &input) const;
    QProcessEnvironment environment() const;
    QTemporaryDir FConfig;
};
