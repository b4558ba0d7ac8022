/*
 * Drives the main window through its conversion history as a Qt Test class. Each test writes
 * slices of one shared bank statement into a temporary folder, loads them through Browse with
 * canned dialog answers, sets the statement account and converts through Save. Rows already
 * converted for that account come back unticked and flagged through ConvertedRole, with tooltip,
 * issue and message texts that the tests compare exactly, built from the fixed clock's date. init
 * gives every test a fresh folder and fresh dialogs, and cleanup resets the shared dialogs,
 * settings and clock, so no test sees another's history.
 */
#include "WindowTestSupport.h"

#include "app/ReviewTableModel.h"
#include "mapping/CSVDetection.h"
#include "gui/ForgetConversionsForm.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/WindowTexts.h"
#include "services/WindowTranslation.h"
#include "services/settings_helper.h"
#include "services/translator.h"
#include "source/LineSplitter.h"
#include "support/SharedData.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/ParsedTransactionView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

// The window's part of the conversion history: rows booked before start
// unticked and marked, each with a Warning; a file converted whole is said;
// File > "Forget conversions..." and "Remember conversions".
namespace {

const char *const kStatement = "corpus/ie_bankofireland.csv";

// Returns no lines when the file can't be read, which turns the row-count checks into failures;
// splitting on '\n' leaves an empty last element after the final line break.
QList<QByteArray> dataLines()
{
    QFile file(sharedFile(kStatement));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

} // namespace

class TestConversionHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FFolder;
    TWindowTestDialogs *FDialogs = nullptr;
    // Handed to the window at start, so the dates in marks and messages are the same on every run.
    TFixedClock FClock;

    QString path(const QString &name) const { return FFolder->filePath(name); }

    // The header and data rows [first, last) of the shared statement.
    QString part(const QString &name, int first, int last)
    {
        // The header always comes first; lines.value gives an empty line past the end instead of
        // failing.
        const QList<QByteArray> lines = dataLines();
        QByteArray bytes = lines.value(0) + '\n';
        for (int i = first; i < last; ++i)
            bytes += lines.value(1 + i) + '\n';
        QFile file(path(name));
        // An empty path on a failed write gives load no file, so its check fails.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path(name);
    }

    bool load(TfmMain &window, const QString &file)
    {
        // The answer must be queued before the click, because Browse takes its file from the test
        // dialogs; the result is what waitForWork reports for the work the click starts.
        FDialogs->openAnswers << file;
        return waitForWork(window, [&] { QTest::mouseClick(control<QPushButton>(&window, "btBrowse"), Qt::LeftButton); });
    }

    // Chooses Bank and types the account name followed by Return, as a user would; the tests
    // expect rows to be checked against the history once the account is entered.
    static void chooseAccount(TfmMain &window, const QString &name)
    {
        auto *type = control<QComboBox>(&window, "cbStatementType");
        type->setCurrentIndex(type->findData(QStringLiteral("Bank")));
        auto *account = control<QLineEdit>(&window, "edStatementAccount");
        account->clear();
        QTest::keyClicks(account, name);
        QTest::keyClick(account, Qt::Key_Return);
    }

    void convert(TfmMain &window, const QString &output)
    {
        // Queued before the click, because Save takes its output path from the test dialogs.
        FDialogs->saveAnswers << output;
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
    }

    // Rows, in order, whose first cell reports ConvertedRole as true.
    static QList<int> markedRows(QAbstractItemModel *model)
    {
        QList<int> rows;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TReviewTableModel::ConvertedRole).toBool())
                rows << row;
        return rows;
    }

    static QList<int> uncheckedRows(QAbstractItemModel *model)
    {
        QList<int> rows;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Unchecked)
                rows << row;
        return rows;
    }

    static QStringList issueLines(TfmMain &window)
    {
        QAbstractItemModel *issues = control<QListView>(&window, "meIssues")->model();
        QStringList lines;
        for (int row = 0; row < issues->rowCount(); ++row)
            lines << issues->index(row, 0).data().toString();
        return lines;
    }

