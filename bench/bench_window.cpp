// The window on generated bank files (`gen_bank_csv.py`, kind "split") of
// 100k and 1M rows: the load into the window's models, the first paint after
// it, a sort by amount, and Check / Uncheck / "Change + / -" on 100,000
// selected rows. One window per size is loaded by the load benchmark and
// reused by the others, so they run in the order registered. Compare the load
// and its peak memory with `quirlon --print` on the same file
// (bench/cli_bench.sh).
#include "SilentDialogs.h"
#include "bench_support.h"

#include "app/HeapTuning.h"
#include "gui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int kDebitColumn = 7;
constexpr int kSelectedRows = 100000;

// One temporary folder serves the whole process. It holds the generated files and, through main,
// the config and data homes the window uses.
QTemporaryDir &workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString generatedFile(int rows)
{
    // Each size gets its own file, e.g. bank_100000.csv. The file is generated only when it does
    // not exist yet, so later benchmarks reuse it.
    const QString path = workFolder().filePath(QStringLiteral("bank_%1.csv").arg(rows));
    if (!QFileInfo::exists(path))
        QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral(QUIRLON_SHARED_DIR "/bench/gen_bank_csv.py"), QString::number(rows),
                           QStringLiteral("--kind"), QStringLiteral("split"), QStringLiteral("-o"), path});
    return path;
}

// Loaded windows, keyed by row count. BM_WindowLoad fills the map and the later benchmarks read it
// through at(), which throws if the load for that size has not run.
std::map<int, std::unique_ptr<TfmMain>> &windows()
{
    static std::map<int, std::unique_ptr<TfmMain>> loaded;
    return loaded;
}

// Returns at once when the window is not busy; otherwise it runs a local event loop until
// workFinished arrives.
void waitForWork(TfmMain &window)
{
    QEventLoop loop;
    QObject::connect(&window, &TfmMain::workFinished, &loop, &QEventLoop::quit);
    if (window.busy())
        loop.exec();
}

void BM_WindowLoad(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString file = generatedFile(rows);
    for (auto _ : state) {
        auto window = std::make_unique<TfmMain>();
        window->show();
        // Events pending from show() are handled before the timer starts, so only the load and the
        // wait are timed.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window->LoadFiles({file}, true);
        waitForWork(*window);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        // The window is kept for the later benchmarks instead of being destroyed at the end of the
        // iteration.
        windows()[rows] = std::move(window);
    }
    ReportRowsAndPeak(state, rows);
}

QTableView *reviewList(int rows)
{
    return windows().at(rows)->findChild<QTableView *>(QStringLiteral("lvImport"));
}

void BM_FirstPaint(benchmark::State &state)
{
    QTableView *list = reviewList(int(state.range(0)));
    for (auto _ : state) {
        // Scrolling to the top first makes each of the 5 iterations paint the same first screen.
        list->scrollToTop();
        QElapsedTimer timer;
        timer.start();
        list->viewport()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

void BM_SortByAmount(benchmark::State &state)
{
    QTableView *list = reviewList(int(state.range(0)));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        // The order flips each iteration, starting with descending, so every iteration re-sorts
        // rather than sorting rows already in that order.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        QElapsedTimer timer;
        timer.start();
        list->sortByColumn(kDebitColumn, order);
        list->viewport()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// Check, Uncheck and "Change + / -" each on the same 100,000 selected rows.
void BM_SelectionButtons(benchmark::State &state)
{
    TfmMain &window = *windows().at(int(state.range(0)));
    QTableView *list = reviewList(int(state.range(0)));
    // With 1,000,000 rows, last is 99999, so rows 0 to 99999 are selected. A list shorter than
    // 100,000 rows is selected whole.
    const int last = qMin(kSelectedRows, list->model()->rowCount()) - 1;
    list->selectionModel()->select(QItemSelection(list->model()->index(0, 0), list->model()->index(last, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const char *buttons[] = {"btUncheck", "btCheck", "btAmountSign"};
    // The second argument, 0, 1 or 2, picks Uncheck, Check or Change + / -.
    const char *name = buttons[state.range(1)];
    auto *button = window.findChild<QPushButton *>(QString::fromLatin1(name));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        button->click();
        list->viewport()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.SetLabel(name);
}

// Registration order is run order. The load benchmarks must come first, and both windows stay
// loaded until main clears them.
BENCHMARK(BM_WindowLoad)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint)->Arg(100000)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByAmount)->Arg(100000)->Arg(1000000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionButtons)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    RestartWithHugePageHeap(argv); // the heap the program itself runs with
    // These are set before QApplication exists. The offscreen platform needs no display, and the
    // XDG homes send the window's settings and data into the temporary folder.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", workFolder().path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", QString(workFolder().path() + QStringLiteral("/share")).toLocal8Bit());
    QApplication app(argc, argv);
    // Dialogs return at once with fixed answers, so none waits for a button press.
    SetWindowDialogs(std::make_unique<TSilentDialogs>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The windows are destroyed here, while the QApplication still exists, rather than by the
    // static map at process exit.
    windows().clear();
    benchmark::Shutdown();
    return 0;
}
