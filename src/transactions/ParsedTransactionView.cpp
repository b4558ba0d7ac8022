/*
 * Turns a parsed transaction into a row of display texts for a fixed seventeen-column journal
 * layout. All of it runs on one process-wide state holding two pattern sets (screen and export),
 * the header texts and the screen's yes/no words. Row calls SetFormats to copy the chosen set into
 * the current one, then ColumnValue formats each field with it. Header and RightColumns are built
 * lazily from ColumnNames and kept until RebuildHeader or Reset.
 */
#include "transactions/ParsedTransactionView.h"

#include "transactions/ColumnNames.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/PatternFormat.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct TFormatSet
{
    QString date;
    QString amount;
    QString price;
    QString quantity;
};

// The two sets share the date pattern and differ only by the leading ',' in each number pattern;
// each number pattern has a positive and a negative section split by ';'.
const TFormatSet kViewDefaults = {
    u"MM\"/\"DD\"/\"YYYY"_s, u",0.00;-,0.00"_s, u",0.000000;-,0.000000"_s, u",0.000000;-,0.000000"_s};
const TFormatSet kOutputDefaults = {
    u"MM\"/\"DD\"/\"YYYY"_s, u"0.00;-0.00"_s, u"0.000000;-0.000000"_s, u"0.000000;-0.000000"_s};

// current holds a copy of view or output made by SetFormats, and outputCurrent records which one
// so yesNo can pick its words; header and rightColumns stay empty until first asked for.
struct TViewState
{
    TFormatSet view = kViewDefaults;
    TFormatSet output = kOutputDefaults;
    TFormatSet current = kViewDefaults;
    std::optional<QStringList> header;
    std::optional<QStringList> rightColumns;
    bool outputCurrent = false;
    // The screen's yes/no words follow the interface language; exported text keeps these.
    QString yes = u"yes"_s;
    QString no = u"no"_s;
};

// A function-local static, so the state is created on first use.
TViewState &state()
{
    static TViewState s;
    return s;
}

QStringList buildHeader(const TColumnNames &n)
{
    return {n.RowNumber,     n.Date,          n.EntryNumber,  n.IsAdjustment,      n.AccountType,
            n.AccountName,   n.AccountNumber, n.Debit,        n.Credit,            n.Memo,
            n.Name,          n.NameType,      n.Billable,     n.Class,             n.ParentClass,
            n.ParentAccountName, n.ParentAccountNumber};
}

// Eleven fixed column texts come first, then every entry of ColumnNames().Split in its own order.
QStringList buildRightColumns()
{
    const TColumnNames &n = ColumnNames();
    QStringList right = {n.RowNumber,  n.Debit,      n.Credit,     n.Amount,
                         n.Price,      n.Rate,       n.Quantity,   n.Commission,
                         n.Withdrawal, n.Deposit,    n.Balance};
    for (const QString &split : n.Split)
        right << split;
    return right;
}

// Export always writes the literal "yes" and "no", while the screen uses the words given to
// SetViewYesNo.
QString yesNo(bool value)
{
    if (state().outputCurrent)
        return value ? u"yes"_s : u"no"_s;
    return value ? state().yes : state().no;
}

// Zero gives an empty cell, so a row with AmountIn 25 and AmountOut 0 fills the Debit column and
// leaves the Credit column blank.
QString amountOrEmpty(double value)
{
    return value == 0 ? QString() : formatNumberPattern(value, state().current.amount);
}

} // namespace

const QStringList &TParsedTransactionView::Header()
{
    if (!state().header)
        state().header = buildHeader(ColumnNames());
    return *state().header;
}

const QStringList &TParsedTransactionView::RightColumns()
{
    if (!state().rightColumns)
        state().rightColumns = buildRightColumns();
    return *state().rightColumns;
}

// Built once from a default TColumnNames rather than ColumnNames(), so these keys stay fixed even
// when RebuildHeader changes the displayed texts.
const QStringList &TParsedTransactionView::HeaderKeys()
{
    static const QStringList keys = buildHeader(TColumnNames());
    return keys;
}

// Needed after the column names change, since the cached lists are otherwise never refreshed.
void TParsedTransactionView::RebuildHeader()
{
    state().header = buildHeader(ColumnNames());
    state().rightColumns = buildRightColumns();
}

// Reuses the caller's list, so a loop over rows need not build a new one each time. The cell count
// is Header().size(), and each index matches a case in ColumnValue.
QStringList &TParsedTransactionView::Row(const TParsedTransaction &t, bool output, QStringList &row)
{
    row.clear();
    SetFormats(output);
    const qsizetype columns = Header().size();
    for (int n = 0; n < columns; ++n)
        row << ColumnValue(t, n);
    return row;
}

QStringList TParsedTransactionView::Row(const TParsedTransaction &t, bool output)
{
    QStringList row;
    Row(t, output, row);
    return row;
}

// Indices follow buildHeader's order; any index outside 0 to 16 gives an empty text.
QString TParsedTransactionView::ColumnValue(const TParsedTransaction &t, int n)
{
    switch (n) {
    case 0: return QString::number(t.Row());
    case 1: return formatDatePattern(t.Date(), state().current.date);
    case 2: return t.Entry();
    case 3: return yesNo(t.IsAdjustment());
    case 4: return t.AccountRawType();
    case 5: return t.AccountName();
    case 6: return t.AccountID();
    case 7: return amountOrEmpty(t.AmountIn());
    case 8: return amountOrEmpty(t.AmountOut());
    case 9: return t.Memo();
    case 10: return t.MappedPayee();
    case 11: return t.NameType();
    case 12: return yesNo(t.Billable());
    case 13: return t.RawClass();
    case 14: return t.ParentClass();
    case 15: return t.ParentAccountName();
    case 16: return t.ParentAccountID();
    default: return QString();
    }
}

void TParsedTransactionView::SetViewYesNo(const QString &yes, const QString &no)
{
    state().yes = yes;
    state().no = no;
}

// Copies the set by value, so a later Set*Format call only reaches current after the next
// SetFormats.
void TParsedTransactionView::SetFormats(bool output)
{
    state().current = output ? state().output : state().view;
    state().outputCurrent = output;
}

void TParsedTransactionView::SetViewDateFormat(const QString &s) { state().view.date = s; }
void TParsedTransactionView::SetViewAmountFormat(const QString &s) { state().view.amount = s; }
void TParsedTransactionView::SetViewPriceFormat(const QString &s) { state().view.price = s; }
void TParsedTransactionView::SetViewQuantityFormat(const QString &s) { state().view.quantity = s; }
void TParsedTransactionView::SetOutputDateFormat(const QString &s) { state().output.date = s; }
void TParsedTransactionView::SetOutputAmountFormat(const QString &s) { state().output.amount = s; }
void TParsedTransactionView::SetOutputPriceFormat(const QString &s) { state().output.price = s; }
void TParsedTransactionView::SetOutputQuantityFormat(const QString &s) { state().output.quantity = s; }

// Also drops the cached header and right-column lists, so they are rebuilt from ColumnNames on
// next use.
void TParsedTransactionView::Reset()
{
    state() = TViewState();
}
