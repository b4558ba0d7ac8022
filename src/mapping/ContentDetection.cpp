#include "mapping/CSVDetection.h"

#include "mapping/CSVConfig.h"
#include "mapping/ColumnEvidence.h"
#include "mapping/DetectionTrace.h"
#include "mapping/LayoutWords.h"
#include "mapping/MatchHelper.h"
#include "services/CancelPoint.h"
#include "services/RegionalSettings.h"
#include "source/LineSplitter.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/SummaryRows.h"
#include "transactions/TransactionWords.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QString asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return result;
}

// 1-based position of the first c in text, 0 when absent.
qsizetype position1(const QString &text, QChar c)
{
    return text.indexOf(c) + 1;
}

// Whether value followed by a comma occurs in the flag list: every text
// that ends right before one of its commas, looked up instead of searched,
// as each cell of a long file asks.
bool isFlagWord(const QString &value)
{
    static const QSet<QString> texts = [] {
        QSet<QString> set;
        const QString &list = LayoutWords::FlagWords;
        for (qsizetype comma = list.indexOf(u','); comma >= 0; comma = list.indexOf(u',', comma + 1))
            for (qsizetype start = 0; start <= comma; ++start)
                set.insert(list.mid(start, comma - start));
        return set;
    }();
    static const QSet<QString> wholeValues = [] {
        const QStringList values = LayoutWords::WholeFlagWords.split(u',', Qt::SkipEmptyParts);
        return QSet<QString>(values.begin(), values.end());
    }();
    if (value.size() >= LayoutWords::FlagWords.size())
        return false;
    if (texts.contains(value) || texts.contains(value.section(u' ', 0, 0)) || wholeValues.contains(value))
        return true;
    // Only ASCII letters were upper-cased for the lists above.
    return !value.isEmpty() && value.front().unicode() >= 0x80 && wholeValues.contains(value.toUpper());
}

// A letter of a known pair ("A" of Cargo/Abono): no reason to withdraw an
// indicator, though it alone never makes one.
bool isPairLetter(const QString &value)
{
    for (const auto &pair : TransactionWords::FlagPairs)
        if (value == pair[0] || value == pair[1])
            return true;
    return false;
}

// Content typing of the columns a mapping leaves open, one row at a time.
class TContentTyping
{
public:
    TContentTyping(const QStringList &names, TCSVConfig &conf, const QStringList &setAside, TDetectionTrace *trace)
        : FNames(names), FConf(conf), FDateFormat(TDateHelper::GetCurrentDateFormat()), FTrace(trace)
    {
        QStringList used;
        UsedColumnNames(conf, used);
        used += setAside;
        for (const QString &name : used)
            FUsed.insert(name.toCaseFolded());
        for (const QString &name : names)
            FFoldedNames << name.toCaseFolded();
        refreshUsedColumns();
    }

    // True when every column is assigned.
    bool typeRow(const QStringList &cells)
    {
        FRowTaken = false;
        for (qsizetype p = 0; p < FNames.size(); ++p) {
            // An assigned column is only looked at again as the type column.
            if (FUsedColumn[p] && !isTypeColumn(p))
                continue;
            const QString value = asciiUpper(cells[p].trimmed());
            if (!value.isEmpty())
                typeCell(p, value);
        }
        return FUsed.size() >= FNames.size();
    }

    // Two candidates are money out and money in; one is a signed amount.
    void applyCandidates()
    {
        if (!FSecond.isEmpty()) {
            FConf.AmountOutField = FFirst;
            FConf.AmountInField = FSecond;
            explain(&TCSVConfig::AmountOutField, FFirst,
                    u"content: the first of two columns of amounts, each row filling one"_s);
            explain(&TCSVConfig::AmountInField, FSecond, u"content: the second of two columns of amounts"_s);
        } else if (!FFirst.isEmpty()) {
            FConf.AmountField = FFirst;
            explain(&TCSVConfig::AmountField, FFirst,
                    u"content: the first column holding an amount in each row"_s);
        }
    }

private:
    void typeCell(qsizetype p, const QString &value)
    {
        const QString &name = FNames[p];
        withdrawTypeColumnUnlessFlag(p, value);
        if (isUsed(p))
            return;
        // With the date taken and no money column sought, a cell can only
        // still mark a column (a date never does): reading it as a date, the
        // costly part of a long file, would change nothing.
        if (!FConf.DateField.isEmpty() && !candidateRuleMayApply()) {
            typeMarkColumn(p, value);
            return;
        }
        if (isDate(value)) {
            if (FConf.DateField.isEmpty())
                assign(&TCSVConfig::DateField, p, u"content: its cells hold dates, such as \""_s + value + u'"');
            return;
        }
        // Reading the cell as an amount is the costly part, and its answer
        // only counts while a money column is still being looked for.
        if (candidateRuleMayApply()) {
            const QString amountText = CleanAmountText(value);
            double number = 0;
            if (TryParseAmount(amountText, number, true)) {
                if (looksLikeMoney(p, value, amountText))
                    takeCandidate(name);
                return;
            }
        }
        typeMarkColumn(p, value);
    }

