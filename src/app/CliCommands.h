#pragma once

#include <QStringList>

class TImportSession;

// The inspection commands: each loads its inputs like the quiet conversion
// and prints what a user would look at in the window.
int RunPrint(TImportSession &session, const QStringList &arguments);  // review rows as CSV
// The mapping as a profile; with explain, why each column was chosen on
// standard error.
int RunDetect(TImportSession &session, const QStringList &arguments, bool explain = false);
int RunSource(TImportSession &session, const QStringList &arguments); // the source lines

// A field of a comma-separated line, quoted when it has to be.
QString CsvField(const QString &text);
