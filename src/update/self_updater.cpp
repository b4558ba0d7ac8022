/*
 * Checks for an update, downloads, verifies and launches it, and provides static helpers for
 * replacing and restarting a program file. DoUpdate fetches the information file into memory and
 * returns UpToDate unless it names a newer version. Otherwise it passes the offer and a lambda
 * that calls Proceed to the ShowUpdate seam. Proceed chains download, verify, ExtractSetupProgram
 * and start, which read the state DoUpdate stored (FSetupName, FSetupURL, FParameters, FInfo,
 * FPackageManaged), so Proceed depends on a prior DoUpdate. CopyMe, StartMe and RemoveUpdateFolder
 * are static and use none of that state.
 */
#include "update/self_updater.h"

#include "services/app3.h"
#include "services/desktop.h"
#include "services/settings_helper.h"
#include "update/InstallKind.h"
#include "update/ProgramLock.h"
#include "update/SelfUpdateTexts.h"
#include "update/SetupHandOff.h"
#include "update/UpdateDownload.h"
#include "update/UpdateSignature.h"
#include "update/UpdateVersion.h"
#include "update/ZipArchive.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>


namespace {

// Limits each read to 1 MiB, so memory use stays flat for any package size.
constexpr qint64 kCopyChunk = 1 << 20;
constexpr int kCopyWaitMs = 1000;
constexpr int kStartWaitMs = 500;

// Copies exactly size bytes from in to out; false when in has fewer.
bool copyBytes(QIODevice &in, QIODevice &out, qint64 size)
{
    // E.g. 2.5 MiB is read as 1 MiB, 1 MiB, then 0.5 MiB. An empty read means the input ended
    // early or failed, and a short write also stops the copy.
    for (qint64 left = size; left > 0;) {
        const QByteArray chunk = in.read(std::min(left, kCopyChunk));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    return true;
}

// The new program keeps the permissions of the file it replaces, so whoever
// could run that still can (the extracted copy is private to the updater),
// and it can be run wherever it can be read.
QFile::Permissions programPermissions(QFile::Permissions kept)
{
    // Only adds execute bits. E.g. ReadOwner|WriteOwner|ReadGroup gains ExeOwner and ExeGroup, and
    // nothing is removed.
    const std::pair<QFile::Permission, QFile::Permission> readToRun[] = {{QFile::ReadOwner, QFile::ExeOwner},
                                                                         {QFile::ReadUser, QFile::ExeUser},
                                                                         {QFile::ReadGroup, QFile::ExeGroup},
                                                                         {QFile::ReadOther, QFile::ExeOther}};
    for (const auto &[read, run] : readToRun)
        if (kept & read)
            kept |= run;
    return kept;
}

// The new file is renamed into place: a half-written program never runs.
bool replaceWith(const QString &source, const QString &dest, QString &why)
{
    QFile in(source);
    QSaveFile out(dest);
    // Permissions come from the file being replaced; for a new dest they come from the source,
    // which ExtractSetupProgram made owner-only.
    const QFile::Permissions kept = QFile::exists(dest) ? QFile::permissions(dest) : in.permissions();
    // Each step runs only if the previous one succeeded. Before commit, the uncommitted QSaveFile
    // is discarded, so dest keeps its old contents.
    const bool copied = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) &&
                        copyBytes(in, out, in.size()) && out.commit() &&
                        QFile::setPermissions(dest, programPermissions(kept));
    if (!copied)
        why = QStringLiteral("The update could not write ") + dest + QStringLiteral(": ") +
              (in.error() != QFileDevice::NoError ? in.errorString() : out.errorString());
    return copied;
}

// Another window of the program still runs from dest: say which, so the
// user can close it.
QString busyMessage(const QString &dest)
{
    const QStringList holders = ProgramLockHolders(dest);
    // E.g. holders "1234" and "5678" give "(process 1234, 5678)"; with no holders found, no
    // process is named.
    const QString who = holders.isEmpty() ? QStringLiteral("another running Quirlon")
                                          : QStringLiteral("another running Quirlon (process ") +
                                                holders.join(QStringLiteral(", ")) + u')';
    return QStringLiteral("The update could not replace ") + dest + QStringLiteral(": it is in use by ") + who +
           QStringLiteral(". Close every Quirlon window, then check for updates again.");
}

bool copyOver(const QString &source, const QString &dest, const std::function<void(int)> &wait, QString &why)
{
    // Checked once, before any wait, so an unwritable folder fails at once.
    if (!MayReplaceFile(dest)) {
        why = QStringLiteral("The update could not replace ") + dest +
              QStringLiteral(": this user may not write its folder.");
        return false;
    }
    const QString backup = dest + QStringLiteral("_previous");
    // Each attempt waits first, including the first. Without a wait seam the four attempts take at
    // least four seconds. why keeps the reason from the last failed attempt.
    for (int attempt = 1; attempt <= TSelfUpdater::CopyAttempts; ++attempt) {
        if (wait)
            wait(attempt);
        else
            QThread::msleep(kCopyWaitMs);
        // A locked dest uses up the attempt without touching any file.
        if (IsProgramLocked(dest)) {
            why = busyMessage(dest);
            continue;
        }
        // QFile::copy will not overwrite an existing file, so the old backup is removed first.
        QFile::remove(backup);
        QFile::copy(dest, backup); // a failed backup does not stop the update
        if (replaceWith(source, dest, why))
            return true;
    }
    return false;
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Returns an empty array on an open or read failure instead of a partial hash.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

} // namespace

// Default seams. quit is queued, so it runs only after control returns to the event loop, once
// Proceed and the dialog have returned.
TSelfUpdater::TSelfUpdater()
    : StartProgram([](const QString &program, const QStringList &arguments) {
          return QProcess::startDetached(program, arguments);
      })
    , Terminate([] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); })
{
}

