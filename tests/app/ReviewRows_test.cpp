/*
 * These tests check sorting, check marks, sign changes and the Qt models over one TImportSession.
 * The fixture loads four rows whose In and Out columns become credit and debit, and `column` reads
 * one column's cell texts in the session's current row order. TReviewTableModel,
 * TSourceTableModel, TIssueGroupsModel and the raw lines model each hold the session and read it
 * per cell. beginSessionChange and endSessionChange bracket a change to the rows, and between them
 * a model reports no rows.
 */
#include "app/ImportSession.h"
#include "app/IssueGroupsModel.h"
#include "app/LinesListModel.h"
#include "app/ReviewRows.h"
#include "app/ReviewTableModel.h"
#include "app/SourceTableModel.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QPersistentModelIndex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Review-table column indices for this file's layout, which the model test shows has 18 columns.
constexpr int kRowColumn = 0, kDateColumn = 1, kDebitColumn = 7, kCreditColumn = 8, kMemoColumn = 9;

class ReviewRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("r.csv"));
        // Detection reads In as the credit side and Out as the debit side.
        // Texts and values sort differently: "1,000.00" < "200.00" as text,
        // "12/01/2023" < "3/02/2024" the other way round.
        WriteFileBytes(path, "Date,Memo,In,Out\r\n"
                             "03/02/2024,beta,200.00,\r\n"
                             "12/01/2023,Alpha,1000.00,\r\n"
                             "01/15/2024,gamma,,12.50\r\n"
                             "01/15/2024,Delta,9.99,\r\n");
        ASSERT_TRUE(session.LoadSourceFile(path).found());
        ASSERT_EQ(session.ReviewRows().size(), 4);
    }

    // Cell texts of column n, taken in display order, so reading the row-number column gives the
    // current sort.
    QStringList column(int n) const
    {
        QStringList texts;
        for (int row = 0; row < session.ReviewRows().size(); ++row)
            texts << session.CellText(row, n);
        return texts;
    }

    ScopedDefaults defaults;
    QTemporaryDir dir;
    TImportSession session;
};

} // namespace

