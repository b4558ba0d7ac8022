/*
 * Writes payee rules into the settings file the runner reads, converts a three-row statement, and
 * checks the offset account each row gets, both in the written journal and in --print output.
 * saveRules has to run before the conversion, since the runs read the rules from the runner's
 * settings folder. offsetAccounts reads back, for each entry line that is not the statement
 * account, its name and the type of the account it refers to. A last test saves a profile with no
 * text columns and checks the warning that names the unread columns.
 */
#include "mapping/CSVConfig.h"
#include "services/settings_helper.h"
#include "support/JournalReader.h"
#include "support/QuirlonProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The quiet run uses the rules the window saved, prints each row's offset
// account, and names the text it cannot carry.
namespace {

// Row 1 has the payee ACME MART, row 2 an empty payee with FUEL in its description, and row 3 a
// positive amount.
const QByteArray kStatement = "Date,Payee,Description,Amount\r\n"
                              "01/05/2024,ACME MART,Groceries week 1,-54.20\r\n"
                              "01/06/2024,,CARD 1234 FUEL STATION 7,-40.00\r\n"
                              "01/07/2024,Employer Ltd,Salary January,2100.00\r\n";

// The settings the window writes, in the runner's settings folder.
void saveRules(const TQuirlonRunner &quirlon, const QStringList &payeeRules)
{
    const QString folder = quirlon.configFolder() + u"/Tallyworks/"_s;
    QDir().mkpath(folder);
    // The rules are stored as one string list under the key the runs read them from; a failed
    // write stops the test with the storage's error.
    TStorage store;
    store.AssignFile(folder + u"Quirlon.ini"_s);
    ASSERT_TRUE(store.WriteStringList(u"payeecategorymapping"_s, payeeRules)) << store.LastError().toStdString();
}

// The account each entry's other line books, and its type.
QStringList offsetAccounts(const TReadJournal &journal, const QString &statementAccount)
{
    QStringList offsets;
    for (const TReadJournalEntry &entry : journal.entries)
        for (const TReadJournalLine &line : entry.lines) {
            // The statement account's own lines are skipped, so each entry adds only its other
            // line.
            if (line.accountFullName == statementAccount)
                continue;
            // A line whose account has no request gets an empty type instead of failing.
            const TReadListRequest *account = journal.request(line.accountListId);
            offsets << line.accountFullName + u'/' + (account ? account->accountType : QString());
        }
    return offsets;
}

} // namespace

TEST(QuietOffsetRules, ASavedRuleGivesRowsTheirOffsetAccount)
{
    TQuirlonRunner quirlon;
    // Rules read name=account with an optional :type. *fuel* matches row 2 through its description
    // despite the case, and Groceries, given without a type, comes back as Expense.
    saveRules(quirlon, {u"*fuel*=Car:OtherExpense"_s, u"ACME MART=Groceries"_s});
    QTemporaryDir dir;
    const QString input = dir.filePath(u"bank.csv"_s);
    WriteFileBytes(input, kStatement);
    const QString output = dir.filePath(u"bank.qbj"_s);

    TRunResult run = quirlon.run({u"--account"_s, u"Checking"_s, u"--account-type"_s, u"Bank"_s, input, output});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    TReadJournal journal = ReadJournal(QString::fromLatin1(ReadFileBytes(output)));
    ASSERT_TRUE(journal.error.isEmpty()) << qPrintable(journal.error);
    // Row 3 matches no rule and, being income, goes to Uncategorized Income.
    EXPECT_EQ(offsetAccounts(journal, u"Checking"_s),
              (QStringList{u"Groceries/Expense"_s, u"Car/OtherExpense"_s, u"Uncategorized Income/Income"_s}));

    // --include-converted is needed because the first run recorded these rows; without it this run
    // would book nothing.
    run = quirlon.run({u"--account"_s, u"Checking"_s, u"--account-type"_s, u"Bank"_s, u"--offset-account"_s, u"Suspense:Expense"_s,
                       u"--include-converted"_s, input, output});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    journal = ReadJournal(QString::fromLatin1(ReadFileBytes(output)));
    EXPECT_EQ(offsetAccounts(journal, u"Checking"_s),
              (QStringList{u"Groceries/Expense"_s, u"Car/OtherExpense"_s, u"Suspense/Expense"_s}))
        << "--offset-account stays the default of the rows no rule matches";
}

// --print ends each row with its offset account; as a statement, both lines
// of an entry name their row's.
TEST(QuietOffsetRules, PrintShowsTheOffsetAccount)
{
    TQuirlonRunner quirlon;
    saveRules(quirlon, {u"*fuel*=Car"_s});
    QTemporaryDir dir;
    const QString input = dir.filePath(u"bank.csv"_s);
    WriteFileBytes(input, kStatement);
    // Takes the text after the last comma of each non-blank line. A line without a comma yields
    // the whole line, since lastIndexOf returns -1.
    const auto lastCells = [](const QByteArray &out) {
        QStringList cells;
        for (const QByteArray &line : out.split('\n'))
            if (!line.trimmed().isEmpty())
                cells << QString::fromUtf8(line.mid(line.lastIndexOf(',') + 1)).trimmed();
        return cells;
    };

    const TRunResult rows = quirlon.run({u"--print"_s, input});
    ASSERT_EQ(rows.exitCode, 0) << rows.err.constData();
    // The header's last cell comes first, then one cell per row; row 1 is uncategorized because
    // only the fuel rule is saved here.
    EXPECT_EQ(lastCells(rows.out), (QStringList{u"Offset account"_s, u"Uncategorized Expense"_s, u"Car"_s,
                                                u"Uncategorized Income"_s}));

    const TRunResult entries = quirlon.run({u"--print"_s, u"--account"_s, u"Checking"_s, input});
    ASSERT_EQ(entries.exitCode, 0) << entries.err.constData();
    // With --account each row prints as its two entry lines, and mid(1) drops the header.
    EXPECT_EQ(lastCells(entries.out).mid(1),
              (QStringList{u"Uncategorized Expense"_s, u"Uncategorized Expense"_s, u"Car"_s, u"Car"_s,
                           u"Uncategorized Income"_s, u"Uncategorized Income"_s}));
}

// A profile that reads no memo and no payee leaves words behind: the quiet
// run says which columns hold them.
TEST(QuietOffsetRules, UnreadTextColumnsAreAWarning)
{
    TQuirlonRunner quirlon;
    TCSVConfig conf;
    // A profile that maps only Date and Amount, so neither Payee nor Description is read.
    ClearCSVConfig(conf);
    conf.CFieldSeparator = u',';
    conf.DateField = u"Date"_s;
    conf.AmountField = u"Amount"_s;
    QDir().mkpath(quirlon.profilesFolder());
    QString error;
    ASSERT_TRUE(SaveProfileFile(quirlon.profilesFolder() + u"/NoText.csvmap"_s, conf, error)) << qPrintable(error);
    QTemporaryDir dir;
    const QString input = dir.filePath(u"bank.csv"_s);
    WriteFileBytes(input, kStatement);

    const TRunResult run = quirlon.run({u"--print"_s, u"NoText"_s, input});
    EXPECT_TRUE(run.err.contains("Warning - No column of")) << run.err.constData();
    // Both unread text columns of kStatement are named, quoted, in file order.
    EXPECT_TRUE(run.err.contains("\"Payee\", \"Description\"")) << run.err.constData();

    const TRunResult detected = quirlon.run({u"--print"_s, input});
    // Without a profile, detection maps the text columns, so no warning appears.
    EXPECT_FALSE(detected.err.contains("No column of")) << "detection reads them";
}
