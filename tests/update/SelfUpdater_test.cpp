/*
 * Tests the self-update path from end to end. The updater fetches an information file, compares
 * its version with the running one and offers a newer one through ShowUpdate. Proceed downloads
 * the package, checks its length, and checks a libsodium signature over the version, the size and
 * the SHA-256 of the package. It then extracts the program, starts it with the setup option and
 * the target, and calls Terminate. The started copy replaces the target through CopyMe, keeping a
 * _previous backup, and removes its folder. Smaller tests cover version order, parsing, progress,
 * file locks, install kinds and the signing tool.
 */
#include "update/self_updater.h"

#include "update/InstallKind.h"
#include "update/ProgramLock.h"
#include "update/SetupHandOff.h"
#include "update/UpdateDownload.h"
#include "update/UpdateInfo.h"
#include "update/UpdateSignature.h"
#include "update/UpdateVersion.h"

#include "support/ScopedEnv.h"
#include "support/TestHttpServer.h"
#include "support/TestZip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// CompareVersions returns -1, 0 or 1. Each case is checked both ways, so swapping the arguments
// must negate the result.
TEST(UpdateVersion, ComparesVersionsAsVersions)
{
    const struct
    {
        const char *a;
        const char *b;
        int order;
        const char *rule;
    } cases[] = {
        {"3.4.10.0", "3.4.9.0", 1, "numbers, not text"},
        {"3.4.3.0", "3.4.3.0", 0, "the same"},
        {"3.4.4.0", "3.4.3.0", 1, "a newer build"},
        {"3.4", "3.4.0.0", 0, "missing parts count as 0"},
        {"3.4.0.1", "3.4", 1, "a part beyond the shorter one"},
        {"3.5-beta", "3.5", -1, "a tag comes before its release"},
        {"3.5-beta", "3.4.9", 1, "a tagged build after the older release"},
        {"3.5-alpha", "3.5-beta", -1, "tags as text"},
        {" 2.0 ", "10.0", -1, "white space ignored"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order);
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order);
    }
}

// Names are matched without regard to case and values are trimmed. Comment lines and unknown names
// such as other are skipped.
TEST(UpdateInfo, ReadsNamesWithoutRegardToCaseAndIgnoresOtherLines)
{
    const TUpdateInfo info = ParseUpdateInfo("# comment\r\nVERSION=3.4.10.0\r\nDescription = Faster reading\r\n"
                                             "size=1234\r\nSignature=c2ln\r\nother=x\r\n");
    EXPECT_EQ(info.version, QStringLiteral("3.4.10.0"));
    EXPECT_EQ(info.description, QStringLiteral("Faster reading"));
    EXPECT_EQ(info.size, 1234);
    EXPECT_EQ(info.signature, QByteArray("c2ln"));
    // A size that is not a whole number gives -1 rather than the leading 12. The empty version
    // line is still accepted.
    EXPECT_EQ(ParseUpdateInfo("size=12x\nversion=").size, -1);
    EXPECT_TRUE(ParseUpdateInfo("description=no version").version.isEmpty());
    // FormatUpdateInfo writes a form that ParseUpdateInfo reads back with the same size and
    // signature.
    EXPECT_EQ(ParseUpdateInfo(FormatUpdateInfo(info)).size, info.size);
    EXPECT_EQ(ParseUpdateInfo(FormatUpdateInfo(info)).signature, info.signature);
}

// 50 of 200 gives 25, and 1 of 3 gives 33. A total of 0, meaning no announced length, and a count
// past the total both give 100.
TEST(UpdateDownload, ReportsProgressAsRoundedPercentOfTheAnnouncedLength)
{
    EXPECT_EQ(DownloadPercent(50, 200), 25);
    EXPECT_EQ(DownloadPercent(1, 3), 33);
    EXPECT_EQ(DownloadPercent(10, 0), 100);
    EXPECT_EQ(DownloadPercent(300, 200), 100);
}

