/*
 * Checks the main window's layout at two laptop screen sizes and the review list's columns for a
 * statement and a journal. Each test gets a fresh temporary config folder from init(), which
 * StartWindowTest turns into the window's settings and dialogs. Files are loaded by queuing a path
 * as the next open-dialog answer and calling Browse. The column checks read the header through
 * shownColumns, which maps visual positions to logical columns and then to keys. The second test
 * also writes column choices in one window and reads them back in the next.
 */
#include "WindowTestSupport.h"

#include "app/ReviewRows.h"
#include "services/WindowTexts.h"
#include "services/settings_helper.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>

// The window at laptop sizes and the review list's columns: nothing
// overlaps, vanishes or grows by itself, and the list shows a statement the
// way a statement reads.

namespace {


bool writeBytes(const QString &path, const QByteArray &bytes)
{
    // Returns false if the file cannot be opened or the write is short, so a QVERIFY around it
    // stops the test before a missing file can be loaded.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The controls a user reads or uses in the left column, as shown.
QList<QWidget *> leftColumnControls(QWidget *window)
{
    // Collects labels, edits, combo boxes, buttons and spin boxes that are visible within the
    // window. Children Qt names with a qt_ prefix are left out, so a control's internal parts are
    // not compared with the control itself.
    QList<QWidget *> controls;
    auto *column = control<QWidget>(window, "paInputOptions");
    for (QWidget *widget : column->findChildren<QWidget *>()) {
        const bool leaf = qobject_cast<QLabel *>(widget) || qobject_cast<QLineEdit *>(widget)
                          || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractButton *>(widget)
                          || qobject_cast<QAbstractSpinBox *>(widget);
        if (leaf && widget->isVisibleTo(window) && !widget->objectName().startsWith(QStringLiteral("qt_")))
            controls << widget;
    }
    return controls;
}

// Gives the widget's rectangle in the column's coordinates, so widgets nested in different group
// boxes can be checked against each other for overlap.
QRect inColumn(QWidget *widget, QWidget *column)
{
    return QRect(widget->mapTo(column, QPoint(0, 0)), widget->size());
}

// The shown columns' keys in the order shown.
QStringList shownColumns(QTableView *list)
{
    // Walks visual positions and maps each to its logical index, because ReviewColumnKeys is
    // indexed by logical column and a moved section would otherwise be named wrongly.
    QStringList keys;
    QHeaderView *header = list->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            keys << ReviewColumnKeys().at(column);
    }
    return keys;
}

QAction *menuEntry(QMenu *menu, const QString &text)
{
    // Returns the first action whose text matches exactly, or nullptr, which the caller checks
    // before using the entry.
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestReviewLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FConfig;
    // Set by StartWindowTest in init(); the test reads its recorded messages and queues open-file
    // answers through it, and cleanup() uninstalls the window dialogs.
    TWindowTestDialogs *FDialogs = nullptr;
    // Passed to StartWindowTest as the window's clock; cleanup() unsets it so no later test sees
    // it.
    TFixedClock FClock;

    bool browse(TfmMain &window, const QString &file)
    {
        // The path is queued before Browse runs so the file dialog that Browse opens returns it;
        // the result is whatever waitForWork reports for the load.
        FDialogs->openAnswers << file;
        return waitForWork(window, [&] { window.Browse(); });
    }

private Q_SLOTS:
    void init()
    {
        // A new directory per test keeps settings written by one test, such as column choices,
        // from reaching the next.
        FConfig = std::make_unique<QTemporaryDir>();
        FDialogs = StartWindowTest(FConfig->path(), FClock);
    }

    void cleanup()
    {
        SetWindowDialogs(nullptr);
        ResetSettingsStorage();
        SetClock(nullptr);
    }

    void laptopScreensShowEveryControl_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }

