// Row parsing over generated bank files of 10k, 100k and 1M rows: a full
// parse into transactions, and a preview parse that only feeds callbacks.
#include "bench_support.h"

#include "mapping/CSVConfig.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/TransactionParser.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// One payee contains a slash, so separators inside names appear in the parsed data.
const QStringList kPayees = {u"ACME MART"_s, u"Northwind Traders"_s, u"City Utilities"_s, u"Payroll"_s,
                             u"Vendor/Office Supplies"_s, u"Fuel Stop 24"_s};

// The output is a title line, a header line, rows data lines and a closing totals line.
QStringList bankLines(int rows)
{
    QStringList lines;
    lines.reserve(rows + 2);
    lines << u"Northbank account statement"_s;
    lines << u"Date,Dr/Cr,Amount,Details1,Details2,Payee,Account,Check"_s;
    for (int i = 0; i < rows; ++i) {
        const int month = 1 + i % 12;
        const int day = 1 + i % 28;
        // The amount is 1 plus ((i * 37) % 250000) / 100, which runs from 1.00 to 2500.99; i = 10,
        // for example, gives 1 + 370 / 100 = 4.70.
        const QString amount = QString::number(1 + (i * 37) % 250000 / 100.0, 'f', 2);
        // Every third row is CR and the rest are DR. The amount and the first details field are
        // quoted, and the details contain a comma. Every tenth row gets a check number starting
        // from 1000 + i.
        lines << u"%1/%2/2023,%3,\"%4\",\"Card payment, ref %5\",Store %6,%7,%8,%9"_s
                     .arg(month).arg(day)
                     .arg(i % 3 == 0 ? u"CR"_s : u"DR"_s, amount)
                     .arg(i).arg(i % 97)
                     .arg(kPayees.at(i % kPayees.size()), i % 2 ? u"Checking"_s : u"Savings"_s)
                     .arg(i % 10 == 0 ? u"Check #%1"_s.arg(1000 + i) : QString());
    }
    lines << u"Total:,,0.00,,,,,"_s;
    return lines;
}

TCSVConfig bankConfig()
{
    TCSVConfig config;
    ClearCSVConfig(config);
    config.CFieldSeparator = u',';
    config.StartLine = 2;
    config.DateField = u"Date"_s;
    config.ColumnTypeField = u"Dr/Cr"_s;
    config.AmountField = u"Amount"_s;
    config.MemoField = u"Details1"_s;
    config.NameField = u"Payee"_s;
    config.AccountField = u"Account"_s;
    config.CheckField = u"Check"_s;
    return config;
}

void BM_ParseTransactions(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QStringList source = bankLines(rows);
    const TCSVConfig config = bankConfig();
    for (auto _ : state) {
        // A fresh copy on each iteration keeps whatever the parser does to its lines from carrying
        // over.
        QStringList lines = source;
        QList<TParsedTransaction *> transactions;
        transactions.reserve(rows);
        const int added = ParseTransactions(lines, config, nullptr, u"bank.csv"_s, nullptr, nullptr, &transactions);
        benchmark::DoNotOptimize(added);
        // The check and the cleanup run outside the timed part. Requiring added == rows means the
        // title, header and totals lines must not turn into transactions.
        state.PauseTiming();
        if (added != rows)
            state.SkipWithError("not every row became a transaction");
        transactions.clear();
        // The list holds only pointers, so clearing it frees nothing.
        ResetTransactionModel(); // the accounts free their transactions
        state.ResumeTiming();
    }
    ReportRowsAndPeak(state, rows);
}

void BM_PreviewParse(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QStringList source = bankLines(rows);
    const TCSVConfig config = bankConfig();
    for (auto _ : state) {
        QStringList lines = source;
        qsizetype cellsSeen = 0;
        // The preview passes a row callback and no output list, so no transactions are kept; the
        // callback only counts the cells it receives.
        ParseTransactions(
            lines, config, nullptr, u"bank.csv"_s,
            [&cellsSeen](int, const QStringList &, const QString &, const TCSVConfig &, const QStringList &cells) {
                cellsSeen += cells.size();
            },
            nullptr, nullptr);
        benchmark::DoNotOptimize(cellsSeen);
    }
    ReportRowsAndPeak(state, rows);
}

} // namespace

// Each size runs a single iteration.
BENCHMARK(BM_ParseTransactions)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewParse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
