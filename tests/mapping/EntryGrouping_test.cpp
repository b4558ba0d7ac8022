/*
 * Tests the checks that judge a candidate entry column by whether its groups of rows net to zero.
 * GroupsBalance groups rows by an entry column and a date column and asks whether every judged
 * group balances across the given money columns. BalancedEntryColumn picks, among candidate
 * columns, the first whose groups balance. rowsOf turns comma lines into cell lists with no quote
 * handling.
 */
#include "mapping/EntryGrouping.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Splits on every comma and keeps empty parts, so trailing empty cells stay and each row keeps its
// full width.
QList<QStringList> rowsOf(const QStringList &lines)
{
    QList<QStringList> rows;
    for (const QString &line : lines)
        rows.append(line.split(u','));
    return rows;
}

} // namespace

// Columns: entry, date, signed amount, money in, money out.
TEST(EntryGrouping, GroupsBalanceWhenEveryEntryNetsToZero)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        TMoneyColumns money;
        bool balanced;
    };
    // Money column indices for signed amount, money in and money out, with -1 for absent: here
    // only column 2 holds a signed amount.
    const TMoneyColumns signedAmount{2, -1, -1};
    const TMoneyColumns inAndOut{-1, 3, 4};
    const Case cases[] = {
        {"signed amounts net to zero per entry", {u"1,d1,10.00,,"_s, u"1,d1,-10.00,,"_s, u"2,d1,-3,,"_s, u"2,d1,3,,"_s},
         signedAmount, true},
        {"money in and out per entry", {u"1,d1,,10,"_s, u"1,d1,,,10"_s, u"2,d2,,,4.5"_s, u"2,d2,,4.50,"_s},
         inAndOut, true},
        {"one line per entry never balances", {u"1,d1,10,,"_s, u"2,d1,-10,,"_s, u"3,d1,5,,"_s}, signedAmount, false},
        {"the same number on two dates is two entries", {u"1,d1,10,,"_s, u"1,d2,-10,,"_s, u"2,d2,0,,"_s},
         signedAmount, false},
        {"a cent off is unbalanced", {u"1,d1,10.00,,"_s, u"1,d1,-9.99,,"_s, u"2,d1,1,,"_s}, signedAmount, false},
        {"the last group may go on past the rows given", {u"1,d1,10,,"_s, u"1,d1,-10,,"_s, u"2,d1,7,,"_s},
         signedAmount, true},
        {"a single group is not judged", {u"1,d1,10,,"_s, u"1,d1,-10,,"_s}, signedAmount, false},
        {"no rows", {}, signedAmount, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Column 0 is the entry and column 1 the date. A group needs more than one line, one group
        // alone gives no verdict, and the last group may stay unbalanced because it may carry on
        // beyond the sample.
        EXPECT_EQ(GroupsBalance(rowsOf(c.lines), 0, 1, c.money), c.balanced);
    }
}

TEST(EntryGrouping, ChoosesTheFirstCandidateWhoseGroupsBalance)
{
    // Columns: line id, entry, amount.
    const QList<QStringList> rows = rowsOf({u"1,A,5"_s, u"2,A,-5"_s, u"3,B,2"_s, u"4,B,-2"_s, u"5,C,1"_s});
    const TMoneyColumns money{2, -1, -1};
    // Candidate 1 groups A (5 and -5) and B (2 and -2), and the lone C is last, so column 1 wins
    // whatever its position in the list. When no candidate balances, the first listed is returned;
    // a single candidate comes back unjudged; an empty list gives -1.
    EXPECT_EQ(BalancedEntryColumn(rows, {0, 1}, -1, money), 1);
    EXPECT_EQ(BalancedEntryColumn(rows, {1, 0}, -1, money), 1);
    EXPECT_EQ(BalancedEntryColumn(rows, {0, 2}, -1, money), 0) << "none balances: the first stays";
    EXPECT_EQ(BalancedEntryColumn(rows, {0}, -1, money), 0) << "a single candidate is not judged";
    EXPECT_EQ(BalancedEntryColumn(rows, {}, -1, money), -1);
}
