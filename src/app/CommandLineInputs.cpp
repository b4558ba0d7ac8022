/*
 * Checks the files named on a command line before any of them is read, and words what is wrong
 * with them. FileProblem tests that the file exists, that it is a regular file and that it opens
 * for reading. InputProblem adds the kind test through SourceKindOf. IsSameFile compares device
 * and inode numbers, and WorkbookErrorText builds the message for a book that cannot be read.
 */
#include "app/CommandLineInputs.h"

#include "app/ImportSession.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString withFullStop(QString text)
{
    // Trailing full stops are stripped first, so a system reason that already ends in one gets
    // exactly one full stop, never two.
    while (text.endsWith(u'.'))
        text.chop(1);
    return text + u'.';
}

} // namespace

QString FileProblem(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("no such file.");
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file.");
    if (!info.isFile())
        return QStringLiteral("not a regular file (a device, a pipe or a socket).");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return withFullStop(file.errorString());
    return QString();
}

QString InputProblem(const QString &fileName)
{
    const QString problem = FileProblem(fileName);
    // A file problem wins over the kind: a missing file with an unknown extension is reported as
    // missing.
    if (!problem.isEmpty() || SourceKindOf(fileName) != TSourceKind::None)
        return problem;
    return QStringLiteral("not a kind of file Quirlon reads (it reads .csv, .txt and workbooks).");
}

bool IsSameFile(const QString &left, const QString &right)
{
    struct stat a{};
    struct stat b{};
    // stat follows links, so a link and its target, and two hard links, are
    // one file.
    if (::stat(QFile::encodeName(left).constData(), &a) != 0 || ::stat(QFile::encodeName(right).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString WorkbookErrorText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot read ") + fileName + QStringLiteral(" as a workbook: ") + withFullStop(reason);
}
