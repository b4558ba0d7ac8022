// The main window's loads against what the user already has: Cancel by every
// way a load starts, a load that reads nothing, a box whose editing ends as a
// load starts, and closing or quitting while a load runs.
#include "WindowTestSupport.h"

#include "app/LoadProgress.h"
#include "mapping/CSVDetection.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/WindowTexts.h"
#include "services/settings_helper.h"
#include "services/translator.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/ParsedTransactionView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {

// Rows the user works on before the next load: one unticked, one negated.
const QByteArray kReviewedRows = "Date,Description,Account,Amount\r\n"
                                 "01/05/2024,Coffee,Checking,-4.50\r\n"
                                 "01/06/2024,Salary,Checking,1200.00\r\n"
                                 "01/07/2024,Rent,Savings,-700.00\r\n";
// What the next load would show instead.
const QByteArray kOtherRows = "Date,Description,Amount\r\n"
                              "02/01/2024,Books,-12.00\r\n"
                              "02/02/2024,Refund,3.00\r\n";
// A file whose load ends with "I could not find any transactions".
const QByteArray kProse = "Dear customer,\r\nyour statement follows by post.\r\nKind regards\r\n";

constexpr int kPatienceMs = 10000;

// Review list columns (the transaction table's order).
constexpr int kDateColumn = 1;
constexpr int kDebitColumn = 7;
constexpr int kCreditColumn = 8;

// Holds the window's next load at its first report of a stage until Cancel
// is pressed or the test lets it go, so the window is caught in the middle of
// a load on any machine. A load nobody releases goes on after a while, so a
// window that fails to cancel still ends. It stays in the session's path:
// make it before the window's last load and let it outlive that load.
class TLoadGate
{
public:
    TLoadGate(TImportSession &session, TLoadStage stage)
    {
        session.OnProgress = [this, &session, stage, inner = session.OnProgress](const TLoadProgress &progress) {
            if (progress.Stage == stage && !FHeld.exchange(true)) {
                const QDeadlineTimer patience(kPatienceMs);
                while (!session.Cancel.requested() && !FReleased && !patience.hasExpired())
                    QThread::msleep(1);
            }
            return inner(progress);
        };
    }
    TLoadGate(const TLoadGate &) = delete;
    TLoadGate &operator=(const TLoadGate &) = delete;

    bool held() const { return FHeld; }
    void release() { FReleased = true; }

private:
    std::atomic<bool> FHeld{false};
    std::atomic<bool> FReleased{false};
};

// Everything the window shows of its rows and source.
struct TShown
{
    QStringList rows; // tick and every cell of each review row
    QStringList raw;  // Raw View
    QStringList issues;
    QString issuesTab;
    QString fileName;
    bool reviewMapping = false;
};

QStringList listLines(QAbstractItemModel *model)
{
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row)
        lines << model->index(row, 0).data().toString();
    return lines;
}

TShown shown(TfmMain &window)
{
    TShown state;
    QAbstractItemModel *review = control<QTableView>(&window, "lvImport")->model();
    for (int row = 0; row < review->rowCount(); ++row) {
        QString text = review->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("[x]")
                                                                                               : QStringLiteral("[ ]");
        for (int column = 0; column < review->columnCount(); ++column)
            text += u'|' + review->index(row, column).data().toString();
        state.rows << text;
    }
    state.raw = listLines(control<QListView>(&window, "meFileSource")->model());
    state.issues = listLines(control<QListView>(&window, "meIssues")->model());
    auto *tabs = control<QTabWidget>(&window, "pcMain");
    state.issuesTab = tabs->tabText(tabs->indexOf(control<QWidget>(&window, "tsIssues")));
    state.fileName = control<QLineEdit>(&window, "edFileName")->text();
    state.reviewMapping = control<QPushButton>(&window, "btReviewMapping")->isEnabled();
    return state;
}

void compareShown(const TShown &actual, const TShown &expected)
{
    QCOMPARE(actual.rows, expected.rows);
    QCOMPARE(actual.raw, expected.raw);
    QCOMPARE(actual.issues, expected.issues);
    QCOMPARE(actual.issuesTab, expected.issuesTab);
    QCOMPARE(actual.fileName, expected.fileName);
    QCOMPARE(actual.reviewMapping, expected.reviewMapping);
}