    // After a statement's load no control of the left column is squeezed
    // below its size or drawn over another, the window keeps its size, the
    // progress text fits, and a failed load moves nothing.
    void laptopScreensShowEveryControl()
    {
        QFETCH(QSize, size);
        TfmMain window;
        window.resize(size);
        window.show();
        // The size is compared only after the window is exposed, so a window manager that clamps
        // it fails here rather than in later checks.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), size);
        QVERIFY(browse(window, smallStatementFile(FConfig->path())));
        QVERIFY(window.session().ReviewRows().size() > 3);
        // Lets layout requests queued by the load run before the size is compared again; without
        // it a window that grows later would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(window.size(), size);

        auto *column = control<QWidget>(&window, "paInputOptions");
        QVERIFY(column->height() >= column->minimumSizeHint().height());
        const QList<QWidget *> controls = leftColumnControls(&window);
        // These names must be among the collected controls, so the overlap loop cannot pass just
        // because leftColumnControls found nothing.
        for (const char *name : {"edStatementAccount", "edStatementNumber", "cbStatementType", "edOffsetAccount",
                                 "cbNameType", "rbSeparatorTab", "SwitchPayeeMemo"})
            QVERIFY2(controls.contains(control<QWidget>(&window, name)), name);
        for (QWidget *widget : controls) {
            const QString name = widget->objectName();
            QVERIFY2(widget->height() >= widget->minimumSizeHint().height(), qPrintable(name));
            for (QWidget *other : controls) {
                // A widget and its own container always overlap, so only unrelated pairs are
                // compared.
                if (other == widget || other->isAncestorOf(widget) || widget->isAncestorOf(other))
                    continue;
                QVERIFY2(!inColumn(widget, column).intersects(inColumn(other, column)),
                         qPrintable(name + QStringLiteral(" over ") + other->objectName()));
            }
        }
        auto *separators = control<QWidget>(&window, "rgFieldSeparator");
        QVERIFY(separators->height() >= separators->sizeHint().height());

        auto *progress = control<QProgressBar>(&window, "pbProgress");
        // Uses a large count, 24578 of 200000 rows, as sample progress text; the bar's minimum
        // width must exceed its drawn width.
        const QString rows = WindowText(txRowsRead).arg(24578).arg(200000);
        QVERIFY(progress->minimumWidth() > progress->fontMetrics().horizontalAdvance(rows));

        // The file bar is as tall as its box, with no band around it, and a
        // damaged workbook that fails to load moves neither it nor the tabs.
        const QRect fileBar = control<QWidget>(&window, "paFileBar")->geometry();
        QCOMPARE(fileBar.height(), control<QWidget>(&window, "paFileBar")->sizeHint().height());
        const QRect tabs = control<QWidget>(&window, "pcMain")->geometry();
        const QString damaged = FConfig->filePath(QStringLiteral("damaged.xlsx"));
        // The bytes are written under a .xlsx name, so the load tries it as a workbook and fails;
        // exactly one message is expected for that failure.
        QVERIFY(writeBytes(damaged, QByteArray("PK\x03\x04 this is no workbook at all", 32)));
        QVERIFY(browse(window, damaged));
        QCOMPARE(FDialogs->messages.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(window.size(), size);
        QCOMPARE(control<QWidget>(&window, "paFileBar")->geometry(), fileBar);
        QCOMPARE(control<QWidget>(&window, "pcMain")->geometry(), tabs);
    }

    // A statement leads with what a statement says and hides the journal's
    // empty columns; no column starts wider than its share of the view; the
    // header's menu shows or hides any column and the next window keeps it.
    void theListShowsAStatementAsAStatement()
    {
        // The first row carries a 600-character memo, which would make a column that sizes itself
        // to its content wider than half the view.
        QByteArray text = "Date,Description,Amount\r\n";
        text += "01/05/2024,Coffee shop," + QByteArray(600, 'x') + " long memo,-4.50\r\n";
        text += "01/06/2024,Salary,1200.00\r\n";
        const QString statement = FConfig->filePath(QStringLiteral("statement.csv"));
        QVERIFY(writeBytes(statement, text));
        {
            TfmMain window;
            window.resize(1280, 720);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(browse(window, statement));
            auto *list = control<QTableView>(&window, "lvImport");
            QCOMPARE(shownColumns(list).join(u'|'), (QStringList{QStringLiteral("Row #"), QStringLiteral("Date"),
                                                      QStringLiteral("Name (Payee/r)"), QStringLiteral("Memo"),
                                                      QStringLiteral("Debit"), QStringLiteral("Credit"),
                                                      QStringLiteral("Offset account"), QStringLiteral("Name Type")}.join(u'|')));
            QHeaderView *header = list->horizontalHeader();
            // Each section, hidden or not, must be at most half the viewport; with a 1280-pixel
            // window this is integer half of the viewport width.
            for (int column = 0; column < header->count(); ++column)
                QVERIFY2(header->sectionSize(column) <= list->viewport()->width() / 2,
                         qPrintable(ReviewColumnKeys().value(column)));

            auto *menu = control<QMenu>(&window, "mnReviewColumns");
            // The menu's entries are filled when it is about to show, so the signal is sent by
            // hand before looking for them.
            Q_EMIT menu->aboutToShow();
            QAction *memo = menuEntry(menu, QStringLiteral("Memo"));
            QAction *entry = menuEntry(menu, QStringLiteral("Entry No."));
            QVERIFY(memo && entry);
            QVERIFY(memo->isChecked());
            QVERIFY(!entry->isChecked());
            // Each trigger flips the entry's check state, hiding Memo and showing Entry No.
            memo->trigger();
            entry->trigger();
            QVERIFY(!shownColumns(list).contains(QStringLiteral("Memo")));
            QVERIFY(shownColumns(list).contains(QStringLiteral("Entry No.")));
            // The window is closed and then destroyed at the end of this block, before the second
            // window reads the choices back.
            QVERIFY(window.close());
        }
        TfmMain again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(browse(again, statement));
        auto *list = control<QTableView>(&again, "lvImport");
        QVERIFY(!shownColumns(list).contains(QStringLiteral("Memo")));
        QVERIFY(shownColumns(list).contains(QStringLiteral("Entry No.")));
        auto *menu = control<QMenu>(&again, "mnReviewColumns");
        Q_EMIT menu->aboutToShow();
        // acUsualColumns restores the default set, bringing back Memo and hiding Entry No. again.
        menu->findChild<QAction *>(QStringLiteral("acUsualColumns"))->trigger();
        QVERIFY(shownColumns(list).contains(QStringLiteral("Memo")));
        QVERIFY(!shownColumns(list).contains(QStringLiteral("Entry No.")));

        // A journal keeps the table's order and shows the account columns it fills.
        const QString journalFile = FConfig->filePath(QStringLiteral("journal.csv"));
        // Two lines of one journal entry that fill the Account column and leave others, such as
        // Parent Class, empty.
        QVERIFY(writeBytes(journalFile, "Entry,Date,Account,Account Type,Debit,Credit,Memo\r\n"
                                        "1,01/05/2024,Office Supplies,Expense,45.00,,Paper\r\n"
                                        "1,01/05/2024,Checking,Bank,,45.00,Paper\r\n"));
        QVERIFY(browse(again, journalFile));
        const QStringList journal = shownColumns(list);
        // For a journal, Entry No. follows Row # and Date in the first three shown columns.
        QCOMPARE(journal.mid(0, 3), (QStringList{QStringLiteral("Row #"), QStringLiteral("Date"),
                                                 QStringLiteral("Entry No.")}));
        QVERIFY(journal.contains(QStringLiteral("Account Name")));
        QVERIFY(!journal.contains(QStringLiteral("Parent Class")));
    }
};

QTEST_MAIN(TestReviewLayout)
#include "ReviewLayout_test.moc"
