/*
 * Drives TImportSession the way the import screen does. It loads CSV, workbook and pasted text,
 * selects saved profiles, re-parses held lines, reviews rows and issues, and builds the
 * transaction list that is converted. The fixture keeps profiles in a temporary folder and
 * replaces message boxes with a recorder, so each test can check that a load only reports through
 * its TLoadResult. The results the tests read, such as ReviewRows, mappedAccounts, Issues and
 * CurrentProfileName, are state that the session keeps across calls. Several tests depend on that,
 * for example loading two files in a row or re-parsing after the source file has been deleted.
 */
#include "app/ImportSession.h"
#include "journal/JournalWords.h"
#include "services/RegionalSettings.h"
#include "services/desktop.h"
#include "source/workbook/WorkbookExport.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImportSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every message box text is recorded and answered with IDOK, so a test can assert that
        // messages stayed empty and no box was shown.
        SetMessageBoxHandler([this](const QString &text, uint16_t, const QString &) {
            messages << text;
            return IDOK;
        });
        // Profiles live inside the temporary directory and are removed with it; the folder is
        // created up front so files written through ProfilePath have somewhere to go.
        session.SetProfilesFolder(dir.filePath(QStringLiteral("profiles")));
        QDir().mkpath(session.ProfilesFolder());
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    ScopedDefaults defaults;
    QTemporaryDir dir;
    QStringList messages;
    // Members are destroyed in reverse order, so the session goes before dir and its profile
    // folder are removed.
    TImportSession session;
};

// Three rows, only the first with an account number, so two accounts must get generated numbers;
// the amounts are -4.50, 100.00 and -2.00.
const QByteArray kAccountsCsv = "Date,Account,Account Number,Amount\r\n"
                                "01/05/2024,Checking,1234,-4.50\r\n"
                                "01/06/2024,Savings,,100.00\r\n"
                                "01/07/2024,Cash,,-2.00\r\n";

} // namespace

TEST_F(ImportSessionTest, NumbersAccountsWithoutANumberByTheirMappingIndex)
{
    session.LoadSourceFile(file(QStringLiteral("a.csv"), kAccountsCsv));
    const QList<TParsedAccount *> &accounts = session.mappedAccounts();
    ASSERT_EQ(accounts.size(), 3);
    EXPECT_EQ(accounts.at(0)->AccountID(), QStringLiteral("1234"));
    EXPECT_EQ(accounts.at(1)->AccountID(), QStringLiteral("10000002")) << "10000001 + mapping index";
    // The third account sits at mapping index 2, so 10000001 + 2 gives 10000003, and its OrderID
    // is that same index.
    EXPECT_EQ(accounts.at(2)->AccountID(), QStringLiteral("10000003"));
    EXPECT_EQ(accounts.at(2)->OrderID(), 2);
}

