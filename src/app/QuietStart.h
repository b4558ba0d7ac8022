#pragma once

#include <QString>

class QCommandLineParser;
class TImportSession;

// Sets a session up as the window's creation would, without writing any
// setting: the profiles folder, the stored window settings (input options,
// mapping grids, the stored profile selected when its file exists), the
// year for dates without one; then the options of the command line on top.
bool PrepareQuietSession(TImportSession &session, const QCommandLineParser &parser, QString &error);
