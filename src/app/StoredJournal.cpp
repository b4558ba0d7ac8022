/*
 * Builds the journal to write from a session's packed rows without keeping every row as an object:
 * each walk reloads a row into one scratch transaction and fills it as the review list does. The
 * constructor makes a single pass that ticks rows into the session's PackedChecked and records
 * which rows become lines. Without a statement account it also works out journal order; with one,
 * it collects references, offset accounts and dates for orderStatementEntries. The forEach methods
 * then replay the rows in that order, and with a statement FillLines turns each row into a
 * statement line and an offset line that are reused for every row.
 */
#include "app/StoredJournal.h"

#include "app/ImportSession.h"
#include "app/StatementJournal.h"
#include "journal/QBJParser.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/RowStore.h"

TStoredJournal::TStoredJournal(TImportSession &session, bool leaveOutUnreadable)
    : FSession(session)
    , FPayeeCategoryRules(session.PayeeCategoryMapping.RuleLines())
    , FCategoryRules(session.CategoryMapping.RuleLines())
    , FScratch(std::make_unique<TParsedTransaction>())
{
    // The store is used here only for its size; rows are read through row(i).
    const TRowStore &store = *session.PackedRows();
    // As the review list ticks its rows: a statement row without a date (a
    // pending one) is not booked.
    const bool statementRows = session.conf().EntryField.isEmpty();
    const bool untickConverted = !session.History.IncludeConverted;
    // Whether a TStatementBook exists is decided once, here; every later branch only tests FBook.
    const TStatementChoices choices = session.EffectiveStatementChoices();
    if (choices.HasStatementAccount())
        FBook = std::make_unique<TStatementBook>(choices, FAccounts);
    // This first order only tells whether the rows already come in journal order; a second, keyed
    // one is built after the loop only when they do not.
    TJournalOrder order(TJournalOrder::TKeys::Dropped);
    QHash<uint32_t, QString> references; // of the checked rows that have one
    std::vector<double> dates;           // of the checked rows, for a statement's order
    std::vector<bool> &checked = session.PackedChecked;
    // Every row starts unticked, so each row skipped below stays unticked.
    checked.assign(size_t(store.size()), false);
    FLineRows.reserve(size_t(store.size()));
    if (FBook) {
        FOffsets.reserve(size_t(store.size()));
        dates.reserve(size_t(store.size()));
    }
    for (qsizetype i = 0; i < store.size(); ++i) {
        const TParsedTransaction &t = row(i);
        if (statementRows && IsUndatedRow(t)) {
            FUndatedRows << t.Row();
            continue;
        }
        if (untickConverted && session.PackedConvertedIn.contains(i))
            continue;
        // With leaveOutUnreadable an unreadable row goes to FLeftOutRows and is skipped; otherwise
        // it is noted in FUnreadableRows but still ticked and booked.
        if (!t.ReadFaults().isEmpty()) {
            (leaveOutUnreadable ? FLeftOutRows : FUnreadableRows).push_back(uint32_t(i));
            if (leaveOutUnreadable)
                continue;
        }
        checked[size_t(i)] = true;
        FBooksAmount = FBooksAmount || t.Amount() != 0;
        // line is the row's index in FLineRows; FOffsets, dates and the references hash are all
        // keyed by it, so they must be filled in this same step.
        const uint32_t line = uint32_t(FLineRows.size());
        FLineRows.push_back(uint32_t(i));
        if (!FBook) {
            order.add(t.Entry(), t.Date(), t.Row());
            continue;
        }
        const QString reference = TStatementBook::Reference(t);
        // Every checked row's reference is counted during this pass, before orderStatementEntries
        // asks OwnReference about any of them.
        FBook->CountReference(reference);
        if (!reference.isEmpty())
            references.insert(line, reference);
        FOffsets.push_back(FBook->OffsetAccount(t));
        dates.push_back(t.Date());
    }
    // The accounts FMerge kept while row() visited them are handed to the session's account
    // mapping.
    for (TParsedAccount *account : FMerge.kept())
        session.AddAccountMapping(account);
    if (FBook) {
        orderStatementEntries(references, dates);
    } else if (!order.isSorted()) {
        TJournalOrder sorting(TJournalOrder::TKeys::Kept);
        for (const uint32_t index : FLineRows) {
            const TParsedTransaction &t = row(index);
            sorting.add(t.Entry(), t.Date(), t.Row());
        }
        FOrder = sorting.order();
    }
}

TStoredJournal::~TStoredJournal()
{
    // The lines leave the accounts they post to before those go.
    FStatementLine.reset();
    FOffsetLine.reset();
    FScratch.reset();
    // The created accounts are deleted in reverse order of creation, after the lines and the
    // scratch row that may post to them.
    for (auto it = FAccounts.rbegin(); it != FAccounts.rend(); ++it)
        delete *it;
}

