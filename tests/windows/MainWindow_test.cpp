/*
 * Drives the main import window through its real widgets, found by object name, to check loading,
 * the review list, the account boxes, issues, conversion, profiles and settings. init() gives
 * every test slot a fresh temporary config folder and passes it, with the fixed clock, to
 * StartWindowTest; the returned FDialogs hands out the answers a test queues (open and save names,
 * message-box replies) and records the messages, proposals and opened folders the window produces.
 * Loads and re-parses are work the window runs while staying responsive, so steps that start one
 * go through waitForWork before results are read. Several tests compare the window's output byte
 * for byte with a quiet command-line run given the same input and choices.
 */
#include "WindowTestSupport.h"

#include "app/ReviewTableModel.h"
#include "journal/JournalWords.h"
#include "gui/CSVMapperForm.h"
#include "mapping/CSVDetection.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/WindowTexts.h"
#include "services/WindowTranslation.h"
#include "services/translator.h"
#include "services/settings_helper.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/ParsedTransactionView.h"
#include "support/QuirlonProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Review list columns (the transaction table's order).
constexpr int kDateColumn = 1;
// Debit and credit are separate columns: a sign change moves a row's amount from one to the other
// rather than negating text in place.
constexpr int kDebitColumn = 7;
constexpr int kCreditColumn = 8;
// Memo is the column that empties once the mapper sets its Memo field to "Do not use".
constexpr int kMemoColumn = 9;

// Files from the shared test data, found through sharedFile: a bank statement whose rows are
// single-sided, a journal export with memos, and a card statement whose lines lack names and a
// second side.
const char *const kBankFile = "corpus/us_chase_oddate.csv";
const char *const kJournalFile = "journals/hledger_sample.csv";
const char *const kCardFile = "corpus/nz_inversed_creditcard.csv";

// Returns an empty array when the file cannot be opened, so a missing output compares unequal to
// any non-empty expectation.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first, so paths such as out/march.qbj work inside a fresh temporary
// folder; true only when every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Thousands separators are dropped before the conversion, so "1,200.00" gives 1200. Text that does
// not parse, an empty cell included, gives 0.0, which lets an empty debit or credit side add
// nothing to a sum.
double amountOf(const QString &text)
{
    QString plain = text;
    return plain.remove(u',').toDouble();
}

