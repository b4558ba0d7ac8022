#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TCSVConfig;
class TParsedTransaction;

// Called for every row that is read: line index (0-based), column names,
// file name, mapping, the row's cells (padded to the column names).
using TParseRowCallback = std::function<void(int rowIndex, const QStringList &header, const QString &fileName,
                                             const TCSVConfig &config, const QStringList &cells)>;
// Called once with the column names before the first row.
using TParseHeaderCallback = std::function<void(const QStringList &header)>;

// Asked every few thousand lines; true stops the parse where it is (the
// caller throws the partial result away).
using TParseStopCallback = std::function<bool()>;

// The 0-based line the table starts at (its header, or its first row): the
// lines above it are titles.
qsizetype TableLine(const TCSVConfig &config);

// Turns the source lines into transactions appended to transactions, and
// returns how many were added. Leading blank lines are removed from lines.
// header (may be null) receives the column names. The callbacks are
// optional; with no transaction list only the callbacks run (a preview).
int ParseTransactions(QStringList &lines, const TCSVConfig &config, QStringList *header,
                      const QString &fileName, const TParseRowCallback &rowCallback,
                      const TParseHeaderCallback &headerCallback, QList<TParsedTransaction *> *transactions,
                      const TParseStopCallback &stop = {});

// Fills transaction from one row of cells; true when the row is a
// transaction. rowIndex is not used for parsing. Looks the mapped columns up
// in header on every call: ParseTransactions is the way to read many rows.
bool ParseTransactionRow(int rowIndex, const QStringList &header, const QStringList &cells,
                         TParsedTransaction &transaction, const QString &fileName, const TCSVConfig &config);
