/*
 * Checks the money columns picked by header names against a running balance in the data rows, and
 * corrects them. ProveMoneyByBalance builds the column names and evidence rows, and wraps them
 * with the config and optional trace in a TMoneyLayout. It then looks for a balance column: the
 * named one, or a free numeric column that the money columns move. If names found no amount, it
 * also tries any pair of free columns where one moves the other. With a balance found, it swaps
 * the in and out columns when the balance falls by money in, or replaces a single amount that does
 * not move the balance. Each choice is written into conf and, when a trace is given, recorded with
 * its reason.
 */
#include "mapping/CSVDetection.h"

#include "mapping/BalanceEvidence.h"
#include "mapping/CSVConfig.h"
#include "mapping/ColumnEvidence.h"
#include "mapping/DetectionTrace.h"
#include "mapping/MatchHelper.h"
#include "mapping/StatementColumnMatches.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// More candidate columns than this and none is tried: wide files cost nothing.
constexpr qsizetype kMostCandidates = 12;

// Holds references to the caller's names, rows and config. A layout must not outlive them. Because
// conf is a reference member, even const methods such as balanceColumn can write into the config.
struct TMoneyLayout
{
    const QStringList &names;
    const QList<QStringList> &rows;
    TCSVConfig &conf;
    TDetectionTrace *trace;

    // An empty field name gives -1 without a lookup. A name that is not among the columns also
    // ends as a negative index.
    int column(const QString &name) const { return name.isEmpty() ? -1 : int(TColumnIndex(names).indexOf(name)); }

    // Gives one single-amount column, or an in/out pair. When in and out name the same column,
    // that column is treated as one signed amount. For example, AmountInField = AmountOutField =
    // "Amount" gives {column, -1, -1}.
    TMoneyColumns money() const
    {
        if (!conf.AmountField.isEmpty())
            return {column(conf.AmountField), -1, -1};
        if (conf.AmountInField == conf.AmountOutField)
            return {column(conf.AmountInField), -1, -1};
        return {-1, column(conf.AmountInField), column(conf.AmountOutField)};
    }

    // Columns no field takes whose cells are numbers in most rows.
    QList<qsizetype> freeNumericColumns() const
    {
        // Names are compared case-folded, so a field set as "balance" takes the column "Balance".
        QStringList used;
        UsedColumnNames(conf, used);
        QSet<QString> taken;
        for (const QString &name : std::as_const(used))
            taken.insert(name.toCaseFolded());
        QList<qsizetype> columns;
        for (qsizetype c = 0; c < names.size(); ++c)
            if (!taken.contains(names[c].toCaseFolded()) && HoldsValuesOf(rows, c, TValueKind::Money)
                && HoldsAnyValue(rows, c))
                columns.append(c);
        // Returning an empty list, rather than the first twelve, means wide files get no content
        // guess at all. This caps the pair search in balanceMovedByAnother at 12 × 11 = 132 fits.
        return columns.size() > kMostCandidates ? QList<qsizetype>() : columns;
    }

    // The balance column: the named one, or a free column the money moves.
    qsizetype balanceColumn() const
    {
        // A named balance is returned as is, even when it names no column (-1). No free column is
        // tried then.
        if (!conf.BalanceField.isEmpty())
            return column(conf.BalanceField);
        const TMoneyColumns moved = money();
        // The first free column, from the left, whose rows rise or fall by the money wins. It is
        // stored into conf.BalanceField, so later calls of freeNumericColumns treat it as used.
        for (const qsizetype c : freeNumericColumns()) {
            const TBalanceFit fit = FitBalance(rows, c, moved);
            if (ProvesRises(fit) || ProvesFalls(fit)) {
                conf.BalanceField = names[c];
                if (trace)
                    trace->Chose(&TCSVConfig::BalanceField, names[c],
                                 u"content: from row to row it changes by the money columns' amount"_s);
                return c;
            }
        }
        return -1;
    }
};

// Money in raises the balance: two money columns told apart by content (or
// by no name) are the other way round when the balance falls by the first.
void orientInOut(const TMoneyLayout &layout, qsizetype balance)
{
    TCSVConfig &conf = layout.conf;
    const TBalanceFit fit = FitBalance(layout.rows, balance, layout.money());
    // Only a balance that falls by the current in column shows the pair is reversed. A balance
    // that rises, or an unclear fit, leaves both columns unchanged.
    if (!ProvesFalls(fit))
        return;
    // The swap happens before the trace text is built, so the trace names the column that is now
    // the in column.
    std::swap(conf.AmountInField, conf.AmountOutField);
    if (!layout.trace)
        return;
    const QString why = u"content: the running balance \""_s + conf.BalanceField + u"\" rises by it in "_s
                        + QString::number(fit.Falls) + u" of "_s + QString::number(fit.Steps) + u" steps"_s;
    layout.trace->Chose(&TCSVConfig::AmountInField, conf.AmountInField, why);
    layout.trace->Chose(&TCSVConfig::AmountOutField, conf.AmountOutField,
                        u"content: the running balance \""_s + conf.BalanceField + u"\" falls by it"_s);
}

// Tests one column as a signed amount against the balance, with no in/out pair.
bool movesBalance(const TMoneyLayout &layout, qsizetype balance, qsizetype column)
{
    const TBalanceFit fit = FitBalance(layout.rows, balance, {column, -1, -1});
    return ProvesRises(fit) || ProvesFalls(fit);
}

