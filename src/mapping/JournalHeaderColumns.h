#pragma once

// The header rules of journal-line files: the account pair of two-account
// rows, the columns named only in journals, and the entry column that
// groups the lines into balanced entries.

#include "mapping/HeaderFields.h"

#include <QList>
#include <QStringList>

class TDetectionTrace;

// A debit account and a credit account column, claimed before any other
// field can read "débit" or "Soll" in their names as money columns.
void ClaimAccountPair(const QStringList &names, QStringList &excluded, TFoundColumns &found);
// The named columns of a journal-line file, once its entry column is known.
void RunJournalRound(const QStringList &names, QStringList &excluded, TFoundColumns &found);
// Says which bare names beside the account column became its number and type.
void ExplainAccountNeighbours(const QStringList &names, const TFoundColumns &found, TDetectionTrace &trace);
// Of the columns named like an entry number, the one that groups the lines
// into balanced entries; in a journal-line file also a column named
// otherwise whose groups balance, and never a per-line id.
void ChooseBalancedEntry(const QStringList &names, const QStringList &excluded, const QList<QStringList> &rows,
                         TFoundColumns &found, TDetectionTrace *trace = nullptr);