quint16 TSelfUpdater::DoUpdate(const QString &Version, const QString &VersionURL, const QString &SetupURL,
                               const QStringList &SpecialParams, const QString &SetupName,
                               const QString &ProductURL)
{
    // Stored for Proceed, which runs later from inside the dialog.
    FSetupName = SetupName;
    FSetupURL = SetupURL;
    FParameters = SpecialParams;
    QBuffer information;
    information.open(QIODevice::WriteOnly);
    TDownloadRequest request;
    request.url = QUrl(VersionURL);
    request.timeoutMs = TimeoutMs;
    request.deadlineMs = InformationDeadlineMs;
    request.maxBytes = kMaxUpdateInfoSize;
    // Reset before the fetch, so RunUpdateCheck sees false after a failed download.
    FInformationFetched = false;
    if (Download(request, information, FError) != TDownloadResult::Done)
        return NotChecked;
    FInformationFetched = true;
    FInfo = ParseUpdateInfo(information.data());
    // A missing version, or one CompareVersions ranks at or below the running one, counts as up to
    // date.
    if (FInfo.version.isEmpty() || CompareVersions(FInfo.version, Version) <= 0)
        return UpToDate;
    // Without a dialog the result matches "Later", but InformationFetched is already true, so no
    // "unreachable" message follows.
    if (!ShowUpdate)
        return NotChecked;
    // Decided for the target path before the offer, so the dialog can hide the update button.
    FPackageManaged = IsPackageManagerInstall(targetPath());
    const TUpdateOffer offer{FInfo.version, FInfo.description, ProductURL, !FPackageManaged};
    const TUpdateProceedProc proceed = [this](TUpdateProgressProc progress, TUpdateCancelProc cancel,
                                              TUpdateFailureProc failure) {
        return Proceed(progress, cancel, failure);
    };
    // Ok maps to Started, Abort to Failed; Cancel falls through to NotChecked.
    switch (ShowUpdate(offer, proceed)) {
    case TOfferResult::Ok: return Started;
    case TOfferResult::Abort: return Failed;
    case TOfferResult::Cancel: break;
    }
    return NotChecked;
}

