#pragma once

#include <QString>

// Messages of source reading, with their keys in the main window's section of
// the language files.
constexpr int MsgCannotOpenFileKey = 10049;
inline const QString MsgCannotOpenFile =
    QStringLiteral("Cannot open the file. If you have it opened in Excel, please close it first.");
// %1: the line number, %2: the file name.
inline const QString MsgUnclosedQuote = QStringLiteral(
    "Line %1 of %2 opens a quote that is never closed; the lines from there on were read as they are.");