// A fresh libsodium signing key pair for each instance. It signs the same message the updater
// verifies, so a test can make valid or deliberately wrong information files.
struct KeyPair
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

    KeyPair()
    {
        // libsodium must be initialised before crypto_sign_keypair is called.
        EXPECT_TRUE(InitSodium());
        crypto_sign_keypair(publicKey, secretKey);
    }
    QByteArray PublicBase64() const
    {
        return QByteArray(reinterpret_cast<const char *>(publicKey), sizeof publicKey).toBase64();
    }
    QByteArray Sign(const QByteArray &message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
                             secretKey);
        // The detached signature is crypto_sign_BYTES long and is returned in base64, the form the
        // information file carries.
        return signature.toBase64();
    }
    // Signs the version, the package length and the package's SHA-256, so any change to one of the
    // three invalidates the signature. The description "Better" is not part of the signed message.
    TUpdateInfo InfoFor(const QByteArray &package, const QString &version) const
    {
        TUpdateInfo info{version, QStringLiteral("Better"), package.size(), {}};
        info.signature =
            Sign(UpdateSignedMessage(version, package.size(), QCryptographicHash::hash(package, QCryptographicHash::Sha256)));
        return info;
    }
};

// Rejects a message with an extra byte, a signature from another key, text that is not base64, a
// cut signature and a public key that is not a valid one.
TEST(UpdateSignature, AcceptsOnlyTheKeysOwnSignatureOfTheMessage)
{
    const KeyPair key;
    const KeyPair other;
    const QByteArray message = UpdateSignedMessage(QStringLiteral("1.2"), 10, QByteArray(32, 'h'));
    EXPECT_TRUE(VerifyUpdateSignature(message, key.Sign(message), key.PublicBase64()));
    EXPECT_FALSE(VerifyUpdateSignature(message + "x", key.Sign(message), key.PublicBase64()));
    EXPECT_FALSE(VerifyUpdateSignature(message, other.Sign(message), key.PublicBase64()));
    EXPECT_FALSE(VerifyUpdateSignature(message, "not base64!", key.PublicBase64()));
    EXPECT_FALSE(VerifyUpdateSignature(message, key.Sign(message).left(20), key.PublicBase64()));
    EXPECT_FALSE(VerifyUpdateSignature(message, key.Sign(message), "c2hvcnQ="));
    // The built-in key used by the program itself must be present.
    EXPECT_FALSE(UpdatePublicKey().isEmpty());
}

// An ASSERT failure here ends only this helper, not the calling test, so the test still goes on
// and compares the file's contents.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An absent file gives the marker text, so it compares unequal to any expected content, even
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An update served from loopback: the information file, a package holding
// the program, and an updater whose dialog presses "Update Now" at once.
class SelfUpdaterTest : public ::testing::Test
{
protected:
    // The running version. kNewer is newer only when the parts are compared as numbers, since 10 >
    // 9.
    static constexpr const char *kCurrent = "3.4.9.0";
    static constexpr const char *kNewer = "3.4.10.0";

