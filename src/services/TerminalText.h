#pragma once

#include <QString>

// Text from input files on its way to a terminal. A control character in a
// memo (an escape sequence, a carriage return, a bell) would otherwise act on
// the terminal instead of showing; so each one is written as a visible escape:
// "\t", "\n", "\r" for TAB, LF and CR, "\xHH" (two upper-case hex digits) for
// the other C0 controls, DEL and the C1 controls U+0080 to U+009F. A
// backslash stays as it is, so ordinary paths read as they are.
enum class TTabs { Escape, Keep };

// True when text holds a character VisibleControls would change.
bool HasControlCharacters(const QString &text, TTabs tabs = TTabs::Escape);
QString VisibleControls(const QString &text, TTabs tabs = TTabs::Escape);

// A message of several lines: each line made visible, its LF or CR LF line
// breaks written as LF.
QString VisibleMessage(const QString &text);
