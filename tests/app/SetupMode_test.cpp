#include "support/QuirlonProcess.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
};

TEST_F(SetupModeTest, CopiesTheProgramOverTheTargetKeepingABackupAndEnds)
{
    const QString target = folder.filePath(u"quirlon"_s);
    WriteFileBytes(target, "old program");

    const TRunResult run = quirlon.run({u"setup"_s, target});

    // Standard error is no witness here: the started copy shares it and says
    // it has no display, as the window start after a failed copy would.
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(fileBytes(target), fileBytes(QStringLiteral(QUIRLON_BINARY)));
    EXPECT_EQ(fileBytes(target + u"_previous"_s), "old program");
}

TEST_F(SetupModeTest, AFailedCopyOpensTheWindowWithTheCommandLineSpent)
{
    const QString target = folder.filePath(u"missing/quirlon"_s);

    const TRunResult run = quirlon.run({u"setup"_s, target});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("No display")) << run.err.constData();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(SetupModeTest, OnlyTheExactWordWithOnePathIsTheSetupMode)
{
    const QString target = folder.filePath(u"quirlon"_s);
    WriteFileBytes(target, "old program");
    for (const QStringList &arguments : {QStringList{u"Setup"_s, target}, QStringList{u"setup"_s, target, target}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        quirlon.run(arguments);
        EXPECT_EQ(fileBytes(target), "old program");
        EXPECT_FALSE(QFile::exists(target + u"_previous"_s));
    }
}

} // namespace