    // An indicator column holding another value is no indicator, and none
    // is chosen again; bank codes (BAI, transaction codes) are kept.
    void withdrawTypeColumnUnlessFlag(qsizetype p, const QString &value)
    {
        const QString &name = FNames[p];
        if (!isUsed(p) || !isTypeColumn(p) || isFlagWord(value) || isPairLetter(value))
            return;
        const QString upperName = asciiUpper(name);
        if (upperName.contains(u"BAI"_s) || upperName.contains(u"CODE"_s))
            return;
        FConf.ColumnTypeField.clear();
        if (FTrace)
            FTrace->PassedOver(&TCSVConfig::ColumnTypeField, name,
                               u"a cell holds \""_s + value + u"\", no debit/credit word"_s);
        FUsed.remove(FFoldedNames[p]);
        refreshUsedColumns();
        FTypeRejected = true;
    }

    bool isDate(const QString &value) const
    {
        double date = 0;
        return TDateHelper::ConvertDate(value, date, FDateFormat, 0);
    }

    bool hasMoneyColumn() const
    {
        return !FConf.AmountField.isEmpty() || !FConf.AmountInField.isEmpty() || !FConf.AmountOutField.isEmpty();
    }

    bool candidateRuleMayApply() const { return !hasMoneyColumn() && FSecond.isEmpty() && !FRowTaken; }

    // Two decimals (or a two-digit number), or the column right of the first
    // candidate, or two decimals behind the regional decimal mark.
    bool looksLikeMoney(qsizetype p, const QString &value, const QString &amountText) const
    {
        const qsizetype twoFromEnd = amountText.size() - 2;
        if (twoFromEnd == position1(amountText, u'.') || twoFromEnd == position1(amountText, u','))
            return true;
        if (!FFirst.isEmpty() && p >= 2 && FNames[p - 1] == FFirst)
            return true;
        const QChar decimal = RegionalSettings().DecimalSeparator;
        return decimal != u'.' && value.size() - 2 == position1(amountText, decimal);
    }

    // The first money cell of a row takes the row, so a running balance
    // beside an amount never becomes a candidate.
    void takeCandidate(const QString &name)
    {
        FRowTaken = true;
        if (name == FFirst || name == FSecond)
            return;
        if (FFirst.isEmpty())
            FFirst = name;
        else
            FSecond = name;
    }

    void typeMarkColumn(qsizetype p, const QString &value)
    {
        if (value == u"*" && FConf.ClearedField.isEmpty()) {
            assign(&TCSVConfig::ClearedField, p, u"content: a cell holds \"*\""_s);
            return;
        }
        const bool moneyKnown = hasMoneyColumn() || !FFirst.isEmpty();
        if (moneyKnown && FConf.ColumnTypeField.isEmpty() && !FTypeRejected && isFlagWord(value))
            assign(&TCSVConfig::ColumnTypeField, p,
                   u"content: its cells hold debit/credit words, such as \""_s + value + u'"');
    }

    // Names compare case-insensitively, so a name taken marks every column
    // of that name; the flags follow the set whenever it changes.
    bool isUsed(qsizetype p) const { return FUsedColumn[p]; }

    void refreshUsedColumns()
    {
        FUsedColumn.resize(FNames.size());
        for (qsizetype p = 0; p < FNames.size(); ++p)
            FUsedColumn[p] = FUsed.contains(FFoldedNames[p]);
    }

    bool isTypeColumn(qsizetype p) const
    {
        return FNames[p].compare(FConf.ColumnTypeField, Qt::CaseInsensitive) == 0;
    }

    void assign(QString TCSVConfig::*member, qsizetype p, const QString &why)
    {
        FConf.*member = FNames[p];
        FUsed.insert(FFoldedNames[p]);
        refreshUsedColumns();
        explain(member, FNames[p], why);
    }

    void explain(QString TCSVConfig::*member, const QString &column, const QString &why) const
    {
        if (FTrace)
            FTrace->Chose(member, column, why);
    }

    const QStringList &FNames;
    TCSVConfig &FConf;
    const QString FDateFormat;
    QSet<QString> FUsed;
    QStringList FFoldedNames;
    QList<bool> FUsedColumn;
    QString FFirst;
    QString FSecond;
    bool FTypeRejected = false;
    bool FRowTaken = false;
    TDetectionTrace *FTrace;
};

qsizetype firstRowToType(const TCSVConfig &conf)
{
    const qsizetype first = conf.StartLine > 1 ? conf.StartLine - 1 : 0;
    return first + (conf.CHasHeader ? 1 : 0);
}

