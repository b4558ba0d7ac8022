#pragma once

#include <QStringList>

class TImportSession;

// The inspection commands: each loads its inputs like the quiet conversion
// and prints what a user would look at in the window.
int RunPrint(TImportSession &session, const QStringList &arguments);  // review rows as CSV
int RunDetect(TImportSession &session, const QStringList &arguments); // the mapping as a profile
int RunSource(TImportSession &session, const QStringList &arguments); // the source lines

// A field of a comma-separated line, quoted when it has to be.
QString CsvField(const QString &text);
