#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct TCSVConfig;
class TDateRunReader;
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

// What the end of one source decides about the rows it gave; each row is
// handed to apply, in order, right after the last line was read (dates are
// read again with the process-wide date state of that moment).
class TSourceEnd
{
public:
    // What reading a row notes for the end of its source.
    enum TMark : uint8_t {
        RowMarkedCredit = 1, // its amount is marked CR
        RowSummary = 2,      // no date, and its line is a total or balance
        RowUndated = 4,      // read without a date
    };

    TSourceEnd();
    ~TSourceEnd();
    TSourceEnd(TSourceEnd &&) noexcept;
    TSourceEnd &operator=(TSourceEnd &&) noexcept;

    // False when apply changes no row with these marks.
    bool changes(uint8_t marks) const;
    // True when it changed the row.
    bool apply(TParsedTransaction &t, uint8_t marks);

private:
    friend class TSourceRowReader;
    bool FCreditsToMoneyIn = false;
    bool FReverseUnmarked = false;
    std::unique_ptr<TDateRunReader> FDates;
    QString FDateColumn; // dates that cannot be read are named with it
};

// One source's lines into rows, a line at a time, for callers that keep the
// rows their own way: the reading ParseTransactions does. The rows of the
// lines read go to their caller, who drops the trailing rows marked
// RowSummary and then hands every row to the end's apply.
class TSourceRowReader
{
public:
    // Removes leading blank lines and gives the column names to header (may
    // be null) and headerCallback (may be empty).
    TSourceRowReader(QStringList &lines, const TCSVConfig &config, QStringList *header, const QString &fileName,
                     const TParseHeaderCallback &headerCallback);
    ~TSourceRowReader();
    TSourceRowReader(const TSourceRowReader &) = delete;
    TSourceRowReader &operator=(const TSourceRowReader &) = delete;

    // The lines to read, in order.
    qsizetype firstLine() const;
    qsizetype lastLine() const;

    struct TReadRow
    {
        std::unique_ptr<TParsedTransaction> transaction;
        uint8_t marks = 0; // TSourceEnd::TMark
    };
    // Reads one line: calls rowCallback for a row of cells and appends its
    // transactions to rows (null: none are made). False when the reading
    // ends before this line (the total line at the end).
    bool read(qsizetype line, const TParseRowCallback &rowCallback, std::vector<TReadRow> *rows);
    // After the last line; rows says whether rows were made.
    TSourceEnd finish(bool rows);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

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