bool TSelfUpdater::Proceed(const TUpdateProgressProc &aProgressProc, const TUpdateCancelProc &aCancelProc,
                           const TUpdateFailureProc &aFailureProc)
{
    bool started = false;
    // Clears any error left from the information fetch.
    FError.clear();
    // The XXXXXX becomes random characters; the prefix lets RemoveUpdateFolder recognise the
    // folder. Reassigning FFolder destroys the previous QTemporaryDir.
    FFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + kUpdateFolderPrefix + QStringLiteral("XXXXXX"));
    if (!FFolder->isValid()) {
        FError = FFolder->errorString();
    } else {
        // The package sits in the folder under FSetupName, e.g. "X.zip", from which the program
        // "X" is extracted.
        const QString package = FFolder->filePath(FSetupName);
        if (download(package, aProgressProc, aCancelProc) && verify(package)) {
            const QString program = ExtractSetupProgram(package);
            if (program.isEmpty())
                FError = QStringLiteral("The update package holds no program named ") + QFileInfo(package).completeBaseName();
            else
                started = start(program);
        }
        // The started program copies itself from the folder; otherwise
        // nothing downloaded stays.
        FFolder->setAutoRemove(!started);
        if (!started)
            QDir(FFolder->path()).removeRecursively();
    }
    // Called on success too; the dialog's btUpdateClick overwrites the Abort this records.
    if (aFailureProc)
        aFailureProc();
    return started;
}

QString TSelfUpdater::targetPath() const
{
    return ProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramPath;
}

QString TSelfUpdater::DownloadFolder() const
{
    return FFolder ? FFolder->path() : QString();
}

bool TSelfUpdater::download(const QString &packagePath, const TUpdateProgressProc &progress,
                            const TUpdateCancelProc &cancel)
{
    // Both are required before any package byte is fetched.
    if (FInfo.size <= 0 || FInfo.signature.isEmpty()) {
        FError = QStringLiteral("The update information carries no size or signature");
        return false;
    }
    if (FInfo.size > MaxPackageSize) {
        FError = QStringLiteral("The update information announces a package of %1 bytes, more than the %2 MB "
                                "an update may have")
                     .arg(FInfo.size)
                     .arg(MaxPackageSize >> 20);
        return false;
    }
    QFile out(packagePath);
    if (!out.open(QIODevice::WriteOnly)) {
        FError = out.errorString();
        return false;
    }
    TDownloadRequest request;
    request.url = QUrl(FSetupURL);
    request.timeoutMs = TimeoutMs;
    request.deadlineMs = PackageDeadlineMs;
    // The announced size caps the transfer.
    request.maxBytes = FInfo.size;
    request.progress = progress;
    request.cancel = cancel;
    const TDownloadResult result = Download(request, out, FError);
    // Closed so every byte is on disk before verify reads the size and hash.
    out.close();
    return result == TDownloadResult::Done;
}

bool TSelfUpdater::verify(const QString &packagePath)
{
    const qint64 size = QFileInfo(packagePath).size();
    // Requires an exact match, shorter or longer.
    if (size != FInfo.size) {
        FError = QStringLiteral("The package has %1 bytes, not the %2 announced").arg(size).arg(FInfo.size);
        return false;
    }
    // The signed message combines the announced version, the actual size and the file's SHA-256.
    const QByteArray message = UpdateSignedMessage(FInfo.version, size, sha256Of(packagePath));
    // The PublicKey seam, when set, replaces the built-in key.
    const QByteArray key = PublicKey.isEmpty() ? UpdatePublicKey() : PublicKey.toLatin1();
    if (!VerifyUpdateSignature(message, FInfo.signature, key)) {
        FError = QStringLiteral("The package's signature is not valid");
        return false;
    }
    return true;
}

bool TSelfUpdater::start(const QString &program)
{
    // A package-managed copy still downloads and verifies, but is refused here before anything
    // starts.
    if (FPackageManaged) {
        FError = kPackageManagerUpdateMessage;
        return false;
    }
    // The new program asks for administrator rights itself when this user
    // may not replace the file, so it can start the result as this user.
    if (!StartProgram(program, FParameters)) {
        FError = QStringLiteral("The new program could not be started");
        return false;
    }
    // Only reached after a successful start.
    if (Terminate)
        Terminate();
    return true;
}