// Balance columns proven by arithmetic are taken before typing, so neither
// can become the amount. The balance after each row is the balance field;
// the one before is only set aside.
QStringList markRunningBalances(const QStringList &lines, qsizetype firstRow, const QStringList &names,
                                TCSVConfig &conf, TDetectionTrace *trace)
{
    if (!conf.BalanceField.isEmpty() || !conf.AmountField.isEmpty() || !conf.AmountInField.isEmpty()
        || !conf.AmountOutField.isEmpty())
        return {};
    const QList<QStringList> rows = EvidenceRows(lines, firstRow, conf.CFieldSeparator, names.size());
    const QList<qsizetype> balances = RunningBalanceColumns(rows, names.size());
    if (balances.isEmpty())
        return {};
    conf.BalanceField = names[balances[0]];
    if (trace) {
        trace->Chose(&TCSVConfig::BalanceField, names[balances[0]],
                     u"content: in every row it is the balance before plus the row's amount"_s);
        trace->PassedOver(&TCSVConfig::AmountField, names[balances[1]],
                          u"the running balance before each row"_s);
    }
    return {names[balances[1]]};
}

bool containsOpeningBalance(const QString &line)
{
    return TMatchHelper::MatchLine(line, LayoutWords::OpeningBalance, false);
}

// The first rows may be a statement's balance ("Saldo iniziale" in the balance
// column), which would pass for the first money column.
constexpr qsizetype kLeadingRows = 5;

} // namespace

bool DetectColumnsByContent(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace)
{
    if (lines.isEmpty())
        return false;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    const qsizetype firstRow = firstRowToType(conf);
    if (firstRow >= lines.size())
        return false;

    const QStringList setAside = markRunningBalances(lines, firstRow, names, conf, trace);
    TContentTyping typing(names, conf, setAside, trace);
    QStringList cells;
    for (qsizetype row = firstRow; row < lines.size(); ++row) {
        if (CancelRequestedAt(row - firstRow))
            return false; // the load that asked is being undone
        if (containsOpeningBalance(lines[row]))
            continue;
        SplitDelimitedLine(lines[row], cells, conf.CFieldSeparator);
        if (row < firstRow + kLeadingRows && IsSummaryRow(cells))
            continue;
        while (cells.size() < names.size())
            cells.append(QString());
        if (typing.typeRow(cells))
            return true;
    }
    typing.applyCandidates();
    return false;
}

void UsedColumnNames(const TCSVConfig &conf, QStringList &list)
{
    list.clear();
    QSet<QString> seen;
    for (QString TCSVConfig::*member : ColumnFieldMembers()) {
        const QString &name = conf.*member;
        if (!name.isEmpty() && !seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            list.append(name);
        }
    }
}

void DropRepeatedIndicator(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace)
{
    if (conf.ColumnTypeField.isEmpty() || lines.isEmpty())
        return;
    const QString &amount = conf.AmountField.isEmpty() && conf.AmountInField == conf.AmountOutField
                                ? conf.AmountInField
                                : conf.AmountField;
    if (amount.isEmpty())
        return;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    const TColumnIndex index(names);
    const int amountColumn = index.indexOf(amount);
    const int typeColumn = index.indexOf(conf.ColumnTypeField);
    if (amountColumn < 0 || typeColumn < 0)
        return;
    const QList<QStringList> rows = EvidenceRows(lines, firstRowToType(conf), conf.CFieldSeparator, names.size());
    if (!SignsAgreeWithIndicator(rows, amountColumn, typeColumn))
        return;
    if (trace)
        trace->PassedOver(&TCSVConfig::ColumnTypeField, conf.ColumnTypeField,
                          u"the amounts carry their own signs, which it only repeats"_s);
    conf.ColumnTypeField.clear();
}

void DropPlaceholderIndicator(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace)
{
    if (conf.ColumnTypeField.isEmpty() || lines.isEmpty())
        return;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    const int typeColumn = TColumnIndex(names).indexOf(conf.ColumnTypeField);
    if (typeColumn < 0)
        return;
    const QList<QStringList> rows = EvidenceRows(lines, firstRowToType(conf), conf.CFieldSeparator, names.size());
    QString only;
    for (const QStringList &cells : rows) {
        const QString cell = EvidenceCell(cells, typeColumn);
        const bool symbol = cell.size() == 1 && !cell.front().isLetterOrNumber();
        if (!symbol || (!only.isEmpty() && cell != only))
            return;
        only = cell;
    }
    if (only.isEmpty())
        return;
    if (trace)
        trace->PassedOver(&TCSVConfig::ColumnTypeField, conf.ColumnTypeField,
                          u"every row holds \""_s + only + u"\": a placeholder, no debit/credit mark"_s);
    conf.ColumnTypeField.clear();
}
