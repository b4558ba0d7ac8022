#pragma once

#include "update/UpdateInfo.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using TUpdateProgressProc = std::function<void(int position)>;
using TUpdateCancelProc = std::function<bool()>;
using TUpdateFailureProc = std::function<void()>;
using TUpdateProceedProc =
    std::function<bool(TUpdateProgressProc, TUpdateCancelProc, TUpdateFailureProc)>;

// How the update offer ended: "Update Now" and the program started (Ok),
// "Update Now" and it failed or was stopped (Abort), "Later" or closed (Cancel).
enum class TOfferResult { Ok, Abort, Cancel };

// What the update dialog is shown: the offer, and whether "Update Now" may
// replace this copy (false for a package-manager install, which shows
// kPackageManagerUpdateMessage instead).
struct TUpdateOffer
{
    QString version;
    QString description;
    QString productURL;
    bool canSelfUpdate = true;
};

// The dialog: shows the offer and, on "Update Now", runs proceed with its
// progress, cancel and failure callbacks.
using TShowUpdateProc = std::function<TOfferResult(const TUpdateOffer &, const TUpdateProceedProc &)>;

class TSelfUpdater
{
public:
    static constexpr quint16 UpToDate = 0;
    static constexpr quint16 Started = 1;
    static constexpr quint16 Failed = 2;
    static constexpr quint16 NotChecked = 3; // information not fetched, or "Later"

    // The largest package downloaded: its size in the information file is
    // not signed, so it cannot be trusted before the signature is checked.
    static constexpr qint64 MaxPackageSize = qint64(256) << 20;

    // Seams, filled with the real ones: the dialog (none: "Later"), the
    // program start (QProcess::startDetached, no shell), the request to end
    // this program, and the waits of CopyMe and StartMe.
    TShowUpdateProc ShowUpdate;
    std::function<bool(const QString &program, const QStringList &arguments)> StartProgram;
    std::function<void()> Terminate;
    QString PublicKey; // base64 Ed25519 key; UpdatePublicKey() when empty
    QString ProgramPath; // the program to replace; the running one when empty
    int TimeoutMs = 15000;                  // silence that ends a transfer
    int InformationDeadlineMs = 30000;      // the whole information file
    int PackageDeadlineMs = 30 * 60 * 1000; // the whole package

    TSelfUpdater();

    // Fetches the information file, compares versions and offers the update.
    quint16 DoUpdate(const QString &Version, const QString &VersionURL, const QString &SetupURL,
                     const QStringList &SpecialParams, const QString &SetupName, const QString &ProductURL);

    // Downloads the package (at most MaxPackageSize bytes) into a private
    // folder, checks its size and signature, extracts the program and starts
    // it with the parameters. True when it was started. The failure callback
    // runs last in every case.
    bool Proceed(const TUpdateProgressProc &aProgressProc, const TUpdateCancelProc &aCancelProc,
                 const TUpdateFailureProc &aFailureProc);

    // The program file taken from the package: the entry named after the
    // package's base name ("Quirlon" in "Quirlon.zip"), written executable
    // beside the package. Its path, or empty.
    static QString ExtractSetupProgram(const QString &zipFileName);

    // Copies source over dest, keeping dest as dest + "_previous", in up to
    // CopyAttempts attempts, each after wait(attempt). False at once when
    // this process may not replace dest. An attempt fails while dest is
    // locked (flock) by a program still running from it. On failure why
    // (when given) says what stopped it, naming the processes that hold dest.
    static constexpr int CopyAttempts = 4;
    static bool CopyMe(const QString &source, const QString &dest,
                       const std::function<void(int attempt)> &wait = {}, QString *why = nullptr);
    // Starts the program at location with its arguments, after wait (half a
    // second by default); false when the file does not exist or cannot start.
    static bool StartMe(const QString &location, const QStringList &arguments = {},
                        const std::function<void()> &wait = {});

    // Removes the private folder Proceed extracted the program at
    // programPath into, with the program and its package ("Quirlon" and
    // "Quirlon.zip"); any other folder stays. The setup copy calls it when it
    // is done, whether the copy worked or not. True when the folder is gone.
    static bool RemoveUpdateFolder(const QString &programPath);

    // Where the last download went (tests look that nothing is left).
    QString DownloadFolder() const;
    QString LastError() const { return FError; }
    // False when the last DoUpdate could not fetch the information file.
    bool InformationFetched() const { return FInformationFetched; }

private:
    bool download(const QString &packagePath, const TUpdateProgressProc &progress,
                  const TUpdateCancelProc &cancel);
    bool verify(const QString &packagePath);
    bool start(const QString &program);
    QString targetPath() const;

    QString FSetupName;
    QString FSetupURL;
    QStringList FParameters;
    TUpdateInfo FInfo;
    bool FPackageManaged = false;
    bool FInformationFetched = false;
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FError;
};

// The whole check of the Help menu: up to date and failure are told unless
// quiet; the dialog is show.
quint16 RunUpdateCheck(bool quiet, const TShowUpdateProc &showUpdate);
