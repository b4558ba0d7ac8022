/*
 * Sends a language file to the service below the product page. The URL is built from the home
 * address. The file is opened, checked for size and read whole. PostMultipart then posts it after
 * text fields carrying the application name, version and language.
 */
#include "services/TranslationSubmission.h"

#include "services/translator_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace {

const QString kSubmissionPath = u"lib/translate.php"_s;
const QString kFileField = u"file"_s;

} // namespace

QUrl TranslationSubmissionUrl(const QString &aUrlHome)
{
    const QString home = aUrlHome.endsWith(u'/') ? aUrlHome : aUrlHome + u'/';
    return QUrl(home + kSubmissionPath);
}

TWebResponse SubmitLanguageFile(const QString &aLanguage, const QString &aFileName, const QString &AppInternalName,
                                const QString &AppVersion, const QString &aUrlHome, int timeoutMs)
{
    QFile source(aFileName);
    if (!source.open(QIODevice::ReadOnly))
        return {false, QString(), aFileName + u": "_s + source.errorString()};
    // The size is checked before readAll, so an oversized file is never loaded into memory; a size
    // exactly equal to kMaxLanguageFileSize still passes.
    if (source.size() > kMaxLanguageFileSize)
        return {false, QString(), aFileName + u": larger than a language file may be"_s};
    TFormFile file;
    file.fieldName = kFileField;
    file.fileName = QFileInfo(aFileName).fileName();
    // The database answers "application/octet-stream" for an extension it does not know.
    file.mimeType = QMimeDatabase().mimeTypeForFile(aFileName, QMimeDatabase::MatchExtension).name();
    file.contents = source.readAll();
    const QList<QPair<QString, QString>> fields = {
        {u"type"_s, AppInternalName}, {u"version"_s, AppVersion}, {u"language"_s, aLanguage}};
    return PostMultipart(TranslationSubmissionUrl(aUrlHome), fields, file, timeoutMs);
}