QString TSelfUpdater::ExtractSetupProgram(const QString &zipFileName)
{
    const QFileInfo package(zipFileName);
    // completeBaseName drops only the last suffix: "X.zip" gives "X", "X.v2.zip" gives "X.v2".
    const QString name = package.completeBaseName();
    const QString target = package.absolutePath() + u'/' + name;
    TZipArchive archive;
    if (!archive.OpenArchive(zipFileName))
        return {};
    const qint64 size = archive.ZipEntries().GetUncompressedSize(name);
    std::unique_ptr<QIODevice> entry = archive.OpenFile(name);
    QSaveFile out(target);
    // A size of 0 is refused; copyBytes fails when the entry holds fewer bytes than listed.
    if (!entry || size == 0 || !out.open(QIODevice::WriteOnly) || !copyBytes(*entry, out, size) || !out.commit())
        return {};
    // Owner-only; replaceWith later applies the replaced file's permissions instead.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
}

bool TSelfUpdater::CopyMe(const QString &source, const QString &dest, const std::function<void(int)> &wait,
                          QString *why)
{
    QString reason;
    // A local reason lets callers pass a null why.
    const bool copied = copyOver(source, dest, wait, reason);
    if (why)
        *why = reason;
    return copied;
}

bool TSelfUpdater::RemoveUpdateFolder(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QFileInfo folder(program.absolutePath());
    // E.g. <temp>/<prefix>abc123/X passes, but a prefixed folder elsewhere fails. Both sides are
    // canonical, so a symlinked temp path still matches.
    const bool isUpdateFolder = folder.fileName().startsWith(kUpdateFolderPrefix) &&
                                QFileInfo(folder.absolutePath()).canonicalFilePath() ==
                                    QFileInfo(QDir::tempPath()).canonicalFilePath();
    if (!isUpdateFolder)
        return false;
    // Only the two names Proceed wrote, then the folder if that emptied it:
    // no recursive walk, which could be led elsewhere when this runs as root.
    QFile::remove(program.absoluteFilePath());
    QFile::remove(program.absoluteFilePath() + QStringLiteral(".zip"));
    // rmdir fails, returning false, while anything else remains in the folder.
    return QDir().rmdir(folder.absoluteFilePath());
}

bool TSelfUpdater::StartMe(const QString &location, const QStringList &arguments, const std::function<void()> &wait)
{
    if (wait)
        wait();
    else
        QThread::msleep(kStartWaitMs);
    // false for a missing path or a folder, without trying to start it.
    return QFileInfo(location).isFile() && QProcess::startDetached(location, arguments);
}

namespace {

QString addressSetting(const QString &key, const QString &builtIn)
{
    // A stored setting overrides the built-in address.
    return AppStorage().ReadString(key, builtIn);
}

} // namespace

quint16 RunUpdateCheck(bool quiet, const TShowUpdateProc &showUpdate)
{
    TSelfUpdater updater;
    updater.ShowUpdate = showUpdate;
    const TMyApp &app = TheApp();
    const QStringList parameters = {kSetupOption, QCoreApplication::applicationFilePath()};
    const quint16 result = updater.DoUpdate(
        app.Version, addressSetting(QStringLiteral("VersionURL"), app.VersionURL),
        addressSetting(QStringLiteral("DownloadURL"), app.DownloadURL), parameters, app.SetupFileName,
        addressSetting(QStringLiteral("DownloadWebURL"), app.DownloadWebURL));
    // quiet suppresses every message; Started never shows one.
    if (!quiet && result == TSelfUpdater::UpToDate)
        ShowMessageBox(SelfUpdateText(txUpToDate), MB_ICONINFORMATION);
    if (!quiet && result == TSelfUpdater::Failed)
        ShowMessageBox(SelfUpdateText(txUpdatesNotAvailable), MB_ICONINFORMATION);
    // Asked from the menu, a check that never reached the server says so:
    // silence would read as "nothing happened".
    if (!quiet && result == TSelfUpdater::NotChecked && !updater.InformationFetched())
        ShowMessageBox(SelfUpdateText(txUpdateUnreachable).replace(QStringLiteral("%s"), updater.LastError()),
                       MB_ICONINFORMATION);
    return result;
}