TEST_F(ImportSessionTest, MergesAccountsOfTheSameLabelAcrossFiles)
{
    const QByteArray numbered = "Date,Account,Account Number,Amount\r\n01/05/2024,Checking,1234,-4.50\r\n";
    session.LoadSourceFile(file(QStringLiteral("a.csv"), numbered));
    session.LoadSourceFile(file(QStringLiteral("b.csv"), numbered));
    ASSERT_EQ(session.ReviewRows().size(), 2);
    // Both files name Checking with number 1234, so the second load reuses the first account
    // instead of declaring another.
    ASSERT_EQ(session.mappedAccounts().size(), 1) << "the account is declared once";
    EXPECT_EQ(session.ReviewRows().at(1).Transaction->Account(), session.mappedAccounts().at(0));
    // One entry per loaded file, numbered from 1.
    EXPECT_EQ(session.LoadList(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The generated number is the account's, not part of its label: the second
// file's rows find the first file's account again.
TEST_F(ImportSessionTest, TheSameUnnumberedAccountInTwoFilesIsOneAccount)
{
    const QByteArray unnumbered = "Date,Account,Amount\r\n01/05/2024,Checking,-4.50\r\n";
    session.LoadSourceFile(file(QStringLiteral("a.csv"), unnumbered));
    session.LoadSourceFile(file(QStringLiteral("b.csv"), unnumbered));
    ASSERT_EQ(session.ReviewRows().size(), 2);
    ASSERT_EQ(session.mappedAccounts().size(), 1);
    TParsedAccount *account = session.mappedAccounts().at(0);
    EXPECT_EQ(session.ReviewRows().at(1).Transaction->Account(), account);
    // The first unnumbered account is at index 0, so it gets 10000001 + 0.
    EXPECT_EQ(account->AccountID(), QStringLiteral("10000001"));
    EXPECT_EQ(account->AccountLabel(), QStringLiteral("Checking"));
    // The journal name is the label in upper case joined to the ID with '#': Checking and 10000001
    // give CHECKING#10000001.
    EXPECT_EQ(account->QBJAccountName(), QStringLiteral("CHECKING#10000001"));
}

TEST_F(ImportSessionTest, AProfileThatYieldsNothingFallsBackToDetectionSilently)
{
    // The profile is readable but names columns the CSV does not have, so reading with it yields
    // no rows.
    WriteFileBytes(session.ProfilePath(QStringLiteral("Wrong")), "DATE=Nope\r\nAMOUNT=Nothing\r\nHASHEADER=1\r\n");
    session.UpdateProfileList();
    session.SelectProfile(QStringLiteral("Wrong"));
    ASSERT_EQ(session.CurrentProfileName(), QStringLiteral("Wrong"));
    const TLoadResult result = session.LoadSourceFile(file(QStringLiteral("a.csv"), kAccountsCsv));
    EXPECT_EQ(session.ReviewRows().size(), 3);
    EXPECT_TRUE(session.CurrentProfileName().isEmpty()) << "the selector's text is emptied";
    EXPECT_TRUE(result.DetectionTookOver);
    EXPECT_EQ(result.DroppedProfile, QStringLiteral("Wrong"));
    // ProfileProblem stays empty because the profile itself could be read, unlike the broken
    // profiles tested further down.
    EXPECT_TRUE(result.ProfileProblem.isEmpty()) << "it was read; it only found nothing";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ImportSessionTest, NothingFoundIsToldOnFirstLoadsOnly)
{
    const TLoadResult first =
        session.LoadSourceFile(file(QStringLiteral("prose.csv"), "just some words\r\nand more words\r\n"));
    EXPECT_EQ(first.Outcome, TLoadOutcome::NothingFound);
    EXPECT_EQ(first.Message, kNoTransactionsMessage);
    // ReloadCSVFile re-parses the held lines and reports the same outcome without the first-load
    // message.
    const TLoadResult again = session.ReloadCSVFile();
    EXPECT_EQ(again.Outcome, TLoadOutcome::NothingFound);
    EXPECT_TRUE(again.Message.isEmpty()) << "a re-parse has nothing to tell";
    EXPECT_TRUE(messages.isEmpty()) << "a load shows no message box itself";
}

TEST_F(ImportSessionTest, ALoadSaysHowItWentInsteadOfShowingBoxes)
{
    struct Case
    {
        QString name;
        QByteArray bytes;
        TLoadOutcome outcome;
        int transactions;
        QString messagePart;
        const char *rule;
    };
    // Failed loads report 0 transactions; the damaged workbook gives the shared cannot-open text,
    // and the unread file kind gives a message naming the file.
    const Case cases[] = {
        {QStringLiteral("a.csv"), kAccountsCsv, TLoadOutcome::Found, 3, QString(), "a detected file"},
        {QStringLiteral("damaged.xlsx"), QByteArrayLiteral("PK\x03\x04 not a zip at all"), TLoadOutcome::Failed, 0,
         kCannotOpenWorkbookMessage, "a damaged workbook"},
        {QStringLiteral("notes.pdf"), "%PDF-1.4", TLoadOutcome::Failed, 0, QStringLiteral("notes.pdf"),
         "a kind of file that is not read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TLoadResult result = session.LoadSourceFile(file(c.name, c.bytes));
        EXPECT_EQ(result.Outcome, c.outcome);
        EXPECT_EQ(result.Transactions, c.transactions);
        if (c.messagePart.isEmpty())
            EXPECT_TRUE(result.Message.isEmpty()) << result.Message.toStdString();
        else
            EXPECT_TRUE(result.Message.contains(c.messagePart)) << result.Message.toStdString();
    }
    // A path that does not exist is another Failed load, and its message names the missing file.
    const TLoadResult missing = session.LoadSourceFile(dir.filePath(QStringLiteral("gone.csv")));
    EXPECT_EQ(missing.Outcome, TLoadOutcome::Failed);
    EXPECT_TRUE(missing.Message.contains(QStringLiteral("gone.csv")));
    // Only the first case loaded anything, so its three rows are still there after the three
    // failed loads.
    EXPECT_EQ(session.ReviewRows().size(), 3) << "failed loads keep what was loaded";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ImportSessionTest, AProfileThatCannotBeReadIsReportedAndDetectionTakesOver)
{
    struct Case
    {
        QByteArray profile;
        QString reasonPart;
        const char *rule;
    };
    const Case cases[] = {
        {QByteArray(1024 * 1024 + 1, 'x'), QStringLiteral("larger than"), "too big"},
        {QByteArrayLiteral("\x00\x01\xff\xfe garbage \x00 bytes"), QStringLiteral("maps no column"), "damaged"},
        {"HASHEADER=1\r\nSTARTLINE=1\r\n", QStringLiteral("maps no column"), "only layout keys"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Rows are cleared on each round so the three-row check sees only this round's load.
        session.ClearListView();
        WriteFileBytes(session.ProfilePath(QStringLiteral("Broken")), c.profile);
        session.UpdateProfileList();
        session.SelectProfile(QStringLiteral("Broken"));
        const TLoadResult result = session.LoadSourceFile(file(QStringLiteral("a.csv"), kAccountsCsv));
        EXPECT_EQ(result.Outcome, TLoadOutcome::Found);
        EXPECT_EQ(result.DroppedProfile, QStringLiteral("Broken"));
        EXPECT_TRUE(result.DetectionTookOver);
        // UsedProfile is empty because detection read the file, and the selector is emptied as it
        // is with the profile that found nothing.
        EXPECT_TRUE(result.UsedProfile.isEmpty());
        EXPECT_TRUE(result.ProfileProblem.contains(c.reasonPart)) << result.ProfileProblem.toStdString();
        ASSERT_EQ(session.ReviewRows().size(), 3);
        EXPECT_EQ(session.ReviewRows().at(0).Transaction->Amount(), -4.5) << "the detected columns were read";
        EXPECT_TRUE(session.CurrentProfileName().isEmpty());
    }
}

TEST_F(ImportSessionTest, ALoadNamesTheProfileItUsed)
{
    // Each key maps to a header of kAccountsCsv, so the profile itself finds the rows and
    // detection does not take over.
    WriteFileBytes(session.ProfilePath(QStringLiteral("Mine")),
                   "DATE=Date\r\nAMOUNT=Amount\r\nACCOUNT=Account\r\nHASHEADER=1\r\nSTARTLINE=1\r\n");
    session.UpdateProfileList();
    session.SelectProfile(QStringLiteral("Mine"));
    const TLoadResult result = session.LoadSourceFile(file(QStringLiteral("a.csv"), kAccountsCsv));
    EXPECT_EQ(result.UsedProfile, QStringLiteral("Mine"));
    EXPECT_FALSE(result.DetectionTookOver);
    EXPECT_TRUE(result.DroppedProfile.isEmpty());
    EXPECT_EQ(session.CurrentProfileName(), QStringLiteral("Mine"));
}

TEST_F(ImportSessionTest, ReparsesTheHeldLinesWithANewDateOrder)
{
    // 02/03/2024 is read month first here: 3 February 2024.
    const QString path = file(QStringLiteral("d.csv"), "Date,Amount\r\n02/03/2024,1.00\r\n");
    session.LoadSourceFile(path);
    const double monthFirst = session.ReviewRows().at(0).Transaction->Date();
    QFile::remove(path); // the re-parse must not read the file again
    session.Options.InputDateFormat = QStringLiteral("D/M/Y");
    // With D/M/Y the same text is 2 March. 2024 is a leap year, so 26 days are left in February
    // after the 3rd, plus 2, which gives 28.
    session.ReloadCSVFile();
    ASSERT_EQ(session.ReviewRows().size(), 1);
    EXPECT_EQ(session.ReviewRows().at(0).Transaction->Date() - monthFirst, 28.0) << "3 Feb becomes 2 Mar";
}

TEST_F(ImportSessionTest, ConvertTakesOnlyCheckedRowsInJournalOrder)
{
    // Entries 10, 2 and B; only the first two stay checked.
    session.LoadSourceFile(file(QStringLiteral("j.csv"), "Entry No,Date,Amount\r\n10,01/05/2024,1\r\n2,01/05/2024,2\r\n"
                                                          "B,01/05/2024,3\r\n"));
    ASSERT_EQ(session.ReviewRows().size(), 3);
    session.ReviewRows()[2].Checked = false;
    const QList<TParsedTransaction *> list = session.PrepareTransactionList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0)->Entry(), QStringLiteral("2"));
    // Entries are ordered as numbers: 2 comes before 10, although as text "10" would sort first.
    EXPECT_EQ(list.at(1)->Entry(), QStringLiteral("10"));
}

// Cut down from a card export whose pending rows carry no date.
TEST_F(ImportSessionTest, PendingRowsWithoutADateAreListedButNotBooked)
{
    // The second row has the word Pending as its date and the third has no date at all; neither
    // gives a date to book.
    session.LoadSourceFile(file(QStringLiteral("card.csv"), "Date,Status,Description,Credit,Debit\r\n"
                                                             "01 Jan 21,Processed,BOOKSHOP,,10.99\r\n"
                                                             "Pending,Pending,PETROL STATION,,45.63\r\n"
                                                             ",Pending,HOTEL,,29.70\r\n"
                                                             "19 Oct 20,Processed,GROCER,,54.73\r\n"));
    ASSERT_EQ(session.ReviewRows().size(), 4);
    QList<bool> checked;
    for (const TReviewRow &row : session.ReviewRows())
        checked << row.Checked;
    // Rows without a date start unchecked, so only the two dated rows reach the transaction list.
    EXPECT_EQ(checked, (QList<bool>{true, false, false, true}));
    EXPECT_EQ(session.PrepareTransactionList().size(), 2);

    session.CheckForIssues();
    // Issue lines use one-based row numbers, so review row index 1 is "Row 2".
    const QString leftOut = QStringLiteral(": Warning - ") + IssueUndatedRowLeftOut();
    EXPECT_TRUE(session.Issues().contains(QStringLiteral("Row 2") + leftOut)) << session.Issues().join(u'\n').toStdString();
    EXPECT_TRUE(session.Issues().contains(QStringLiteral("Row 3") + leftOut));
    EXPECT_FALSE(session.Issues().join(u'\n').contains(IssueDateLooksWrong())) << "no undated row is checked";

    session.ReviewRows()[1].Checked = true; // the user books it anyway
    session.CheckForIssues();
    // Checking an undated row by hand removes its left-out warning; the still unchecked row 3
    // keeps its warning.
    EXPECT_FALSE(session.Issues().contains(QStringLiteral("Row 2") + leftOut));
    EXPECT_TRUE(session.Issues().contains(QStringLiteral("Row 3") + leftOut));
}

// Cells that cannot be read are Critical issues of their ticked rows, counted
// all and listed up to a limit; left out, their rows are named and no longer
// stand in the way.
TEST_F(ImportSessionTest, RowsWithCellsThatCannotBeReadAreNamedUntilLeftOut)
{
    // The statement's own account name and type are set before the load.
    session.StatementChoices.AccountName = QStringLiteral("Checking");
    session.StatementChoices.AccountType = QStringLiteral("Bank");
    session.LoadSourceFile(file(QStringLiteral("bank.csv"), "Date,Description,Amount\r\n"
                                                             "2024-01-05,Rent,N/A\r\n"
                                                             "2024-01-06,Shop,-7.25\r\n"
                                                             "2024-02-30,Refund,3.00\r\n"));
    ASSERT_EQ(session.ReviewRows().size(), 3);
    // Three issues: the unreadable amount and the impossible date as Critical read faults, and a
    // Warning for the row left without a date.
    EXPECT_EQ(session.IssueCount(), 3) << "the two cells, and a Warning for the row without a date";
    EXPECT_FALSE(session.IsReady());
    QStringList first;
    // The limit of 1 lists only the first fault, while the return value still counts both.
    EXPECT_EQ(session.ReadFaultIssues(&first, 1), 2);
    EXPECT_EQ(first, QStringList{QStringLiteral("Row 1: Critical - Amount \"N/A\" in column \"Amount\" cannot be read")});

    QStringList named;
    // Both unreadable rows are unchecked, and their Critical issues are restated as Warnings that
    // name the row and the unread cell.
    EXPECT_EQ(session.LeaveOutUnreadableRows(&named), 2);
    EXPECT_EQ(named, (QStringList{
                         QStringLiteral("Row 1: Warning - Left out of the journal: Amount \"N/A\" in column "
                                        "\"Amount\" cannot be read"),
                         QStringLiteral("Row 3: Warning - Left out of the journal: Date \"2024-02-30\" in column "
                                        "\"Date\" cannot be read as a date")}));
    // With both rows left out, no read faults remain and the session is ready.
    EXPECT_EQ(session.ReadFaultIssues(nullptr), 0);
    EXPECT_TRUE(session.IsReady());
    EXPECT_EQ(session.PrepareTransactionList().size(), 2) << "the one row left, as two lines";
}

TEST_F(ImportSessionTest, JournalLinesWithoutADateStayChecked)
{
    session.LoadSourceFile(file(QStringLiteral("j.csv"), "Entry No,Date,Account,Debit,Credit\r\n"
                                                          "1,01/05/2024,Bank,,4.50\r\n"
                                                          "1,,Meals,4.50,\r\n"));
    ASSERT_EQ(session.ReviewRows().size(), 2);
    // Unlike the undated statement rows earlier, a journal line without a date stays checked,
    // because it belongs to entry 1 with the dated line.
    EXPECT_TRUE(session.ReviewRows().at(1).Checked) << "leaving it out would unbalance the entry";
}

TEST_F(ImportSessionTest, NewProfilesAreNamedMappingWithTheFirstFreeNumber)
{
    EXPECT_EQ(session.NextMappingName(), QStringLiteral("Mapping1"));
    // Empty files are enough to take a name. No UpdateProfileList call comes before the check, so
    // the next name follows the files on disk.
    WriteFileBytes(session.ProfilePath(QStringLiteral("Mapping1")), "");
    WriteFileBytes(session.ProfilePath(QStringLiteral("Mapping2")), "");
    EXPECT_EQ(session.NextMappingName(), QStringLiteral("Mapping3"));
}

TEST(ImportSession, ProposesTheOutputNameFromTheSource)
{
    struct Case { QString box; QString proposal; const char *rule; };
    // The last extension is swapped for .qbj. A source with no name gives file1.qbj. A journal
    // source, matched regardless of case as ".QBJ" shows, gets -new added to its name.
    const Case cases[] = {
        {QStringLiteral("/data/bank.csv"), QStringLiteral("bank.qbj"), "extension replaced"},
        {QString(), QStringLiteral("file1.qbj"), "no source"},
        {QStringLiteral("/data/ledger.QBJ"), QStringLiteral("ledger-new.qbj"), "a journal source gets -new"},
        {QStringLiteral("/data/my.bank.xlsx"), QStringLiteral("my.bank.qbj"), "only the last extension"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ProposeOutputFileName(c.box), c.proposal);
    }
    // A different extension is replaced, and a missing one is added.
    EXPECT_EQ(ForceJournalExtension(QStringLiteral("/x/out.txt")), QStringLiteral("/x/out.qbj"));
    EXPECT_EQ(ForceJournalExtension(QStringLiteral("/x/out")), QStringLiteral("/x/out.qbj"));
}

TEST(ImportSession, MappingCleanupKeepsOneEmptyRow)
{
    TMappingGrid single;
    // A single row with no category is kept, but with its first cell emptied.
    single.Rows = {{QStringLiteral("ACME"), QString()}};
    TImportSession::MappingCleanup(single);
    ASSERT_EQ(single.Rows.size(), 1);
    EXPECT_TRUE(single.Rows.at(0).first.isEmpty());

    TMappingGrid several;
    // The rows with no category and the row with no first cell are dropped, leaving only B mapped
    // to Food.
    several.Rows = {{QStringLiteral("A"), QString()}, {QStringLiteral("B"), QStringLiteral("Food")},
                    {QString(), QStringLiteral("x")}};
    TImportSession::MappingCleanup(several);
    ASSERT_EQ(several.Rows.size(), 1);
    EXPECT_EQ(several.Rows.at(0).first, QStringLiteral("B"));
}

TEST_F(ImportSessionTest, APasteReadsWithTabsAndPutsTheListSeparatorBack)
{
    const QChar before = RegionalSettings().ListSeparator;
    // The paste is read with tabs, so a regional separator that is already a tab could not show
    // whether it was put back.
    ASSERT_NE(before, u'\t');
    const QString pasted = QStringLiteral("Date\tMemo\tAmount\r\n01/05/2024\tCoffee\t-4.50\r\n");
    // Returning false at the Rebuilding stage cancels the paste after the separator has been
    // changed, so the check below sees whether it is restored on that path too.
    session.OnProgress = [](const TLoadProgress &p) { return p.Stage != TLoadStage::Rebuilding; };
    EXPECT_TRUE(session.LoadClipboardText(pasted).cancelled());
    EXPECT_EQ(RegionalSettings().ListSeparator, before) << "also when the paste was cancelled";
    // With the callback cleared, the same paste runs to the end.
    session.OnProgress = {};
    const TLoadResult result = session.LoadClipboardText(pasted);
    EXPECT_EQ(result.Transactions, 1);
    // After the paste, the session's configuration keeps the tab as its field separator.
    EXPECT_EQ(session.conf().CFieldSeparator, u'\t');
    EXPECT_EQ(RegionalSettings().ListSeparator, before);
}

TEST_F(ImportSessionTest, ASavedMappingIsSelectedAndTheReparseSaysHowItWent)
{
    session.LoadSourceFile(file(QStringLiteral("a.csv"), kAccountsCsv));
    TCSVConfig reviewed = session.conf();
    reviewed.AccountField.clear(); // the user unmapped the account column
    QString error;
    TLoadResult reparse;
    // Saving stores the reviewed configuration as Mapping1, selects it, and re-parses with it into
    // reparse; on failure, error says why.
    ASSERT_TRUE(session.SaveReviewedMapping(QStringLiteral("Mapping1"), reviewed, error, &reparse)) << error.toStdString();
    EXPECT_EQ(session.CurrentProfileName(), QStringLiteral("Mapping1"));
    EXPECT_EQ(reparse.Outcome, TLoadOutcome::Found);
    EXPECT_EQ(reparse.UsedProfile, QStringLiteral("Mapping1"));
    ASSERT_EQ(session.ReviewRows().size(), 3);
    // The account column was unmapped before saving, so the re-parsed rows carry no account name.
    EXPECT_TRUE(session.ReviewRows().at(0).Transaction->AccountName().isEmpty()) << "read with the saved mapping";
}

TEST_F(ImportSessionTest, AQuoteNeverClosedIsAWarningAsLongAsItsRowsAreListed)
{
    const QByteArray stray = "Date,Memo,Amount\r\n01/05/2024,\"Coffee,-4.50\r\n01/06/2024,Tea,-2.00\r\n";
    // Only lines about source lines are collected, not the "Row N:" issues about review rows.
    const auto warnings = [this] {
        QStringList found;
        for (const QString &issue : session.Issues())
            if (issue.startsWith(QStringLiteral("Warning - Line")))
                found << issue;
        return found;
    };
    session.LoadSourceFile(file(QStringLiteral("a.csv"), stray));
    session.LoadSourceFile(file(QStringLiteral("b.csv"), stray));
    EXPECT_EQ(session.ReviewRows().size(), 4) << "the rows after the quote are read";
    EXPECT_EQ(warnings(), (QStringList{QStringLiteral("Warning - Line 2 of a.csv opens a quote that is never closed; "
                                                      "the lines from there on were read as they are."),
                                       QStringLiteral("Warning - Line 2 of b.csv opens a quote that is never closed; "
                                                      "the lines from there on were read as they are.")}));

    // The re-parse works on b.csv's held lines alone, so a.csv's warning goes away.
    session.ReloadCSVFile(); // only the held lines of b.csv remain
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().contains(QStringLiteral("b.csv")));

    session.LoadClipboardText(QStringLiteral("Date\tMemo\tAmount\r\n01/07/2024\tCake\t-3.00\r\n"));
    // CheckForIssues is called here because the paste does not rebuild the issue lines by itself.
    session.CheckForIssues(); // a paste does not rebuild the Issues lines by itself
    EXPECT_TRUE(warnings().isEmpty()) << "a paste replaces the list and its lines";
}

TEST_F(ImportSessionTest, APastedRowWithAnEmptyFirstCellKeepsItsColumns)
{
    session.LoadClipboardText(QStringLiteral("Ref\tDate\tMemo\tAmount\r\n"
                                             "\t01/07/2024\tCake\t-3.00\r\n"
                                             "R2\t01/08/2024\tTea\t-2.00\r\n"));
    ASSERT_EQ(session.ReviewRows().size(), 2);
    const TParsedTransaction *cake = session.ReviewRows().at(0).Transaction;
    // Had the empty cell been lost, the date would have been read from the next column over.
    EXPECT_EQ(cake->RawDate(), QStringLiteral("01/07/2024"));
    EXPECT_DOUBLE_EQ(cake->Amount(), -3.0);
}
