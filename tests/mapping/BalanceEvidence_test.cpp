/*
 * Checks that FitBalance, given parsed rows, the balance column and the money columns, gives a fit
 * from which ProvesRises and ProvesFalls tell whether the balance moves with the money as mapped
 * or against it. Both row orders are covered. Neither is proved when a balance disagrees with its
 * step or too few rows carry one.
 */
#include "mapping/BalanceEvidence.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Splits each line on every comma with no quote handling, so empty cells stay in place and column
// numbers line up.
QList<QStringList> rowsOf(const QStringList &lines)
{
    QList<QStringList> rows;
    for (const QString &line : lines)
        rows << line.split(u',');
    return rows;
}

} // namespace

// Columns: amount or money in (0), money out (1), balance (2).
TEST(BalanceEvidence, TheBalanceFollowsTheMoneyOneWayOrTheOther)
{
    ScopedDefaults defaults;
    struct Case
    {
        QStringList lines;
        TMoneyColumns money;
        bool rises;
        bool falls;
        const char *rule;
    };
    // The braces name the amount, money-in and money-out columns, with -1 for none. In the first
    // case 1100.00 less 30.00 is 1070.00 and plus 5.00 is 1075.00, so in raises the balance. In
    // the fifth case 970.00 plus 12.50 is not 990.00.
    const Case cases[] = {
        {{u"100.00,,1100.00"_s, u",30.00,1070.00"_s, u"5.00,,1075.00"_s}, {-1, 0, 1}, true, false,
         "oldest first: in raises, out lowers"},
        {{u",30.00,1075.00"_s, u"5.00,,1105.00"_s, u"100.00,,1100.00"_s}, {-1, 0, 1}, true, false,
         "newest first"},
        {{u"100.00,,900.00"_s, u",30.00,930.00"_s, u"5.00,,925.00"_s}, {-1, 0, 1}, false, true,
         "the columns the other way round"},
        {{u"-30.00,,970.00"_s, u"12.50,,982.50"_s, u"-2.50,,980.00"_s}, {0, -1, -1}, true, false,
         "a signed amount"},
        {{u"-30.00,,970.00"_s, u"12.50,,990.00"_s, u"-2.50,,900.00"_s}, {0, -1, -1}, false, false,
         "a balance that does not add up proves nothing"},
        {{u"-30.00,,970.00"_s, u"12.50,,"_s, u"-2.50,,980.00"_s}, {0, -1, -1}, false, false,
         "too few steps with a balance on both ends"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Column 2 holds the balance in every case.
        const TBalanceFit fit = FitBalance(rowsOf(c.lines), 2, c.money);
        EXPECT_EQ(ProvesRises(fit), c.rises);
        EXPECT_EQ(ProvesFalls(fit), c.falls);
    }
}
