// The journal writer and the transaction model on a million synthetic rows:
// writing the .qbj file, creating and freeing transactions, and merging
// accounts that share a label.

#include "bench_support.h"

#include "journal/QBJParser.h"
#include "transactions/ParsedTransaction.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int64_t millionRows = 1000000;
constexpr int accountCount = 20;
constexpr int payeeCount = 500;

std::vector<TParsedAccount *> makeAccounts()
{
    std::vector<TParsedAccount *> accounts;
    for (int i = 0; i < accountCount; ++i) {
        auto *account = new TParsedAccount(u"bench.csv"_s);
        account->SetAccountName(u"Account "_s + QString::number(i));
        account->SetAccountID(QString::number(1000 + i));
        account->SetAccountRawType(i % 2 ? u"Expense"_s : u"Bank"_s);
        accounts.push_back(account);
    }
    return accounts;
}

// Balanced two-line entries with payees, memos and some classes, in journal order.
TJournalList makeTransactions(int64_t rows, const std::vector<TParsedAccount *> &accounts)
{
    TJournalList list;
    list.reserve(rows);
    for (int64_t i = 0; i < rows; ++i) {
        // Row i belongs to account i % 20, so consecutive rows land on different accounts.
        auto *t = new TParsedTransaction(accounts[size_t(i % accountCount)]);
        // Rows come in pairs that share an entry number and a payee; rows 2 and 3, for example,
        // both get entry 2 and payee 1.
        const int payee = int(i / 2 % payeeCount);
        t->SetRow(int(i + 1));
        t->SetEntry(QString::number(i / 2 + 1));
        // The date moves forward one day every 2000 rows (1000 entries), plus 13/24 of a day; row
        // 4001, for example, gives 45002 + 0.5417.
        t->SetDate(45000 + double(i / 2000) + 13.0 / 24.0);
        // Even rows take an amount out and odd rows an amount in, both from the odd row's number,
        // so each pair balances. Row 2 pays out 12.5 + 3 = 15.5, and row 3 takes in 12.5 + 3 =
        // 15.5.
        if (i % 2)
            t->SetAmountIn(12.5 + double(i % 1000));
        else
            t->SetAmountOut(12.5 + double((i + 1) % 1000));
        t->SetPayee(u"Payee "_s + QString::number(payee));
        // Payees whose number is a multiple of 3 are Customers; all others are Vendors.
        t->SetNameType(payee % 3 ? u"Vendor"_s : u"Customer"_s);
        t->SetMemo(u"Invoice "_s + QString::number(100000 + i));
        // Every tenth row gets one of seven classes, Region 0 to Region 6.
        if (i % 10 == 0)
            t->SetRawClass(u"Region "_s + QString::number(i % 7));
        list.append(t);
    }
    return list;
}

// Counts newlines in 1 MiB chunks, so the million-line file is never held in memory whole. A file
// that cannot be opened counts as 0.
int64_t countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int64_t lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines;
}

void BM_SaveJournalFile(benchmark::State &state)
{
    ResetTransactionModel();
    const int64_t rows = state.range(0);
    // The list is built once, so only writing is timed, and each iteration overwrites the same
    // path.
    const TJournalList list = makeTransactions(rows, makeAccounts());
    QTemporaryDir folder;
    const QString path = folder.filePath(u"bench.qbj"_s);
    for (auto _ : state) {
        const bool saved = SaveJournalFile(path, list);
        if (!saved)
            state.SkipWithError("the journal file could not be written");
    }
    ReportRowsAndPeak(state, rows);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    // The line count of the final file is multiplied by the iteration count and reported as a rate
    // over the total time.
    state.counters["lines_per_s"] =
        benchmark::Counter(double(countLines(path)) * double(state.iterations()), benchmark::Counter::kIsRate);
    ResetTransactionModel();
}

// The review list frees its transactions in list order; each leaves its account.
void BM_CreateAndFreeTransactions(benchmark::State &state)
{
    ResetTransactionModel();
    const int64_t rows = state.range(0);
    const std::vector<TParsedAccount *> accounts = makeAccounts();
    for (auto _ : state) {
        const TJournalList list = makeTransactions(rows, accounts);
        for (TParsedTransaction *t : list)
            delete t;
    }
    ReportRowsAndPeak(state, rows);
    // Reports only the object's own size; the heap storage of its strings is not included.
    state.counters["bytes_per_row"] = double(sizeof(TParsedTransaction));
    ResetTransactionModel();
}

// After a load, transactions of accounts with an already seen label move to
// the first account of that label.
void BM_SwitchAccountMerge(benchmark::State &state)
{
    ResetTransactionModel();
    const int64_t rows = state.range(0);
    const std::vector<TParsedAccount *> accounts = makeAccounts();
    TJournalList list = makeTransactions(rows, accounts);
    for (auto _ : state) {
        QHash<QString, TParsedAccount *> firstByLabel;
        for (TParsedTransaction *t : list) {
            // Every account shares the label "All", so the first row's account is kept and every
            // later row is switched to it.
            TParsedAccount *kept = firstByLabel.value(u"All"_s);
            if (!kept)
                firstByLabel.insert(u"All"_s, t->Account());
            else
                t->SwitchAccount(kept);
        }
        // Reading MinDate from the kept account keeps the merge's result alive.
        benchmark::DoNotOptimize(firstByLabel.value(u"All"_s)->MinDate());
        state.PauseTiming();
        // Untimed, each row goes back to account i % 20, so every iteration starts from the same
        // spread across accounts.
        for (int64_t i = 0; i < rows; ++i)
            list.at(i)->SwitchAccount(accounts[size_t(i % accountCount)]);
        state.ResumeTiming();
    }
    ReportRowsAndPeak(state, rows);
    ResetTransactionModel();
}

} // namespace

BENCHMARK(BM_SaveJournalFile)->Arg(millionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CreateAndFreeTransactions)->Arg(millionRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SwitchAccountMerge)->Arg(millionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
