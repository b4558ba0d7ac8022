#pragma once

#include "mapping/CSVConfig.h"

#include <ostream>

// Readable failures: a mapping prints as its profile lines plus the values
// a profile does not hold.
inline void PrintTo(const TCSVConfig &conf, std::ostream *os)
{
    QStringList lines;
    CSVConfigToStrings(conf, lines);
    *os << "{" << lines.join(u" | ").toStdString() << " | ready=" << conf.ReadyWithoutReview
        << " | format=" << conf.CDateFormat.toStdString() << " | id=" << conf.OutputAccountID.toStdString() << "}";
}
