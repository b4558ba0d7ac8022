#include "support/QuirlonProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What a quiet run makes of the files and the profile it is given: every
// input is read whole or nothing is converted, and a profile argument names
// a profile or the run stops.
namespace {

const QByteArray kJournalCsv = "Entry No,Date,Account Name,Account #,Account Type,Debit,Credit,Memo,Name,Name Type\r\n"
                               "1,2024-01-05,Checking,1000,Bank,,4.50,Coffee,Cafe Rio,Vendor\r\n"
                               "1,2024-01-05,Meals,6100,Expense,4.50,,Coffee,Cafe Rio,Vendor\r\n";

// Headerless, so only the profile knows its columns.
const QByteArray kHeaderless = "05.01.2024;Coffee;-4,50\r\n";
const QByteArray kProfile =
    "DATE=Field1\r\nMEMO=Field2\r\nAMOUNT=Field3\r\nHASHEADER=0\r\nSTARTLINE=1\r\nFIELDSEPARATOR=;\r\n"
    "OUTPUTACCOUNTNAME=Checking\r\nOUTPUTACCOUNTQIFTYPE=Bank\r\n";

class CommandLineInputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteFileBytes(path("good.csv"), kJournalCsv);
        WriteFileBytes(path("other.csv"), QByteArray(kJournalCsv).replace("1,2024-01-05", "2,2024-01-06"));
        WriteFileBytes(path("headerless.csv"), kHeaderless);
        WriteFileBytes(path("broken.xlsx"), "PK\x03\x04 not really a workbook");
        QDir(dir.path()).mkdir(QStringLiteral("folder.csv"));
        QDir().mkpath(quirlon.profilesFolder());
        WriteFileBytes(quirlon.profilesFolder() + QStringLiteral("/MyBank.csvmap"), kProfile);
        WriteFileBytes(quirlon.profilesFolder() + QStringLiteral("/Savings.csvmap"), kProfile);
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    struct Refusal
    {
        const char *rule;
        QStringList arguments; // the output is added
        int exitCode;
        const char *message;
    };

    // Each run ends with its code and message, and the output keeps what it held.
    void expectRefused(std::initializer_list<Refusal> cases)
    {
        const QString out = path("out.qbj");
        for (const Refusal &c : cases) {
            SCOPED_TRACE(c.rule);
            WriteFileBytes(out, "keep me");
            const TRunResult run = quirlon.run(QStringList(c.arguments) << out);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
            EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
            EXPECT_EQ(ReadFileBytes(out), QByteArray("keep me"));
        }
    }

    TQuirlonRunner quirlon;
    QTemporaryDir dir;
};

} // namespace

// Nothing converts unless every input is read: the output keeps what it
// held, whichever way the run ends.
TEST_F(CommandLineInputs, APartOfTheInputsIsNoConversion)
{
    ASSERT_TRUE(QFile::link(path("good.csv"), path("link.csv")));
    expectRefused({
        {"a missing input among good ones", {path("good.csv"), path("missing.csv")}, 2,
         "missing.csv: no such file.\nNothing was converted: name only files that can be read."},
        {"a folder among good ones", {path("folder.csv"), path("good.csv")}, 2, "folder.csv: it is a folder"},
        {"every input missing", {path("missing.csv"), path("gone.csv")}, 2, "No input file found."},
        {"a workbook that cannot be read among good ones", {path("good.csv"), path("broken.xlsx")}, 3,
         "Nothing was converted, as " },
        {"the same file twice", {path("good.csv"), path("other.csv"), path("good.csv")}, 1, "is named twice"},
        {"the same file through a link", {path("good.csv"), path("link.csv")}, 1, "is named twice"},
    });
    const QString out = path("out.qbj");
    const TRunResult both = quirlon.run({path("good.csv"), path("other.csv"), out});
    EXPECT_EQ(both.exitCode, 0) << both.err.constData();
    EXPECT_EQ(ReadFileBytes(out).count("<JournalEntryAdd>"), 2) << "two files, each booked once";
}

// The first argument is a profile when one of that name exists; an input
// when it is a file, holds a path or an input's extension, or stands alone;
// anything else was meant as a profile and stops the run, naming those there
// are. A path never names a profile, even one that leads into the folder.
TEST_F(CommandLineInputs, AProfileArgumentNamesAProfileOrStopsTheRun)
{
    WriteFileBytes(dir.filePath(QStringLiteral("outside.csvmap")), kProfile);
    const QString outside = QDir(quirlon.profilesFolder()).relativeFilePath(dir.filePath(QStringLiteral("outside")));
    ASSERT_TRUE(outside.startsWith(QStringLiteral("../")));
    expectRefused({
        {"a mistyped profile", {QStringLiteral("MyBnak"), path("headerless.csv")}, 1,
         "There is no profile named \"MyBnak\". Profiles: MyBank, Savings."},
        {"a mistyped profile with a dot", {QStringLiteral("My.Bank"), path("headerless.csv")}, 1,
         "There is no profile named \"My.Bank\"."},
        {"a path out of the profiles folder", {outside, path("headerless.csv")}, 1,
         "is no profile name: a profile is named by its name alone"},
        {"a profile's name as a path from the root", {QStringLiteral("/Savings"), path("headerless.csv")}, 1,
         "\"/Savings\" is no profile name"},
        {"a missing input is no profile", {path("missing.csv"), path("headerless.csv")}, 2,
         "missing.csv: no such file."},
        {"a missing input of its own is no profile", {QStringLiteral("NoSuchFile")}, 2, "No input file found."},
    });

    // The forms that work stay working.
    const QString out = path("out.qbj");
    const TRunResult profiled = quirlon.run({QStringLiteral("MyBank"), path("headerless.csv"), out});
    EXPECT_EQ(profiled.exitCode, 0) << profiled.err.constData();
    EXPECT_TRUE(profiled.err.contains("profile \"MyBank\" used.")) << profiled.err.constData();
    EXPECT_TRUE(ReadFileBytes(out).contains("<Amount>4.50</Amount>"));

    const QString bare = path("statement"); // an input without an extension
    WriteFileBytes(bare, kJournalCsv);
    const TRunResult plain = quirlon.run({bare, path("other.csv"), out});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.constData();
}
