#pragma once

#include <QString>

// What the command line checks about the files it is given, before any of
// them is read, and the texts it says about them.

// Why fileName cannot be read at all, or empty when it can: missing, a
// folder, not a regular file (a device or a pipe would never end or never
// start), or not readable, with the system's reason.
QString FileProblem(const QString &fileName);

// FileProblem, or why an input is not of a kind the conversion reads
// (.csv, .txt and workbooks).
QString InputProblem(const QString &fileName);

// True when both names lead to the same existing file, through links or not.
bool IsSameFile(const QString &left, const QString &right);

// "Cannot read {file} as a workbook: {reason}."
QString WorkbookErrorText(const QString &fileName, const QString &reason);