// Entry numbers go to the checked rows in review order, once every
// reference is counted; the two lines of an entry always sort together.
// Entries numbered in review order are mostly in journal order already.
void TStoredJournal::orderStatementEntries(const QHash<uint32_t, QString> &references,
                                           const std::vector<double> &dates)
{
    // A line whose reference the book accepts as its own gets 0 and keeps that reference as its
    // entry; every other line takes the book's next entry number.
    FEntryNumbers.reserve(FLineRows.size());
    for (uint32_t line = 0; line < FLineRows.size(); ++line) {
        const bool own = FBook->OwnReference(references.value(line));
        FEntryNumbers.push_back(own ? 0 : FBook->NextEntryNumber());
    }
    // The two key sets are tried in turn, and the first that finds the lines sorted ends with
    // FOrder empty. Only the Kept order is ever stored, so if neither is sorted FOrder comes from
    // the Kept pass.
    for (const TJournalOrder::TKeys keys : {TJournalOrder::TKeys::Dropped, TJournalOrder::TKeys::Kept}) {
        TJournalOrder order(keys);
        for (uint32_t line = 0; line < FLineRows.size(); ++line) {
            const int number = FEntryNumbers[line];
            // Rows are counted from 1 here, as row() numbers them.
            const int row = int(FLineRows[line]) + 1;
            if (number)
                order.addNumbered(number, dates[line], row);
            else
                order.add(references.value(line), dates[line], row);
        }
        if (order.isSorted())
            return;
        if (keys == TJournalOrder::TKeys::Kept)
            FOrder = order.order();
    }
}

// A row as the review list holds it: numbered by its place, its memo, payee
// and category filled as UpdateTransactionsView fills them, its account the
// one that stands for all of that label.
TParsedTransaction &TStoredJournal::row(qsizetype index)
{
    // load overwrites FScratch, so each call returns the same object: a caller must finish with
    // one row before it asks for the next.
    TParsedTransaction &t = FSession.PackedRows()->load(index, *FScratch);
    TReviewRow review{&t, true};
    FSession.FillTransactionListItem(review, FPayeeCategoryRules, FCategoryRules);
    // Row numbers start at 1: index 0 becomes row 1.
    t.SetRow(int(index) + 1);
    // visit gives the account that stands for this label; the row is switched only when that is a
    // different object.
    TParsedAccount *account = FMerge.visit(t.Account());
    if (account != t.Account())
        t.SwitchAccount(account);
    return t;
}

void TStoredJournal::forEachLine(const std::function<void(const TParsedTransaction &line)> &visit)
{
    forEachLineOfRow([&visit](const TParsedTransaction &line, const TParsedTransaction &) { visit(line); });
}

void TStoredJournal::forEachLineOfRow(
    const std::function<void(const TParsedTransaction &line, const TParsedTransaction &row)> &visit)
{
    // The pair of lines is created on the first walk, and only when there is a statement.
    if (FBook && !FStatementLine) {
        FStatementLine = std::make_unique<TParsedTransaction>();
        FOffsetLine = std::make_unique<TParsedTransaction>();
    }
    for (size_t position = 0; position < FLineRows.size(); ++position) {
        // FOrder maps a journal position to an index into FLineRows, and that same index reads
        // FEntryNumbers and FOffsets.
        const size_t line = FOrder.empty() ? position : size_t(FOrder[position]);
        const TParsedTransaction &t = row(FLineRows[line]);
        if (!FBook) {
            visit(t, t);
            continue;
        }
        const int number = FEntryNumbers[line];
        // A nonzero number is written as the entry; 0 means the row's own reference is the entry.
        const QString entry = number ? QString::number(number) : TStatementBook::Reference(t);
        FBook->FillLines(t, entry, FOffsets[line], *FStatementLine, *FOffsetLine);
        // visit runs twice per row, statement line first and then offset line, each paired with
        // the same source row.
        visit(*FStatementLine, t);
        visit(*FOffsetLine, t);
    }
}

void TStoredJournal::forEachRow(const std::function<void(const TParsedTransaction &row)> &visit)
{
    // Every row in the store is walked, including unticked, undated and left-out ones.
    const qsizetype rows = FSession.PackedRows()->size();
    for (qsizetype i = 0; i < rows; ++i)
        visit(row(i));
}

void TStoredJournal::forEachOf(const std::vector<uint32_t> &rows,
                               const std::function<void(const TParsedTransaction &)> &visit)
{
    for (const uint32_t index : rows)
        visit(row(index));
}

void TStoredJournal::forEachUnreadableRow(const std::function<void(const TParsedTransaction &row)> &visit)
{
    forEachOf(FUnreadableRows, visit);
}

void TStoredJournal::forEachLeftOutRow(const std::function<void(const TParsedTransaction &row)> &visit)
{
    forEachOf(FLeftOutRows, visit);
}
