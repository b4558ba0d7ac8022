#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts with a data folder of its own: no conversion history
// reaches from one test, or from the user, into another.
class TFreshDataFolder : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        FFolder = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", FFolder->path().toLocal8Bit());
    }
    void OnTestEnd(const ::testing::TestInfo &) override { FFolder.reset(); }

    std::unique_ptr<QTemporaryDir> FFolder;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshDataFolder);
    return RUN_ALL_TESTS();
}
