#include "app/ReviewColumns.h"

#include "app/ImportSession.h"
#include "app/ReviewRows.h"
#include "transactions/ParsedTransaction.h"

#include <QSet>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// A statement's list reads like the statement: these lead, in this order.
const QStringList kStatementLead = {u"Row #"_s, u"Date"_s, u"Name (Payee/r)"_s, u"Memo"_s};
// The money columns, which the statement's lead ends with (in table order).
const QStringList kMoneyColumns = {u"Debit"_s, u"Credit"_s, u"Amount"_s, u"Withdrawal"_s, u"Deposit"_s};
// Columns of the rows' own accounts: a statement's rows are booked to the
// statement account, so these only show the number they were given.
const QStringList kAccountColumns = {u"Account Type"_s, u"Account Name"_s, u"Account #"_s};

// Columns only a journal fills, with what fills a row's cell. Those of the
// row's account are read once per account: a million rows share a handful.
struct TJournalOnlyColumn
{
    QString key;
    bool ofAccount;
    bool (*filled)(const TParsedTransaction &t);
};
const TJournalOnlyColumn kJournalOnlyColumns[] = {
    {u"Entry No."_s, false, [](const TParsedTransaction &t) { return !t.Entry().isEmpty(); }},
    {u"Is adjustment?"_s, false, [](const TParsedTransaction &t) { return t.IsAdjustment(); }},
    {u"Account Type"_s, true, [](const TParsedTransaction &t) { return !t.AccountRawType().isEmpty(); }},
    {u"Account Name"_s, true, [](const TParsedTransaction &t) { return !t.AccountName().isEmpty(); }},
    {u"Account #"_s, true, [](const TParsedTransaction &t) { return !t.AccountID().isEmpty(); }},
    {u"Billable?"_s, false, [](const TParsedTransaction &t) { return t.Billable(); }},
    {u"Class"_s, false, [](const TParsedTransaction &t) { return !t.RawClass().isEmpty(); }},
    {u"Parent Class"_s, false, [](const TParsedTransaction &t) { return !t.ParentClass().isEmpty(); }},
    {u"Parent Acc. Name"_s, true, [](const TParsedTransaction &t) { return !t.ParentAccountName().isEmpty(); }},
    {u"Parent Acc. #"_s, true, [](const TParsedTransaction &t) { return !t.ParentAccountID().isEmpty(); }},
};

const TJournalOnlyColumn *journalOnlyColumn(const QString &key)
{
    for (const TJournalOnlyColumn &column : kJournalOnlyColumns)
        if (key.compare(column.key, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// An offset account column, however it is named beyond this.
const QString kOffsetPrefix = u"Offset"_s;

bool isOffsetColumn(const QString &key)
{
    return key.startsWith(kOffsetPrefix, Qt::CaseInsensitive);
}

bool contains(const QStringList &list, const QString &key)
{
    return list.contains(key, Qt::CaseInsensitive);
}

// Model columns in the order they show, before the offset column moves.
QList<int> baseOrder(const QStringList &keys, bool statement)
{
    QList<int> order;
    if (statement) {
        for (const QString &lead : kStatementLead)
            if (const int at = int(keys.indexOf(lead)); at >= 0)
                order << at;
        for (int column = 0; column < keys.size(); ++column)
            if (contains(kMoneyColumns, keys[column]))
                order << column;
    }
    for (int column = 0; column < keys.size(); ++column)
        if (!order.contains(column))
            order << column;
    return order;
}

// The offset account columns go right after the last money column shown
// before them, or stay where they are without one.
void placeOffsetColumns(const QStringList &keys, QList<int> &order)
{
    QList<int> offsets;
    for (int column : std::as_const(order))
        if (isOffsetColumn(keys[column]))
            offsets << column;
    if (offsets.isEmpty())
        return;
    for (int column : std::as_const(offsets))
        order.removeOne(column);
    qsizetype after = -1;
    for (qsizetype at = 0; at < order.size(); ++at)
        if (contains(kMoneyColumns, keys[order[at]]))
            after = at;
    if (after < 0)
        after = order.size() - 1;
    for (qsizetype i = 0; i < offsets.size(); ++i)
        order.insert(after + 1 + i, offsets[i]);
}

} // namespace

void TReviewColumnChoices::Choose(const QString &key, bool shown)
{
    Shown.removeAll(key);
    Hidden.removeAll(key);
    (shown ? Shown : Hidden) << key;
}

bool IsJournalOnlyColumn(const QString &key)
{
    return journalOnlyColumn(key) != nullptr;
}

namespace {

struct TOpenColumn
{
    int column;
    const TJournalOnlyColumn *rule;
};

// Marks the columns of open that the row fills, and takes them out of open.
void markFilled(const TParsedTransaction &t, QList<TOpenColumn> &open, QList<bool> &inUse)
{
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open[i].rule->filled(t)) {
            inUse[open[i].column] = true;
            open.removeAt(i);
        }
    }
}

} // namespace

