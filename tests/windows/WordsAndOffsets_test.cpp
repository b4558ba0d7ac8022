#include "WindowTestSupport.h"

#include "app/ReviewRows.h"
#include "gui/CSVMapperForm.h"
#include "gui/OffsetRuleForm.h"
#include "mapping/CSVDetection.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/WindowTranslation.h"
#include "services/settings_helper.h"
#include "services/translator.h"
#include "source/LineSplitter.h"
#include "support/JournalReader.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/ParsedTransactionView.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

// The window's words and offset accounts, driven as a user does: the
// mapper's amount and memo choices, the review list's offset account column
// with its rule offer, and the Rules tab, each through to the written file.
namespace {

// The signed amount is what detection reads; the money columns beside it
// hold other figures, so a file written from them shows it.
const QByteArray kStatement = "Date,Payee,Description,Amount,Spent,Received\r\n"
                              "01/05/2024,ACME MART,Groceries week 1,-54.20,50.00,\r\n"
                              "01/06/2024,Fuel Station 7,Card 1234,-40.00,41.00,\r\n"
                              "01/07/2024,Employer Ltd,Salary January,2100.00,,2000.00\r\n"
                              "01/12/2024,ACME MART,Groceries week 2,-61.10,60.00,\r\n";

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// Each entry's lines as "account:debit|credit amount", the statement's first.
QStringList entryLines(const TReadJournal &journal)
{
    QStringList lines;
    for (const TReadJournalEntry &entry : journal.entries)
        for (const TReadJournalLine &line : entry.lines)
            lines << line.accountFullName + (line.debit ? u":debit "_s : u":credit "_s) + line.amount;
    return lines;
}

QString accountType(const TReadJournal &journal, const QString &name)
{
    for (const TReadListRequest &request : journal.requests)
        if (request.kind == u"AccountAdd"_s && request.name == name)
            return request.accountType;
    return {};
}

} // namespace

