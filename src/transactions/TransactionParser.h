#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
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

// The 0-based line the table starts at (its header, or its first row): the
// lines above it are titles.
qsizetype TableLine(const TCSVConfig &config);

// The rows a source's reading makes, kept the way its reader's caller keeps
// rows (a list of transactions, packed rows).
class TReadRows
{
public:
    virtual ~TReadRows() = default;
    // Every row held, those of earlier sources first.
    virtual qsizetype size() const = 0;
    // The next row, numbered by its place; marks are TSourceEnd's.
    virtual void add(std::unique_ptr<TParsedTransaction> row, uint8_t marks) = 0;
    virtual uint8_t marks(qsizetype index) const = 0;
    // The last row is no transaction after all: it goes.
    virtual void dropLast() = 0;
};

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
        RowNeutral = 8,      // its type names neither side
    };

    TSourceEnd();
    ~TSourceEnd();
    TSourceEnd(TSourceEnd &&) noexcept;
    TSourceEnd &operator=(TSourceEnd &&) noexcept;

    // False when apply changes no row with these marks.
    bool changes(uint8_t marks) const;
    // Row index (of all rows held) with its marks; true when it changed the row.
    bool apply(TParsedTransaction &t, qsizetype index, uint8_t marks);

private:
    friend class TSourceRowReader;
    bool FCreditsToMoneyIn = false;
    QList<qsizetype> FNeutralDebits; // rows whose neutral type takes the debit side, ascending
    const std::array<QString, 2> *FFlagPair = nullptr;
    bool FReverseUnmarked = false;
    std::unique_ptr<TDateRunReader> FDates;
    QString FDateColumn; // dates that cannot be read are named with it
};

// One source's lines into rows, a line at a time: the reading
// ParseTransactions does, for callers that keep the rows their own way. Read
// each line from firstLine to lastLine (until read returns false), then
// finish, and hand every row of the source to the end's apply.
class TSourceRowReader
{
public:
    // Removes leading blank lines and gives the column names to header (may
    // be null) and headerCallback (may be empty). Without rows (a preview)
    // only the callbacks run.
    TSourceRowReader(QStringList &lines, const TCSVConfig &config, QStringList *header, const QString &fileName,
                     const TParseHeaderCallback &headerCallback, TReadRows *rows);
    ~TSourceRowReader();
    TSourceRowReader(const TSourceRowReader &) = delete;
    TSourceRowReader &operator=(const TSourceRowReader &) = delete;

    // The lines to read, in order.
    qsizetype firstLine() const;
    qsizetype lastLine() const;
    // Reads one line: calls rowCallback for a row of cells and adds its
    // transactions to the rows. False when the reading ends before this
    // line (the total line at the end).
    bool read(qsizetype line, const TParseRowCallback &rowCallback);
    // The lines before this one are not read again, whatever comes, and the
    // source will end with rows: a caller may give them back.
    qsizetype settledLine();
    // After the last line: drops the balance and total rows at the end.
    TSourceEnd finish();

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
