#pragma once

#include "app/AccountMerge.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TImportSession;
class TParsedAccount;
class TParsedTransaction;
class TStatementBook;

// The journal of the rows a session holds packed (TImportSession::PackRows):
// the journal PrepareTransactionList makes of the review rows, made of rows
// that never all stand as objects. Each row is unpacked when it is walked and
// then made what the review list makes it (numbered, filled from the value
// grids, its account merged by label); a statement account makes each checked
// row an entry of two lines. What has to be known across the whole file is
// kept per row in a few numbers: the check mark, the row's place in journal
// order and, for a statement, its entry number and offset account.
class TStoredJournal
{
public:
    // What leaves a row out besides a missing date: the rows the history
    // found converted before (the session's PackedConvertedIn) are unticked
    // as the review list unticks them; with leaveOutUnreadable, so are the
    // ticked rows with cells that cannot be read (a forced run).
    //
    // Walks the rows once in review order, ticks them (into the session's
    // PackedChecked), numbers the accounts as the account mapping does and,
    // with a statement account, creates the accounts the entries post to.
    TStoredJournal(TImportSession &session, bool leaveOutUnreadable);
    ~TStoredJournal();
    TStoredJournal(const TStoredJournal &) = delete;
    TStoredJournal &operator=(const TStoredJournal &) = delete;

    // No line to write: no row is checked.
    bool isEmpty() const { return FLineRows.empty(); }
    // Some checked row has an amount to book.
    bool booksAmount() const { return FBooksAmount; }
    // Every line in journal order; each is gone once visit returns.
    void forEachLine(const std::function<void(const TParsedTransaction &line)> &visit);
    // The same, each line with the row it is made of (the row itself when
    // there is no statement account).
    void forEachLineOfRow(
        const std::function<void(const TParsedTransaction &line, const TParsedTransaction &row)> &visit);
    // Every row in review order, checked or not, as the review list shows it.
    void forEachRow(const std::function<void(const TParsedTransaction &row)> &visit);
    // The checked rows with cells that cannot be read (none when they were
    // left out), and the rows left out for them, in review order.
    void forEachUnreadableRow(const std::function<void(const TParsedTransaction &row)> &visit);
    void forEachLeftOutRow(const std::function<void(const TParsedTransaction &row)> &visit);
    // The rows without a date left unticked (not booked), in review order.
    const QList<int> &UndatedRows() const { return FUndatedRows; }

private:
    TParsedTransaction &row(qsizetype index);
    void forEachOf(const std::vector<uint32_t> &rows, const std::function<void(const TParsedTransaction &)> &visit);
    void orderStatementEntries(const QHash<uint32_t, QString> &references, const std::vector<double> &dates);

    TImportSession &FSession;
    QStringList FPayeeCategoryRules;
    QStringList FCategoryRules;
    std::unique_ptr<TParsedTransaction> FScratch; // the row being walked
    TAccountMerge FMerge;
    std::vector<uint32_t> FLineRows;  // the checked rows, in review order
    std::vector<qsizetype> FOrder;    // positions in FLineRows, in journal order; empty: in place
    QList<int> FUndatedRows;
    std::vector<uint32_t> FUnreadableRows;
    std::vector<uint32_t> FLeftOutRows;
    bool FBooksAmount = false;
    // A statement: the accounts created for it, each checked row's offset
    // account and entry number (0: its own reference), the pair of lines
    // the entries are made in.
    std::vector<TParsedAccount *> FAccounts;
    std::unique_ptr<TStatementBook> FBook;
    std::vector<TParsedAccount *> FOffsets;
    std::vector<int> FEntryNumbers;
    std::unique_ptr<TParsedTransaction> FStatementLine;
    std::unique_ptr<TParsedTransaction> FOffsetLine;
};
