#pragma once

#include <QStringList>

// Rows of a statement that are not transactions: its opening and closing
// balances, totals and carried-forward lines, and its header repeated.

// True when a cell of the row is a balance or total label: one of the
// summary words alone or before figures only ("Saldo", "Total: 12"), or a
// cell opening with a summary phrase ("Opening balance as of ...").
bool IsSummaryRow(const QStringList &cells);

// True when the row repeats the header cells (case and blanks aside); an
// empty header repeats nowhere.
bool RepeatsHeader(const QStringList &cells, const QStringList &headerCells);