// Of several money columns (gross and net, two currencies) the amount is the
// one that moves the balance.
void amountThatMovesBalance(const TMoneyLayout &layout, qsizetype balance)
{
    TCSVConfig &conf = layout.conf;
    const int amount = layout.column(conf.AmountField);
    // A named amount stays when it already moves the balance. A name that matches no column also
    // leaves it alone.
    if (amount < 0 || movesBalance(layout, balance, amount))
        return;
    for (const qsizetype c : layout.freeNumericColumns()) {
        // The balance may itself be a free numeric column, so it is skipped as its own amount.
        if (c == balance || !movesBalance(layout, balance, c))
            continue;
        if (layout.trace) {
            layout.trace->PassedOver(&TCSVConfig::AmountField, conf.AmountField,
                                     u"the running balance \""_s + conf.BalanceField + u"\" does not follow it"_s);
            layout.trace->Chose(&TCSVConfig::AmountField, layout.names[c],
                                u"content: it moves the running balance \""_s + conf.BalanceField + u'"');
        }
        conf.AmountField = layout.names[c];
        return;
    }
}

// No free column follows the amount: a pair of free columns where one moves
// the other is the amount and the balance.
qsizetype balanceMovedByAnother(const TMoneyLayout &layout)
{
    const QList<qsizetype> free = layout.freeNumericColumns();
    // The balance is the outer loop, so the leftmost balance candidate wins first, then the
    // leftmost amount that moves it.
    for (const qsizetype balance : free)
        for (const qsizetype amount : free) {
            if (amount == balance || !movesBalance(layout, balance, amount))
                continue;
            TCSVConfig &conf = layout.conf;
            if (layout.trace) {
                layout.trace->PassedOver(&TCSVConfig::AmountField, conf.AmountField,
                                         u"no running balance follows it"_s);
                layout.trace->Chose(&TCSVConfig::AmountField, layout.names[amount],
                                    u"content: it moves the running balance \""_s + layout.names[balance] + u'"');
                layout.trace->Chose(&TCSVConfig::BalanceField, layout.names[balance],
                                    u"content: from row to row it changes by the amount"_s);
            }
            // Both fields are overwritten, including an amount that was chosen earlier from
            // content.
            conf.AmountField = layout.names[amount];
            conf.BalanceField = layout.names[balance];
            return balance;
        }
    return -1;
}

bool isNamedBy(const QString &name, const QString &keywords)
{
    // Exact match, so only a whole header such as "Net amount" counts; "Net amount (EUR)"
    // normalises to NETAMOUNTEUR and does not.
    return TMatchHelper::Match(name, keywords, true, true);
}

// Net and gross beside each other and nothing to prove which moves the
// account: the name's choice stands, and --explain says so.
void explainNetAndGross(const TMoneyLayout &layout)
{
    const QString &amount = layout.conf.AmountField;
    if (!layout.trace || amount.isEmpty())
        return;
    const bool net = isNamedBy(amount, NetAmountMatches);
    const QString &other = net ? GrossAmountMatches : NetAmountMatches;
    // An amount named neither net nor gross leaves nothing to explain.
    if (!net && !isNamedBy(amount, GrossAmountMatches))
        return;
    for (const QString &name : layout.names)
        if (isNamedBy(name, other))
            layout.trace->PassedOver(&TCSVConfig::AmountField, name,
                                     u"net and gross amounts, and no running balance proves which moves the account: "
                                     u"the amount stays the column named for it"_s);
}

} // namespace

void ProveMoneyByBalance(const QStringList &lines, TCSVConfig &conf, const TCSVConfig &byName, TDetectionTrace *trace)
{
    // Without any amount or in column there is no money whose movement can be traced.
    if (lines.isEmpty() || (conf.AmountField.isEmpty() && conf.AmountInField.isEmpty()))
        return;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    // StartLine counts from 1, and a header line is skipped after it. For example, StartLine 3
    // with a header gives first = 2 + 1 = 3; StartLine 0 or 1 without a header gives 0.
    const qsizetype first = (conf.StartLine > 1 ? conf.StartLine - 1 : 0) + (conf.CHasHeader ? 1 : 0);
    const QList<QStringList> rows = EvidenceRows(lines, first, conf.CFieldSeparator, names.size());
    const TMoneyLayout layout{names, rows, conf, trace};
    qsizetype balance = layout.balanceColumn();
    // A named amount is not given up for columns only arithmetic relates.
    if (balance < 0 && !conf.AmountField.isEmpty() && byName.AmountField.isEmpty())
        balance = balanceMovedByAnother(layout);
    if (balance < 0) {
        explainNetAndGross(layout);
        return;
    }
    // An in/out pair naming one column counts as a single amount here, as in money().
    const bool inOut = conf.AmountField.isEmpty() && conf.AmountInField != conf.AmountOutField;
    const bool inOutNamed = !byName.AmountInField.isEmpty() && !byName.AmountOutField.isEmpty();
    // In/out columns that names found both are not re-oriented by content.
    if (inOut && !inOutNamed)
        orientInOut(layout, balance);
    else if (!inOut && !conf.AmountField.isEmpty())
        amountThatMovesBalance(layout, balance);
}
