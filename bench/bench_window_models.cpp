// What the window does with a big file, through the engine's models: the
// load (models bracketed as the window brackets them), the first screen of
// cells after it, which columns the rows fill, a sort by amount, and check /
// uncheck / negate / Change + / - on 100,000 selected rows. Each step runs once on one loaded session.
//   QUIRLON_BENCH_FILE=big.csv bench_window_models   (default: 100,000 generated rows)
// bench/window_models_bench.sh compares the load with `quirlon --print`.
#include "bench_support.h"

#include "app/ImportSession.h"
#include "app/IssueGroupsModel.h"
#include "app/ReviewColumns.h"
#include "app/ReviewTableModel.h"
#include "app/SourceTableModel.h"
#include "transactions/ParsedTransactionView.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGeneratedRows = 100000;
constexpr int kSelectedRows = 100000;
constexpr int kScreenRows = 50; // rows a window shows at once
constexpr int kDebitColumn = 7;

// Members are built in declaration order, so the session exists before the three models that take
// it, and it outlives them on destruction.
struct TWindowData
{
    TImportSession session;
    TReviewTableModel review{session};
    TSourceTableModel source{session};
    TIssueGroupsModel issues{session};
};

// Freed before the process-wide registries its transactions leave.
std::unique_ptr<TWindowData> &windowData()
{
    // Created on first use and kept for the whole run, so each benchmark works on the session the
    // load filled.
    static std::unique_ptr<TWindowData> data = std::make_unique<TWindowData>();
    return data;
}

TWindowData &window()
{
    return *windowData();
}

QString generatedFile()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(u"generated.csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("Posting Date,Transaction Details,Withdrawals,Deposits,Balance\r\n");
    for (int i = 0; i < kGeneratedRows; ++i) {
        // The amount is 1 + ((i * 37) % 250000) / 100.0, written with two decimals: i = 3 gives
        // 2.11.
        const QByteArray amount = QByteArray::number(1 + (i * 37) % 250000 / 100.0, 'f', 2);
        // Two of every three rows put the amount under Withdrawals. Every third row (i % 3 == 0)
        // puts it under Deposits, as ",amount".
        const QByteArray outAndIn = i % 3 ? QByteArray(amount + ',') : QByteArray(',' + amount);
        // For i = 3 the row is 4/4/2023,Card payment 3,2.11,,0.00.
        file.write(QByteArray::number(1 + i % 12) + '/' + QByteArray::number(1 + i % 28) + "/2023,Card payment " +
                   QByteArray::number(i % 97) + ',' + outAndIn + ",0.00\r\n");
    }
    return path;
}

QString inputFile()
{
    const QString named = qEnvironmentVariable("QUIRLON_BENCH_FILE");
    // An empty or unset QUIRLON_BENCH_FILE falls back to the generated file.
    return named.isEmpty() ? generatedFile() : named;
}

QList<int> selectedRows()
{
    const int rows = window().review.rowCount();
    // Spreads the selection over the whole table, never past 100,000 rows. 100,000 rows give step
    // 1 and rows 0 to 99999. 1,000,000 rows give step 10 and rows 0, 10, ... 999990.
    const int step = qMax(1, rows / kSelectedRows);
    QList<int> selected;
    for (int row = 0; row < rows && selected.size() < kSelectedRows; row += step)
        selected << row;
    return selected;
}

// The cells a view asks for when it paints one screen.
void paintScreen(TWindowData &w)
{
    // For each of up to 50 rows, every review column is asked for display, check state and
    // alignment. The same rows of the source model are then asked for display.
    for (int row = 0; row < qMin(kScreenRows, w.review.rowCount()); ++row)
        for (int column = 0; column < w.review.columnCount(); ++column) {
            const QModelIndex index = w.review.index(row, column);
            benchmark::DoNotOptimize(w.review.data(index, Qt::DisplayRole));
            benchmark::DoNotOptimize(w.review.data(index, Qt::CheckStateRole));
            benchmark::DoNotOptimize(w.review.data(index, Qt::TextAlignmentRole));
        }
    for (int row = 0; row < qMin(kScreenRows, w.source.rowCount()); ++row)
        for (int column = 0; column < w.source.columnCount(); ++column)
            benchmark::DoNotOptimize(w.source.data(w.source.index(row, column)));
}

template<typename Step>
void timedOnce(benchmark::State &state, Step step)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        // Only step() is timed, with steady_clock, and the result is reported as manual time. Each
        // benchmark registers one iteration.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_LoadIntoModels(benchmark::State &state)
{
    const QString file = inputFile();
    TWindowData &w = window();
    timedOnce(state, [&] {
        // All three begins come before the load and all three ends come after it, so every model
        // changes across the whole load within one bracket.
        w.review.beginSessionChange();
        w.source.beginSessionChange();
        w.issues.beginSessionChange();
        const TLoadResult result = w.session.LoadSourceFile(file);
        w.review.endSessionChange();
        w.source.endSessionChange();
        w.issues.endSessionChange();
        // A load that found nothing marks the benchmark skipped, but the counters below are still
        // set.
        if (!result.found())
            state.SkipWithError("no transactions loaded");
    });
    // Row and issue-group counts are read after the load, as the models now show them.
    state.counters["rows"] = w.review.rowCount();
    state.counters["issue_groups"] = w.issues.rowCount();
    ReportRowsAndPeak(state, w.review.rowCount());
}

void BM_FirstScreenAfterLoad(benchmark::State &state)
{
    timedOnce(state, [] { paintScreen(window()); });
}

// What the window looks at after a load: which columns the rows fill (a
// statement fills none of the journal's, so every row is read).
void BM_ColumnsInUse(benchmark::State &state)
{
    timedOnce(state, [] {
        benchmark::DoNotOptimize(
            ReviewColumnsInUse(std::as_const(window().session).ReviewRows(), TParsedTransactionView::HeaderKeys()));
    });
}

void BM_SortByAmount(benchmark::State &state)
{
    // A descending sort on column 7, the debit column. Only the model sort is timed, since no view
    // is involved.
    timedOnce(state, [] { window().review.sort(kDebitColumn, Qt::DescendingOrder); });
    ReportRowsAndPeak(state, window().review.rowCount());
}

void BM_UncheckSelected(benchmark::State &state)
{
    const QList<int> rows = selectedRows();
    // Runs before BM_CheckSelected, so the check that follows turns the same rows back on.
    timedOnce(state, [&] { window().review.setRowsChecked(rows, false); });
    state.counters["selected"] = rows.size();
}

void BM_CheckSelected(benchmark::State &state)
{
    const QList<int> rows = selectedRows();
    timedOnce(state, [&] { window().review.setRowsChecked(rows, true); });
}

void BM_NegateSelected(benchmark::State &state)
{
    const QList<int> rows = selectedRows();
    timedOnce(state, [&] {
        // One negateRow call per selected row, to compare with the single changeSign call on the
        // same rows below.
        for (int row : rows)
            window().review.negateRow(row);
    });
}

void BM_ChangeSignSelected(benchmark::State &state)
{
    const QList<int> rows = selectedRows();
    timedOnce(state, [&] { window().review.changeSign(rows); });
}

} // namespace

// All steps share one session and run in registration order, so the load must stay first.
BENCHMARK(BM_LoadIntoModels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenAfterLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnsInUse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByAmount)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncheckSelected)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckSelected)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NegateSelected)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeSignSelected)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Reset after Shutdown, so the session lives through every benchmark and is gone before main
    // returns.
    windowData().reset();
    return 0;
}