QList<bool> ReviewColumnsInUse(const QList<TReviewRow> &rows, const QStringList &keys)
{
    QList<bool> inUse(keys.size(), true);
    QList<TOpenColumn> rowOpen;     // journal-only columns no row has filled yet
    QList<TOpenColumn> accountOpen; // the same, for the columns of the row's account
    for (int column = 0; column < keys.size(); ++column)
        if (const TJournalOnlyColumn *rule = journalOnlyColumn(keys[column])) {
            inUse[column] = false;
            (rule->ofAccount ? accountOpen : rowOpen) << TOpenColumn{column, rule};
        }
    QSet<const TParsedAccount *> accountsRead;
    const TParsedAccount *lastAccount = nullptr;
    for (const TReviewRow &row : rows) {
        if (rowOpen.isEmpty() && accountOpen.isEmpty())
            break;
        if (!row.Transaction)
            continue;
        const TParsedTransaction &t = *row.Transaction;
        markFilled(t, rowOpen, inUse);
        const TParsedAccount *account = t.Account();
        if (accountOpen.isEmpty() || (account == lastAccount && account) || accountsRead.contains(account))
            continue;
        lastAccount = account;
        accountsRead.insert(account);
        markFilled(t, accountOpen, inUse);
    }
    return inUse;
}

QList<bool> ReviewColumnsInUse(const TImportSession &session)
{
    QList<bool> inUse = ReviewColumnsInUse(session.ReviewRows(), ReviewColumnKeys());
    inUse[ReviewOffsetColumn()] = session.HasOffsetAccounts();
    return inUse;
}

TReviewColumnLayout DecideReviewColumns(const QStringList &keys, const QList<bool> &inUse, bool statement,
                                        const TReviewColumnChoices &choices)
{
    TReviewColumnLayout layout;
    layout.Order = baseOrder(keys, statement);
    placeOffsetColumns(keys, layout.Order);
    layout.Hidden.resize(keys.size());
    for (int column = 0; column < keys.size(); ++column) {
        const QString &key = keys[column];
        const bool empty = column < inUse.size() && !inUse[column];
        bool hidden = ((IsJournalOnlyColumn(key) || isOffsetColumn(key)) && empty)
                      || (statement && contains(kAccountColumns, key));
        if (choices.Shown.contains(key))
            hidden = false;
        else if (choices.Hidden.contains(key))
            hidden = true;
        layout.Hidden[column] = hidden;
    }
    return layout;
}

int StartingColumnWidth(int contentWidth, int headerWidth, int viewWidth)
{
    // Two fifths of the view leave room for the date, the payee and the amounts.
    constexpr int kSmallestLimit = 120;
    const int limit = std::max(viewWidth * 2 / 5, kSmallestLimit);
    return std::max(headerWidth, std::min(contentWidth, limit));
}

QList<int> FitColumnWidths(QList<int> widths, const QList<int> &headerWidths, int viewWidth)
{
    QList<int> least(widths.size());
    for (qsizetype i = 0; i < widths.size(); ++i)
        least[i] = std::min(widths[i], std::max(headerWidths.value(i), viewWidth / 5));
    // The total with every column capped at cap (none below its least).
    const auto total = [&](int cap) {
        qint64 sum = 0;
        for (qsizetype i = 0; i < widths.size(); ++i)
            sum += std::max(least[i], std::min(widths[i], cap));
        return sum;
    };
    const int widest = widths.isEmpty() ? 0 : *std::max_element(widths.cbegin(), widths.cend());
    if (total(widest) <= viewWidth)
        return widths;
    // The largest cap that fits, found by halving: the widest give way first.
    int fits = 0;
    for (int low = 0, high = widest; low <= high;) {
        const int cap = low + (high - low) / 2;
        if (total(cap) <= viewWidth) {
            fits = cap;
            low = cap + 1;
        } else {
            high = cap - 1;
        }
    }
    for (qsizetype i = 0; i < widths.size(); ++i)
        widths[i] = std::max(least[i], std::min(widths[i], fits));
    return widths;
}