TEST_F(ReviewRowsTest, SortsDatesAndAmountsByValueAndTextsByText)
{
    struct Case
    {
        int column;
        Qt::SortOrder order;
        const char *rowNumbers;
        const char *rule;
    };
    // The cases run in sequence on one session, so ties keep the order left by the case before.
    // For example, dates ascending gives "2 4 3 1" because the preceding descending credit sort
    // put row 4 before row 3. Debit ascending gives "4 2 1 3": only row 3 has a debit, and the
    // others keep the descending row-number order.
    const Case cases[] = {
        {kCreditColumn, Qt::AscendingOrder, "3 4 1 2", "amounts by value, empty as 0"},
        {kCreditColumn, Qt::DescendingOrder, "2 1 4 3", "descending"},
        {kDateColumn, Qt::AscendingOrder, "2 4 3 1", "dates by value; equal dates keep the order before"},
        {kMemoColumn, Qt::AscendingOrder, "2 1 4 3", "texts ignore case"},
        {kRowColumn, Qt::DescendingOrder, "4 3 2 1", "row numbers by value"},
        {kDebitColumn, Qt::AscendingOrder, "4 2 1 3", "ties keep the order before (stable)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        session.SortReviewRows(c.column, c.order);
        EXPECT_EQ(column(kRowColumn).join(u' '), QLatin1StringView(c.rowNumbers));
    }
}

TEST_F(ReviewRowsTest, SortingChangesNeitherCheckMarksNorTheJournal)
{
    session.SetRowsChecked({0, 2}, false); // rows 1 and 3
    // Pointers are compared, so equality means the same transactions in the same order after the
    // sort.
    const QList<TParsedTransaction *> journal = session.PrepareTransactionList();
    session.SortReviewRows(kCreditColumn, Qt::DescendingOrder);
    EXPECT_EQ(session.PrepareTransactionList(), journal);
    for (const TReviewRow &row : session.ReviewRows())
        EXPECT_EQ(row.Checked, row.Transaction->Row() % 2 == 0) << row.Transaction->Row();
}

TEST_F(ReviewRowsTest, NegatingMovesAmountsBetweenInAndOut)
{
    session.NegateRow(2); // in 0, out 12.50
    EXPECT_EQ(session.CellText(2, kCreditColumn), QStringLiteral("12.50"));
    EXPECT_TRUE(session.CellText(2, kDebitColumn).isEmpty());
    session.NegateRow(2);
    EXPECT_EQ(session.CellText(2, kDebitColumn), QStringLiteral("12.50")) << "twice restores it";

    TParsedTransaction both;
    both.SetAmountIn(10);
    both.SetAmountOut(4);
    // In 10 and out 4 net to 6 in, so negating leaves 0 in and 6 out rather than swapping the
    // sides.
    NegateAmount(both);
    EXPECT_EQ(both.AmountIn(), 0);
    EXPECT_EQ(both.AmountOut(), 6);

    // 99 lies past the last row; the call still turns rows 0 and 1 from credits into debits.
    session.ChangeSign({0, 1, 99});
    EXPECT_EQ(column(kDebitColumn).mid(0, 2), (QStringList{u"200.00"_s, u"1,000.00"_s}));
}

TEST(ReviewRows, ChangeSignReachesSplitParts)
{
    ScopedDefaults defaults;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    TImportSession session;
    session.SetProfilesFolder(dir.path());
    // This profile maps two split columns, so each line gets two split parts besides its total.
    WriteFileBytes(session.ProfilePath(QStringLiteral("Splits")),
                   "DATE=Date\r\nAMOUNT=Amount\r\nSPLIT1=Food\r\nSPLIT2=Fuel\r\nHASHEADER=1\r\nSTARTLINE=1\r\n");
    session.UpdateProfileList();
    session.SelectProfile(QStringLiteral("Splits"));
    WriteFileBytes(path, "Date,Amount,Food,Fuel\r\n01/05/2024,-30.00,-10.00,-20.00\r\n");
    ASSERT_TRUE(session.LoadSourceFile(path).found());
    const TParsedTransaction *t = session.ReviewRows().at(0).Transaction;
    ASSERT_EQ(t->Split().size(), 2);
    session.ChangeSign({0});
    // The total and both parts change sign: -30, -10 and -20 become 30, 10 and 20.
    EXPECT_EQ(t->Amount(), 30);
    EXPECT_EQ(t->Split().at(0)->SplitAmount(), 10);
    EXPECT_EQ(t->Split().at(1)->SplitAmount(), 20);
}

TEST_F(ReviewRowsTest, TheReviewModelAsksTheSessionPerCell)
{
    TReviewTableModel model(session);
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 18) << "the transaction table's columns and the offset account";
    EXPECT_EQ(model.headerData(kCreditColumn, Qt::Horizontal).toString(), QStringLiteral("Credit"));
    EXPECT_EQ(model.data(model.index(1, kCreditColumn)).toString(), QStringLiteral("1,000.00"));
    EXPECT_EQ(model.data(model.index(1, kCreditColumn), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
    EXPECT_EQ(model.data(model.index(1, kMemoColumn), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
    // Row 0 starts checked, and only column 0 answers the check-state role.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_FALSE(model.data(model.index(0, 3), Qt::CheckStateRole).isValid()) << "one check box per row";

    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(session.ReviewRows().at(0).Checked);
    ASSERT_TRUE(model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole)) << "as a view sends it";
    EXPECT_TRUE(session.ReviewRows().at(0).Checked);
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));

    // The selection follows its rows through a sort.
    const QPersistentModelIndex selected(model.index(1, kMemoColumn)); // row 2, Alpha
    int changed = 0;
    // Counts dataChanged signals from here on; the sort, the negate and the check change together
    // are expected to give two.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    model.sort(kCreditColumn, Qt::DescendingOrder);
    // The descending credit sort puts Alpha's 1,000.00 first; the persistent index follows it only
    // because the model updates persistent indexes while sorting.
    EXPECT_EQ(selected.row(), 0);
    EXPECT_EQ(selected.data().toString(), QStringLiteral("Alpha"));
    model.negateRow(selected.row());
    EXPECT_EQ(model.data(model.index(0, kDebitColumn)).toString(), QStringLiteral("1,000.00"));
    model.setRowsChecked({0, 3}, false);
    EXPECT_EQ(changed, 2);

    model.beginSessionChange();
    EXPECT_EQ(model.rowCount(), 0) << "nothing is read while a load changes the rows";
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    model.endSessionChange();
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(ReviewRowsTest, SourceAndIssuesModelsReadTheSessionsLines)
{
    TSourceTableModel source(session);
    ASSERT_EQ(source.columnCount(), 4);
    ASSERT_EQ(source.rowCount(), 4);
    EXPECT_EQ(source.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Memo"));
    // The source model shows the file's raw text, "1000.00", not the review table's formatted
    // amount.
    EXPECT_EQ(source.data(source.index(1, 2)).toString(), QStringLiteral("1000.00"));
    EXPECT_EQ(source.data(source.index(2, 3)).toString(), QStringLiteral("12.50"));
    // An empty cell comes back as a null QString.
    EXPECT_EQ(source.data(source.index(2, 2)).toString(), QString());

    TIssueGroupsModel issues(session);
    ASSERT_GT(session.Issues().size(), 0) << "rows without an account are issues";
    ASSERT_EQ(issues.rowCount(), session.IssueGroups().size());
    // A group's text is its headline and its advice, joined by a newline.
    EXPECT_EQ(issues.data(issues.index(0)).toString(),
              IssueGroupHeadline(session.IssueGroups().first()) + u'\n' + IssueGroupAdvice(session.IssueGroups().first()));
    issues.beginSessionChange();
    EXPECT_EQ(issues.rowCount(), 0) << "nothing is read while a load may change the groups";
    issues.endSessionChange();
    // Each of the four rows lacks its account's name and type: two messages,
    // one issue each; each of the three dates is an entry out of balance.
    EXPECT_EQ(session.IssuesCaption(), u"Issues (7)"_s);
    // The caption's 7 differs from the 11 entries in Issues(), so the caption does not count list
    // entries.
    EXPECT_EQ(session.Issues().size(), 11);

    std::unique_ptr<TLinesListModel> raw(NewRawLinesModel(session));
    // Five lines: the header line followed by the four data lines, the header coming back
    // verbatim.
    EXPECT_EQ(raw->rowCount(), 5);
    EXPECT_EQ(raw->data(raw->index(0)).toString(), QStringLiteral("Date,Memo,In,Out"));
}
