#include "update/ProgramLock.h"
#include "update/SetupHandOff.h"
#include "update/SetupMode.h"

#include "support/QuirlonProcess.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kProgram = QStringLiteral(QUIRLON_BINARY);
const QByteArray kOldBuild = "\nan older build";
constexpr uid_t kNobody = 65534;

// A folder such as the updater extracts the new program into, holding a
// copy of the built program; kept until the test ends.
struct TUpdateFolder
{
    QTemporaryDir dir{QDir::tempPath() + u"/quirlon-update-XXXXXX"_s};
    QString program = dir.filePath(u"Quirlon"_s);

    TUpdateFolder()
    {
        EXPECT_TRUE(QFile::copy(kProgram, program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// Without a display the started copy and a window start both end at once
// (exit 1) instead of lingering after the test.
class SetupModeTest : public ::testing::Test
{
protected:
    ScopedEnv noPlatform{"QT_QPA_PLATFORM", ""};
    ScopedEnv noDisplay{"DISPLAY", ""};
    ScopedEnv noWayland{"WAYLAND_DISPLAY", ""};
    TQuirlonRunner quirlon;
    QTemporaryDir folder;

    // An installed program of ours that differs from the built one.
    QString installedProgram()
    {
        const QString path = folder.filePath(u"quirlon"_s);
        WriteFileBytes(path, ReadFileBytes(kProgram) + kOldBuild);
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return path;
    }

    static TRunResult runFrom(const QString &program, const QStringList &arguments)
    {
        QProcess setup;
        setup.start(program, arguments);
        TRunResult result;
        if (!setup.waitForFinished(60000))
            return result;
        result.exitCode = setup.exitCode();
        result.err = setup.readAllStandardError();
        return result;
    }
};

TEST_F(SetupModeTest, CopiesItselfOverTheProgramKeepingABackupAndRemovesItsFolder)
{
    const QString target = installedProgram();
    const QByteArray old = ReadFileBytes(target);
    const QFile::Permissions permissions = QFile::permissions(target);
    TUpdateFolder update;
    update.dir.setAutoRemove(false);
    WriteFileBytes(update.program + u".zip"_s, "package");

    const TRunResult run = runFrom(update.program, {kSetupOption, target});

    // Standard error is no witness of the start: the started copy shares it
    // and says it has no display.
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(kProgram));
    EXPECT_EQ(ReadFileBytes(target + u"_previous"_s), old);
    EXPECT_EQ(QFile::permissions(target), permissions) << "others may still run it";
    EXPECT_FALSE(QFileInfo::exists(update.dir.path()));
    QDir(update.dir.path()).removeRecursively();
}

// The README's own forms: a profile named "setup" before an input or an
// output. They are ordinary command lines and never overwrite a file with
// the program, nor does anything else than the hand-off's option.
TEST_F(SetupModeTest, SetupAndAPathIsAnOrdinaryCommandLine)
{
    const QString statement = folder.filePath(u"statement.csv"_s);
    const QByteArray rows = "Date,Description,Amount\n2024-01-02,Rent,-500.00\n";
    WriteFileBytes(statement, rows);
    const QString journal = folder.filePath(u"out.qbj"_s);
    const QString program = installedProgram();
    const QByteArray programBytes = ReadFileBytes(program);
    const struct
    {
        QStringList arguments;
        QString file;
        QByteArray bytes;
        const char *rule;
    } cases[] = {
        {{u"setup"_s, statement}, statement, rows, "a profile name and an input opens the window"},
        {{u"setup"_s, program}, program, programBytes, "the old form of the hand-off"},
        {{u"Setup"_s, program}, program, programBytes, "another spelling"},
        {{u"setup"_s, program, program}, program, programBytes, "more arguments"},
        {{kSetupOption, program, program}, program, programBytes, "the option with two paths"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        quirlon.run(c.arguments);
        EXPECT_EQ(ReadFileBytes(c.file), c.bytes);
        EXPECT_FALSE(QFile::exists(c.file + u"_previous"_s));
    }
    WriteFileBytes(journal, "kept");
    quirlon.run({u"setup"_s, journal});
    EXPECT_FALSE(ReadFileBytes(journal).startsWith("\x7f" "ELF")) << "a profile name and an output";
    EXPECT_FALSE(QFileInfo(journal).isExecutable());
}

// The hand-off is taken only from a program in a private update folder of
// this user, and only over a program file of ours: otherwise nothing is
// touched and the refusal says why.
TEST_F(SetupModeTest, RefusesEveryHandOffThatIsNotUnmistakable)
{
    const QString target = installedProgram();
    const QByteArray targetBytes = ReadFileBytes(target);
    const QString statement = folder.filePath(u"statement.csv"_s);
    WriteFileBytes(statement, "Date,Amount\n");
    const QString link = folder.filePath(u"linked"_s);
    ASSERT_TRUE(QFile::link(target, link));
    TUpdateFolder update;
    TUpdateFolder open;
    ::chmod(QFile::encodeName(open.dir.path()).constData(), 0755);
    QTemporaryDir otherName;
    const QString elsewhere = otherName.filePath(u"Quirlon"_s);
    ASSERT_TRUE(QFile::copy(kProgram, elsewhere));
    const struct
    {
        QString program;
        QString target;
        const char *says;
        const char *rule;
    } cases[] = {
        {kProgram, target, "not from an update folder", "the program where it was built"},
        {elsewhere, target, "not from an update folder", "a private folder of another name"},
        {open.program, target, "is not private", "an update folder others may enter"},
        {update.program, statement, "is not a Quirlon program file", "a statement as the target"},
        {update.program, link, "is not a Quirlon program file", "a link to the program"},
        {update.program, u"quirlon"_s, "is not a Quirlon program file", "a relative path"},
        {update.program, folder.filePath(u"missing"_s), "is not a Quirlon program file", "no such file"},
        {update.program, folder.path(), "is not a Quirlon program file", "a folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        const TRunResult run = runFrom(c.program, {kSetupOption, c.target});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
        EXPECT_EQ(ReadFileBytes(target), targetBytes);
        EXPECT_EQ(ReadFileBytes(statement), "Date,Amount\n");
        EXPECT_FALSE(QFile::exists(c.target + u"_previous"_s));
    }
}

// While another window of the program runs from the file, the copy cannot
// replace it: the message names that process, and the window opens with the
// command line spent (here it cannot: there is no display).
TEST_F(SetupModeTest, SaysWhichProcessHoldsTheProgramWhenItCannotBeReplaced)
{
    const QString target = installedProgram();
    const QByteArray old = ReadFileBytes(target);
    TUpdateFolder update;
    const TProgramLock otherWindow(target);
    ASSERT_TRUE(otherWindow.Held());

    const TRunResult run = runFrom(update.program, {kSetupOption, target});

    EXPECT_EQ(run.exitCode, 1);
    const QByteArray expected = "in use by another running Quirlon (process " + QByteArray::number(::getpid()) + " (";
    EXPECT_TRUE(run.err.contains(expected)) << run.err.constData();
    EXPECT_TRUE(run.err.contains("No display")) << run.err.constData();
    EXPECT_EQ(ReadFileBytes(target), old);
}

// The copy that pkexec runs only copies: the program that then starts is
// started by the user's own process, never with root's rights.
TEST(RunSetup, StartsTheResultOnlyOutsidePkexec)
{
    const struct
    {
        bool underPkexec;
        bool starts;
        const char *rule;
    } cases[] = {
        {false, true, "the user's own setup starts the result"},
        {true, false, "the copy pkexec runs starts nothing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        if (c.underPkexec && ::geteuid() != 0)
            continue; // only root can be under pkexec
        QTemporaryDir place;
        const QString started = place.filePath(u"started"_s);
        const QString source = place.filePath(u"new"_s);
        const QString target = place.filePath(u"quirlon"_s);
        WriteFileBytes(source, "#!/bin/sh\necho started > '" + QFile::encodeName(started) + "'\n");
        WriteFileBytes(target, "old program");
        for (const QString &path : {source, target})
            ::chmod(QFile::encodeName(path).constData(), 0755);
        std::optional<ScopedEnv> pkexec;
        if (c.underPkexec)
            pkexec.emplace("PKEXEC_UID", QByteArray::number(kNobody));

        const TSetupOutcome outcome = RunSetup(source, target);

        EXPECT_TRUE(outcome.done) << outcome.error.toStdString();
        EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(source));
        // The start comes half a second after the copy; a second more is
        // ample for the script to leave its mark.
        for (int waited = 0; !QFile::exists(started) && waited < 2000; waited += 50)
            QThread::msleep(50);
        EXPECT_EQ(QFile::exists(started), c.starts);
    }
}

// Acts out an update through pkexec as root can: the old program's user
// (nobody) may not write the program's folder, so the new program asks for
// the rights through "pkexec", here a set-user-ID stand-in that does what
// pkexec does. The copy runs with root's rights; the program that then
// starts is the user's, never root's.
TEST_F(SetupModeTest, ThroughPkexecTheCopyGetsTheRightsAndTheUserStartsTheResult)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting out pkexec needs root";
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    QDir(folder.path()).mkdir(u"bin"_s);
    const QString target = folder.filePath(u"bin/quirlon"_s);
    WriteFileBytes(target, ReadFileBytes(kProgram) + kOldBuild);
    ::chmod(QFile::encodeName(target).constData(), 0755);
    const QString pkexec = folder.filePath(u"pkexec"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRLON_PKEXEC_STANDIN), pkexec));
    ASSERT_EQ(::chmod(QFile::encodeName(pkexec).constData(), 04755), 0);
    const QString config = folder.filePath(u"config"_s);
    QDir(folder.path()).mkdir(u"config"_s);
    WriteFileBytes(config + u"/Quirlon.ini"_s, "[main]\r\ninstalled=46000\r\n"); // not a first start
    TUpdateFolder update;
    update.dir.setAutoRemove(false);
    for (const QString &path : QStringList{config, config + u"/Quirlon.ini"_s, update.dir.path(), update.program})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);

    QProcess setup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUIRLON_PKEXEC"_s, pkexec);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, config);
    environment.insert(u"HOME"_s, config);
    setup.setProcessEnvironment(environment);
    setup.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(99);
    });
    // A file, not a pipe: the started program writes to it after the setup
    // has ended.
    const QString log = folder.filePath(u"setup.log"_s);
    setup.setStandardOutputFile(log);
    setup.setStandardErrorFile(log);
    setup.start(update.program, {kSetupOption, target});
    ASSERT_TRUE(setup.waitForFinished(30000)) << "a failure shows its message and waits";
    EXPECT_EQ(setup.exitCode(), 0) << ReadFileBytes(log).constData();
    EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(kProgram));

    // The started program's window holds its file: find it, look whose it
    // is, and end it.
    QStringList holders;
    for (int waited = 0; holders.isEmpty() && waited < 60000; waited += 50) {
        QThread::msleep(50);
        holders = ProgramLockHolders(target);
    }
    ASSERT_EQ(holders.size(), 1);
    const pid_t started = holders.first().section(u' ', 0, 0).toInt();
    const QByteArray status = ReadFileBytes(u"/proc/%1/status"_s.arg(started));
    ::kill(started, SIGTERM);
    const QByteArray uids = status.mid(status.indexOf("\nUid:") + 5).split('\n').first().simplified();
    EXPECT_EQ(uids, "65534 65534 65534 65534") << "real, effective, saved and file-system user";
    EXPECT_FALSE(QFileInfo::exists(update.dir.path()));
    QDir(update.dir.path()).removeRecursively();
}

} // namespace
