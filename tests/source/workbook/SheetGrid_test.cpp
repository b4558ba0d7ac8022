#include "source/workbook/SheetGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetGrid, ExportsFromRowOneAndColumnAToTheLastUsedCell)
{
    TSheetGrid grid;
    grid.SetCell(2, 1, QStringLiteral("b3"));
    grid.SetCell(4, 3, QStringLiteral("d5"));
    grid.SetCell(3, 0, QString()); // formatting only: does not count
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.ColumnCount(), 4);
    EXPECT_EQ(grid.ToDelimitedText(u','), QStringLiteral(",,,\r\n,,,\r\n,b3,,\r\n,,,\r\n,,,d5\r\n"));
    EXPECT_EQ(grid.ToDelimitedText(u';'), QStringLiteral(";;;\r\n;;;\r\n;b3;;\r\n;;;\r\n;;;d5\r\n"));
}

TEST(SheetGrid, QuotesCellsThatWouldBreakTheLine)
{
    const struct
    {
        const char *text;
        QChar delimiter;
        const char *expected;
        const char *rule;
    } cases[] = {
        {"plain", u',', "plain\r\n", "nothing to quote"},
        {"a,b", u',', "\"a,b\"\r\n", "delimiter"},
        {"a,b", u';', "a,b\r\n", "another delimiter's character is plain"},
        {"a;b", u';', "\"a;b\"\r\n", "semicolon delimiter"},
        {"say \"x\"", u',', "\"say \"\"x\"\"\"\r\n", "quotes doubled"},
        {"one\ntwo", u',', "\"one\ntwo\"\r\n", "line feed"},
        {"one\rtwo", u'\t', "\"one\rtwo\"\r\n", "carriage return"},
        {"a\tb", u'\t', "\"a\tb\"\r\n", "tab delimiter"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        TSheetGrid grid;
        grid.SetCell(0, 0, QString::fromUtf8(c.text));
        EXPECT_EQ(grid.ToDelimitedText(c.delimiter).toStdString(), c.expected);
    }
}

TEST(SheetGrid, AcceptsCellsOutOfOrderAndKeepsTheLastWrite)
{
    TSheetGrid grid;
    grid.SetCell(1, 1, QStringLiteral("late"));
    grid.SetCell(0, 2, QStringLiteral("c1"));
    grid.SetCell(1, 0, QStringLiteral("a2"));
    grid.SetCell(1, 1, QStringLiteral("later"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("later"));
    EXPECT_EQ(grid.Cell(5, 5), QString());
    EXPECT_EQ(grid.ToDelimitedText(u','), QStringLiteral(",,c1\r\na2,later,\r\n"));
}

TEST(SheetGrid, EmptyGridExportsNothing)
{
    TSheetGrid grid;
    EXPECT_TRUE(grid.IsEmpty());
    EXPECT_EQ(grid.ToDelimitedText(u','), QString());
    grid.SetCell(0, 0, QStringLiteral("x"));
    grid.Clear();
    EXPECT_EQ(grid.ToDelimitedText(u','), QString());
}

TEST(SheetGrid, KnowsTheExportLengthOfAFarCornerWithoutBuildingIt)
{
    TSheetGrid grid;
    grid.SetCell(1048575, 16383, QStringLiteral("1"));
    EXPECT_GT(grid.DelimitedLength(), qint64(1048576) * 16383);
}

} // namespace

namespace {

TEST(SheetGrid, RewritesOfTheNewestCellTakeNoRoom)
{
    TSheetGrid grid;
    for (int i = 0; i < 100000; ++i)
        grid.SetCell(0, 1, QString::number(i));
    EXPECT_EQ(grid.ToDelimitedText(u','), QStringLiteral(",99999\r\n"));
}

TEST(SheetGrid, CountsEveryWriteTowardsTheLimit)
{
    // Two cells written in turn cannot be merged as they come; each write
    // counts, so the sheet is refused long before memory runs out.
    const QString text(TSheetGrid::kMaxCellLength, u'x');
    TSheetGrid grid;
    qint64 writes = 0;
    while (!grid.IsTooLarge() && writes < TSheetGrid::kMaxDelimitedLength) {
        grid.SetCell(0, int(writes % 2), text);
        ++writes;
    }
    EXPECT_TRUE(grid.IsTooLarge());
    EXPECT_LE(writes, TSheetGrid::kMaxDelimitedLength / text.size() + 1);
    EXPECT_EQ(grid.TooLargeReason(), kSheetTooLargeMessage);
}

TEST(SheetGrid, RefusesACellLongerThanASpreadsheetHolds)
{
    TSheetGrid grid;
    grid.SetCell(0, 0, QString(TSheetGrid::kMaxCellLength, u'a'));
    EXPECT_FALSE(grid.IsTooLarge());
    grid.SetCell(1, 0, QString(TSheetGrid::kMaxCellLength + 1, u'b'));
    EXPECT_TRUE(grid.IsTooLarge());
    EXPECT_EQ(grid.TooLargeReason(), kCellTooLongMessage);
    EXPECT_EQ(grid.Cell(1, 0), QString());
}

} // namespace