    void SetUp() override
    {
        // The target, the package folder checks and the cleanup all depend on this folder
        // existing.
        ASSERT_TRUE(FPlace.isValid());
        FTarget = FPlace.filePath(QStringLiteral("quirlon"));
        QFile target(FTarget);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("old program");
        target.close();
        // More than 200 KiB, so the download arrives in several pieces and progress is reported
        // more than once.
        FProgram = "#!/bin/sh\n" + QByteArray(200 * 1024, 'p'); // several chunks on the wire
        // The updater looks for the entry named Quirlon. The readme checks that other entries are
        // allowed.
        FPackage = buildZip({{"Quirlon", FProgram}, {"readme.txt", "hello"}});
        FUpdater.PublicKey = QString::fromLatin1(FKey.PublicBase64());
        FUpdater.ProgramPath = FTarget;
        FUpdater.TimeoutMs = 5000;
        // Records the command line instead of running it, and reads the file at start time,
        // because the extracted folder may be removed afterwards.
        FUpdater.StartProgram = [this](const QString &program, const QStringList &arguments) {
            FStarted << program + u' ' + arguments.join(u' ');
            FStartedContent = readAll(program);
            return true;
        };
        // Counts the call instead of ending the test process.
        FUpdater.Terminate = [this] { ++FTerminated; };
        // Records each offer. With FAccept false it answers Cancel (the user says later) without
        // proceeding. Otherwise it runs proceed with a progress collector, a cancel check and an
        // abort flag, and maps proceed's result to Ok or Abort.
        FUpdater.ShowUpdate = [this](const TUpdateOffer &offer, const TUpdateProceedProc &proceed) {
            FOffer = offer;
            ++FOffered;
            if (!FAccept)
                return TOfferResult::Cancel;
            // Reset before each proceed, so expectRefused sees only this attempt's abort.
            FAborted = false;
            const bool started = proceed([this](int position) { FProgress << position; },
                                         [this] { return FCancelAt >= 0 && FProgress.size() > FCancelAt; },
                                         [this] { FAborted = true; });
            return started ? TOfferResult::Ok : TOfferResult::Abort;
        };
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Sent in pieces far enough apart for the client to report each.
    static TestHttpServer::Response slowly(const QByteArray &body)
    {
        TestHttpServer::Response response{body};
        // The pause in milliseconds between pieces.
        response.intervalMs = 40;
        return response;
    }

    void serve(const TUpdateInfo &info, const TestHttpServer::Response &package)
    {
        FServer.Serve(QStringLiteral("/quirlon.inf"), {FormatUpdateInfo(info)});
        FServer.Serve(QStringLiteral("/Quirlon.zip"), package);
    }

    quint16 check()
    {
        // The started copy gets the setup option and the target path as its arguments, which is
        // what the StartProgram hook records.
        return FUpdater.DoUpdate(QString::fromLatin1(kCurrent), FServer.Url(QStringLiteral("/quirlon.inf")),
                                 FServer.Url(QStringLiteral("/Quirlon.zip")), {kSetupOption, FTarget},
                                 QStringLiteral("Quirlon.zip"), QStringLiteral("https://example.com/download"));
    }

    // Nothing was run and nothing downloaded stays.
    void expectRefused(quint16 result)
    {
        // LastError is printed on failure, so a wrong refusal shows its reason.
        EXPECT_EQ(result, TSelfUpdater::Failed) << FUpdater.LastError().toStdString();
        EXPECT_TRUE(FStarted.isEmpty());
        EXPECT_EQ(FTerminated, 0);
        EXPECT_TRUE(FAborted);
        // The folder name is set even after a refusal, and the folder itself must be gone.
        EXPECT_FALSE(FUpdater.DownloadFolder().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(FUpdater.DownloadFolder()));
        EXPECT_EQ(readAll(FTarget), QByteArray("old program"));
    }

    QTemporaryDir FPlace;
    QString FTarget;
    QByteArray FProgram;
    QByteArray FPackage;
    KeyPair FKey;
    TestHttpServer FServer;
    TSelfUpdater FUpdater;
    TUpdateOffer FOffer;
    int FOffered = 0;
    bool FAccept = true;
    int FCancelAt = -1;
    bool FAborted = false;
    QList<int> FProgress;
    QStringList FStarted;
    QByteArray FStartedContent;
    int FTerminated = 0;
};

// An equal version, an older one and an empty one all count as not newer, so the dialog is never
// shown.
TEST_F(SelfUpdaterTest, SaysUpToDateWhenTheOfferIsNotNewer)
{
    for (const char *version : {kCurrent, "3.4.3.0", ""}) {
        SCOPED_TRACE(version);
        serve(FKey.InfoFor(FPackage, QString::fromLatin1(version)), {FPackage});
        EXPECT_EQ(check(), TSelfUpdater::UpToDate);
    }
    EXPECT_EQ(FOffered, 0);
}

TEST_F(SelfUpdaterTest, ReportsNothingCheckedWhenTheInformationCannotBeFetchedOrTheUserSaysLater)
{
    // No information file is served yet, so the fetch gets a 404.
    EXPECT_EQ(check(), TSelfUpdater::NotChecked); // 404
    serve(FKey.InfoFor(FPackage, QString::fromLatin1(kNewer)), {FPackage});
    FAccept = false;
    // Declining the offer also gives NotChecked, but the offer was shown once with the parsed
    // version and description.
    EXPECT_EQ(check(), TSelfUpdater::NotChecked);
    EXPECT_EQ(FOffered, 1);
    EXPECT_EQ(FOffer.version, QString::fromLatin1(kNewer));
    EXPECT_EQ(FOffer.description, QStringLiteral("Better"));
    EXPECT_TRUE(FOffer.canSelfUpdate);
    EXPECT_TRUE(FStarted.isEmpty());
}

TEST_F(SelfUpdaterTest, DownloadsChecksExtractsAndStartsTheNewProgram)
{
    serve(FKey.InfoFor(FPackage, QString::fromLatin1(kNewer)), slowly(FPackage));
    // slowly spreads the package over several pieces 40 ms apart, so progress is reported in
    // between.
    EXPECT_EQ(check(), TSelfUpdater::Started) << FUpdater.LastError().toStdString();
    ASSERT_EQ(FStarted.size(), 1);
    // The program is extracted under its entry name into the download folder.
    const QString extracted = FUpdater.DownloadFolder() + QStringLiteral("/Quirlon");
    EXPECT_EQ(FStarted.first(), extracted + u' ' + kSetupOption + u' ' + FTarget);
    EXPECT_EQ(FStartedContent, FProgram);
    // The extracted program must be executable for the hand-off to start it.
    EXPECT_TRUE(QFileInfo(extracted).isExecutable());
    EXPECT_EQ(FTerminated, 1);
    // At least three reports that never go down, starting below 100 and ending at 100.
    ASSERT_GT(FProgress.size(), 2);
    EXPECT_LT(FProgress.first(), 100);
    EXPECT_EQ(FProgress.last(), 100);
    EXPECT_TRUE(std::is_sorted(FProgress.begin(), FProgress.end()));
    // The started setup copy removes the folder when it is done.
    EXPECT_TRUE(TSelfUpdater::RemoveUpdateFolder(extracted));
    EXPECT_FALSE(QFileInfo::exists(FUpdater.DownloadFolder()));
}

// Only a folder such as Proceed makes, directly in the temporary folder, and
// only when nothing but the program and its package is in it.
TEST(SelfCopy, RemovesOnlyThePrivateUpdateFolder)
{
    QTemporaryDir elsewhere;
    const struct
    {
        QString folderTemplate;
        const char *extra;
        bool removed;
        const char *rule;
    } cases[] = {
        {QDir::tempPath() + QStringLiteral("/quirlon-update-XXXXXX"), nullptr, true, "the update folder"},
        {QDir::tempPath() + QStringLiteral("/other-XXXXXX"), nullptr, false, "another name"},
        {elsewhere.path() + QStringLiteral("/quirlon-update-XXXXXX"), nullptr, false, "not in the temporary folder"},
        {QDir::tempPath() + QStringLiteral("/quirlon-update-XXXXXX"), "notes.txt", false, "a file of someone else"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir folder(c.folderTemplate);
        const QString program = folder.filePath(QStringLiteral("Quirlon"));
        // Empty files are enough, because only the names and locations are checked.
        QFile(program).open(QIODevice::WriteOnly);
        QFile(program + QStringLiteral(".zip")).open(QIODevice::WriteOnly);
        if (c.extra)
            QFile(folder.filePath(QString::fromLatin1(c.extra))).open(QIODevice::WriteOnly);
        EXPECT_EQ(TSelfUpdater::RemoveUpdateFolder(program), c.removed);
        // An extra file keeps the folder and its contents in place.
        EXPECT_EQ(QFileInfo::exists(folder.path()), !c.removed);
        if (c.extra) {
            EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromLatin1(c.extra))));
        }
    }
}

