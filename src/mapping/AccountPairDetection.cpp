/*
 * Finds, in a headerless export, two adjacent unmapped columns that hold a debit account and a
 * credit account on each row, and maps them. The column after them becomes the entry number when
 * its numbers never fall. DetectAccountPairByContent names the columns with BuildColumnNames and
 * takes sample rows from EvidenceRows. It then tries each adjacent pair from left to right with
 * isAccountPair and takes the first pair that passes.
 */
#include "mapping/AccountPairDetection.h"

#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "mapping/ColumnEvidence.h"

#include <QSet>

#include <algorithm>

namespace {

// Charts of accounts number their accounts with a few digits.
constexpr qsizetype kMinAccountDigits = 3;
constexpr qsizetype kMaxAccountDigits = 8;
// Eight digits at most also keep entry numbers far inside the range of toULongLong.
constexpr qsizetype kMaxEntryDigits = 8;

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isAccountNumber(const QString &text)
{
    return text.size() >= kMinAccountDigits && text.size() <= kMaxAccountDigits && allDigits(text);
}

// "..." stands where the other side of a split entry is booked on its
// sibling rows.
bool isSplitMark(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.'; });
}

bool isAccountPair(const QList<QStringList> &rows, qsizetype debitColumn)
{
    // The columns pass only when four rules hold. Every row shows an account number or a split
    // mark on each side. No row shows two split marks or the same account twice. At least one row
    // names two accounts. Some account is debited on one row and credited on another. For example,
    // rows (1200, 4000) and (4000, 1200) pass through 4000.
    QSet<QString> debited, credited;
    bool bothSides = false;
    for (const QStringList &cells : rows) {
        const QString debit = EvidenceCell(cells, debitColumn);
        const QString credit = EvidenceCell(cells, debitColumn + 1);
        const bool debitNamed = isAccountNumber(debit);
        const bool creditNamed = isAccountNumber(credit);
        if (!(debitNamed || isSplitMark(debit)) || !(creditNamed || isSplitMark(credit)))
            return false;
        // A row with split marks on both sides names no account at all.
        if (!debitNamed && !creditNamed)
            return false;
        if (debitNamed && creditNamed) {
            // The same account on both sides books nothing.
            if (debit == credit)
                return false;
            bothSides = true;
        }
        if (debitNamed)
            debited.insert(debit);
        if (creditNamed)
            credited.insert(credit);
    }
    return bothSides && debited.intersects(credited);
}

bool entryNumbersRunInOrder(const QList<QStringList> &rows, qsizetype column)
{
    // Empty cells are skipped. Numbers may repeat, as the lines of one entry do, but never fall:
    // 1, 1, 2 passes and 3, 2 fails.
    qulonglong previous = 0;
    bool any = false;
    for (const QStringList &cells : rows) {
        const QString cell = EvidenceCell(cells, column);
        if (cell.isEmpty())
            continue;
        if (cell.size() > kMaxEntryDigits || !allDigits(cell))
            return false;
        const qulonglong number = cell.toULongLong();
        if (number < previous)
            return false;
        previous = number;
        any = true;
    }
    // False when every cell was empty.
    return any;
}

} // namespace

void DetectAccountPairByContent(const QStringList &lines, TCSVConfig &conf)
{
    // Acts only on headerless files that have an amount mapped and no credit account yet, so a
    // credit account already chosen is never replaced.
    if (conf.CHasHeader || conf.AmountField.isEmpty() || !conf.CreditAccountField.isEmpty())
        return;
    QStringList names, used;
    if (!BuildColumnNames(lines, names, conf))
        return;
    UsedColumnNames(conf, used);
    const auto unused = [&](qsizetype column) { return column < names.size() && !used.contains(names[column]); };
    // StartLine is 1-based, and 0 reads from the first line.
    const qsizetype firstRow = conf.StartLine > 0 ? conf.StartLine - 1 : 0;
    const QList<QStringList> rows = EvidenceRows(lines, firstRow, conf.CFieldSeparator, names.size());
    if (rows.isEmpty())
        return;
    for (qsizetype column = 0; column + 1 < names.size(); ++column) {
        // The first adjacent pair of unused columns that passes wins; later pairs are not tried.
        if (!unused(column) || !unused(column + 1) || !isAccountPair(rows, column))
            continue;
        conf.AccountField = names[column];
        conf.CreditAccountField = names[column + 1];
        // The entry column is optional: the account pair is kept even when the next column is used
        // or its numbers fall.
        if (unused(column + 2) && entryNumbersRunInOrder(rows, column + 2))
            conf.EntryField = names[column + 2];
        return;
    }
}
