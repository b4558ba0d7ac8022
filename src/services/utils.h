#pragma once

#include <QString>

// U+00A0 and U+C2A0 (a UTF-8 no-break space read as one UTF-16 unit) become
// ordinary spaces.
QString ReplaceNoBreakSpaces(const QString &text);

int MaxOf(int a, int b);

QString IfThenText(bool flag, const QString &whenTrue, const QString &whenFalse);
