#include "support/QuirlonProcess.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

// Run from the private folder the updater extracted it into, as an update
// runs it: the folder is gone afterwards, whether the copy worked or not.
TEST_F(SetupModeTest, RemovesTheFolderItWasExtractedInto)
{
    const struct
    {
        QString target;
        int exitCode;
        const char *rule;
    } cases[] = {
        {folder.filePath(u"quirlon"_s), 0, "copied"},
        {folder.filePath(u"missing/quirlon"_s), 1, "the copy failed"},
    };
    WriteFileBytes(folder.filePath(u"quirlon"_s), "old program");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir update(QDir::tempPath() + u"/quirlon-update-XXXXXX"_s);
        update.setAutoRemove(false);
        const QString program = update.filePath(u"Quirlon"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRLON_BINARY), program));
        WriteFileBytes(program + u".zip"_s, "package");

        QProcess setup;
        setup.start(program, {u"setup"_s, c.target});
        ASSERT_TRUE(setup.waitForFinished(60000));
        EXPECT_EQ(setup.exitCode(), c.exitCode) << setup.readAllStandardError().constData();
        EXPECT_FALSE(QFileInfo::exists(update.path()));
        if (c.exitCode == 0) {
            EXPECT_EQ(fileBytes(c.target), fileBytes(QStringLiteral(QUIRLON_BINARY)));
        }
        QDir(update.path()).removeRecursively();
    }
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
