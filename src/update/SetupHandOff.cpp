/*
 * Checks the command line that hands an update over to its extracted program before that program
 * overwrites any file. ReadSetupHandOff accepts only the option followed by one path. It then
 * requires the running program to sit in a private update folder of the acting user and the target
 * to be an absolute path to an ELF file carrying kQuirlonProgramMark. The target must also differ
 * from the running file, and the first check that fails gives the refusal. SetupUser names the
 * acting user, taken from PKEXEC_UID under pkexec.
 */
#include "update/SetupHandOff.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

// Every build holds this text in its read-only data, so a file that holds it
// is one of our programs. External linkage keeps it whole in the binary.
extern const char kQuirlonProgramMark[];
// The new program looks for its own mark in the installed file, so a changed text would stop
// earlier builds from being recognised as ours.
const char kQuirlonProgramMark[] = "quirlon:program-file:8e4c1f57d2a94b36";

namespace {

const QByteArray kElfMagic = QByteArrayLiteral("\x7f" "ELF");
// 4 << 20 = 4,194,304 bytes per read.
constexpr qint64 kMarkSearchChunk = 4 << 20;
// No build comes near this; a larger file is not one of ours.
constexpr qint64 kLargestProgram = qint64(1) << 30;

bool fileHolds(QFile &file, QByteArrayView mark)
{
    QByteArray tail;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kMarkSearchChunk);
        // A failed read ends the search as not found.
        if (chunk.isEmpty())
            return false;
        // The tail of the last chunk finds a mark that straddles two reads.
        const QByteArray window = tail + chunk;
        if (window.contains(mark))
            return true;
        // Keeps mark.size() - 1 bytes, one too few to hold a whole mark already checked but enough
        // for the start of one that continues in the next chunk.
        tail = window.right(mark.size() - 1);
    }
    return false;
}

bool statNoFollow(const QString &path, struct stat &info)
{
    // lstat reports a link as a link, so the directory and regular-file tests below fail for
    // links.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QString RunningProgramPath()
{
    // Resolved to the real file; empty when it cannot be resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool RunsUnderPkexec()
{
    bool numeric = false;
    // Only whether PKEXEC_UID parses as an unsigned number matters, together with an effective
    // user of 0.
    qEnvironmentVariable("PKEXEC_UID").toUInt(&numeric);
    return ::geteuid() == 0 && numeric;
}

uid_t SetupUser()
{
    // Under pkexec this is the uid of the user who asked, otherwise the real uid.
    return RunsUnderPkexec() ? uid_t(qEnvironmentVariable("PKEXEC_UID").toUInt()) : ::getuid();
}

QString PrivateUpdateFolderProblem(const QString &runningProgram, uid_t user)
{
    const QFileInfo program(runningProgram);
    const QString folder = program.absolutePath();
    struct stat folderInfo{};
    struct stat programInfo{};
    // Only the folder's name is checked here, by its prefix.
    if (!QFileInfo(folder).fileName().startsWith(kUpdateFolderPrefix))
        return QStringLiteral("it runs from ") + folder + QStringLiteral(", not from an update folder");
    // The folder must be a real directory owned by user with mode exactly 0700; the 07777 mask
    // includes the setuid, setgid and sticky bits, so 0700 with the sticky bit fails.
    if (!statNoFollow(folder, folderInfo) || !S_ISDIR(folderInfo.st_mode) || folderInfo.st_uid != user ||
        (folderInfo.st_mode & 07777) != S_IRWXU)
        return QStringLiteral("its folder ") + folder + QStringLiteral(" is not private to the user who updates");
    if (!statNoFollow(runningProgram, programInfo) || !S_ISREG(programInfo.st_mode) || programInfo.st_uid != user)
        return QStringLiteral("it is not a file of the user who updates");
    return QString();
}

bool IsProgramFileOfOurs(const QString &path)
{
    struct stat info{};
    // The cheap checks come before any reading: a regular file, executable by its owner, at most 1
    // GiB.
    if (!statNoFollow(path, info) || !S_ISREG(info.st_mode) || !(info.st_mode & S_IXUSR) ||
        info.st_size > kLargestProgram)
        return false;
    QFile file(path);
    // After the 4-byte ELF magic, the search goes on from byte 4 through the rest of the file.
    if (!file.open(QIODevice::ReadOnly) || file.read(kElfMagic.size()) != kElfMagic)
        return false;
    return fileHolds(file, QByteArrayView(kQuirlonProgramMark));
}

TSetupHandOff ReadSetupHandOff(const QStringList &arguments, const QString &runningProgram, uid_t user)
{
    TSetupHandOff handOff;
    // Any other shape, "setup" alone included, leaves requested false and is an ordinary start.
    if (arguments.size() != 3 || arguments.at(1) != kSetupOption)
        return handOff;
    handOff.requested = true;
    const QString target = arguments.at(2);
    const QString folderProblem = PrivateUpdateFolderProblem(runningProgram, user);
    // Refusals are tried in order: the folder, then the target, then the target being the running
    // file itself.
    if (!folderProblem.isEmpty())
        handOff.refusal = kSetupOption + QStringLiteral(" is only for the program an update extracted, and ") +
                          folderProblem + u'.';
    else if (!QFileInfo(target).isAbsolute() || !IsProgramFileOfOurs(target))
        handOff.refusal = target + QStringLiteral(" is not a Quirlon program file, so an update does not replace it.");
    else if (QFileInfo(target).canonicalFilePath() == QFileInfo(runningProgram).canonicalFilePath())
        handOff.refusal = QStringLiteral("The program cannot replace itself.");
    else
        handOff.target = target;
    return handOff;
}