class TestWordsAndOffsets : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FConfig;
    TWindowTestDialogs *FDialogs = nullptr;
    TFixedClock FClock;

    QString input() const { return FConfig->filePath(u"bank.csv"_s); }

    bool browse(TfmMain &window, const QString &file)
    {
        FDialogs->openAnswers << file;
        return waitForWork(window, [&] { QTest::mouseClick(control<QPushButton>(&window, "btBrowse"), Qt::LeftButton); });
    }

    static void showWindow(TfmMain &window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    static void chooseStatementAccount(TfmMain &window)
    {
        auto *account = control<QLineEdit>(&window, "edStatementAccount");
        QTest::keyClicks(account, u"Checking"_s);
        QTest::keyClick(account, Qt::Key_Return);
        auto *type = control<QComboBox>(&window, "cbStatementType");
        type->setCurrentIndex(type->findData(u"Bank"_s));
    }

    TReadJournal convert(TfmMain &window, const QString &name)
    {
        const QString path = FConfig->filePath(name);
        FDialogs->saveAnswers << path;
        QTest::mouseClick(control<QPushButton>(&window, "btSave"), Qt::LeftButton);
        return ReadJournal(QString::fromLatin1(readBytes(path)));
    }

    // Calls answer with the modal dialog of type T once it shows (polling,
    // as it opens from an event the test does not control).
    template <typename T>
    void whenModal(const std::function<void(T *)> &answer, int attempts = 250)
    {
        QTimer::singleShot(20, this, [this, answer, attempts] {
            if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
                answer(dialog);
            else if (attempts > 0)
                whenModal<T>(answer, attempts - 1);
        });
    }

    // The editor open in table (a closed one waits hidden for its deletion).
    static QLineEdit *openEditor(QTableView *table)
    {
        for (QLineEdit *editor : table->findChildren<QLineEdit *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // Types into a cell of table and commits with Enter.
    static void typeIntoCell(QTableView *table, const QModelIndex &index, const QString &text)
    {
        table->setCurrentIndex(index);
        table->edit(index);
        QLineEdit *editor = openEditor(table);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // A completion offered takes the first Enter; the choice is typed out.
        if (editor->completer() && editor->completer()->popup()->isVisible())
            editor->completer()->popup()->hide();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits on the next turn of the event loop
    }

private Q_SLOTS:
    void init()
    {
        FConfig = std::make_unique<QTemporaryDir>();
        FDialogs = StartWindowTest(FConfig->path(), FClock);
        writeBytes(input(), kStatement);
    }

    // The mapper offers the single amount: choosing the debit and credit
    // columns clears it, and the file is written from them. More memo
    // columns are offered one at a time; the preview names what each column
    // feeds as the choices change.
    void theMapperChoosesTheAmountColumnsAndSeveralMemos()
    {
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, input()));
        QCOMPARE(window.session().conf().AmountField, u"Amount"_s);
        chooseStatementAccount(window);

        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto *mapper = qobject_cast<TfmCSVMapper *>(QApplication::activeModalWidget());
            QVERIFY(mapper);
            auto *fields = control<QFormLayout>(mapper, "loFields");
            auto *amount = control<QComboBox>(mapper, "cbAmountField");
            QCOMPARE(amount->currentText(), u"Amount"_s);
            auto *debit = control<QComboBox>(mapper, "cbAmountOutField");
            auto *credit = control<QComboBox>(mapper, "cbAmountInField");
            debit->setCurrentIndex(debit->findText(u"Spent"_s));
            QCOMPARE(amount->currentIndex(), 0); // "Do not use": the two kinds exclude each other
            credit->setCurrentIndex(credit->findText(u"Received"_s));
            auto *preview = control<QTableView>(mapper, "CSVView")->model();
            QCOMPARE(preview->headerData(4, Qt::Horizontal).toString(), u"Spent \u2192 Debit"_s);
            QCOMPARE(preview->headerData(3, Qt::Horizontal).toString(), u"Amount"_s);

            auto *memo2 = control<QComboBox>(mapper, "cbMemo2Field");
            auto *memo3 = control<QComboBox>(mapper, "cbMemo3Field");
            QVERIFY(fields->isRowVisible(memo2));
            QVERIFY(!fields->isRowVisible(memo3));
            memo2->setCurrentIndex(memo2->findText(u"Payee"_s));
            QVERIFY(fields->isRowVisible(memo3));
            QCOMPARE(preview->headerData(1, Qt::Horizontal).toString(), u"Payee \u2192 Memo 2, Name (Payee/r)"_s);

            auto *name = control<QLineEdit>(mapper, "edProfile");
            name->clear();
            QTest::keyClicks(name, u"Split"_s);
            QTest::mouseClick(control<QPushButton>(mapper, "btOk"), Qt::LeftButton);
            answered = true;
        });
        QVERIFY(waitForWork(window, [&] {
            QTest::mouseClick(control<QPushButton>(&window, "btReviewMapping"), Qt::LeftButton);
        }));
        QVERIFY(answered);
        QVERIFY(window.session().conf().AmountField.isEmpty());
        QCOMPARE(window.session().ReviewRows().at(0).Transaction->Memo(), u"ACME MART / Groceries week 1"_s);

        const TReadJournal journal = convert(window, u"split.qbj"_s);
        QVERIFY2(journal.error.isEmpty(), qPrintable(journal.error + FDialogs->messages.join(u'\n')));
        const QStringList lines = entryLines(journal);
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(0), u"Checking:credit 50.00"_s);
        QCOMPARE(lines.at(4), u"Checking:debit 2000.00"_s);
        QCOMPARE(lines.at(6), u"Checking:credit 60.00"_s);
    }

    // A row's offset account typed in the review list (with completion)
    // offers a rule for rows like it; saved, the other row of that payee
    // follows, the Rules tab lists it, the settings keep it at once, and the
    // written file books both rows on it.
    void theReviewListSetsAnOffsetAccountAndSavesItsRule()
    {
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, input()));
        chooseStatementAccount(window);
        auto *list = control<QTableView>(&window, "lvImport");
        const int offset = ReviewOffsetColumn();
        QCOMPARE(list->model()->headerData(offset, Qt::Horizontal).toString(), u"Offset account"_s);
        QCOMPARE(list->model()->index(0, offset).data().toString(), u"Uncategorized Expense"_s);

        // The offer comes once the edit has ended: answered when it shows.
        bool offered = false;
        whenModal<TfmOffsetRule>([&](TfmOffsetRule *offer) {
            QCOMPARE(control<QLineEdit>(offer, "edRulePattern")->text(), u"*ACME MART*"_s);
            QCOMPARE(control<QLineEdit>(offer, "edRuleAccount")->text(), u"Groceries"_s);
            auto *type = control<QComboBox>(offer, "cbRuleType");
            type->setCurrentIndex(type->findData(u"Expense"_s));
            QTest::mouseClick(control<QPushButton>(offer, "btSaveRule"), Qt::LeftButton);
            offered = true;
        });
        typeIntoCell(list, list->model()->index(0, offset), u"Groceries"_s);
        QTRY_VERIFY(offered);
        QTRY_COMPARE(list->model()->index(3, offset).data().toString(), u"Groceries"_s);
        QCOMPARE(list->model()->index(1, offset).data().toString(), u"Uncategorized Expense"_s);

        auto *rules = control<QTableView>(&window, "tvPayeeRules");
        QCOMPARE(rules->model()->index(0, 0).data().toString(), u"*ACME MART*"_s);
        QCOMPARE(rules->model()->index(0, 2).data().toString(), u"Expense"_s);
        QStringList stored;
        AppStorage().ReadStringList(u"payeecategorymapping"_s, stored);
        QCOMPARE(stored, QStringList{u"*ACME MART*=Groceries:Expense"_s});

        const TReadJournal journal = convert(window, u"rule.qbj"_s);
        QVERIFY2(journal.error.isEmpty(), qPrintable(journal.error + FDialogs->messages.join(u'\n')));
        const QStringList lines = entryLines(journal);
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(1), u"Groceries:debit 54.20"_s);
        QCOMPARE(lines.at(3), u"Uncategorized Expense:debit 40.00"_s);
        QCOMPARE(lines.at(7), u"Groceries:debit 61.10"_s);
        QCOMPARE(accountType(journal, u"Groceries"_s), u"Expense"_s);
    }

    // The Rules tab adds, orders and removes rules; the review list follows
    // each change.
    void theRulesTabEditsTheRules()
    {
        TfmMain window;
        showWindow(window);
        QVERIFY(browse(window, input()));
        auto *tabs = control<QTabWidget>(&window, "pcMain");
        tabs->setCurrentWidget(control<QWidget>(&window, "tsRules"));
        QCOMPARE(tabs->tabText(tabs->currentIndex()), u"Rules"_s);
        auto *rules = control<QTableView>(&window, "tvPayeeRules");
        auto *list = control<QTableView>(&window, "lvImport")->model();
        const int offset = ReviewOffsetColumn();

        for (const auto &[pattern, account] : {std::pair{u"*Employer*"_s, u"Salaries:Income"_s},
                                               std::pair{u"*"_s, u"Misc"_s}}) {
            QTest::mouseClick(control<QPushButton>(&window, "btAddPayeeRules"), Qt::LeftButton);
            const int row = rules->model()->rowCount() - 1;
            QLineEdit *editor = openEditor(rules);
            QVERIFY(editor); // Add starts typing the pattern
            QTest::keyClicks(editor, pattern);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            typeIntoCell(rules, rules->model()->index(row, 1), account);
        }
        QCOMPARE(list->index(2, offset).data().toString(), u"Salaries"_s);
        QCOMPARE(window.session().PayeeCategoryMapping.Lines().first(2),
                 (QStringList{u"*Employer*=Salaries:Income"_s, u"*=Misc"_s}));
        QCOMPARE(list->index(0, offset).data().toString(), u"Misc"_s);

        rules->selectRow(1);
        QTest::mouseClick(control<QPushButton>(&window, "btUpPayeeRules"), Qt::LeftButton);
        // The catch-all comes first now.
        QCOMPARE(list->index(2, offset).data().toString(), u"Misc"_s);
        QTest::mouseClick(control<QPushButton>(&window, "btRemovePayeeRules"), Qt::LeftButton);
        QCOMPARE(rules->model()->rowCount(), 1);
        QCOMPARE(list->index(2, offset).data().toString(), u"Salaries"_s);
        QCOMPARE(list->index(0, offset).data().toString(), u"Uncategorized Expense"_s);
        QStringList stored;
        AppStorage().ReadStringList(u"payeecategorymapping"_s, stored);
        QCOMPARE(stored, QStringList{u"*Employer*=Salaries:Income"_s});
    }

    // A rule cell still being edited when the window goes is dropped, not
    // written into the session the window leaves behind.
    void closingWhileEditingARuleKeepsTheRules()
    {
        AppStorage().WriteStringList(u"payeecategorymapping"_s, {u"*ACME*=Groceries"_s});
        {
            TfmMain window;
            showWindow(window);
            auto *tabs = control<QTabWidget>(&window, "pcMain");
            tabs->setCurrentWidget(control<QWidget>(&window, "tsRules"));
            auto *rules = control<QTableView>(&window, "tvPayeeRules");
            QCOMPARE(rules->model()->rowCount(), 1);
            rules->edit(rules->model()->index(0, 1));
            QLineEdit *editor = openEditor(rules);
            QVERIFY(editor);
            QTest::keyClicks(editor, u" half typed"_s);
        }
        QStringList stored;
        AppStorage().ReadStringList(u"payeecategorymapping"_s, stored);
        QCOMPARE(stored, QStringList{u"*ACME*=Groceries"_s});
    }
};

QTEST_MAIN(TestWordsAndOffsets)
#include "WordsAndOffsets_test.moc"
