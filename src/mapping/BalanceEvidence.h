#pragma once

#include "mapping/EntryGrouping.h"

#include <QList>
#include <QStringList>

// A running balance proves which column moves the account and which way:
// from one row to the next it changes by the row's money in minus money out
// (rows listed oldest first), or by the row before's (newest first).

struct TBalanceFit
{
    int Steps = 0; // pairs of consecutive rows that both show a balance
    int Rises = 0; // steps where it changes by the money as mapped
    int Falls = 0; // steps where it changes by the money the other way round
};

// How the balance in balanceColumn follows money: its signed amount, plus
// money in, minus money out (an empty cell counts 0).
TBalanceFit FitBalance(const QList<QStringList> &rows, qsizetype balanceColumn, const TMoneyColumns &money);

// Nearly every step fits rises (or falls), the other way few, and there are
// steps enough to tell.
bool ProvesRises(const TBalanceFit &fit);
bool ProvesFalls(const TBalanceFit &fit);