// As a user does it: Qt Test's double-click alone lacks the first click.
void doubleClick(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

// Display text of a cell, read through the model's default display role.
QString cell(QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// The Row # of each selected row of the review list, ascending.
QList<int> selectedRowNumbers(QTableView *list)
{
    QList<int> numbers;
    // The number comes from column 0, not from the view row, so the result is the same after the
    // list was sorted.
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        numbers << index.siblingAtColumn(0).data().toInt();
    // selectedRows() comes in selection order; sorting lets callers compare with a fixed list such
    // as {3, 4}.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Lines of a statement without accounts: Date, Description, Amount.
QByteArray statementLines(int rows)
{
    QByteArray text = "Date,Description,Amount\r\n";
    for (int i = 1; i <= rows; ++i)
        text += "01/" + QByteArray::number(i).rightJustified(2, '0') + "/2024,Shop " + QByteArray::number(i) + ",-" +
                QByteArray::number(i) + ".50\r\n";
    return text;
}

} // namespace

// Qt Test runs each private slot as one test, calling init() before it and cleanup() after it, so
// the members below are rebuilt for every test.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FConfig;
    // Set by init() for each test; tests push answers into its queues before the click that asks
    // for them and read its records afterwards.
    TWindowTestDialogs *FDialogs = nullptr;
    // One clock shared by init() and resetProcessState(), so a second window and the quiet run see
    // the same time as the first window.
    TFixedClock FClock;

    // Where the window saves mapping profiles, below the temporary config folder; a profile named
    // N is the file N.csvmap in it.
    QString profilesFolder() const { return FConfig->path() + QStringLiteral("/Tallyworks/CSV Mappings"); }

    // Browse with the file dialog answering files; waits for the load.
    bool browse(TfmMain &window, const QStringList &files)
    {
        // All names go into one answer joined by newlines, as one dialog returns several files; it
        // is queued before the click because the dialog is asked during it.
        FDialogs->openAnswers << files.join(u'\n');
        // Returns what waitForWork reports, so callers wrap the call in QVERIFY.
        return waitForWork(window, [&] { QTest::mouseClick(control<QPushButton>(&window, "btBrowse"), Qt::LeftButton); });
    }

    // QVERIFY inside a helper only returns from the helper: a failure is recorded, but the calling
    // test goes on unless it checks QTest::currentTestFailed.
    static void showWindow(TfmMain &window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Called between a first window and a second one, or before a quiet run, so what follows
    // starts with the registries of a fresh process.
    void resetProcessState() { ResetWindowTestProcess(FClock); }

    // Review Mapping with the window's real mapper: "Do not use" for Memo,
    // a profile name typed in; waits until the window re-parsed with it.
    bool saveProfileWithoutMemo(TfmMain &window, const QString &profile)
    {
        // Set only as the timer lambda's last step; a QVERIFY or QCOMPARE failing inside it
        // returns early, leaves it false, and so the helper returns false.
        bool answered = false;
        // The zero-delay timer fires once the mapper's modal loop is running, which happens inside
        // the click below; the click returns only after the mapper closes.
        QTimer::singleShot(0, this, [&] {
            auto *mapper = qobject_cast<TfmCSVMapper *>(QApplication::activeModalWidget());
            QVERIFY(mapper);
            auto *memo = control<QComboBox>(mapper, "cbMemoField");
            QCOMPARE(memo->currentText(), QStringLiteral("Memo"));
            memo->setCurrentIndex(0); // "Do not use"
            auto *name = control<QLineEdit>(mapper, "edProfile");
            // The mapper proposes Mapping1 as the profile name.
            QCOMPARE(name->text(), QStringLiteral("Mapping1"));
            name->clear();
            // With the name box empty OK is disabled; this checks that rule before the real name
            // is typed.
            QVERIFY(!control<QPushButton>(mapper, "btOk")->isEnabled());
            QTest::keyClicks(name, profile);
            QTest::mouseClick(control<QPushButton>(mapper, "btOk"), Qt::LeftButton);
            answered = true;
        });
        // True only when the re-parse after OK finished and the mapper was answered as planned.
        return waitForWork(window, [&] {
            QTest::mouseClick(control<QPushButton>(&window, "btReviewMapping"), Qt::LeftButton);
        }) && answered;
    }

private Q_SLOTS:
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir, which deletes its
        // contents, so profiles and settings never leak from one test into the next.
        FConfig = std::make_unique<QTemporaryDir>();
        FDialogs = StartWindowTest(FConfig->path(), FClock);
    }

    void cleanup()
    {
        // Detaches the dialogs, the settings storage and the clock that init() set up, so nothing
        // later refers to this test's objects after they are gone.
        SetWindowDialogs(nullptr);
        ResetSettingsStorage();
        SetClock(nullptr);
    }

    // Load through Browse, sort by a header click, check and uncheck the
    // selection, reverse signs by double-click and by "Change + / -".
    void reviewListSortsChecksAndNegates()
    {
        QUIRLON_REQUIRE_SHARED_QT();
        TfmMain window;
        showWindow(window);
        // Browse with the bank file; the window is expected to switch to the transactions tab
        // afterwards.
        QVERIFY(browse(window, {sharedFile(kBankFile)}));
        auto *list = control<QTableView>(&window, "lvImport");
        QAbstractItemModel *model = list->model();
        const int rows = model->rowCount();
        // Later steps touch rows 0 to 2, so more than three rows are needed.
        QVERIFY2(rows > 3, "the bank file gives rows");
        QCOMPARE(control<QTabWidget>(&window, "pcMain")->currentWidget()->objectName(), QStringLiteral("tsTransactions"));
        QVERIFY(control<QPushButton>(&window, "btReviewMapping")->isEnabled());
        QCOMPARE(model->headerData(kDebitColumn, Qt::Horizontal).toString(), QStringLiteral("Debit"));
        // Amount headers are right-aligned; the flag is tested with & because the alignment value
        // may also carry a vertical flag.
        QVERIFY(model->headerData(kDebitColumn, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

        // Sorting by the credit column orders by value, in the header's direction.
        QHeaderView *header = list->horizontalHeader();
        // Clicks 5 pixels inside the credit header section at half the header's height, as a user
        // would. The direction after one click is not fixed by this test, so the loop below
        // accepts either.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(kCreditColumn) + 5, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), kCreditColumn);
        const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
        // Each neighbouring pair must be in order by numeric value, not by text; amountOf turns
        // both cells into numbers and counts an empty cell as 0.
        for (int row = 1; row < rows; ++row) {
            const double before = amountOf(cell(model, row - 1, kCreditColumn));
            const double after = amountOf(cell(model, row, kCreditColumn));
            QVERIFY2(ascending ? before <= after : before >= after, qPrintable(QString::number(row)));
        }

        // The selection panel shows with a selection and acts on it only.
        auto *panel = control<QWidget>(&window, "paSelection");
        // Hidden while nothing is selected.
        QVERIFY(!panel->isVisible());
        // The range from column 0 of row 0 to row 1, widened to whole rows, selects rows 0 and 1;
        // row 2 stays unselected to prove Uncheck touches only the selection.
        list->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 0)),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(panel->isVisible());
        QTest::mouseClick(control<QPushButton>(&window, "btUncheck"), Qt::LeftButton);
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(model->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Unticked rows leave the list that Convert writes: two fewer than shown.
        QCOMPARE(window.session().PrepareTransactionList().size(), rows - 2);
        QTest::mouseClick(control<QPushButton>(&window, "btCheck"), Qt::LeftButton);
        // Rows 0 and 1 are still selected, so Check ticks both again and the full count returns.
        QCOMPARE(window.session().PrepareTransactionList().size(), rows);

        // "Change + / -" moves each selected amount to the other side.
        const QString debit0 = cell(model, 0, kDebitColumn), credit0 = cell(model, 0, kCreditColumn);
        QTest::mouseClick(control<QPushButton>(&window, "btAmountSign"), Qt::LeftButton);
        // The sides swapped: the former credit text is now the debit and the other way round.
        QCOMPARE(cell(model, 0, kDebitColumn), credit0);
        QCOMPARE(cell(model, 0, kCreditColumn), debit0);

        // A double-click reverses one row and a second one restores it.
        const QModelIndex target = model->index(2, kDateColumn);
        const QString debit2 = cell(model, 2, kDebitColumn), credit2 = cell(model, 2, kCreditColumn);
        const QPoint at = list->visualRect(target).center();
        doubleClick(list->viewport(), at);
        QCOMPARE(cell(model, 2, kDebitColumn), credit2);
        QCOMPARE(cell(model, 2, kCreditColumn), debit2);
        // A second double-click on the same spot swaps the sides back.
        doubleClick(list->viewport(), at);
        QCOMPARE(cell(model, 2, kDebitColumn), debit2);

        // "Show Dates:" changes the date cells without a reload.
        control<QComboBox>(&window, "ShowDates")->setCurrentText(QStringLiteral("YYYY-MM-DD"));
        // The whole cell must match four digits, a dash, two digits, a dash and two digits.
        QVERIFY2(cell(model, 0, kDateColumn).contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"))),
                 qPrintable(cell(model, 0, kDateColumn)));

        // Bank rows are single-sided: Convert refuses with the message and writes nothing.
        FDialogs->saveAnswers << FConfig->filePath(QStringLiteral("bank.qbj"));
        // bank.qbj was queued as the save answer, yet the refusal comes before any file is
        // written.
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        // messages.value(0) gives an empty string when nothing was shown, so the compare fails
        // instead of reading past the end.
        QCOMPARE(FDialogs->messages.value(0), QStringLiteral("The file is not ready for conversion.\r\nPlease check "
                                                             "the issues tab, adjust the file and load it again."));
        QVERIFY(!QFileInfo::exists(FConfig->filePath(QStringLiteral("bank.qbj"))));
    }

    // The mapper's choice is saved as a profile, selected, remembered as the
    // current profile and used by the re-parse.
    void mapperSavesTheProfileAndReparses()
    {
        QUIRLON_REQUIRE_SHARED_QT();
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {sharedFile(kJournalFile)}));
        QAbstractItemModel *model = control<QTableView>(&window, "lvImport")->model();
        // The journal's memos are shown before the profile drops them.
        QVERIFY(!cell(model, 0, kMemoColumn).isEmpty());

        const QString profile = QStringLiteral("Ledger export");
        // Saves "Ledger export" with Memo unused and waits for the re-parse.
        QVERIFY(saveProfileWithoutMemo(window, profile));
        // The profile file is named after the typed name, with the .csvmap extension.
        QVERIFY(QFileInfo::exists(profilesFolder() + u'/' + profile + QStringLiteral(".csvmap")));
        QCOMPARE(control<QComboBox>(&window, "cbProfiles")->currentText(), profile);
        // The saved profile is also stored as CurrentProfile, which lets the next window start
        // with it selected.
        QCOMPARE(AppStorage().ReadString(QStringLiteral("CurrentProfile"), {}), profile);
        QVERIFY(model->rowCount() > 0);
        // Row 0's memo is empty after the re-parse, so the new profile was applied.
        QVERIFY(cell(model, 0, kMemoColumn).isEmpty());
    }

    // The mapper offers the credit account of two-account rows; without it
    // each row is one line again.
    void mapperTogglesTheCreditAccount()
    {
        // Two data rows, each with a debit and a credit account column: read with both accounts,
        // each row gives two lines.
        const QString input = FConfig->filePath(QStringLiteral("two-account.csv"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header names hold accented letters; the mapper must still propose cpt_crédit as the
        // credit account, checked below.
        file.write("numéro,date,libellé,cpt_débit,cpt_crédit,montant\n"
                   "1,2016-01-10,Frais de port,4510,1000,50.00\n"
                   "2,2016-02-15,Vêtements,4095,2000,46.95\n");
        file.close();
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {input}));
        QAbstractItemModel *model = control<QTableView>(&window, "lvImport")->model();
        // Two rows times two accounts give four lines.
        QCOMPARE(model->rowCount(), 4);

        bool answered = false;
        // Same pattern as saveProfileWithoutMemo: the zero-delay timer answers the mapper once its
        // modal loop runs.
        QTimer::singleShot(0, this, [&] {
            auto *mapper = qobject_cast<TfmCSVMapper *>(QApplication::activeModalWidget());
            QVERIFY(mapper);
            auto *credit = control<QComboBox>(mapper, "cbCreditAccountField");
            QCOMPARE(credit->currentText(), QStringLiteral("cpt_crédit"));
            credit->setCurrentIndex(0); // "Do not use"
            auto *name = control<QLineEdit>(mapper, "edProfile");
            name->clear();
            QTest::keyClicks(name, QStringLiteral("One side"));
            QTest::mouseClick(control<QPushButton>(mapper, "btOk"), Qt::LeftButton);
            answered = true;
        });
        QVERIFY(waitForWork(window, [&] {
            QTest::mouseClick(control<QPushButton>(&window, "btReviewMapping"), Qt::LeftButton);
        }));
        QVERIFY(answered);
        // With the credit account dropped, each row is one line again: 2.
        QCOMPARE(model->rowCount(), 2);
    }

    // After the mapper saved a profile, a fresh window starts with it
    // selected and converts the input into the same file as the quiet run
    // with that profile, sorted or not.
    void conversionMatchesTheQuietRun()
    {
        QUIRLON_REQUIRE_SHARED_QT();
        const QString profile = QStringLiteral("Ledger export");
        const QString input = sharedFile(kJournalFile);
        QString profilePath;
        {
            TfmMain first;
            showWindow(first);
            QVERIFY(browse(first, {input}));
            QVERIFY(saveProfileWithoutMemo(first, profile));
            profilePath = profilesFolder() + u'/' + profile + QStringLiteral(".csvmap");
            // close() returns true when the window accepted closing, which is when settings are
            // written.
            QVERIFY(first.close());
        }
        // Resets the process state the first window left, so the second window and the quiet run
        // start alike.
        resetProcessState(); // the quiet run starts with empty registries too

        TfmMain window;
        showWindow(window);
        // The profile is selected before any load because it was stored as the current profile.
        QCOMPARE(control<QComboBox>(&window, "cbProfiles")->currentText(), profile);
        QVERIFY(browse(window, {input}));
        QAbstractItemModel *model = control<QTableView>(&window, "lvImport")->model();
        QVERIFY(model->rowCount() > 0);
        QVERIFY(cell(model, 0, kMemoColumn).isEmpty());

        const QString windowJournal = FConfig->filePath(QStringLiteral("window.qbj"));
        // The dialog answers window.txt, yet the file read below is window.qbj: the window
        // replaces the extension with .qbj.
        FDialogs->saveAnswers << FConfig->filePath(QStringLiteral("window.txt"));
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        QVERIFY2(FDialogs->messages.isEmpty(), qPrintable(FDialogs->messages.join(u'\n')));
        // The save dialog was offered the input's base name with .qbj.
        QCOMPARE(QFileInfo(FDialogs->lastSaveProposal).fileName(), QStringLiteral("hledger_sample.qbj"));

        TQuirlonRunner quirlon;
        // The quiet run reads profiles from its own folder, so the window's saved profile is
        // copied there byte for byte.
        QVERIFY(writeBytes(quirlon.profilesFolder() + u'/' + profile + QStringLiteral(".csvmap"), readBytes(profilePath)));
        const QString quietJournal = FConfig->filePath(QStringLiteral("quiet.qbj"));
        // Arguments: the profile name, the input file and the output file.
        const TRunResult quiet = quirlon.run({profile, input, quietJournal});
        QCOMPARE(quiet.exitCode, 0);
        const QByteArray expected = readBytes(quietJournal);
        // Guards against two empty outputs comparing equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readBytes(windowJournal), expected);

        // A display sort does not change the journal.
        QHeaderView *header = control<QTableView>(&window, "lvImport")->horizontalHeader();
        // Sorting through the header indicator changes only the view; the written journal keeps
        // the input order.
        header->setSortIndicator(kDebitColumn, Qt::DescendingOrder);
        FDialogs->saveAnswers << FConfig->filePath(QStringLiteral("sorted.qbj"));
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        QCOMPARE(readBytes(FConfig->filePath(QStringLiteral("sorted.qbj"))), expected);
    }

    // A statement with its account, offset and name type filled in the
    // "Map Accounts:" boxes becomes ready, and converts to the same file as
    // the quiet run given the same choices.
    void statementChoicesMakeTheFileReadyAndConvertAsTheCommandLine()
    {
        QUIRLON_REQUIRE_SHARED_QT();
        const QString input = sharedFile(kCardFile);
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {input}));
        QAbstractItemModel *issues = control<QListView>(&window, "meIssues")->model();
        // The card lines have no names and no second side, so they start with issues.
        QVERIFY(window.session().IssueCount() > 0); // nameless one-sided lines
        QVERIFY(issues->rowCount() > 0);
        auto *accountType = control<QComboBox>(&window, "cbAccountType0");
        // One item more than the account type words, the extra one being the empty choice.
        QCOMPARE(accountType->count(), 1 + int(JournalAccountTypeWords().size()));
        // The first account box starts with a proposed number.
        QVERIFY(control<QComboBox>(&window, "cbAccountNumber0")->currentText().size() > 0);

        // Types into a line edit and ends the edit with Return.
        auto fillLine = [&](const char *name, const QString &text) {
            auto *edit = control<QLineEdit>(&window, name);
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return); // ends the edit as leaving the box does
        };
        // Chooses an item by its data, the type's word, rather than by its shown text.
        auto choose = [&](const char *name, const QString &value) {
            auto *box = control<QComboBox>(&window, name);
            const int index = box->findData(value);
            QVERIFY2(index >= 0, name);
            box->setCurrentIndex(index);
        };
        fillLine("edStatementAccount", QStringLiteral("Visa Card"));
        // An account name alone is not enough while its type is empty.
        QVERIFY(window.session().IssueCount() > 0); // the type is still missing
        choose("cbStatementType", QStringLiteral("CreditCard"));
        // Account plus type clears every issue; the offset account and the name type below are
        // optional and keep the count at 0.
        QCOMPARE(window.session().IssueCount(), 0);
        QCOMPARE(issues->rowCount(), 0);
        fillLine("edOffsetAccount", QStringLiteral("Card Spending"));
        choose("cbOffsetType", QStringLiteral("Expense"));
        choose("cbNameType", QStringLiteral("Other"));
        QCOMPARE(window.session().IssueCount(), 0);
        auto *tabs = control<QTabWidget>(&window, "pcMain");
        // The Issues tab's title carries the issue count.
        QCOMPARE(tabs->tabText(tabs->indexOf(control<QWidget>(&window, "tsIssues"))), QStringLiteral("Issues (0)"));

        const QString windowJournal = FConfig->filePath(QStringLiteral("window.qbj"));
        FDialogs->saveAnswers << windowJournal;
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        QVERIFY2(FDialogs->messages.isEmpty(), qPrintable(FDialogs->messages.join(u'\n')));

        TQuirlonRunner quirlon;
        const QString quietJournal = FConfig->filePath(QStringLiteral("quiet.qbj"));
        // The same choices as command-line options; the offset account is given as its name and
        // type joined by a colon, Card Spending:Expense.
        const TRunResult quiet = quirlon.run({QStringLiteral("--account"), QStringLiteral("Visa Card"),
                                              QStringLiteral("--account-type"), QStringLiteral("CreditCard"),
                                              QStringLiteral("--offset-account"), QStringLiteral("Card Spending:Expense"),
                                              QStringLiteral("--name-type"), QStringLiteral("Other"), input,
                                              quietJournal});
        // The quiet run's error output is shown if it fails.
        QVERIFY2(quiet.exitCode == 0, quiet.err.constData());
        const QByteArray expected = readBytes(quietJournal);
        // Makes sure the account name reached the output, so the equality below is not of two
        // files missing it.
        QVERIFY(expected.contains("Visa Card"));
        QCOMPARE(readBytes(windowJournal), expected);
    }

    // The type and number chosen in an account's box of "Map Accounts:" are
    // what Convert writes, as the Issues tab judged them.
    void accountBoxesChoicesAreWhatTheFileGets()
    {
        const QString input = FConfig->filePath(QStringLiteral("journal.csv"));
        // One balanced entry of two lines without an Account Type column, so both account boxes
        // need a type.
        QVERIFY(writeBytes(input, "Entry No,Date,Account Name,Debit,Credit,Memo\r\n"
                                  "1,2024-01-05,Meals,4.50,,Coffee\r\n"
                                  "1,2024-01-05,Checking,,4.50,Coffee\r\n"));
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {input}));
        QVERIFY(window.session().IssueCount() > 0); // neither account has a type
        auto choose = [&](const char *name, const QString &value) {
            auto *box = control<QComboBox>(&window, name);
            const int index = box->findData(value);
            QVERIFY2(index >= 0, name);
            box->setCurrentIndex(index);
        };
        // Box 0 belongs to Meals, the account of the first line.
        QCOMPARE(control<QGroupBox>(&window, "gbAccount0")->title(), QStringLiteral("Meals"));
        choose("cbAccountType0", QStringLiteral("Expense"));
        choose("cbAccountType1", QStringLiteral("Bank"));
        QCOMPARE(window.session().IssueCount(), 0);
        auto *number = control<QComboBox>(&window, "cbAccountNumber0");
        // Meals is proposed 10000001; Checking keeps 10000002, as the checks on the written file
        // show.
        QCOMPARE(number->currentText(), QStringLiteral("10000001"));
        // The number box is editable: its text is cleared, 5000 typed, and Return ends the edit.
        number->lineEdit()->clear();
        QTest::keyClicks(number->lineEdit(), QStringLiteral("5000"));
        QTest::keyClick(number->lineEdit(), Qt::Key_Return);
        QCOMPARE(window.session().IssueCount(), 0);

        const QString journal = FConfig->filePath(QStringLiteral("window.qbj"));
        FDialogs->saveAnswers << journal;
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        QVERIFY2(FDialogs->messages.isEmpty(), qPrintable(FDialogs->messages.join(u'\n')));
        const QByteArray written = readBytes(journal);
        // The written Meals block carries 5000 with its name, and its type stands right before
        // that number.
        QVERIFY(written.contains("<AccountNumber>5000</AccountNumber>\r\n</AFXInfo>\r\n<Name>Meals</Name>"));
        QVERIFY(written.contains("<AccountType>Expense</AccountType>\r\n<AccountNumber>5000</AccountNumber>"));
        // The Bank account keeps its proposed number.
        QVERIFY(written.contains("<AccountType>Bank</AccountType>\r\n<AccountNumber>10000002</AccountNumber>"));
        // No account is written with an empty type, and the replaced proposal 10000001 appears
        // nowhere.
        QVERIFY(!written.contains("<AccountType></AccountType>"));
        QVERIFY(!written.contains("10000001"));
    }

    // A row whose amount cannot be read is a Critical issue naming it, and
    // Convert waits; unticked, the row is left out and the rest converts.
    void aRowThatCannotBeReadWaitsUntilUnticked()
    {
        const QString input = FConfig->filePath(QStringLiteral("bank.csv"));
        // Row 1 holds N/A as its amount; row 2 reads as -7.25.
        QVERIFY(writeBytes(input, "Date,Description,Amount\r\n"
                                  "2024-01-05,Rent,N/A\r\n"
                                  "2024-01-06,Shop,-7.25\r\n"));
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {input}));
        // The statement account and its type are filled, so the unreadable amount is left as the
        // only issue.
        QTest::keyClicks(control<QLineEdit>(&window, "edStatementAccount"), QStringLiteral("Checking"));
        QTest::keyClick(control<QLineEdit>(&window, "edStatementAccount"), Qt::Key_Return);
        auto *type = control<QComboBox>(&window, "cbStatementType");
        type->setCurrentIndex(type->findData(QStringLiteral("Bank")));
        // The issue names the row, the severity, the value and its column.
        QCOMPARE(window.session().Issues(),
                 QStringList{QStringLiteral("Row 1: Critical - Amount \"N/A\" in column \"Amount\" cannot be read")});

        const QString journal = FConfig->filePath(QStringLiteral("bank.qbj"));
        FDialogs->saveAnswers << journal;
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        // One message, the refusal, and no file was written.
        QCOMPARE(FDialogs->messages.size(), 1);
        QVERIFY(!QFileInfo::exists(journal));

        auto *list = control<QTableView>(&window, "lvImport");
        // Row 0 is the N/A row because the list was not sorted.
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(control<QPushButton>(&window, "btUncheck"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        // Still one message: the second Convert showed none and wrote the file.
        QCOMPARE(FDialogs->messages.size(), 1);
        const QByteArray written = readBytes(journal);
        // Only the Shop row was written, its amount without the minus sign.
        QCOMPARE(written.count("<JournalEntryAdd>"), 1);
        QVERIFY(written.contains("<Amount>7.25</Amount>"));
    }

    // The choices filled in the boxes go into a profile saved from the
    // mapper; a window that loads with that profile shows them in the boxes,
    // ready at once, and a box the user clears stays cleared.
    void aProfileCarriesTheStatementChoicesIntoTheBoxes()
    {
        QUIRLON_REQUIRE_SHARED_QT();
        const QString input = sharedFile(kCardFile);
        const QString profile = QStringLiteral("Visa");
        {
            TfmMain first;
            showWindow(first);
            QVERIFY(browse(first, {input}));
            control<QLineEdit>(&first, "edStatementAccount")->setText(QStringLiteral("Visa Card"));
            control<QLineEdit>(&first, "edStatementNumber")->setText(QStringLiteral("2100"));
            control<QLineEdit>(&first, "edOffsetAccount")->setText(QStringLiteral("Card Spending"));
            auto *type = control<QComboBox>(&first, "cbStatementType");
            type->setCurrentIndex(type->findData(QStringLiteral("CreditCard")));
            auto *nameType = control<QComboBox>(&first, "cbNameType");
            // "none" is a name type choice of its own, saved as OUTPUTNAMETYPE=none.
            nameType->setCurrentIndex(nameType->findData(QStringLiteral("none")));
            QCOMPARE(first.session().IssueCount(), 0);

            bool answered = false;
            // Only the profile name is changed; the mapper keeps the columns it proposes.
            QTimer::singleShot(0, this, [&] {
                auto *mapper = qobject_cast<TfmCSVMapper *>(QApplication::activeModalWidget());
                QVERIFY(mapper);
                auto *name = control<QLineEdit>(mapper, "edProfile");
                name->clear();
                QTest::keyClicks(name, profile);
                QTest::mouseClick(control<QPushButton>(mapper, "btOk"), Qt::LeftButton);
                answered = true;
            });
            QVERIFY(waitForWork(first, [&] {
                QTest::mouseClick(control<QPushButton>(&first, "btReviewMapping"), Qt::LeftButton);
            }));
            QVERIFY(answered);
            QVERIFY(first.close());
        }
        const QByteArray saved = readBytes(profilesFolder() + u'/' + profile + QStringLiteral(".csvmap"));
        // The box choices are written into the profile as key=value lines.
        for (const char *line : {"OUTPUTACCOUNTNAME=Visa Card", "OUTPUTACCOUNTID=2100", "OUTPUTACCOUNTQIFTYPE=CreditCard",
                                 "OUTPUTOFFSETACCOUNTNAME=Card Spending", "OUTPUTNAMETYPE=none"})
            QVERIFY2(saved.contains(line), line);
        // A fresh process state, so the second window knows only what was stored.
        resetProcessState();

        TfmMain window;
        showWindow(window);
        QCOMPARE(control<QComboBox>(&window, "cbProfiles")->currentText(), profile);
        // Before a load the box is empty: the profile's choices reach the boxes at load.
        QVERIFY(control<QLineEdit>(&window, "edStatementAccount")->text().isEmpty());
        QVERIFY(browse(window, {input}));
        QCOMPARE(control<QLineEdit>(&window, "edStatementAccount")->text(), QStringLiteral("Visa Card"));
        QCOMPARE(control<QLineEdit>(&window, "edStatementNumber")->text(), QStringLiteral("2100"));
        QCOMPARE(control<QLineEdit>(&window, "edOffsetAccount")->text(), QStringLiteral("Card Spending"));
        QCOMPARE(control<QComboBox>(&window, "cbStatementType")->currentData().toString(), QStringLiteral("CreditCard"));
        // The offset type was never chosen, so it stays on the empty item 0.
        QCOMPARE(control<QComboBox>(&window, "cbOffsetType")->currentIndex(), 0);
        QCOMPARE(control<QComboBox>(&window, "cbNameType")->currentData().toString(), QStringLiteral("none"));
        QCOMPARE(window.session().IssueCount(), 0);

        // A re-parse with the same profile keeps what the user changed.
        auto *account = control<QLineEdit>(&window, "edStatementAccount");
        // Clearing and pressing Return removes the account from the session's choices.
        account->clear();
        QTest::keyClick(account, Qt::Key_Return);
        QVERIFY(window.session().IssueCount() > 0); // one-sided rows again
        // The reload with the same profile does not bring the profile's account back into the
        // cleared box.
        QVERIFY(waitForWork(window, [&] { window.ReloadCSVFile(); }));
        QVERIFY(account->text().isEmpty());
        QVERIFY(window.session().IssueCount() > 0);
    }

    // The account typed for one statement stays with it: the next file
    // without a profile starts with the box empty, the cursor in it and a
    // line saying what to type; a profile fills it; a journal names its own
    // accounts; the status bar says where the rows go.
    void theStatementAccountBelongsToTheFile()
    {
        const QString first = FConfig->filePath(QStringLiteral("first.csv"));
        const QString second = FConfig->filePath(QStringLiteral("second.csv"));
        // Two statements without account columns, of three and five rows.
        QVERIFY(writeBytes(first, statementLines(3)));
        QVERIFY(writeBytes(second, statementLines(5)));
        TfmMain window;
        showWindow(window);
        auto *account = control<QLineEdit>(&window, "edStatementAccount");
        auto *prompt = control<QLabel>(&window, "laStatementPrompt");
        auto *bookedTo = control<QLabel>(&window, "laBookedTo");
        QVERIFY(browse(window, {first}));
        QVERIFY(prompt->isVisible());
        // Focus may arrive after further events, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(account->hasFocus());
        // With no account chosen, the status line says the rows go nowhere.
        QCOMPARE(bookedTo->text(), WindowText(txBookedToNothing));
        QTest::keyClicks(account, QStringLiteral("Checking"));
        QTest::keyClick(account, Qt::Key_Return);
        auto *type = control<QComboBox>(&window, "cbStatementType");
        type->setCurrentIndex(type->findData(QStringLiteral("Bank")));
        QCOMPARE(window.session().IssueCount(), 0);
        QVERIFY(!prompt->isVisible());
        // The status line fills in the account name with its type in brackets.
        QCOMPARE(bookedTo->text(), WindowText(txBookedTo).arg(QStringLiteral("Checking (Bank)")));
        // A statement without account columns gets no per-account boxes.
        QVERIFY(!control<QWidget>(&window, "saMappedAccounts")->isVisible()); // no "Default" account box

        // Another file: nothing of the first one's account is left.
        QVERIFY(browse(window, {second}));
        // The box and the type are reset for the new file.
        QVERIFY(account->text().isEmpty());
        QCOMPARE(type->currentIndex(), 0);
        QVERIFY(prompt->isVisible());
        QTRY_VERIFY(account->hasFocus());
        QVERIFY(window.session().IssueCount() > 0);
        QCOMPARE(bookedTo->text(), WindowText(txBookedToNothing));
        // The session's stored choice is cleared too, not only the box.
        QVERIFY(window.session().StatementChoices.AccountName.isEmpty());

        // A re-parse of the same file keeps what was typed for it.
        account->setText(QStringLiteral("Savings"));
        QTest::keyClick(account, Qt::Key_Return);
        // Reloading the same file keeps the account typed for it.
        QVERIFY(waitForWork(window, [&] { window.ReloadCSVFile(); }));
        QCOMPARE(account->text(), QStringLiteral("Savings"));

        // A journal books to the accounts it names: its account boxes show,
        // and nothing asks for a statement account.
        const QString journal = FConfig->filePath(QStringLiteral("journal.csv"));
        // A journal that names Office Supplies and Checking, each with its type, so no statement
        // account is asked for.
        QVERIFY(writeBytes(journal, "Entry,Date,Account,Account Type,Debit,Credit,Memo\r\n"
                                    "1,01/05/2024,Office Supplies,Expense,45.00,,Paper\r\n"
                                    "1,01/05/2024,Checking,Bank,,45.00,Paper\r\n"));
        QVERIFY(browse(window, {journal}));
        QVERIFY(!prompt->isVisible());
        QVERIFY(control<QWidget>(&window, "saMappedAccounts")->isVisible());
        QCOMPARE(bookedTo->text(), WindowText(txBookedToFileAccounts));
    }

    // Equal issues are one group with their count and rows in order; a click
    // on a statement's group puts the cursor in the box that fixes it, a
    // click on a journal's selects its rows.
    void issuesAreGroupedAndAClickLeadsToTheFix()
    {
        const QString statement = FConfig->filePath(QStringLiteral("statement.csv"));
        // Nine rows without an account give nine equal issues.
        QVERIFY(writeBytes(statement, statementLines(9)));
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {statement}));
        auto *issues = control<QListView>(&window, "meIssues");
        QAbstractItemModel *groups = issues->model();
        QVERIFY(groups->rowCount() >= 1);
        // More issues than groups: the nine equal ones were merged into one.
        QVERIFY(window.session().Issues().size() > groups->rowCount());
        const QString first = groups->index(0, 0).data().toString();
        // Group text: severity, message, the count in brackets, then the rows as a range joined by
        // an en dash, 1–9, a newline, and the advice.
        QVERIFY2(first.startsWith(QStringLiteral("Critical - Account Name is missing (9): rows 1\u20139\n")),
                 qPrintable(first));
        QVERIFY2(first.endsWith(WindowText(txAdviceStatementAccount)), qPrintable(first));
        control<QTabWidget>(&window, "pcMain")->setCurrentWidget(control<QWidget>(&window, "tsIssues"));
        // Focus is moved elsewhere first, so the check below proves the click moved it.
        window.findChild<QWidget *>(QStringLiteral("meFileSource"))->setFocus();
        QTest::mouseClick(issues->viewport(), Qt::LeftButton, {}, issues->visualRect(groups->index(0, 0)).center());
        QTRY_VERIFY(control<QLineEdit>(&window, "edStatementAccount")->hasFocus());

        // A journal whose entry 2 does not balance: its group selects rows 3 and 4.
        const QString journal = FConfig->filePath(QStringLiteral("journal.csv"));
        // Entry 2 debits 20.00 but credits 19.00, off by 1.00; entry 1 balances, so one group is
        // expected.
        QVERIFY(writeBytes(journal, "Entry No,Date,Account Name,Account Type,Debit,Credit,Memo,Name,Name Type\r\n"
                                    "1,01/05/2024,Checking,Bank,10.00,,a,,\r\n"
                                    "1,01/05/2024,Food,Expense,,10.00,a,,\r\n"
                                    "2,01/06/2024,Checking,Bank,20.00,,b,,\r\n"
                                    "2,01/06/2024,Food,Expense,,19.00,b,,\r\n"));
        QVERIFY(browse(window, {journal}));
        QCOMPARE(groups->rowCount(), 1);
        QVERIFY2(groups->index(0, 0).data().toString().startsWith(
                     QStringLiteral("Critical - Debits and Credits are not balanced: entry #2\n")),
                 qPrintable(groups->index(0, 0).data().toString()));
        auto *list = control<QTableView>(&window, "lvImport");
        // Sorting by credit moves the rows, so the selection must go by Row #.
        list->sortByColumn(kCreditColumn, Qt::DescendingOrder); // the rows are found wherever they stand
        control<QTabWidget>(&window, "pcMain")->setCurrentWidget(control<QWidget>(&window, "tsIssues"));
        QTest::mouseClick(issues->viewport(), Qt::LeftButton, {}, issues->visualRect(groups->index(0, 0)).center());
        // The click switches back to the transactions tab.
        QCOMPARE(control<QTabWidget>(&window, "pcMain")->currentWidget()->objectName(), QStringLiteral("tsTransactions"));
        // Rows 3 and 4 are entry 2's lines, found by their Row # wherever they now stand.
        QCOMPARE(selectedRowNumbers(list), (QList<int>{3, 4}));
    }

    // Convert says what it wrote and offers its folder; a name the dialog
    // returns without ".qbj" is asked about before a file of the full name
    // is replaced.
    void convertTellsWhatItWroteAndAsksBeforeReplacing()
    {
        const QString statement = FConfig->filePath(QStringLiteral("statement.csv"));
        QVERIFY(writeBytes(statement, statementLines(4)));
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {statement}));
        control<QLineEdit>(&window, "edStatementAccount")->setText(QStringLiteral("Checking"));
        QTest::keyClick(control<QLineEdit>(&window, "edStatementAccount"), Qt::Key_Return);
        auto *type = control<QComboBox>(&window, "cbStatementType");
        type->setCurrentIndex(type->findData(QStringLiteral("Bank")));
        QCOMPARE(window.session().IssueCount(), 0);

        // An existing out/march.qbj with known content shows whether it gets replaced.
        const QString march = FConfig->filePath(QStringLiteral("out/march.qbj"));
        QVERIFY(writeBytes(march, "earlier"));
        // The dialog returns out/march without extension; the window adds .qbj and finds the
        // existing file.
        FDialogs->saveAnswers << FConfig->filePath(QStringLiteral("out/march"));
        // The replace question is answered No.
        FDialogs->answers << IDNO;
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        // The only message is the question, naming the full path with native separators.
        QCOMPARE(FDialogs->messages,
                 QStringList{WindowText(txReplaceFile).arg(QDir::toNativeSeparators(march))});
        // No was answered, so the old content is untouched and nothing counts as converted.
        QCOMPARE(readBytes(march), QByteArray("earlier"));
        auto *converted = control<QLabel>(&window, "laConverted");
        QVERIFY(!converted->isVisible());

        // This time march.txt, which also becomes march.qbj, with Yes as the answer.
        FDialogs->saveAnswers << FConfig->filePath(QStringLiteral("out/march.txt"));
        FDialogs->answers << IDYES;
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        // Two messages, both replace questions; the success is shown in the laConverted label
        // instead.
        QCOMPARE(FDialogs->messages.size(), 2);
        QVERIFY(readBytes(march).contains("<JournalEntryAdd"));
        QVERIFY(converted->isVisible());
        // Four rows of 1.50, 2.50, 3.50 and 4.50: four entries moving 12.00.
        QVERIFY2(converted->text().startsWith(WindowText(txConverted).arg(QStringLiteral("march.qbj"),
                                                                          QStringLiteral("4"),
                                                                          QStringLiteral("12.00"))),
                 qPrintable(converted->text()));
        auto *link = control<QLabel>(&window, "laOpenFolder");
        QVERIFY(link->isVisible());
        // Emits the link's signal as a click on it would, with "folder" as the link text.
        Q_EMIT link->linkActivated(QStringLiteral("folder"));
        // The dialogs object records the folder it was asked to open: the output's folder.
        QCOMPARE(FDialogs->opened, QStringList{QFileInfo(march).absolutePath()});

        // A new load forgets what the last Convert said.
        QVERIFY(browse(window, {statement}));
        // A new load hides the last conversion's result.
        QVERIFY(!converted->isVisible());
    }

    // The save dialog puts the extension on a name typed without one before
    // it asks whether to replace the file of that name.
    void theSaveDialogAddsTheExtensionBeforeAsking()
    {
        const QString folder = FConfig->filePath(QStringLiteral("out"));
        // An existing march.qbj with known content that must survive.
        QVERIFY(writeBytes(folder + QStringLiteral("/march.qbj"), "earlier"));
        QString question;
        // A repeating timer answers whichever modal widget is up, since the real file dialog and
        // its question each run their own event loop.
        QTimer drive;
        connect(&drive, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // The replace question: its text is kept and No is clicked.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // After No, the file dialog is back; rejecting it makes saveFileName return an
                // empty name.
                if (!question.isEmpty()) {
                    dialog->reject();
                    return;
                }
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                // The timer fires every 20 ms; this stops it retyping the name while the Return is
                // still pending.
                if (name->text() == QStringLiteral("march"))
                    return; // typed already; the question follows
                name->setText(QStringLiteral("march"));
                // Not from within this timer: the question's own loop must let it fire again.
                QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
            }
        });
        // Started before saveFileName, which blocks in the dialog's loop until the timer's answers
        // end it.
        drive.start(20);
        // The real dialogs object, not FDialogs, so the actual save dialog runs.
        TWindowDialogs real;
        const QString chosen = real.saveFileName(nullptr, QStringLiteral("Save data to..."),
                                                 folder + QStringLiteral("/bank.qbj"), QStringLiteral("(*.qbj)"));
        drive.stop();
        // Rejected after No, so no name comes back.
        QVERIFY(chosen.isEmpty());
        // The question names march.qbj although only march was typed.
        QVERIFY2(question.contains(QStringLiteral("march.qbj")), qPrintable(question));
        QCOMPARE(readBytes(folder + QStringLiteral("/march.qbj")), QByteArray("earlier"));
    }

    // "Field Separator" decides how lines are cut: commas in the memos make
    // detection take the comma, the user's semicolon reads the file right.
    void theChosenFieldSeparatorIsUsed()
    {
        const QString file = FConfig->filePath(QStringLiteral("semicolons.csv"));
        // Each line has three commas in its memo against two semicolons, which is why detection
        // takes the comma.
        QVERIFY(writeBytes(file, "Date;Memo;Amount\r\n"
                                 "01/05/2024;Coffee, cake, tea, milk;-4.50\r\n"
                                 "01/06/2024;Rent, office, March, April;-1200.00\r\n"));
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {file}));
        QCOMPARE(window.session().conf().CFieldSeparator, QChar(u','));
        // Clicking the radio button starts a re-parse, so it runs through waitForWork.
        QVERIFY(waitForWork(window, [&] {
            control<QRadioButton>(&window, "rbSeparatorSemicolon")->click();
        }));
        QCOMPARE(window.session().conf().CFieldSeparator, QChar(u';'));
        QAbstractItemModel *model = control<QTableView>(&window, "lvImport")->model();
        QCOMPARE(model->rowCount(), 2);
        // With the semicolon each memo stays one field, commas and all.
        QCOMPARE(cell(model, 0, kMemoColumn), QStringLiteral("Coffee, cake, tea, milk"));
        // Row 1 is -1200.00; its empty side counts as 0, so the sum is 1200 whichever side holds
        // it.
        QCOMPARE(amountOf(cell(model, 1, kCreditColumn)) + amountOf(cell(model, 1, kDebitColumn)), 1200.0);

        // Auto Detect gives the choice back to detection.
        QVERIFY(waitForWork(window, [&] {
            // Auto Detect re-parses again, and detection picks the comma as before.
            control<QRadioButton>(&window, "rbSeparatorAuto")->click();
        }));
        QCOMPARE(window.session().conf().CFieldSeparator, QChar(u','));
    }

    // A folder typed in the file box opens the file dialog inside it.
    void aFolderTypedOpensTheDialogThere()
    {
        TfmMain window;
        showWindow(window);
        const QString folder = FConfig->filePath(QStringLiteral("statements"));
        QVERIFY(QDir().mkpath(folder));
        auto *box = control<QLineEdit>(&window, "edFileName");
        box->setText(folder);
        // Return on a folder asks the open dialog for a file inside it; FDialogs records that
        // folder.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(FDialogs->lastOpenFolder, folder);
    }

    // Closed maximised, the window opens maximised, and returns to the size
    // it had before.
    void aMaximisedWindowReopensMaximised()
    {
        QRect normal;
        {
            TfmMain window;
            // A normal size is set first so the restored size can be compared.
            window.resize(900, 600);
            showWindow(window);
            // Read before maximising; this is the size the window must return to.
            normal = window.normalGeometry();
            window.setWindowState(Qt::WindowMaximized);
            QVERIFY(window.close());
        }
        // The maximised state was stored at close under Maximized.
        QVERIFY(AppStorage().ReadBoolean(QStringLiteral("Maximized"), false));
        TfmMain again;
        showWindow(again);
        QVERIFY(again.windowState() & Qt::WindowMaximized);
        again.setWindowState(Qt::WindowNoState);
        // The window system applies the restore later, so QTRY_COMPARE waits for it.
        QTRY_COMPARE(again.size(), normal.size());
    }

    // Settings are read at creation and written at close, key by key.
    void closeWritesTheSettingsTheNextStartReads()
    {
        const QString statement = smallStatementFile(FConfig->path());
        QString iniPath;
        QRect frame;
        {
            TfmMain window;
            showWindow(window);
            // The first start ever shows its notice once.
            QCOMPARE(FDialogs->firstNotices, 1);
            control<QCheckBox>(&window, "ckNoBodyDetection")->setChecked(true);
            control<QComboBox>(&window, "cbInputDateFormat")->setCurrentText(QStringLiteral("D/M/Y"));
            control<QComboBox>(&window, "ShowDates")->setCurrentText(QStringLiteral("DD.MM.YYYY"));
            control<QComboBox>(&window, "InputEncoding")->setCurrentText(QStringLiteral("UTF8"));
            // The file name is only set, not loaded; it is still stored as loadpath.
            control<QLineEdit>(&window, "edFileName")->setText(statement);
            window.resize(1000, 760);
            frame = window.normalGeometry();
            // The settings file's path, read back after the window is gone.
            iniPath = AppStorage().FileName();
            QVERIFY(window.close());
        }
        // A separate storage object reads the written file directly.
        TStorage stored;
        stored.AssignFile(iniPath);
        QCOMPARE(stored.ReadBoolean(QStringLiteral("nobodydetection"), false), true);
        QCOMPARE(stored.ReadString(QStringLiteral("inputdateformat"), {}), QStringLiteral("D/M/Y"));
        QCOMPARE(stored.ReadString(QStringLiteral("showdates"), {}), QStringLiteral("DD.MM.YYYY"));
        QCOMPARE(stored.ReadString(QStringLiteral("inputencoding"), {}), QStringLiteral("UTF8"));
        QCOMPARE(stored.ReadString(QStringLiteral("loadpath"), {}), statement);
        // Defaults of -1 and 0 make a missing key fail the compare.
        QCOMPARE(stored.ReadInteger(QStringLiteral("formleft"), -1), frame.left());
        QCOMPARE(stored.ReadInteger(QStringLiteral("formtop"), -1), frame.top());
        QCOMPARE(stored.ReadInteger(QStringLiteral("formwidth"), 0), frame.width());
        QCOMPARE(stored.ReadInteger(QStringLiteral("formheight"), 0), frame.height());
        QCOMPARE(stored.ReadBoolean(QStringLiteral("Maximized"), true), false);
        // The defaults of true make a missing key fail, so false must have been written.
        QCOMPARE(stored.ReadBoolean(QStringLiteral("OpenAfterSave"), true), false);
        QVERIFY(stored.ValueStored(QStringLiteral("installed")));
        QVERIFY(!stored.ValueStored(QStringLiteral("CurrentProfile"))); // "[auto]" or nothing selected

        TfmMain again;
        showWindow(again);
        QCOMPARE(FDialogs->firstNotices, 1); // only after the very first start
        QVERIFY(control<QCheckBox>(&again, "ckNoBodyDetection")->isChecked());
        QCOMPARE(control<QComboBox>(&again, "cbInputDateFormat")->currentText(), QStringLiteral("D/M/Y"));
        QCOMPARE(control<QComboBox>(&again, "ShowDates")->currentText(), QStringLiteral("DD.MM.YYYY"));
        QCOMPARE(control<QComboBox>(&again, "InputEncoding")->currentText(), QStringLiteral("UTF8"));
        // The encoding reaches the session's options, not only the box.
        QCOMPARE(again.session().Options.Encoding, QStringLiteral("UTF8"));
        QCOMPARE(again.size(), frame.size());
    }

    // Bad input ends with a message and a window that still loads.
    void badInputLeavesAWorkingWindow()
    {
        const QString statement = smallStatementFile(FConfig->path());
        // A profile file whose bytes are no profile at all.
        QVERIFY(writeBytes(profilesFolder() + QStringLiteral("/Junk.csvmap"), QByteArray("\x00\x01\x02PK\xff\xfe junk", 12)));
        const QString damaged = FConfig->filePath(QStringLiteral("damaged.xlsx"));
        // A file named as a workbook whose content cannot be read as one.
        QVERIFY(writeBytes(damaged, QByteArray("PK\x03\x04 this is no workbook at all", 32)));
        TfmMain window;
        showWindow(window);
        QAbstractItemModel *model = control<QTableView>(&window, "lvImport")->model();

        QVERIFY(browse(window, {damaged}));
        // One message and no rows after the damaged file.
        QCOMPARE(FDialogs->messages.size(), 1);
        QCOMPARE(model->rowCount(), 0);

        // Paste with an empty clipboard gives its own message.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(control<QPushButton>(&window, "btPaste"), Qt::LeftButton);
        QCOMPARE(FDialogs->messages.value(1), WindowText(txClipboardEmpty));
        QCOMPARE(FDialogs->messages.size(), 2);

        // Pasted rows (TAB-separated, as spreadsheets copy them) load.
        QGuiApplication::clipboard()->setText(QStringLiteral("Date\tDescription\tAmount\n"
                                                             "01/05/2024\tCoffee shop\t-4.50\n"
                                                             "01/06/2024\tSalary\t1200.00\n"));
        // Pasting starts a load, so it runs through waitForWork.
        QVERIFY(waitForWork(window, [&] { QTest::mouseClick(control<QPushButton>(&window, "btPaste"), Qt::LeftButton); }));
        QCOMPARE(model->rowCount(), 2);
        // Pasted rows come from no file, so the file box is empty.
        QVERIFY(control<QLineEdit>(&window, "edFileName")->text().isEmpty());
        QCOMPARE(FDialogs->messages.size(), 2);

        // A profile that is not one: choosing it re-parses, the message names
        // it, detection reads the rows and the selector lets it go.
        auto *profiles = control<QComboBox>(&window, "cbProfiles");
        // Item 0 is [auto], so an index above 0 means Junk is an entry of its own.
        QCOMPARE(profiles->itemText(0), QStringLiteral("[auto]"));
        QVERIFY(profiles->findText(QStringLiteral("Junk")) > 0);
        // Choosing Junk starts a re-parse.
        QVERIFY(waitForWork(window, [&] { profiles->setCurrentText(QStringLiteral("Junk")); }));
        QVERIFY2(FDialogs->messages.size() == 3 && FDialogs->messages.last().contains(QStringLiteral("Junk")),
                 qPrintable(FDialogs->messages.join(u'\n')));
        QCOMPARE(model->rowCount(), 2);
        // Index -1: the selector has let the bad profile go and shows nothing selected.
        QCOMPARE(profiles->currentIndex(), -1);
        // A normal load still works after the bad profile.
        QVERIFY(browse(window, {statement}));
        QVERIFY(model->rowCount() > 3);

        // A file that vanished before its load: a message, the rows stay.
        const int shown = model->rowCount();
        // gone.csv does not exist; FDialogs returns it as if the user had chosen it.
        QVERIFY(browse(window, {FConfig->filePath(QStringLiteral("gone.csv"))}));
        // The fourth message tells of the missing file, and the earlier rows are kept.
        QCOMPARE(FDialogs->messages.size(), 4);
        QCOMPARE(model->rowCount(), shown);

        // A name in the file box that does not exist opens Browse instead.
        auto *box = control<QLineEdit>(&window, "edFileName");
        box->setText(FConfig->filePath(QStringLiteral("missing.csv")));
        QTest::keyClick(box, Qt::Key_Return);
        // No open answer was queued, so the Browse that opens loads nothing and the rows stay.
        QVERIFY(FDialogs->openAnswers.isEmpty());
        QVERIFY(model->rowCount() > 3);
    }

    // A tooltip names its control's hint in the help line; files dropped on
    // the window load like Browse.
    void hintsAndDroppedFiles()
    {
        const QString statement = smallStatementFile(FConfig->path());
        TfmMain window;
        showWindow(window);
        auto *help = control<QLabel>(&window, "laHelpHint");
        QCOMPARE(help->text(), WindowText(txDefaultHint));
        // Each case pairs a widget to send a tooltip event to with the hint the help line must
        // then show.
        const struct
        {
            QWidget *target;
            int text;
        } cases[] = {
            {control<QCheckBox>(&window, "ckNoBodyDetection"), txHintNoBodyDetection},
            {control<QWidget>(&window, "rbSeparatorTab"), txDefaultHint}, // no hint of its own
            {control<QComboBox>(&window, "InputEncoding"), txHintEncoding},
            {control<QTableView>(&window, "lvImport")->viewport(), txDefaultHint}, // Qt's inner part: the list
        };
        for (const auto &c : cases) {
            // The tooltip event carries the point both as local and as global position.
            QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), c.target->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(c.target, &tip);
            QCOMPARE(help->text(), WindowText(c.text));
            // btHint stays hidden for each of these cases.
            QVERIFY(!control<QPushButton>(&window, "btHint")->isVisible());
        }

        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(statement)});
        // The drag must be accepted on enter, or the drop would not be delivered.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        // The drop starts a load like Browse, so it runs through waitForWork.
        QVERIFY(waitForWork(window, [&] { QApplication::sendEvent(&window, &drop); }));
        QVERIFY(control<QTableView>(&window, "lvImport")->model()->rowCount() > 3);
        // The file box shows the dropped file's absolute path with native separators.
        QCOMPARE(control<QLineEdit>(&window, "edFileName")->text(),
                 QDir::toNativeSeparators(QFileInfo(statement).absoluteFilePath()));
    }

    // Cancel during a re-parse puts back what was shown before it.
    void cancelRestoresTheRowsBeforeTheReparse()
    {
        QByteArray big = "Date,Description,Amount\r\n";
        // Many rows make the re-parse run long enough to click Cancel during it.
        constexpr int kRows = 200000;
        for (int i = 0; i < kRows; ++i)
            big += "01/" + QByteArray::number(i % 28 + 1).rightJustified(2, '0') + "/2024,Payee " +
                   QByteArray::number(i % 977) + ",-" + QByteArray::number(i % 5000) + ".25\r\n";
        const QString file = FConfig->filePath(QStringLiteral("big.csv"));
        QVERIFY(writeBytes(file, big));
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, {file}));
        QAbstractItemModel *model = control<QTableView>(&window, "lvImport")->model();
        QCOMPARE(model->rowCount(), kRows);
        // The first date as shown before the re-parse, to compare after Cancel.
        const QString firstDate = cell(model, 0, kDateColumn);

        auto *cancel = control<QPushButton>(&window, "btCancel");
        QVERIFY(waitForWork(window, [&] {
            // Changing the input date format starts a re-parse of every row.
            control<QComboBox>(&window, "cbInputDateFormat")->setCurrentText(QStringLiteral("D/M/Y"));
            QVERIFY(window.busy());
            // The input group is disabled while the work runs.
            QVERIFY(!control<QWidget>(&window, "gbInput")->isEnabled());
            // Cancel shows only once the work is running, so QTRY_VERIFY waits for it.
            QTRY_VERIFY(cancel->isVisible());
            QTest::mouseClick(cancel, Qt::LeftButton);
        }));
        // After Cancel the window is no longer busy.
        QVERIFY(!window.busy());
        QCOMPARE(model->rowCount(), kRows);
        // The first date reads as before, so the rows from before the re-parse came back, not
        // partly re-parsed ones.
        QCOMPARE(cell(model, 0, kDateColumn), firstDate);
        QVERIFY(control<QWidget>(&window, "gbInput")->isEnabled());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot of the class.
QTEST_MAIN(TestMainWindow)
#include "MainWindow_test.moc"