// As a user does it: Qt Test's double-click alone lacks the first click.
void doubleClick(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

// The ways a load starts.
enum class TLoadPath { Browse, Drop, Enter, ParseAsIs, Year, Paste };

} // namespace

Q_DECLARE_METATYPE(TLoadPath)

class TestMainWindowLoads : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FFolder;
    TWindowTestDialogs *FDialogs = nullptr;
    TFixedClock FClock;

    QString file(const char *name, const QByteArray &bytes) const
    {
        const QString path = FFolder->filePath(QString::fromLatin1(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", name);
        return path;
    }

    static QString boxText(const QString &path) { return QDir::toNativeSeparators(path); }

    bool browse(TfmMain &window, const QStringList &files)
    {
        FDialogs->openAnswers << files.join(u'\n');
        return waitForWork(window, [&] { QTest::mouseClick(control<QPushButton>(&window, "btBrowse"), Qt::LeftButton); });
    }

    static void showWindow(TfmMain &window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Loads the reviewed rows, unticks the first and negates the third.
    void loadAndReview(TfmMain &window, const QString &reviewed)
    {
        QVERIFY(browse(window, {reviewed}));
        auto *list = control<QTableView>(&window, "lvImport");
        QAbstractItemModel *model = list->model();
        QCOMPARE(model->rowCount(), 3);
        list->selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::mouseClick(control<QPushButton>(&window, "btUncheck"), Qt::LeftButton);
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        const auto sides = [model]() -> QString {
            return model->index(2, kDebitColumn).data().toString() + u'|' + model->index(2, kCreditColumn).data().toString();
        };
        const QString before = sides();
        doubleClick(list->viewport(), list->visualRect(model->index(2, kDateColumn)).center());
        QVERIFY(sides() != before);
        QVERIFY(!window.session().Issues().isEmpty()); // account types missing: there is something to put back
    }

    void startLoad(TfmMain &window, TLoadPath path, const QString &other)
    {
        switch (path) {
        case TLoadPath::Browse:
            FDialogs->openAnswers << other;
            QTest::mouseClick(control<QPushButton>(&window, "btBrowse"), Qt::LeftButton);
            break;
        case TLoadPath::Drop: {
            QMimeData dropped;
            dropped.setUrls({QUrl::fromLocalFile(other)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
            QApplication::sendEvent(&window, &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
            QApplication::sendEvent(&window, &drop);
            break;
        }
        case TLoadPath::Enter: {
            auto *box = control<QLineEdit>(&window, "edFileName");
            box->setText(other);
            QTest::keyClick(box, Qt::Key_Return);
            break;
        }
        case TLoadPath::ParseAsIs: // loads the file in the box again
            control<QCheckBox>(&window, "ckNoBodyDetection")->click();
            break;
        case TLoadPath::Year: { // the same
            auto *year = control<QSpinBox>(&window, "edYear");
            year->setValue(year->value() - 1);
            break;
        }
        case TLoadPath::Paste:
            QGuiApplication::clipboard()->setText(QString::fromLatin1(kOtherRows));
            control<QAction>(&window, "acPaste")->trigger();
            break;
        }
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
        ResetTranslator();
        SetClock(nullptr);
    }

    void cancelPutsBackWhatWasShown_data()
    {
        QTest::addColumn<TLoadPath>("path");
        QTest::newRow("Browse") << TLoadPath::Browse;
        QTest::newRow("a dropped file") << TLoadPath::Drop;
        QTest::newRow("Enter in the file box") << TLoadPath::Enter;
        QTest::newRow("Parse as is") << TLoadPath::ParseAsIs;
        QTest::newRow("the year box") << TLoadPath::Year;
        QTest::newRow("Edit, Paste") << TLoadPath::Paste;
    }

    // The rows with their ticks and signs, the source, the issues, the file
    // name and Review Mapping all come back after Cancel.
    void cancelPutsBackWhatWasShown()
    {
        QFETCH(TLoadPath, path);
        const QString reviewed = file("reviewed.csv", kReviewedRows);
        const QString other = file("other.csv", kOtherRows);
        TfmMain window;
        showWindow(window);
        loadAndReview(window, reviewed);
        const TShown before = shown(window);
        QCOMPARE(before.fileName, boxText(reviewed));

        TLoadGate gate(window.session(), TLoadStage::Parsing);
        startLoad(window, path, other);
        QTRY_VERIFY(gate.held());
        QVERIFY(window.busy());
        QVERIFY(waitForWork(window, [&] { QTest::mouseClick(control<QPushButton>(&window, "btCancel"), Qt::LeftButton); }));
        compareShown(shown(window), before);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(FDialogs->messages.isEmpty());
        QCOMPARE(window.statusBar()->currentMessage(), WindowText(txLoadCancelled));

        // The same rows are still the user's to work on.
        const QList<TParsedTransaction *> journal = window.session().PrepareTransactionList();
        QCOMPARE(journal.size(), 2);
    }

    // A load that reads nothing (a damaged workbook, a file gone) leaves the
    // earlier file's rows and lines under that file's name, so a re-parse or
    // Convert never takes them for the new file.
    void aLoadThatReadsNothingKeepsTheEarlierFile()
    {
        const QString reviewed = file("reviewed.csv", kReviewedRows);
        const QString other = file("other.csv", kOtherRows);
        const QString damaged = file("damaged.xlsx", QByteArray("PK\x03\x04 this is no workbook at all", 32));
        TfmMain window;
        showWindow(window);
        loadAndReview(window, reviewed);
        const TShown before = shown(window);

        QVERIFY(browse(window, {damaged}));
        QCOMPARE(FDialogs->messages.size(), 1);
        compareShown(shown(window), before);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(browse(window, {damaged, FFolder->filePath(QStringLiteral("gone.csv"))}));
        QCOMPARE(FDialogs->messages.size(), 3); // one for each
        compareShown(shown(window), before);
        if (QTest::currentTestFailed())
            return;

        // A re-parse reads the same lines into the same rows (ticks and signs
        // are those of a fresh parse).
        QVERIFY(waitForWork(window, [&] { window.ReloadCSVFile(); }));
        QCOMPARE(shown(window).raw, before.raw);
        QCOMPARE(shown(window).fileName, boxText(reviewed));
        QCOMPARE(control<QTableView>(&window, "lvImport")->model()->rowCount(), 3);

        // Of several files the ones read stay, under the last one's name.
        QVERIFY(browse(window, {other, damaged}));
        QCOMPARE(FDialogs->messages.size(), 4);
        QCOMPARE(control<QTableView>(&window, "lvImport")->model()->rowCount(), 2);
        QCOMPARE(shown(window).fileName, boxText(other));
        QCOMPARE(shown(window).raw.first(), QStringLiteral("Date,Description,Amount"));
    }

    // Type into a statement box and choose Edit, Paste from the menu: the
    // load's start ends the box's editing, and that must neither check the
    // rows nor bring a model back while the worker rewrites them.
    void anEditEndedByALoadWaitsForTheLoad()
    {
        const QString reviewed = file("reviewed.csv", kReviewedRows);
        TfmMain window;
        showWindow(window);
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(browse(window, {reviewed}));
        QAbstractItemModel *issues = control<QListView>(&window, "meIssues")->model();
        QVERIFY(issues->rowCount() > 0);

        auto *number = control<QLineEdit>(&window, "edStatementNumber");
        number->setFocus();
        QTRY_VERIFY(number->hasFocus());
        QTest::keyClicks(number, QStringLiteral("1200"));
        QGuiApplication::clipboard()->setText(QString::fromLatin1(kOtherRows));
        // The Issues list in view, so a model that went live would be read.
        auto *tabs = control<QTabWidget>(&window, "pcMain");
        tabs->setCurrentWidget(control<QWidget>(&window, "tsIssues"));
        TLoadGate gate(window.session(), TLoadStage::Parsing);
        control<QAction>(&window, "acPaste")->trigger();
        QTRY_VERIFY(gate.held());
        QVERIFY(!number->hasFocus());
        // The worker holds the session: every view shows nothing meanwhile.
        QCOMPARE(issues->rowCount(), 0);
        QCOMPARE(control<QTableView>(&window, "lvImport")->model()->rowCount(), 0);
        QCOMPARE(control<QTableView>(&window, "CSVView")->model()->rowCount(), 0);
        QCOMPARE(control<QListView>(&window, "meFileSource")->model()->rowCount(), 0);
        QVERIFY(tabs->currentWidget() == control<QWidget>(&window, "tsIssues"));
        QTest::qWait(50); // the window keeps painting meanwhile
        QCOMPARE(issues->rowCount(), 0);

        QVERIFY(waitForWork(window, [&] { gate.release(); }));
        // The pasted rows are a source of their own: the number typed for
        // the rows before stays with them, not with these.
        QCOMPARE(window.session().StatementChoices.AccountNumber, QString());
        QCOMPARE(number->text(), QString());
        QCOMPARE(control<QTableView>(&window, "lvImport")->model()->rowCount(), 2);
        QCOMPARE(issues->rowCount(), window.session().IssueGroups().size());
    }

    // A window destroyed during a load (never closed) stops the load and
    // shows nothing of it.
    void destroyingTheWindowDuringALoadShowsNothing()
    {
        const QString prose = file("letter.csv", kProse);
        std::unique_ptr<TLoadGate> gate; // outlives the window and its load
        {
            TfmMain window;
            showWindow(window);
            gate = std::make_unique<TLoadGate>(window.session(), TLoadStage::Parsing);
            FDialogs->openAnswers << prose;
            QTest::mouseClick(control<QPushButton>(&window, "btBrowse"), Qt::LeftButton);
            QTRY_VERIFY(gate->held());
        }
        QVERIFY2(FDialogs->messages.isEmpty(), qPrintable(FDialogs->messages.join(u'\n')));
    }

    // Help and Language stay usable during a load, and the updater quits
    // through the event loop: quitting cancels the load, shows nothing of it
    // and writes the settings once, with what the window showed before it.
    // Last: it runs the application's event loop to its end.
    void quittingDuringALoadCancelsItAndWritesTheSettingsOnce()
    {
        const QString reviewed = file("reviewed.csv", kReviewedRows);
        const QString prose = file("letter.csv", kProse);
        TfmMain window;
        showWindow(window);
        loadAndReview(window, reviewed);
        const TShown before = shown(window);

        TLoadGate gate(window.session(), TLoadStage::Parsing);
        FDialogs->openAnswers << prose;
        QTest::mouseClick(control<QPushButton>(&window, "btBrowse"), Qt::LeftButton);
        QTRY_VERIFY(gate.held());
        control<QAction>(&window, "acAbout")->trigger();
        QCOMPARE(FDialogs->abouts.size(), 1);
        auto *languages = control<QMenu>(&window, "mnLanguage");
        Q_EMIT languages->aboutToShow();
        QAction *german = nullptr;
        for (QAction *entry : languages->actions())
            if (entry->data().toString() == QStringLiteral("de"))
                german = entry;
        QVERIFY(german);
        german->trigger();

        // As the updater asks for it once the new program is on its way.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        QApplication::exec();
        QVERIFY(!window.busy());
        QVERIFY2(FDialogs->messages.isEmpty(), qPrintable(FDialogs->messages.join(u'\n')));
        compareShown(shown(window), before);
        if (QTest::currentTestFailed())
            return;

        TStorage stored;
        stored.AssignFile(AppStorage().FileName());
        QCOMPARE(stored.ReadString(QStringLiteral("loadpath"), {}), boxText(reviewed));
        QCOMPARE(stored.ReadString(QStringLiteral("language"), {}), QStringLiteral("de"));
        QCOMPARE(stored.ReadString(QStringLiteral("showdates"), {}), control<QComboBox>(&window, "ShowDates")->currentText());
        // Once: a close after the quit writes nothing more.
        auto *dates = control<QComboBox>(&window, "ShowDates");
        dates->setCurrentIndex((dates->currentIndex() + 1) % dates->count());
        window.close();
        QVERIFY(stored.ReadString(QStringLiteral("showdates"), {}) != dates->currentText());
    }
};

QTEST_MAIN(TestMainWindowLoads)
#include "MainWindowLoads_test.moc"
