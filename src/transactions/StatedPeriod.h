#pragma once

#include <QDate>
#include <QStringList>

// The period a statement's title lines state ("Statement 2019",
// "01.01.2019 - 31.12.2019", "2024年01月"): its dates written without a year
// belong to it.

struct TStatedPeriod
{
    QDate End;     // the last day of the period; invalid when none is stated
    int Line = 0;  // 1-based line that states it
};

// The period stated above the table, which starts at line tableLine
// (0-based): a line with full dates gives the latest of them, else a month
// with its year gives the month's last day, else a year alone its last day;
// the first line of the strongest kind wins.
TStatedPeriod StatedPeriod(const QStringList &lines, qsizetype tableLine);