// Without a Content-Length, every progress report is 100, as DownloadPercent gives for a total of
// 0.
TEST_F(SelfUpdaterTest, ReportsFullProgressWithoutAnAnnouncedLength)
{
    TestHttpServer::Response package{FPackage};
    package.announceLength = false;
    serve(FKey.InfoFor(FPackage, QString::fromLatin1(kNewer)), package);
    EXPECT_EQ(check(), TSelfUpdater::Started) << FUpdater.LastError().toStdString();
    ASSERT_FALSE(FProgress.isEmpty());
    EXPECT_EQ(FProgress.count(100), FProgress.size());
    // No started copy runs here to remove the folder, so the test removes it.
    QDir(FUpdater.DownloadFolder()).removeRecursively();
}

// Cancelling after the third report aborts the download and removes the partial file. The last
// report stays below 100.
TEST_F(SelfUpdaterTest, StopsInTheMiddleAndDeletesThePartialPackage)
{
    serve(FKey.InfoFor(FPackage, QString::fromLatin1(kNewer)), slowly(FPackage));
    FCancelAt = 2;
    expectRefused(check());
    EXPECT_LT(FProgress.last(), 100);
}

// Each case fails a different check. The signature, the size in the information file, the
// announced length, the bytes actually received and the zip contents are all compared before
// anything is started.
TEST_F(SelfUpdaterTest, RefusesEveryPackageThatDoesNotMatchItsSignedDescription)
{
    const KeyPair stranger;
    const TUpdateInfo good = FKey.InfoFor(FPackage, QString::fromLatin1(kNewer));
    TUpdateInfo badSignature = good;
    // 64 bytes in valid base64, the length of a signature, but not one made by the key.
    badSignature.signature = QByteArray(64, 'A').toBase64();
    TUpdateInfo larger = good;
    larger.size += 10;
    TUpdateInfo smaller = good;
    smaller.size -= 10;
    TestHttpServer::Response unannounced{FPackage};
    unannounced.announceLength = false;
    TestHttpServer::Response overAnnounced{FPackage};
    overAnnounced.announceLength = false;
    // No real length is sent, only this header announcing far more than the signed size.
    overAnnounced.extraHeaders = "Content-Length: 10737418240\r\n";
    TUpdateInfo unsigned_ = good;
    unsigned_.signature.clear();
    TestHttpServer::Response truncated{FPackage};
    // The server closes the connection after half of the package.
    truncated.sendOnly = FPackage.size() / 2;
    const QByteArray withoutProgram = buildZip({{"readme.txt", "hello"}});
    const struct
    {
        TUpdateInfo info;
        TestHttpServer::Response package;
        const char *error;
        const char *rule;
    } cases[] = {
        {badSignature, {FPackage}, "signature is not valid", "a signature that is not the key's"},
        {stranger.InfoFor(FPackage, QString::fromLatin1(kNewer)), {FPackage}, "signature is not valid", "signed by another key"},
        {unsigned_, {FPackage}, "no size or signature", "no signature line"},
        {larger, {FPackage}, "bytes, not the", "fewer bytes than the information file says"},
        {smaller, unannounced, "more bytes than expected", "more bytes than the information file says"},
        {smaller, {FPackage}, "announced", "a length beyond the information file's, announced"},
        {good, overAnnounced, "announced 10737418240 bytes", "a length beyond the package's, announced"},
        {good, truncated, "closed", "the connection ends halfway"},
        {FKey.InfoFor(FPackage.left(FPackage.size() - 22), QString::fromLatin1(kNewer)), {FPackage.left(FPackage.size() - 22)},
         "holds no program", "a signed package cut short (no zip directory end)"},
        {FKey.InfoFor(withoutProgram, QString::fromLatin1(kNewer)), {withoutProgram}, "holds no program",
         "a package without the program"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        // Cleared for each case, so expectRefused checks only this case's starts.
        FStarted.clear();
        serve(c.info, c.package);
        expectRefused(check());
        EXPECT_TRUE(FUpdater.LastError().contains(QString::fromLatin1(c.error))) << FUpdater.LastError().toStdString();
    }
}

// The size in the information file is not signed: a package it says is
// larger than the bound is never asked for, whatever the signature.
TEST_F(SelfUpdaterTest, NeverDownloadsAPackageBeyondTheBound)
{
    TUpdateInfo huge = FKey.InfoFor(FPackage, QString::fromLatin1(kNewer));
    // One byte past the bound. The signature stays valid, so only the size check can refuse the
    // package.
    huge.size = TSelfUpdater::MaxPackageSize + 1;
    serve(huge, {FPackage});
    expectRefused(check());
    EXPECT_TRUE(FUpdater.LastError().contains(QStringLiteral("more than the 256 MB"))) << FUpdater.LastError().toStdString();
    // The package address was never requested.
    for (const TestHttpServer::Request &request : FServer.Requests())
        EXPECT_NE(request.path, QStringLiteral("/Quirlon.zip"));
}

// A server that keeps sending a byte now and then never falls silent; each
// transfer ends at its deadline all the same.
TEST_F(SelfUpdaterTest, EndsATransferThatTricklesAtItsDeadline)
{
    TestHttpServer::Response trickle{FormatUpdateInfo(FKey.InfoFor(FPackage, QString::fromLatin1(kNewer)))};
    // One byte of the information file every 100 ms. The signed file is far longer than the 7
    // bytes that fit into 700 ms.
    trickle.chunk = 1;
    trickle.intervalMs = 100;
    FServer.Serve(QStringLiteral("/quirlon.inf"), trickle);
    FUpdater.InformationDeadlineMs = 700;
    EXPECT_EQ(check(), TSelfUpdater::NotChecked);
    EXPECT_TRUE(FUpdater.LastError().contains(QStringLiteral("did not finish within 0.7 seconds")))
        << FUpdater.LastError().toStdString();
    EXPECT_EQ(FOffered, 0);

    TestHttpServer::Response slowPackage{FPackage};
    // 1024 bytes every 100 ms. The package of more than 200 KiB would take about 20 seconds, far
    // past the 700 ms deadline.
    slowPackage.chunk = 1024;
    slowPackage.intervalMs = 100;
    serve(FKey.InfoFor(FPackage, QString::fromLatin1(kNewer)), slowPackage);
    FUpdater.PackageDeadlineMs = 700;
    expectRefused(check());
    EXPECT_TRUE(FUpdater.LastError().contains(QStringLiteral("did not finish within 0.7 seconds")))
        << FUpdater.LastError().toStdString();
}

// The whole update as a user meets it, with the built program as the new
// version: the running program downloads and checks the package, starts the
// program in it with the hand-off and ends; that one replaces the old file,
// keeps a backup, starts the result (a window, offscreen) and removes its
// folder.
TEST_F(SelfUpdaterTest, AnUpdateReplacesTheProgramAndStartsTheNewOne)
{
    // The built program serves as the new version.
    const QByteArray program = readAll(QStringLiteral(QUIRLON_BINARY));
    // The trailing text makes the old file differ from the new one, so the backup can be told
    // apart.
    const QByteArray oldProgram = program + "\nan older build";
    writeFile(FTarget, oldProgram);
    QFile::setPermissions(FTarget, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTemporaryDir config;
    writeFile(config.filePath(QStringLiteral("Quirlon.ini")), "[main]\r\ninstalled=46000\r\n"); // not a first start
    // Both variables apply to the processes started during the test and are restored when the
    // scopes end.
    const ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const ScopedEnv settings("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Really starts the extracted program, so it performs the hand-off to the target.
    FUpdater.StartProgram = [](const QString &started, const QStringList &arguments) {
        return QProcess::startDetached(started, arguments);
    };
    const QByteArray package = buildZip({{"Quirlon", program}});
    serve(FKey.InfoFor(package, QString::fromLatin1(kNewer)), {package});

    ASSERT_EQ(check(), TSelfUpdater::Started) << FUpdater.LastError().toStdString();
    EXPECT_EQ(FTerminated, 1);

    // The started program's window holds its file until it ends.
    QStringList holders;
    // Polls every 50 ms for up to 60 seconds until the program started from the target holds its
    // lock.
    for (int waited = 0; holders.isEmpty() && waited < 60000; waited += 50) {
        QThread::msleep(50);
        holders = ProgramLockHolders(FTarget);
    }
    ASSERT_EQ(holders.size(), 1);
    ::kill(holders.first().section(u' ', 0, 0).toInt(), SIGTERM);
    // Because the result's lock was taken on the target, the new program is already in place and
    // the old one in the backup.
    EXPECT_EQ(readAll(FTarget), program);
    EXPECT_EQ(readAll(FTarget + QStringLiteral("_previous")), oldProgram);
    // Waits up to 10 seconds for the started copy to remove its download folder.
    for (int waited = 0; QFileInfo::exists(FUpdater.DownloadFolder()) && waited < 10000; waited += 50)
        QThread::msleep(50);
    EXPECT_FALSE(QFileInfo::exists(FUpdater.DownloadFolder()));
}

TEST_F(SelfUpdaterTest, LeavesAPackageManagerInstallToThePackageManager)
{
    // A file that dpkg owns on systems that have a dpkg database.
    const QString owned = QStringLiteral("/usr/bin/env");
    if (!IsPackageManagerInstall(owned))
        GTEST_SKIP() << "no dpkg database here";
    FUpdater.ProgramPath = owned;
    serve(FKey.InfoFor(FPackage, QString::fromLatin1(kNewer)), {FPackage});
    // The offer is still shown, but with canSelfUpdate false, and the update ends as Failed with
    // the fixed message before any download.
    EXPECT_EQ(check(), TSelfUpdater::Failed);
    EXPECT_FALSE(FOffer.canSelfUpdate);
    EXPECT_EQ(FUpdater.LastError(), kPackageManagerUpdateMessage);
    EXPECT_TRUE(FStarted.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(FUpdater.DownloadFolder()));
}

TEST(InstallKind, TellsPackageManagerInstallsAndWritableFolders)
{
    QTemporaryDir home;
    const QString own = home.filePath(QStringLiteral("quirlon"));
    QFile(own).open(QIODevice::WriteOnly);
    // A file in a temporary folder is not package-managed; neither is a path that does not exist.
    EXPECT_FALSE(IsPackageManagerInstall(own));
    EXPECT_FALSE(IsPackageManagerInstall(QStringLiteral("/usr/no/such/program")));
    EXPECT_TRUE(MayReplaceFile(own));
    {
        // QUIRLON_PKEXEC overrides the program used for pkexec, until this scope ends.
        const ScopedEnv pkexec("QUIRLON_PKEXEC", "/stub/pkexec");
        EXPECT_EQ(PkexecProgram(), QStringLiteral("/stub/pkexec"));
    }
    // Root ignores the folder permissions, so the read-only check below would not hold.
    if (::geteuid() == 0)
        return; // root may write into any folder
    // The file stays writable, but its folder does not, and that alone makes MayReplaceFile false.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(MayReplaceFile(own));
    // Write permission is restored so QTemporaryDir can delete the folder.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SelfCopy, WaitsForALockedTargetAndKeepsABackup)
{
    QTemporaryDir place;
    const QString source = place.filePath(QStringLiteral("new"));
    const QString dest = place.filePath(QStringLiteral("quirlon"));
    writeFile(source, "new program");
    writeFile(dest, "old program");
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The old program still runs (holds its lock) for two attempts.
    QFile running(dest);
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    // An exclusive flock on the target stands in for the running old program.
    ASSERT_EQ(::flock(running.handle(), LOCK_EX), 0);
    QList<int> attempts;
    // The callback gets the numbers 1, 2 and 3. Closing the file in the third releases the lock,
    // and the copy then succeeds.
    const bool copied = TSelfUpdater::CopyMe(source, dest, [&](int attempt) {
        attempts << attempt;
        if (attempt == 3)
            running.close();
    });
    EXPECT_TRUE(copied);
    EXPECT_EQ(attempts, (QList<int>{1, 2, 3}));
    EXPECT_EQ(contentOf(dest), QByteArray("new program"));
    // The old contents are kept next to the target with the suffix _previous.
    EXPECT_EQ(contentOf(dest + QStringLiteral("_previous")), QByteArray("old program"));
    EXPECT_TRUE(QFileInfo(dest).isExecutable());
}

// The old program itself, running its window from the target file, holds
// the target until it ends; here it ends before the third attempt.
TEST(SelfCopy, WaitsForTheRunningProgramToEnd)
{
    QTemporaryDir place;
    QTemporaryDir config;
    const QString source = place.filePath(QStringLiteral("new"));
    const QString dest = place.filePath(QStringLiteral("quirlon"));
    writeFile(source, "new program");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRLON_BINARY), dest));
    const QByteArray oldProgram = contentOf(dest);
    writeFile(config.filePath(QStringLiteral("Quirlon.ini")), "[main]\r\ninstalled=46000\r\n"); // not a first start

    // A real run of the built program, offscreen and with its own settings folder, which locks its
    // own file.
    QProcess running;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    running.setProcessEnvironment(environment);
    running.start(dest, {});
    ASSERT_TRUE(running.waitForStarted());
    // Polls every 20 ms for up to 30 seconds, and stops early if the process ends.
    for (int waited = 0; !IsProgramLocked(dest) && running.state() == QProcess::Running && waited < 30000; waited += 20)
        QThread::msleep(20);
    ASSERT_TRUE(IsProgramLocked(dest)) << running.readAllStandardError().toStdString();

    QList<int> attempts;
    const bool copied = TSelfUpdater::CopyMe(source, dest, [&](int attempt) {
        attempts << attempt;
        if (attempt == 3) {
            // Ending the process in the third attempt releases its lock, and the copy then
            // succeeds.
            running.terminate();
            running.waitForFinished();
        }
    });
    EXPECT_TRUE(copied);
    EXPECT_EQ(attempts, (QList<int>{1, 2, 3}));
    EXPECT_EQ(contentOf(dest), QByteArray("new program"));
    EXPECT_EQ(contentOf(dest + QStringLiteral("_previous")), oldProgram);
    EXPECT_FALSE(IsProgramLocked(dest));
}

TEST(SelfCopy, GivesUpOnATargetLockedThroughEveryAttempt)
{
    QTemporaryDir place;
    const QString source = place.filePath(QStringLiteral("new"));
    const QString dest = place.filePath(QStringLiteral("quirlon"));
    writeFile(source, "new program");
    writeFile(dest, "old program");
    QFile running(dest);
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(running.handle(), LOCK_EX), 0);
    int attempts = 0;
    QString why;
    // The lock is held throughout, so the callback runs CopyAttempts times. CopyMe returns false
    // and leaves the target untouched.
    EXPECT_FALSE(TSelfUpdater::CopyMe(source, dest, [&](int) { ++attempts; }, &why));
    EXPECT_EQ(attempts, TSelfUpdater::CopyAttempts);
    EXPECT_EQ(contentOf(dest), QByteArray("old program"));
    // It says which process holds the file, so the user can close it.
    EXPECT_TRUE(why.contains(QStringLiteral("in use by another running Quirlon (process %1 (").arg(::getpid())))
        << why.toStdString();
    EXPECT_TRUE(why.contains(dest)) << why.toStdString();
}

