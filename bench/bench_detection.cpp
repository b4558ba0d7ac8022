// Layout detection runs on every load without a profile; content typing walks
// every row. Sizes: 10k, 100k and 1M rows of a statement with title lines,
// a header, an opening balance, quoted memos and in/out columns.

#include "bench_support.h"

#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "mapping/StatementColumnMatches.h"
#include "transactions/DateHelper.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// With withHeader, four lines come first: two title lines, the column header and an opening
// balance. Then come rows data lines, for rows + 4 lines in all.
QStringList statementLines(int rows, bool withHeader)
{
    // Two memos are quoted because they hold commas, one of those also has doubled quotes, and two
    // have accented letters, so splitting must handle quoting and non-ASCII text.
    static const QStringList memos = {
        u"\"POS PURCHASE, \"\"JOE'S CAFE\"\" & BAR\""_s, u"DIRECT DEBIT - BRITISH GAS"_s,
        u"\"AMAZON MKTPLACE PMTS, AMZN.COM/BILL WA\""_s, u"CAFÉ NÉRO 1234"_s, u"TRANSFER TO J SMITH"_s,
    };
    QStringList lines;
    lines.reserve(rows + 6);
    if (withHeader) {
        lines << u"Account statement"_s << u"Account: 12345678"_s
              << u"Posting Date,Transaction Details,Withdrawals,Deposits,Balance"_s
              << u"01/01/2024,OPENING BALANCE,,,1000.00"_s;
    }
    double balance = 1000;
    for (int i = 0; i < rows; ++i) {
        // Dates are month/day: the day cycles from 1 to 28 and the month advances every 28 rows,
        // wrapping after 12. For example, i = 30 gives "2/3/2024".
        const int day = i % 28 + 1;
        const int month = (i / 28) % 12 + 1;
        // Every seventh row, starting with the first, is a deposit. A deposit fills the Deposits
        // column and leaves Withdrawals empty; other rows do the reverse.
        const bool deposit = i % 7 == 0;
        // The amount's cents come from i % 4; for example, i = 5 gives 5 + 1.25 = 6.25.
        const double amount = (i % 997) + 0.25 * (i % 4);
        // The balance accumulates, so the last column is a consistent running balance.
        balance += deposit ? amount : -amount;
        lines << u"%1/%2/2024,%3,%4,%5,%6"_s.arg(month)
                     .arg(day)
                     .arg(memos[i % memos.size()])
                     .arg(deposit ? QString() : QString::number(amount, 'f', 2))
                     .arg(deposit ? QString::number(amount, 'f', 2) : QString())
                     .arg(balance, 0, 'f', 2);
    }
    return lines;
}

void BM_DetectCSVConfig(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QStringList lines = statementLines(rows, true);
    for (auto _ : state) {
        // A fresh config on each iteration means no detection result carries over between
        // iterations.
        TCSVConfig conf;
        DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf);
        benchmark::DoNotOptimize(conf);
    }
    ReportRowsAndPeak(state, rows);
}

// Without a header nothing is assigned by keywords, so typing never stops
// early: the worst case of a full walk.
void BM_DetectHeaderless(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QStringList lines = statementLines(rows, false);
    for (auto _ : state) {
        TCSVConfig conf;
        DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf);
        benchmark::DoNotOptimize(conf);
    }
    ReportRowsAndPeak(state, rows);
}

// A single line holding columns copies of "Amount," measures naming many identical columns. The
// line ends with a comma.
void BM_BuildColumnNamesWide(benchmark::State &state)
{
    const int columns = int(state.range(0));
    QString header;
    for (int i = 0; i < columns; ++i)
        header += u"Amount,"_s;
    const QStringList lines{header};
    TCSVConfig conf;
    // The config is cleared once, outside the timed loop, and the same config is passed on every
    // iteration.
    ClearCSVConfig(conf);
    for (auto _ : state) {
        QStringList names;
        BuildColumnNames(lines, names, conf);
        benchmark::DoNotOptimize(names);
    }
    // Here the reported count is the number of columns, not rows.
    ReportRowsAndPeak(state, columns);
}

} // namespace

BENCHMARK(BM_DetectCSVConfig)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectHeaderless)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildColumnNamesWide)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
