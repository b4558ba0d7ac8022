#pragma once

#include "services/WebPost.h"

#include <QString>
#include <QUrl>

// Where the maker's service receives translations: "lib/translate.php" below
// the product page (a "/" is put between them when the page has none).
QUrl TranslationSubmissionUrl(const QString &aUrlHome);

// Posts a language file to the maker as a multipart form: "type" (the
// application's internal name), "version", "language", then the file as
// "file" under its own name. Fails without posting when the file cannot be
// read.
TWebResponse SubmitLanguageFile(const QString &aLanguage, const QString &aFileName, const QString &AppInternalName,
                                const QString &AppVersion, const QString &aUrlHome, int timeoutMs = 15000);
