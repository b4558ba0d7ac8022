/*
 * Starts the quirlon binary as a child process and collects its exit code and both output streams.
 * The environment points its settings and data at one temporary folder and fixes the clock date
 * and the locale. run and runWithFileSizeLimit go through start, and runAtOnce starts every
 * process before waiting on any; all of them end in finished.
 */
#include "support/QuirlonProcess.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <vector>

TQuirlonRunner::TQuirlonRunner() = default;

QString TQuirlonRunner::profilesFolder() const
{
    return FConfig.path() + QStringLiteral("/Tallyworks/CSV Mappings");
}

QString TQuirlonRunner::dataFolder() const
{
    return FConfig.path() + QStringLiteral("/share");
}

QString TQuirlonRunner::historyPath() const
{
    return dataFolder() + QStringLiteral("/Tallyworks/Quirlon-history.sqlite");
}

TRunResult TQuirlonRunner::run(const QStringList &arguments, const QByteArray &input) const
{
    return start(QStringLiteral(QUIRLON_BINARY), arguments, input);
}

TRunResult TQuirlonRunner::runWithFileSizeLimit(const QStringList &arguments, int kilobytes) const
{
    // Ignoring SIGXFSZ turns an over-long write into a failing one.
    const QString script = QStringLiteral("trap '' XFSZ; ulimit -f ") + QString::number(kilobytes) +
                           QStringLiteral("; exec \"$0\" \"$@\"");
    // bash runs the script with the binary as $0 and the arguments as "$@". exec replaces the
    // shell, so the exit code and output under the file-size limit are the program's own.
    return start(QStringLiteral("/bin/bash"), QStringList{QStringLiteral("-c"), script, QStringLiteral(QUIRLON_BINARY)} + arguments, {});
}

QProcessEnvironment TQuirlonRunner::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), FConfig.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    env.insert(QStringLiteral("QUIRLON_FIXED_CLOCK"), QStringLiteral("2026-01-15"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    return env;
}

namespace {

TRunResult finished(QProcess &process)
{
    TRunResult result;
    // After two minutes the process is killed, and the default result is returned: exit code -1
    // with no output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // -2 marks a crash, apart from the exit codes the program returns itself.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

TRunResult TQuirlonRunner::start(const QString &program, const QStringList &arguments, const QByteArray &input) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    process.write(input);
    // Closing the write channel after the input gives the program end of file on standard input,
    // so it stops waiting for more.
    process.closeWriteChannel();
    return finished(process);
}

QList<TRunResult> TQuirlonRunner::runAtOnce(const QList<QStringList> &runs) const
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &arguments : runs) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(environment());
        processes.back()->start(QStringLiteral(QUIRLON_BINARY), arguments);
        processes.back()->closeWriteChannel();
    }
    QList<TRunResult> results;
    // All processes already run concurrently. Waiting in order only keeps the results in the same
    // order as runs.
    for (auto &process : processes)
        results << finished(*process);
    return results;
}