TEST(ProgramLock, NamesTheProcessesHoldingAFile)
{
    QTemporaryDir place;
    const QString path = place.filePath(QStringLiteral("quirlon"));
    const QString other = place.filePath(QStringLiteral("other"));
    writeFile(path, "program");
    writeFile(other, "program");
    EXPECT_TRUE(ProgramLockHolders(path).isEmpty());
    {
        // The lock lasts as long as this object. It names only this file's holder and is gone
        // after the scope ends.
        const TProgramLock held(path);
        ASSERT_TRUE(held.Held());
        const QStringList holders = ProgramLockHolders(path);
        ASSERT_EQ(holders.size(), 1);
        // The name is the test executable's name.
        EXPECT_EQ(holders.first(), QString::number(::getpid()) + QStringLiteral(" (quirlon_tests)"));
        EXPECT_TRUE(ProgramLockHolders(other).isEmpty());
    }
    EXPECT_TRUE(ProgramLockHolders(path).isEmpty());
}

TEST(SelfCopy, StartMeRefusesAMissingProgram)
{
    int waits = 0;
    // A missing program makes StartMe fail after calling the wait callback once.
    EXPECT_FALSE(TSelfUpdater::StartMe(QStringLiteral("/no/such/quirlon"), {}, [&] { ++waits; }));
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(TSelfUpdater::StartMe(QStringLiteral("/bin/true"), {QStringLiteral("setup")}, [] {}));
}

