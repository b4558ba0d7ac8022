// How soon Cancel answers in the window: a generated 1,000,000-row bank file
// (`gen_bank_csv.py`, kind "split", seed 42) and a generated 100,000-row
// workbook (`make_bench_workbook.py`) are loaded and cancelled, once at each
// stage as soon as the status bar shows it and once after each of a few fixed
// delays. The time reported is from the click on Cancel until the window
// shows what it held before; the label names the stage the click met. The
// first benchmark times one whole load of each file for scale.
//   bench/cancel_bench.sh            # builds and runs this
#include "SilentDialogs.h"
#include "bench_support.h"

#include "gui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <ctime>
#include <memory>

namespace {

enum TBenchFile { kBankCsv, kWorkbook };

// How the status bar's progress names each stage of a load, in their order.
const char *const kStages[] = {"Reading", "Detecting columns", "Rows read", "Filling the list", "Checking"};

QTemporaryDir &workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Written once per run; never committed.
QString generatedFile(TBenchFile kind)
{
    if (kind == kBankCsv) {
        const QString path = workFolder().filePath(QStringLiteral("split_1000000.csv"));
        if (!QFileInfo::exists(path))
            QProcess::execute(QStringLiteral("python3"),
                              {QStringLiteral(QUIRLON_SHARED_DIR "/bench/gen_bank_csv.py"), QStringLiteral("1000000"),
                               QStringLiteral("--kind"), QStringLiteral("split"), QStringLiteral("--seed"),
                               QStringLiteral("42"), QStringLiteral("-o"), path});
        return path;
    }
    const QString path = workFolder().filePath(QStringLiteral("statement_100000.xlsx"));
    if (!QFileInfo::exists(path))
        QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral(QUIRLON_BENCH_DIR "/make_bench_workbook.py"), QStringLiteral("100000"), path});
    return path;
}

TfmMain &window()
{
    static auto *main = [] {
        auto *created = new TfmMain;
        created->show();
        QCoreApplication::processEvents();
        return created;
    }();
    return *main;
}

// CPU seconds of the whole process so far: the worker's and the window's
// threads both work for an answer, and on a busy machine this is what an
// idle one would need.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the window's events until done says so or the time is up; the time
// it took, in seconds.
double pumpUntil(const std::function<bool()> &done, int limitMs = 600000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(200);
    }
    return timer.nsecsElapsed() / 1e9;
}

QString shownStage()
{
    return window().findChild<QProgressBar *>(QStringLiteral("pbProgress"))->format();
}

struct TAnswer
{
    double seconds = 0;    // from the click until the window is idle again
    double cpuSeconds = 0; // the process's CPU time meanwhile
    QString stage;         // what the status bar showed at the click
};

// The answer to one Cancel: starts the load, waits until wantedStage shows
// (or, without one, until delayMs passed) and clicks Cancel.
TAnswer cancelOnce(const QString &file, const QString &wantedStage, int delayMs)
{
    TfmMain &main = window();
    bool ended = false;
    const QMetaObject::Connection connection =
        QObject::connect(&main, &TfmMain::workFinished, [&ended] { ended = true; });
    main.LoadFiles({file}, true);
    QElapsedTimer started;
    started.start();
    pumpUntil([&] {
        if (ended)
            return true;
        return wantedStage.isEmpty() ? started.elapsed() >= delayMs : shownStage().startsWith(wantedStage);
    });
    TAnswer answer;
    if (ended) {
        QObject::disconnect(connection);
        answer.stage = QStringLiteral("(the load had ended)");
        return answer;
    }
    answer.stage = shownStage();
    const double cpu = processCpuSeconds();
    main.findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
    answer.seconds = pumpUntil([&ended] { return ended; });
    answer.cpuSeconds = processCpuSeconds() - cpu;
    QObject::disconnect(connection);
    return answer;
}

void report(benchmark::State &state, const QString &file, const TAnswer &answer)
{
    state.SetIterationTime(answer.seconds);
    state.counters["cpu_ms"] = answer.cpuSeconds * 1000;
    state.SetLabel(QString(QFileInfo(file).suffix() + QStringLiteral(", at: ") + answer.stage).toStdString());
}

void BM_WholeLoad(benchmark::State &state)
{
    const QString file = generatedFile(TBenchFile(state.range(0)));
    for (auto _ : state) {
        bool ended = false;
        const QMetaObject::Connection connection =
            QObject::connect(&window(), &TfmMain::workFinished, [&ended] { ended = true; });
        window().LoadFiles({file}, true);
        state.SetIterationTime(pumpUntil([&ended] { return ended; }));
        QObject::disconnect(connection);
    }
    state.SetLabel(QFileInfo(file).fileName().toStdString());
}

void BM_CancelInStage(benchmark::State &state)
{
    const QString file = generatedFile(TBenchFile(state.range(0)));
    const QString wanted = QString::fromLatin1(kStages[state.range(1)]);
    for (auto _ : state)
        report(state, file, cancelOnce(file, wanted, 0));
}

void BM_CancelAfter(benchmark::State &state)
{
    const QString file = generatedFile(TBenchFile(state.range(0)));
    for (auto _ : state)
        report(state, file, cancelOnce(file, QString(), int(state.range(1))));
}

BENCHMARK(BM_WholeLoad)->Arg(kBankCsv)->Arg(kWorkbook)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelInStage)
    ->ArgsProduct({{kBankCsv, kWorkbook}, {0, 1, 2, 3, 4}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelAfter)
    ->ArgsProduct({{kBankCsv, kWorkbook}, {100, 400, 1000, 2000, 4000, 7000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", workFolder().path().toLocal8Bit());
    QApplication app(argc, argv);
    SetWindowDialogs(std::make_unique<TSilentDialogs>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete &window();
    benchmark::Shutdown();
    return 0;
}
