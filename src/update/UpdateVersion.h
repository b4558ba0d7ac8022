#pragma once

#include <QString>

// Compares two version texts as versions: the parts between dots one by one,
// numerically when both are numbers ("3.4.10.0" is newer than "3.4.9.0"),
// missing parts counting as 0. A tag after "-" marks a pre-release that
// comes before its release ("3.5-beta" < "3.5"); two tags compare as text.
// Negative, 0 or positive, as a is older, the same or newer than b.
int CompareVersions(const QString &a, const QString &b);
