/*
 * Measures how well a running-balance column is explained by the mapped money columns. From the
 * counts it decides whether the mapping's sign holds or is reversed. FitBalance tallies each step
 * both ways and for both row orders, and ProvesRises and ProvesFalls judge that tally.
 */
#include "mapping/BalanceEvidence.h"

#include "mapping/ColumnEvidence.h"
#include "transactions/AmountHelper.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Steps needed before arithmetic may overrule a layout.
constexpr int kLeastSteps = 2;
// Of the steps, this many in ten must fit; a few pending or odd rows may not.
constexpr int kFittingTenths = 8;
// Two values within half a cent count as the same amount, which absorbs rounding in the written
// figures.
constexpr double kCent = 0.005;

std::optional<double> numberIn(const QStringList &cells, qsizetype column)
{
    const QString cell = EvidenceCell(cells, column);
    double value = 0;
    // An empty or unreadable cell gives no number, so a step touching it is not counted.
    if (cell.isEmpty() || !TryParseAmount(CleanAmountText(cell), value, false))
        return std::nullopt;
    return value;
}

double moneyOf(const QStringList &cells, const TMoneyColumns &money)
{
    // A negative column means the role is not mapped, and it adds 0.
    const auto orZero = [&](qsizetype column) { return column < 0 ? 0.0 : numberIn(cells, column).value_or(0); };
    // Money out is taken whatever sign it is written with, as the row parser does.
    return orZero(money.Amount) + orZero(money.In) - std::fabs(orZero(money.Out));
}

bool same(double a, double b)
{
    return std::fabs(a - b) <= kCent;
}

} // namespace

TBalanceFit FitBalance(const QList<QStringList> &rows, qsizetype balanceColumn, const TMoneyColumns &money)
{
    int forwardRises = 0, forwardFalls = 0, backwardRises = 0, backwardFalls = 0;
    TBalanceFit fit;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const auto before = numberIn(rows[i - 1], balanceColumn);
        const auto after = numberIn(rows[i], balanceColumn);
        if (!before || !after)
            continue;
        ++fit.Steps;
        // Example: a balance of 100.00 followed by 80.00, where this row's money is -20, fits a
        // forward rise; money of 20 would fit a forward fall.
        const double change = *after - *before;
        const double forward = moneyOf(rows[i], money);
        const double backward = moneyOf(rows[i - 1], money);
        forwardRises += same(change, forward) ? 1 : 0;
        forwardFalls += same(change, -forward) ? 1 : 0;
        backwardRises += same(-change, backward) ? 1 : 0;
        backwardFalls += same(-change, -backward) ? 1 : 0;
    }
    // Each tally keeps the better of the two row orders on its own, so the file's order never has
    // to be known.
    fit.Rises = std::max(forwardRises, backwardRises);
    fit.Falls = std::max(forwardFalls, backwardFalls);
    return fit;
}

namespace {

bool proves(int fitting, int other, int steps)
{
    // Example: with 10 steps, 8 fitting and 3 the other way prove it (80 >= 80 and 6 < 8). With 4
    // the other way it is not proved, and a single step never proves anything.
    return steps >= kLeastSteps && fitting * 10 >= steps * kFittingTenths && other * 2 < fitting;
}

} // namespace

bool ProvesRises(const TBalanceFit &fit)
{
    return proves(fit.Rises, fit.Falls, fit.Steps);
}

bool ProvesFalls(const TBalanceFit &fit)
{
    return proves(fit.Falls, fit.Rises, fit.Steps);
}