private Q_SLOTS:
    void init()
    {
        FFolder = std::make_unique<QTemporaryDir>();
        FDialogs = StartWindowTest(FFolder->path(), FClock);
    }

    void cleanup()
    {
        SetWindowDialogs(nullptr);
        ResetSettingsStorage();
        SetClock(nullptr);
    }

    void rowsConvertedBeforeStartUntickedAndMarked()
    {
        QUIRLON_REQUIRE_SHARED_QT();
        const int rows = int(dataLines().size()) - 2; // the header, the last line break
        QVERIFY(rows > 20);
        // The first half of the rows is converted first; with 40 data rows, rows 0 to 19 become
        // known.
        const int booked = rows / 2;
        TfmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *list = control<QTableView>(&window, "lvImport");
        QAbstractItemModel *model = list->model();

        QVERIFY(load(window, part(QStringLiteral("older.csv"), 0, booked)));
        chooseAccount(window, QStringLiteral("Checking"));
        // A file's first conversion has nothing to compare against: no marks and no issues.
        QVERIFY(markedRows(model).isEmpty());
        QCOMPARE(window.session().IssueCount(), 0);
        convert(window, path(QStringLiteral("older.qbj")));
        QVERIFY(QFile::exists(path(QStringLiteral("older.qbj"))));

        // The whole statement: the rows booked start unticked and marked,
        // each with its Warning; the others are ticked as ever.
        // A new file starts without a statement account; its rows are looked
        // up once the account is typed.
        QVERIFY(load(window, part(QStringLiteral("whole.csv"), 0, rows)));
        QCOMPARE(model->rowCount(), rows);
        QVERIFY(markedRows(model).isEmpty());
        chooseAccount(window, QStringLiteral("Checking"));
        QList<int> first;
        for (int row = 0; row < booked; ++row)
            first << row;
        // Exactly rows 0 to booked - 1 are both marked and unticked; no other row is either.
        QCOMPARE(markedRows(model), first);
        QCOMPARE(uncheckedRows(model), first);
        const QString mark = QStringLiteral("Converted on 2026-01-15 into ") +
                             QDir::toNativeSeparators(path(QStringLiteral("older.qbj")));
        // The mark is the tooltip of column 3 of a marked row, with the output path in native
        // separators; an unmarked row has no tooltip.
        QCOMPARE(model->index(0, 3).data(Qt::ToolTipRole).toString(), mark);
        QVERIFY(!model->index(booked, 0).data(Qt::ToolTipRole).isValid());
        const QStringList issues = window.session().Issues();
        QCOMPARE(issues.filter(mark).size(), booked);
        // Issue texts count rows from 1 while the model counts from 0.
        QVERIFY(issues.contains(QStringLiteral("Row 1: Warning - ") + mark));
        // The Issues tab shows them as one group naming the rows.
        QVERIFY2(issueLines(window).filter(QStringLiteral("Warning - ") + mark + QStringLiteral(" (%1): rows 1").arg(booked))
                     .size() == 1,
                 qPrintable(issueLines(window).join(u'\n')));
        // whole.csv still has rows never converted, so the message for a wholly converted file
        // must not appear.
        QVERIFY(FDialogs->messages.filter(QStringLiteral("Every row")).isEmpty());

        // Ticking a marked row books it again, on purpose.
        QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        // Ticking row 0 makes rows - booked + 1 ticked rows, and the test expects twice that many
        // transactions: with 40 rows and 20 booked, 2 * 21 = 42.
        QCOMPARE(window.session().PrepareTransactionList().size(), 2 * (rows - booked + 1));
        convert(window, path(QStringLiteral("whole.qbj")));
        QVERIFY(QFile::exists(path(QStringLiteral("whole.qbj"))));

        // A file converted whole is said before anything else.
        QVERIFY(load(window, part(QStringLiteral("again.csv"), 0, booked)));
        chooseAccount(window, QStringLiteral("Checking"));
        // again.csv holds only converted rows, so exactly one message names it once its account is
        // set.
        QCOMPARE(FDialogs->messages.filter(QStringLiteral("Every row of again.csv was converted on 2026-01-15 into "))
                     .size(),
                 1);
        QCOMPARE(uncheckedRows(model).size(), booked);

        // Another account never booked them: the marks go, the ticks come back.
        chooseAccount(window, QStringLiteral("Savings"));
        QVERIFY(markedRows(model).isEmpty());
        QVERIFY(uncheckedRows(model).isEmpty());
        chooseAccount(window, QStringLiteral("Checking"));
        // Switching back brings the marks back, so the history is looked up again at each change
        // of account.
        QCOMPARE(markedRows(model).size(), booked);
    }

    void forgettingAnAccountAndTurningTheHistoryOff()
    {
        QUIRLON_REQUIRE_SHARED_QT();
        TfmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAbstractItemModel *model = control<QTableView>(&window, "lvImport")->model();
        const QString file = part(QStringLiteral("some.csv"), 0, 10);
        QVERIFY(load(window, file));
        chooseAccount(window, QStringLiteral("Savings"));
        convert(window, path(QStringLiteral("savings.qbj")));
        chooseAccount(window, QStringLiteral("Checking"));
        convert(window, path(QStringLiteral("checking.qbj")));
        QVERIFY(load(window, file));
        chooseAccount(window, QStringLiteral("Checking"));
        // some.csv was converted for both accounts, so loading it again for Checking marks all 10
        // rows.
        QCOMPARE(markedRows(model).size(), 10);

        // "Remember conversions" off: nothing is looked up, nothing marked.
        auto *remember = window.findChild<QAction *>(QStringLiteral("acRememberConversions"));
        QVERIFY(remember && remember->isChecked());
        remember->trigger();
        QVERIFY(markedRows(model).isEmpty());
        QVERIFY(uncheckedRows(model).isEmpty());
        // The default true means a missing key would read as true, so reading false proves the
        // switch was stored.
        QCOMPARE(AppStorage().ReadBoolean(QStringLiteral("ConversionHistory"), true), false);
        remember->trigger();
        QCOMPARE(markedRows(model).size(), 10);

        // Forget the conversions of Checking: its rows book again, Savings' stay known.
        QStringList offered;
        // The Forget dialog is modal; a zero-delay timer runs inside its event loop once it is
        // active and answers it there.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TfmForgetConversions *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *accounts = control<QComboBox>(dialog, "cbForgetAccount");
            for (int i = 0; i < accounts->count(); ++i)
                offered << accounts->itemText(i);
            accounts->setCurrentIndex(accounts->findText(QStringLiteral("Checking (1 conversions, 10 rows)")));
            QTest::mouseClick(control<QPushButton>(dialog, "btForget"), Qt::LeftButton);
        });
        window.findChild<QAction *>(QStringLiteral("acForgetConversions"))->trigger();
        // Checking is offered before Savings even though Savings was converted first, each with
        // its counts of conversions and rows.
        QCOMPARE(offered, (QStringList{QStringLiteral("All accounts"), QStringLiteral("Checking (1 conversions, 10 rows)"),
                                       QStringLiteral("Savings (1 conversions, 10 rows)")}));
        QVERIFY(markedRows(model).isEmpty());
        QVERIFY(uncheckedRows(model).isEmpty());
        QCOMPARE(control<QStatusBar>(&window, "sbMain")->currentMessage(),
                 QStringLiteral("The conversions of Checking are forgotten: their rows will be booked again."));
        chooseAccount(window, QStringLiteral("Savings"));
        // Forgetting Checking leaves Savings' conversions known, so its 10 rows are marked again.
        QCOMPARE(markedRows(model).size(), 10);
    }
};

QTEST_MAIN(TestConversionHistory)
#include "ConversionHistory_test.moc"
