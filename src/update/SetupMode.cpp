/*
 * Runs the setup step of an update, copying the extracted program over the target. It copies
 * directly when the target's folder is writable; otherwise it starts this same program again
 * through pkexec with kSetupOption. It then starts the updated target and removes the update
 * folder. The elevated copy sees RunsUnderPkexec, only copies and returns, and leaves the start
 * and the clean-up to the caller.
 */
#include "update/SetupMode.h"

#include "update/InstallKind.h"
#include "update/SetupHandOff.h"
#include "update/self_updater.h"

#include <QProcess>

namespace {

// pkexec's own exit codes: the user dismissed the password dialog, or the
// rights could not be had at all.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;
// The elevated copy says why it failed on standard error, in a line or two.
constexpr qsizetype kLongestReason = 2000;

TSetupOutcome copyWithRights(const QString &self, const QString &target)
{
    QProcess elevated;
    // Standard output passes straight through; standard error stays captured as the reason for a
    // failure.
    elevated.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    elevated.start(PkexecProgram(), {self, kSetupOption, target});
    // No timeout: a missing pkexec fails here with its error text.
    if (!elevated.waitForStarted(-1))
        return {false, QStringLiteral("The update could not ask for administrator rights to replace ") + target +
                           QStringLiteral(": ") + elevated.errorString()};
    // No timeout, since the password dialog waits on the user.
    elevated.waitForFinished(-1);
    const QString reason =
        QString::fromLocal8Bit(elevated.readAllStandardError()).trimmed().right(kLongestReason);
    if (elevated.exitStatus() == QProcess::NormalExit && elevated.exitCode() == 0)
        return {true, {}};
    // pkexec's own codes are checked before the captured reason, so a dismissed dialog always gets
    // this message.
    if (elevated.exitCode() == kPkexecDismissed || elevated.exitCode() == kPkexecNotAuthorized)
        return {false, QStringLiteral("The update needs administrator rights to replace ") + target +
                           QStringLiteral(", and they were not given. The program was not changed.")};
    // Otherwise the elevated copy's standard error is the error, with a general text when it is
    // empty.
    return {false, reason.isEmpty() ? QStringLiteral("The update could not replace ") + target : reason};
}

} // namespace

TSetupOutcome RunSetup(const QString &self, const QString &target)
{
    TSetupOutcome outcome;
    // Returning here means the updated program is never started as root, and the folder is removed
    // only by the caller.
    if (RunsUnderPkexec()) {
        outcome.done = TSelfUpdater::CopyMe(self, target, {}, &outcome.error);
        return outcome;
    }
    if (MayReplaceFile(target))
        outcome.done = TSelfUpdater::CopyMe(self, target, {}, &outcome.error);
    else
        outcome = copyWithRights(self, target);
    // A failed start turns success into failure, although the file has already been replaced.
    if (outcome.done && !TSelfUpdater::StartMe(target)) {
        outcome.done = false;
        outcome.error = QStringLiteral("The program was updated, but ") + target +
                        QStringLiteral(" could not be started. Start it again yourself.");
    }
    // Runs on every outcome of the unelevated path, failures included.
    TSelfUpdater::RemoveUpdateFolder(self); // this program runs on from memory
    return outcome;
}
