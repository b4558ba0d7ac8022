/*
 * Turns one CSV row into a TParsedTransaction. The constructor resolves every configured column
 * name of the mapping to a header position once, and fill then runs a fixed chain of readers over
 * the row's cells. The order of that chain matters. The debit/credit type is read before the
 * amount, because the amount's sign depends on it. The amount is read before the payee, because
 * the payee's name type falls back on the sign. The account is read before the parent account,
 * which borrows the account's raw type. A mapping that names a credit account makes sides() ask
 * for each row to be filled twice, once per side.
 */
#include "transactions/TransactionRowParser.h"

#include "mapping/CSVConfig.h"
#include "services/Clock.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/MemoText.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/TextCleanup.h"
#include "transactions/TransactionWords.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Case-insensitive linear scan in which the first match wins, so a duplicated header name always
// maps to its leftmost column. Returns -1 when no header matches.
int headerIndex(const QString &columnName, const QStringList &header)
{
    for (int i = 0; i < header.size(); ++i)
        if (header.at(i).compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TMappedColumn mapColumn(const QString &columnName, const QStringList &header)
{
    TMappedColumn column;
    // set only records that the mapping names a column; index stays -1 when the header lacks it,
    // so cell() returns empty. The difference matters: readDate falls back to today only when the
    // column is unset, while readNumbers still writes a value for a set but missing column.
    column.set = !columnName.isEmpty();
    if (column.set)
        column.index = headerIndex(columnName, header);
    return column;
}

bool inWordList(const QString &list, const QString &value)
{
    // The value matches only where a comma sits on each side of it, so the list needs a comma
    // before and after every entry that should match. This is why completeInvestment prepends one.
    // With a list ",DR,CR,", "DR" matches but "D" does not.
    return list.contains(u',' + value + u',');
}

void storeSignedAmount(TParsedTransaction &t, double value)
{
    // Splits a signed amount into two non-negative sides: -12.5 gives out 12.5 and in 0, while
    // zero counts as money in with 0.
    if (value < 0) {
        t.SetAmountOut(-value);
        t.SetAmountIn(0);
    } else {
        t.SetAmountOut(0);
        t.SetAmountIn(value);
    }
}

double todayWithoutTime()
{
    // Day count from 30 Dec 1899, the same scale that t.Date() holds, so 1 Jan 1900 gives 2. It is
    // computed once per parser, in the constructor.
    return double(QDate(1899, 12, 30).daysTo(Clock().Today()));
}

} // namespace

QString UnreadableCellIssue(const QString &issueText, const QString &cell, const QString &column)
{
    const qsizetype shown = TransactionWords::UnreadableCellShown;
    // A long cell is cut to UnreadableCellShown characters plus "...". arg fills the issue text's
    // two lowest placeholders with the shown text and then the column name.
    const QString text = cell.size() > shown ? cell.left(shown) + u"..."_s : cell;
    return issueText.arg(text, column);
}

namespace {

// The entries of a comma-delimited word list, looked up instead of searched:
// every row of a file with an indicator column asks.
QSet<QString> entriesOf(const QString &list)
{
    // SkipEmptyParts drops the empty pieces that a list's leading and trailing commas would
    // produce.
    const QStringList words = list.split(u',', Qt::SkipEmptyParts);
    return QSet<QString>(words.begin(), words.end());
}

// The whole upper-cased text is a word of the list, or (for bilingual flags
// such as "借 Dr") its first word is. A text holding commas is searched in
// the list itself, as it may span entries.
bool isListedWord(const QString &list, const QSet<QString> &entries, const QString &upper)
{
    // The set holds single entries only, so a text containing a comma can match only through the
    // substring search.
    if (upper.contains(u','))
        return inWordList(list, upper);
    if (entries.contains(upper))
        return true;
    // space > 0 keeps a leading space from testing an empty first word; for "借 DR" the first word
    // "借" is looked up.
    const qsizetype space = upper.indexOf(u' ');
    return space > 0 && entries.contains(upper.first(space));
}

} // namespace

bool IsDebitTypeText(const QString &typeText)
{
    // Built once on first call and shared by every parser afterwards.
    static const QSet<QString> entries = entriesOf(TransactionWords::DebitWords);
    const QString upper = typeText.toUpper();
    int code = 0;
    // An integer text counts as a debit when it is at least FirstDebitCode; a smaller code matches
    // neither this function nor IsCreditTypeText.
    return isListedWord(TransactionWords::DebitWords, entries, upper)
        || (isIntegerText(upper, &code) && code >= TransactionWords::FirstDebitCode);
}

bool IsCreditTypeText(const QString &typeText)
{
    static const QSet<QString> entries = entriesOf(TransactionWords::CreditWords);
    return isListedWord(TransactionWords::CreditWords, entries, typeText.toUpper());
}

namespace {

QString checkNumberOf(const QString &cell)
{
    // Quote characters are removed first. If ExtractCheckNumber finds nothing, the unquoted text
    // itself becomes the check number.
    QString text = cell;
    text.remove(u'\'');
    text.remove(u'"');
    const QString extracted = ExtractCheckNumber(text);
    return extracted.isEmpty() ? text : extracted;
}

// Only a name type before a slash is one: payees such as
// "APL*ITUNES.COM/BILL" keep their whole text.
bool isNameTypeWord(const QString &text)
{
    return std::any_of(TransactionWords::NameTypeWords.begin(), TransactionWords::NameTypeWords.end(),
                       [&text](const QString &word) { return word.compare(text, Qt::CaseInsensitive) == 0; });
}

QString currencyCode(const QString &cell)
{
    // A three-character, non-integer cell is kept as a currency code, so "USD" stays while "840"
    // or "US Dollar" gives empty.
    return cell.size() == 3 && !isIntegerText(cell) ? cell : QString();
}

QString securityNameFromMemo(const QString &rawMemo)
{
    // The first occurrence of each end marker is replaced by "@", and the name is the upper-cased,
    // trimmed text before the first "@". A literal "@" in the memo ends the name too, and no
    // marker gives empty.
    QString upper = rawMemo.toUpper();
    for (const QString &end : TransactionWords::SecurityNameEnds) {
        const qsizetype at = upper.indexOf(end);
        if (at >= 0)
            upper.replace(at, end.size(), u"@"_s);
    }
    const qsizetype at = upper.indexOf(u'@');
    return at < 0 ? QString() : upper.left(at).trimmed();
}

QString normalisedAction(const QString &action)
{
    // Sell and buy synonyms are matched exactly after upper-casing and map to the canonical
    // actions; any other text comes back unchanged, in its original case.
    const QString upper = action.toUpper();
    if (std::find(TransactionWords::SellWords.begin(), TransactionWords::SellWords.end(), upper)
        != TransactionWords::SellWords.end())
        return TransactionWords::SellAction;
    if (std::find(TransactionWords::BuyWords.begin(), TransactionWords::BuyWords.end(), upper)
        != TransactionWords::BuyWords.end())
        return TransactionWords::BuyAction;
    return action;
}

// Fills in the investment fields a row implies: the security from the memo,
// the action from the type column or the amount's sign, absolute figures.
void completeInvestment(TParsedTransaction &t)
{
    // The memo supplies the security only when no security column filled it.
    if (t.SecurityName().isEmpty() && !t.RawMemo().isEmpty()) {
        const QString security = securityNameFromMemo(t.RawMemo());
        if (!security.isEmpty())
            t.SetSecurityName(security);
    }
    // Whole entries only, so a type text such as "UY" names no action.
    if (t.InvestmentAction().isEmpty() && !t.TransType().isEmpty()
        && inWordList(u","_s + TransactionWords::InvestmentActions, t.TransType().toUpper()))
        t.SetInvestmentAction(t.TransType());
    // Normalising after both sources means actions from a column and from the type text end up
    // with the same canonical names.
    const QString action = normalisedAction(t.InvestmentAction());
    if (action != t.InvestmentAction())
        t.SetInvestmentAction(action);
    // With a security but still no action, the sign decides: a positive amount is a buy, a
    // negative one a sell, and zero leaves the action empty.
    if (!t.SecurityName().isEmpty() && t.InvestmentAction().isEmpty()) {
        if (t.Amount() > 0)
            t.SetInvestmentAction(TransactionWords::BuyAction);
        else if (t.Amount() < 0)
            t.SetInvestmentAction(TransactionWords::SellAction);
    }
    // Direction is carried by the action, so quantity and price are kept absolute.
    t.SetQuantity(std::fabs(t.Quantity()));
    t.SetPrice(std::fabs(t.Price())); // stores a computed price
}

} // namespace

QString TMappedColumn::cell(const QStringList &cells) const
{
    // The bounds check covers both an unresolved index of -1 and a ragged row shorter than the
    // header, which yield empty instead of reading out of range.
    return index >= 0 && index < cells.size() ? cells.at(index).trimmed() : QString();
}

// In/out flags: FInOutSameColumn needs both names equal and non-empty. FInOutDiffer is true
// whenever they differ, which includes only one of them being configured; with both empty, both
// flags are false.
TRowParser::TRowParser(const QStringList &header, const TCSVConfig &config, const QString &fileName)
    : FFileName(fileName)
    , FHeader(header)
    , FToday(todayWithoutTime())
    , FDate(mapColumn(config.DateField, header))
    , FCheck(mapColumn(config.CheckField, header))
    , FAmount(mapColumn(config.AmountField, header))
    , FAmountIn(mapColumn(config.AmountInField, header))
    , FAmountOut(mapColumn(config.AmountOutField, header))
    , FReference(mapColumn(config.ReferenceField, header))
    , FReference2(mapColumn(config.Reference2Field, header))
    , FAccount(mapColumn(config.AccountField, header))
    , FAccountID(mapColumn(config.AccountIDField, header))
    , FAccountType(mapColumn(config.AccountTypeField, header))
    , FAddress(mapColumn(config.AddressField, header))
    , FCategory(mapColumn(config.CategoryField, header))
    , FTag(mapColumn(config.TagField, header))
    , FClass(mapColumn(config.ClassField, header))
    , FIIFType(mapColumn(config.IIFTypeField, header))
    , FCleared(mapColumn(config.ClearedField, header))
    , FReimbursed(mapColumn(config.ReimbursedField, header))
    , FInvestmentAction(mapColumn(config.InvestmentActionField, header))
    , FSecurityName(mapColumn(config.SecurityNameField, header))
    , FPrice(mapColumn(config.PriceField, header))
    , FQuantity(mapColumn(config.QuantityField, header))
    , FCommission(mapColumn(config.CommissionField, header))
    , FAmountTransferred(mapColumn(config.AmountTransferredField, header))
    , FCurrency(mapColumn(config.CurrencyField, header))
    , FBankID(mapColumn(config.BankIDField, header))
    , FColumnType(mapColumn(config.ColumnTypeField, header))
    , FBalance(mapColumn(config.BalanceField, header))
    , FName(mapColumn(config.NameField, header))
    , FNameType(mapColumn(config.NameTypeField, header))
    , FEntry(mapColumn(config.EntryField, header))
    , FAdjustment(mapColumn(config.AdjustmentField, header))
    , FBillable(mapColumn(config.BillableField, header))
    , FParentAccountName(mapColumn(config.ParentAccountNameField, header))
    , FParentAccountID(mapColumn(config.ParentAccountIDField, header))
    , FParentAccountType(mapColumn(config.ParentAccountTypeField, header))
    , FParentClass(mapColumn(config.ParentClassField, header))
    , FInvItem(mapColumn(config.InvItemFIeld, header))
    , FTicker(mapColumn(config.TickerField, header))
    , FCreditAccount(mapColumn(config.CreditAccountField, header))
    , FInOutSameColumn(config.AmountInField == config.AmountOutField && !config.AmountInField.isEmpty())
    , FInOutDiffer(config.AmountInField != config.AmountOutField)
    , FDates(config.CDateFormat)
{
    readMemoColumns(config, header);
    const std::array<const QString *, 8> splitFields = {
        &config.Split1Field, &config.Split2Field, &config.Split3Field, &config.Split4Field,
        &config.Split5Field, &config.Split6Field, &config.Split7Field, &config.Split8Field};
    // Slot n of FSplits later becomes split category n + 1, so the order Split1..Split8 is
    // significant.
    for (size_t n = 0; n < splitFields.size(); ++n)
        FSplits[n] = {mapColumn(*splitFields[n], header), *splitFields[n]};
}

namespace {

// "Description1" continues in "Description2", "Description3", ...; generated
// names ("Field1") do not.
QList<int> continuationColumns(const QString &memo, const QStringList &header)
{
    QList<int> continuations;
    // Only names ending in '1' that do not start with "Field" get continuations. The scan runs
    // base2, base3, ... and stops at the first gap, so "Note1" with a header holding only "Note3"
    // gets none.
    if (!memo.endsWith(u'1') || memo.startsWith(u"Field"_s))
        return continuations;
    const QString base = memo.left(memo.size() - 1);
    for (int k = 2;; ++k) {
        const int index = headerIndex(base + QString::number(k), header);
        if (index < 0)
            break;
        continuations << index;
    }
    return continuations;
}

} // namespace

void TRowParser::readMemoColumns(const TCSVConfig &config, const QStringList &header)
{
    for (const QString &memo : MemoColumns(config)) {
        // FMemoSet turns on once any memo column is configured, even when none of them is found in
        // the header.
        FMemoSet = true;
        const int index = headerIndex(memo, header);
        // A header position already taken is skipped, so two configured names resolving to one
        // column do not double its text.
        if (index < 0 || std::any_of(FMemoColumns.begin(), FMemoColumns.end(),
                                     [index](const TMemoColumn &c) { return c.index == index; }))
            continue;
        FMemoColumns.append({index, continuationColumns(memo, header)});
    }
    // Sorting gives header order whatever order the configuration lists the memo columns in.
    std::sort(FMemoColumns.begin(), FMemoColumns.end(),
              [](const TMemoColumn &a, const TMemoColumn &b) { return a.index < b.index; });
}

QList<TRowSide> TRowParser::sides() const
{
    // A configured credit-account column makes each row book as two lines; otherwise one.
    if (FCreditAccount.set)
        return {TRowSide::Debit, TRowSide::Credit};
    return {TRowSide::Whole};
}

bool TRowParser::fill(const QStringList &cells, TParsedTransaction &t, TRowSide side) const
{
    readDate(cells, t);
    // The type must come before the amount readers, which force the sign from TransactionType().
    readDebitCreditType(cells, t);
    readCheckAndReferences(cells, t);
    if (side == TRowSide::Whole)
        readAmount(cells, t);
    else
        readSideAmount(cells, t, side);
    // The raw name is set here, before readSplits copies it into each split part.
    if (const QString name = FName.cell(cells); !name.isEmpty())
        t.SetRawName(name);
    readMemo(cells, t);
    readClass(cells, t);
    readTexts(cells, t);
    readSecurity(cells, t);
    readNumbers(cells, t);
    readPayee(cells, t);
    readEntryAndFlags(cells, t);
    readAccount(cells, t, side);
    readParentAccount(cells, t);
    readSplits(cells, t);
    // Investment completion runs only when a price or quantity was read as non-zero.
    if (t.Price() != 0 || t.Quantity() != 0)
        completeInvestment(t);
    // Both rejections run after every reader, since each needs the date, the amount and the faults
    // already filled in.
    if (isNoteLine(cells, t) || !sideBooks(cells, t, side))
        return false;
    // A row whose amount cannot be read stays, to be named rather than lost.
    const bool unreadable = !t.ReadFaults().isEmpty();
    // Without a date column every row gets today's date, so such a row passes this test whenever
    // it is touched.
    return t.isTouched() && (unreadable || t.Date() != 0 || t.Amount() != 0 || t.Quantity() != 0);
}

bool TRowParser::writesDecimalComma(const QStringList &cells) const
{
    // Any of the three money columns written with a decimal comma is enough.
    for (const TMappedColumn *money : {&FAmount, &FAmountIn, &FAmountOut})
        if (WrittenWithDecimalComma(money->cell(cells)))
            return true;
    return false;
}

TAmountMark TRowParser::signedAmountMark(const QStringList &cells, const TParsedTransaction &t) const
{
    // A type column has already fixed the sign, so no mark applies. With separate in/out columns
    // there is no signed amount, and the result is None too.
    if (t.TransactionType() != 0)
        return TAmountMark::None;
    if (FAmount.set)
        return AmountBankMark(FAmount.cell(cells));
    if (FInOutSameColumn)
        return AmountBankMark(FAmountIn.cell(cells));
    return TAmountMark::None;
}

// A footer, total or note line: text where the date goes, and no amount
// that reads without skipping text ("FOOTER ROW TEST 2" is no amount of 2).
bool TRowParser::isNoteLine(const QStringList &cells, const TParsedTransaction &t) const
{
    // A row counts as a note only when a date column is mapped, its date failed to read, and its
    // date cell holds text. Any money cell that reads as an amount saves the row.
    if (!FDate.set || t.Date() != 0 || FDate.cell(cells).isEmpty())
        return false;
    for (const TMappedColumn *money : {&FAmount, &FAmountIn, &FAmountOut})
        if (IsAmount(CleanAmountText(money->cell(cells))))
            return false;
    return true;
}

void TRowParser::readDate(const QStringList &cells, TParsedTransaction &t) const
{
    // With no date column, every row is dated today.
    if (!FDate.set) {
        t.SetDate(FToday);
        return;
    }
    double date = 0;
    const bool valid = FDates.read(FDate.cell(cells), date);
    // The raw date text is kept even when the read fails. FDates is mutable because read updates
    // its state from these const methods.
    t.SetRawDate(FDates.text());
    if (valid)
        t.SetDate(date);
}

void TRowParser::readDebitCreditType(const QStringList &cells, TParsedTransaction &t) const
{
    const QString type = FColumnType.cell(cells);
    if (type.isEmpty())
        return;
    t.SetTransType(type);
    // Any non-empty type text that is not a debit becomes type 2, including text IsCreditTypeText
    // would not recognise.
    t.SetTransactionType(IsDebitTypeText(type) ? 1 : 2);
}

void TRowParser::readCheckAndReferences(const QStringList &cells, TParsedTransaction &t) const
{
    const QString check = FCheck.cell(cells);
    // A check cell of "0" counts as no check number.
    if (!check.isEmpty() && check != u"0"_s)
        t.SetCheckNum(checkNumberOf(check));
    const QString reference = FReference.cell(cells);
    if (!reference.isEmpty())
        t.SetReference(reference);
    const QString reference2 = FReference2.cell(cells);
    if (!reference2.isEmpty())
        t.SetReference2(reference2);
}

// Lenient amount reading; false leaves the field alone. A cell holding
// something that is no amount is noted on the row.
bool TRowParser::readAmountCell(const TMappedColumn &column, const QStringList &cells, TParsedTransaction &t,
                                double &value) const
{
    const QString cell = column.cell(cells);
    // Three outcomes: Amount returns true, Empty returns false silently, and Unreadable records a
    // fault naming the column's header before returning false. FHeader.value gives an empty name
    // when the index is -1.
    switch (ReadAmountCell(cell, value)) {
    case TAmountCell::Amount: return true;
    case TAmountCell::Empty: return false;
    case TAmountCell::Unreadable: break;
    }
    t.AddReadFault(UnreadableCellIssue(TransactionWords::UnreadableAmount, cell, FHeader.value(column.index)));
    return false;
}

void TRowParser::readAmount(const QStringList &cells, TParsedTransaction &t) const
{
    double value = 0;
    if (FAmount.set) {
        if (!readAmountCell(FAmount, cells, t, value))
            return;
        // Type 1 forces the value negative, type 2 forces it positive, and 0 keeps the written
        // sign: "12.50" with a "DR" type gives -12.5, stored as out 12.5.
        if (t.TransactionType() == 1)
            value = -std::fabs(value);
        else if (t.TransactionType() == 2)
            value = std::fabs(value);
        storeSignedAmount(t, value);
    } else if (FInOutDiffer) {
        // Money in keeps its sign as written; a minus in the money-out
        // column only repeats that the money goes out.
        if (readAmountCell(FAmountIn, cells, t, value))
            t.SetAmountIn(value);
        if (readAmountCell(FAmountOut, cells, t, value))
            t.SetAmountOut(std::fabs(value));
    } else if (FInOutSameColumn) {
        if (!readAmountCell(FAmountIn, cells, t, value))
            return;
        // Only a debit type forces the sign here; a credit type keeps the written sign, unlike the
        // single-amount branch above.
        if (t.TransactionType() == 1)
            value = -std::fabs(value);
        storeSignedAmount(t, value);
    }
}

// A two-account row: an amount for both sides (positive books the debit
// account's debit, negative swaps the sides), or one amount per side.
void TRowParser::readSideAmount(const QStringList &cells, TParsedTransaction &t, TRowSide side) const
{
    const bool debit = side == TRowSide::Debit;
    // With a single amount column both sides read it; otherwise the debit side reads the out
    // column and the credit side the in column.
    const TMappedColumn &column = FAmount.set ? FAmount : debit ? FAmountOut : FAmountIn;
    double value = 0;
    if (readAmountCell(column, cells, t, value))
        storeSignedAmount(t, debit ? -value : value);
}

bool TRowParser::sideBooks(const QStringList &cells, const TParsedTransaction &t, TRowSide side) const
{
    if (side == TRowSide::Whole)
        return true;
    const QString account = (side == TRowSide::Debit ? FAccount : FCreditAccount).cell(cells);
    // The account must hold a letter or digit, so a cell of "..." or "-" names no account.
    const bool named = std::any_of(account.begin(), account.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return named && (t.Amount() != 0 || !t.ReadFaults().isEmpty());
}

// Each memo column's text (continuations joined with a space each, empty
// ones too), then the columns joined in column order.
void TRowParser::readMemo(const QStringList &cells, TParsedTransaction &t) const
{
    if (!FMemoSet)
        return;
    // One plain column, the usual case, costs no list per row.
    if (FMemoColumns.size() == 1 && FMemoColumns.first().continuations.isEmpty()) {
        // cells.value gives empty for a short row. This path hands JoinMemoText the untrimmed
        // cell, while the path below trims each cell.
        const QString memo = JoinMemoText(cells.value(FMemoColumns.first().index));
        if (!memo.isEmpty()) {
            t.SetMemo(memo);
            t.SetRawMemo(memo);
        }
        return;
    }
    QStringList texts;
    texts.reserve(FMemoColumns.size());
    for (const TMemoColumn &column : FMemoColumns) {
        QString text = cells.value(column.index).trimmed();
        for (int index : column.continuations)
            text += u' ' + cells.value(index).trimmed();
        texts << text;
    }
    // Memo and raw memo are set only when the joined text is non-empty, so an empty memo leaves
    // both untouched.
    const QString memo = JoinMemoTexts(texts);
    if (!memo.isEmpty()) {
        t.SetMemo(memo);
        t.SetRawMemo(memo);
    }
}

void TRowParser::readClass(const QStringList &cells, TParsedTransaction &t) const
{
    const QString category = FCategory.cell(cells);
    // Category and tag are stored raw, only when present.
    if (!category.isEmpty())
        t.SetRawCategory(category);
    const QString tag = FTag.cell(cells);
    if (!tag.isEmpty())
        t.SetRawTag(tag);
    const QString parentClass = FParentClass.cell(cells);
    if (!parentClass.isEmpty())
        t.SetParentClass(parentClass);

    const QString className = FClass.cell(cells);
    if (className.isEmpty())
        return;
    const qsizetype colon = className.indexOf(u':');
    // "Ops:Travel" splits into parent class Ops and class Travel, but only when no parent class
    // column filled it. The split happens at the first colon, so "A:B:C" gives parent A and class
    // "B:C".
    if (t.ParentClass().isEmpty() && colon >= 0) {
        t.SetRawClass(className.mid(colon + 1));
        t.SetParentClass(className.left(colon));
    } else {
        t.SetRawClass(className);
    }
}

void TRowParser::readTexts(const QStringList &cells, TParsedTransaction &t) const
{
    // Each field is set only from a non-empty cell. The investment action set here may still be
    // normalised later by completeInvestment.
    if (const QString v = FIIFType.cell(cells); !v.isEmpty())
        t.SetIIFType(v);
    if (const QString v = FInvItem.cell(cells); !v.isEmpty())
        t.SetInvItem(v);
    if (const QString v = FAddress.cell(cells); !v.isEmpty())
        t.SetAddress(v);
    if (const QString v = FCleared.cell(cells); !v.isEmpty())
        t.SetCleared(v);
    if (const QString v = FReimbursed.cell(cells); !v.isEmpty())
        t.SetReimbursed(v);
    if (const QString v = FInvestmentAction.cell(cells); !v.isEmpty())
        t.SetInvestmentAction(v);
}

void TRowParser::readSecurity(const QStringList &cells, TParsedTransaction &t) const
{
    const QString security = FSecurityName.cell(cells);
    // A security column also marks the security type as internal. A ticker alone registers the
    // security as well.
    if (!security.isEmpty()) {
        t.SetSecurityName(security);
        t.SetSecurityType(TransactionWords::InternalSecurityType);
        t.RegisterSecurityByName();
    }
    const QString ticker = FTicker.cell(cells);
    if (!ticker.isEmpty()) {
        t.SetTicker(ticker);
        t.RegisterSecurityByName();
    }
}

void TRowParser::readNumbers(const QStringList &cells, TParsedTransaction &t) const
{
    // A column that is set always writes its field, so an empty cell still overwrites it.
    // Commission is stored absolute, while price and quantity keep their sign until
    // completeInvestment.
    if (FPrice.set)
        t.SetPrice(AmountOrZero(FPrice.cell(cells)));
    if (FQuantity.set)
        t.SetQuantity(AmountOrZero(FQuantity.cell(cells)));
    if (FCommission.set)
        t.SetCommission(std::fabs(AmountOrZero(FCommission.cell(cells))));
    if (FAmountTransferred.set)
        t.SetAmountTransferred(AmountOrZero(FAmountTransferred.cell(cells)));
    if (FBalance.set)
        t.SetBalance(AmountOrZero(FBalance.cell(cells)));
}

void TRowParser::readPayee(const QStringList &cells, TParsedTransaction &t) const
{
    // With a name type column, the type cell is stored even when empty. The payee is then the
    // whole name cell, and the function returns before RegisterName.
    if (FNameType.set)
        t.SetNameType(FNameType.cell(cells));
    if (!FName.set)
        return;
    const QString name = FName.cell(cells);
    if (FNameType.set) {
        t.SetPayee(name);
        return;
    }
    const qsizetype slash = name.indexOf(u'/');
    // "Vendor/Acme Office" becomes name type Vendor and payee "Acme Office" only when the text
    // before the slash is a known name type word.
    if (slash >= 0 && isNameTypeWord(name.left(slash).trimmed())) {
        // "Vendor/Acme Office": the source names the name type.
        t.SetNameType(name.left(slash).trimmed());
        t.SetPayee(name.mid(slash + 1).trimmed());
    } else {
        t.SetPayee(name);
        // The fallback name type depends on readAmount having run: a negative amount gives a
        // vendor, while zero or positive gives a customer.
        if (!t.Payee().isEmpty())
            t.SetNameType(t.Amount() < 0 ? TransactionWords::VendorNameType
                                         : TransactionWords::CustomerNameType);
    }
    RegisterName(t.Payee(), t.NameType());
}

void TRowParser::readEntryAndFlags(const QStringList &cells, TParsedTransaction &t) const
{
    if (FEntry.set)
        t.SetEntry(FEntry.cell(cells));
    // Case-sensitive on purpose: the yes words are written as they must appear.
    if (FAdjustment.set)
        t.SetIsAdjustment(inWordList(TransactionWords::YesWords, FAdjustment.cell(cells)));
    if (FBillable.set)
        t.SetBillable(inWordList(TransactionWords::YesWords, FBillable.cell(cells)));
}

void TRowParser::readAccount(const QStringList &cells, TParsedTransaction &t, TRowSide side) const
{
    const QString bankID = FBankID.cell(cells);
    // On the credit side the name comes from the credit account column and the ID and type are
    // blanked, while bank ID and currency are shared by both sides.
    const QString name = (side == TRowSide::Credit ? FCreditAccount : FAccount).cell(cells);
    // The number and type columns describe the row's (debit) account.
    const bool credit = side == TRowSide::Credit;
    const QString id = credit ? QString() : FAccountID.cell(cells);
    const QString currency = currencyCode(FCurrency.cell(cells));
    const QString rawType = credit ? QString() : FAccountType.cell(cells);
    // When all five values are empty, the row goes to the default account for the file.
    if (bankID.isEmpty() && name.isEmpty() && id.isEmpty() && currency.isEmpty() && rawType.isEmpty()) {
        t.AssignAccount(TransactionWords::DefaultAccountLabel, FFileName);
        return;
    }
    // A later row of the same account overwrites these, empty values included.
    TParsedAccount *account = t.AssignAccount(TParsedAccount::GetAccountLabel(name, id, rawType), FFileName);
    account->SetAccountName(name);
    account->SetAccountRawType(rawType);
    // The raw type decides the account type first; if that still leaves 0, the account name is
    // classified instead.
    if (!rawType.isEmpty())
        account->SetAccountType(TParsedAccount::GetAccountType(rawType));
    if (account->AccountType() == 0)
        account->SetAccountType(TParsedAccount::GetAccountType(name));
    account->SetBankID(bankID);
    account->SetAccountID(id);
    account->SetCurrency(currency);
}

void TRowParser::readParentAccount(const QStringList &cells, TParsedTransaction &t) const
{
    const QString name = FParentAccountName.cell(cells);
    const QString id = FParentAccountID.cell(cells);
    QString rawType = FParentAccountType.cell(cells);
    // A parent with a name or ID but no type column borrows the child's raw type: parent "Assets"
    // under a checking account gets the checking raw type.
    if (rawType.isEmpty() && !(id.isEmpty() && name.isEmpty()))
        rawType = t.AccountRawType();
    if (name.isEmpty() && id.isEmpty() && rawType.isEmpty())
        return;
    TParsedAccount *parent =
        t.Account()->AssignParentAccount(TParsedAccount::GetAccountLabel(name, id, rawType), FFileName);
    parent->SetAccountName(name);
    parent->SetAccountRawType(rawType);
    parent->SetAccountID(id);
}

void TRowParser::readSplits(const QStringList &cells, TParsedTransaction &t) const
{
    // Every configured split column yields a part, even when its amount cell is empty or missing
    // from the header.
    for (size_t n = 0; n < FSplits.size(); ++n) {
        const TSplitColumn &split = FSplits[n];
        if (!split.column.set)
            continue;
        auto *part = new TParsedTransaction();
        // Categories run from 1 to 8, following the slot order.
        part->SetCategory(int(n) + 1);
        part->SetRawCategory(split.name); // the split column's header is its category
        part->SetRawName(t.RawName());
        double value = 0;
        // An unreadable split amount is recorded as a fault on the parent transaction, and the
        // part keeps no amount.
        if (readAmountCell(split.column, cells, t, value))
            part->SetSplitAmount(value);
        t.AddSplitTransaction(part);
    }
}
