/*
 * Gives the engine its desktop services without windows of its own. Message boxes go through a
 * replaceable handler and a shared default caption, both held in function-local statics; the
 * default handler prints to standard error. The version text gets an optional tag from
 * "origin.txt" beside the executable. The rest builds the About dialog's notice and link, opens
 * targets with the desktop opener and maps shell folder numbers to standard locations, returning
 * folder paths with a trailing separator.
 */
#include "services/desktop.h"

#include "services/Clock.h"
#include "services/CodePage.h"
#include "services/TerminalText.h"
#include "services/TextScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString withSeparator(const QString &folder)
{
    // "/tmp" becomes "/tmp/"; a path already ending in "/" is kept.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// ---- message boxes -------------------------------------------------------

// Messages carry file names and cell texts, which may hold control characters.
int printMessage(const QString &text, uint16_t flags, const QString &caption)
{
    QTextStream out(stderr);
    if (!caption.isEmpty())
        out << VisibleControls(caption) << u": "_s;
    out << VisibleMessage(text) << Qt::endl;
    // Combined flags are masked: MB_ICONQUESTION | MB_YESNO is 36, and 36 & 4 equals MB_YESNO, so
    // the answer is IDNO.
    return (flags & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
}

TMessageBoxHandler &messageBoxHandler()
{
    // Starts as printMessage on first use; SetMessageBoxHandler replaces it in place.
    static TMessageBoxHandler handler = printMessage;
    return handler;
}

QString &messageCaption()
{
    static QString caption;
    return caption;
}

// ---- version -------------------------------------------------------------

const QString kOriginFileName = u"origin.txt"_s;
// The tag is cut to this many characters before blanks are trimmed.
constexpr qsizetype kMaxOriginTagLength = 50;
constexpr qint64 kMaxOriginBytes = 4096; // the tag is on the first line


QString originTag(const QString &folder)
{
    QFile file(withSeparator(folder) + kOriginFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first 4096 bytes are read, enough for the first line; the rest of the file is
    // ignored.
    QByteArray bytes = file.read(kMaxOriginBytes);
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd >= 0)
        bytes.truncate(lineEnd);
    // Cutting at '\r' drops the carriage return of a CRLF line end.
    const QString firstLine = DecodeAnsi(bytes).section(u'\r', 0, 0);
    return TrimBlanks(QStringView(firstLine).left(kMaxOriginTagLength)).toString();
}

bool isOwnExecutable(const QString &fileName)
{
    // An empty name means this program; without an application object only an empty name counts as
    // its own.
    return fileName.isEmpty()
           || (QCoreApplication::instance()
               && QFileInfo(fileName) == QFileInfo(QCoreApplication::applicationFilePath()));
}

QString ownFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// ---- folders -------------------------------------------------------------

struct TSpecialFolder
{
    int csidl;
    QStandardPaths::StandardLocation location;
};

// Only these three shell numbers map to a location; any other number gives an empty path.
constexpr TSpecialFolder kSpecialFolders[] = {
    {CSIDL_PERSONAL, QStandardPaths::DocumentsLocation},
    {CSIDL_APPDATA, QStandardPaths::GenericConfigLocation},
    {CSIDL_PROFILE, QStandardPaths::HomeLocation},
};

} // namespace

void SetMessageBoxHandler(TMessageBoxHandler handler)
{
    // An empty std::function restores printMessage, so the handler is never left empty.
    messageBoxHandler() = handler ? std::move(handler) : TMessageBoxHandler(printMessage);
}

void SetMessageCaption(const QString &caption)
{
    messageCaption() = caption;
}

QString MessageCaption()
{
    return messageCaption();
}

int ShowMessageBox(const QString &text, uint16_t flags, const QString &caption)
{
    // A caption given by the caller wins; an empty one falls back to the shared caption.
    return messageBoxHandler()(text, flags, caption.isEmpty() ? messageCaption() : caption);
}

bool AskYesNo(const QString &text)
{
    // With the default handler this is always false, since a Yes/No question is answered IDNO.
    return ShowMessageBox(text, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void ResetMessageBoxes()
{
    SetMessageBoxHandler(nullptr);
    SetMessageCaption(QString());
}

QString AppendOriginTag(const QString &version, const QString &folder)
{
    const QString tag = originTag(folder);
    // Version "1.2" with tag "beta" gives "1.2-beta"; without a tag the version is returned as is.
    return tag.isEmpty() ? version : version + u'-' + tag;
}

QString GetAppVersion(const QString &fileName)
{
    // Only this program's own version is known: other executables carry no
    // version resource here.
    if (isOwnExecutable(fileName))
        return AppendOriginTag(QStringLiteral(QUIRLON_VERSION), ownFolder());
    // For another file no version is known, so only the tag beside it can appear.
    return AppendOriginTag(QString(), QFileInfo(fileName).path());
}

QString CopyrightNotice(int FirstYear)
{
    const int year = Clock().CurrentYear();
    // One range, first year to this one; a clock behind the first year shows that year alone.
    const QString years = year <= FirstYear ? QString::number(FirstYear) : u"%1\u2013%2"_s.arg(FirstYear).arg(year);
    return u"Copyright \u00A9 %1 Tallyworks. All rights reserved."_s.arg(years);
}

QString AboutLinkURL(const QString &ProductURL, const QString &ProductName, const QString &ProductVersion)
{
    // Percent-encoding keeps spaces and reserved characters from breaking the query: "My App" and
    // "1.0" give "My%20App-1.0".
    const QByteArray medium = QUrl::toPercentEncoding(ProductName + u'-' + ProductVersion);
    return ProductURL + u"?utm_source=app-win&utm_campaign=about&utm_medium="_s + QString::fromLatin1(medium);
}

void ShellOpen(const QString &target)
{
    // A target starting with "-" would read as an option of the opener.
    const QString argument =
        target.startsWith(u'-') ? QFileInfo(target).absoluteFilePath() : target;
    // Started detached, the opener is not waited for and its result is not checked.
    QProcess::startDetached(u"xdg-open"_s, {argument});
}

QString GetSpecialFolder(int csidl)
{
    for (const TSpecialFolder &folder : kSpecialFolders)
        if (folder.csidl == csidl) {
            QString path = QStandardPaths::writableLocation(folder.location);
            // Trailing separators are removed but a lone "/" is kept, since the loop stops at one
            // character.
            while (path.size() > 1 && path.endsWith(u'/'))
                path.chop(1);
            return path;
        }
    return QString();
}

QString GetDocumentsFolder()
{
    return withSeparator(GetSpecialFolder(CSIDL_PERSONAL));
}

QString GetDownloadsFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // An unknown or missing Downloads folder falls back to Documents.
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return withSeparator(downloads);
    return GetDocumentsFolder();
}

QString GetTempFolder()
{
    return withSeparator(QDir::tempPath());
}

QString GetDataFolder(const QString &Name, const QString &Base)
{
    const QString base = Base.isEmpty() ? GetDocumentsFolder() : withSeparator(Base);
    const QString folder = base + Name + u'/';
    // Creates missing parents; an existing folder is left as it is.
    QDir().mkpath(folder);
    return folder;
}