void runSignTool(QProcess &process, const QStringList &arguments)
{
    // Runs the signing tool and waits up to 30 seconds for it to end.
    process.start(QStringLiteral(QUIRLON_SIGN_TOOL), arguments);
    process.waitForFinished(30000);
}

TEST(SignTool, SignsAPackageTheProgramThenAccepts)
{
    QTemporaryDir place;
    const QString secret = place.filePath(QStringLiteral("maker.key"));
    const QString package = place.filePath(QStringLiteral("Quirlon.zip"));
    const QString info = place.filePath(QStringLiteral("quirlon.inf"));
    const QByteArray zip = buildZip({{"Quirlon", "#!/bin/sh\n"}});
    writeFile(package, zip);

    QProcess generate;
    runSignTool(generate, {QStringLiteral("--generate-key"), secret});
    ASSERT_EQ(generate.exitCode(), 0) << generate.readAllStandardError().toStdString();
    // --generate-key writes the secret key file and prints the public key in base64.
    const QByteArray publicKey = generate.readAllStandardOutput().trimmed();
    // The secret key file must not be readable by the group or by others.
    EXPECT_EQ(QFileInfo(secret).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    QProcess sign;
    runSignTool(sign, {secret, QStringLiteral("3.5.0.0"), package, info, QStringLiteral("Signed release")});
    ASSERT_EQ(sign.exitCode(), 0) << sign.readAllStandardError().toStdString();
    const TUpdateInfo written = ParseUpdateInfo(contentOf(info));
    EXPECT_EQ(written.version, QStringLiteral("3.5.0.0"));
    EXPECT_EQ(written.description, QStringLiteral("Signed release"));
    EXPECT_EQ(written.size, zip.size());
    const QByteArray hash = QCryptographicHash::hash(zip, QCryptographicHash::Sha256);
    // The written signature covers the version, the size and the hash, and checks against the
    // printed public key; with another version it fails.
    EXPECT_TRUE(VerifyUpdateSignature(UpdateSignedMessage(written.version, written.size, hash), written.signature, publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(UpdateSignedMessage(QStringLiteral("9.9"), written.size, hash), written.signature,
                                       publicKey));

    QProcess missingKey;
    // A key file that does not exist makes the tool fail with a nonzero exit code.
    runSignTool(missingKey, {place.filePath(QStringLiteral("none.key")), QStringLiteral("1"), package, info});
    EXPECT_NE(missingKey.exitCode(), 0);
}

} // namespace
