// Source reading on generated data of named sizes: splitting rows, joining a
// file held inside one open quote, and reading whole files.
#include "bench_support.h"

#include "source/LineSplitter.h"
#include "source/TextFileReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString bankRow(int i)
{
    // For i = 30 this gives 3/12/2024,"CARD PAYMENT ""SHOP 30"",
    // LONDON",-30.45,,1234.56,GBP,ref30. The day is i % 28 + 1, both %2 markers take i, and the
    // amount is i % 500, so every row has quoted commas and doubled quotes.
    return u"%1/12/2024,\"CARD PAYMENT \"\"SHOP %2\"\", LONDON\",-%3.45,,1234.56,GBP,ref%2"_s
        .arg(i % 28 + 1)
        .arg(i)
        .arg(i % 500);
}

void BM_SplitBankRow(benchmark::State &state)
{
    // The 1000 rows are built once, outside the timed loop. Each iteration splits all of them, and
    // ReportRowsAndPeak counts 1000 rows per iteration.
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(bankRow(i));
    // One cells list is handed to every call, rather than a new list per row.
    QStringList cells;
    for (auto _ : state)
        for (const QString &line : lines) {
            SplitDelimitedLine(line, cells, u',');
            benchmark::DoNotOptimize(cells.size());
        }
    ReportRowsAndPeak(state, lines.size());
}
BENCHMARK(BM_SplitBankRow);

void BM_SplitWideLine(benchmark::State &state)
{
    QString line;
    // With the registered 100000, this builds one line of 100000 quoted cells, 700,000 characters
    // in all, ending in a comma.
    for (int64_t i = 0; i < state.range(0); ++i)
        line += u"\"cell\","_s;
    QStringList cells;
    for (auto _ : state) {
        SplitDelimitedLine(line, cells, u',');
        benchmark::DoNotOptimize(cells.size());
    }
    ReportRowsAndPeak(state, 1);
}
BENCHMARK(BM_SplitWideLine)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JoinInsideOneOpenQuote(benchmark::State &state)
{
    // The first line opens a quote that no later line closes, because every appended row has its
    // quote characters removed.
    QStringList source{u"head,\"never closed"_s};
    for (int64_t i = 0; i < state.range(0); ++i)
        source.append(bankRow(static_cast<int>(i)).remove(u'"'));
    for (auto _ : state) {
        // Each iteration joins a fresh copy, since the list is passed by reference, so every pass
        // starts from the same unjoined lines. The copy is timed as well.
        QStringList lines = source;
        JoinQuotedLines(lines);
        benchmark::DoNotOptimize(lines.size());
    }
    // Only the appended rows are counted, not the head line.
    ReportRowsAndPeak(state, state.range(0));
}
BENCHMARK(BM_JoinInsideOneOpenQuote)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DetectSeparator(benchmark::State &state)
{
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines.append(bankRow(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(DetectSeparator(lines, u';'));
    ReportRowsAndPeak(state, lines.size());
}
BENCHMARK(BM_DetectSeparator);

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void BM_ReadRows(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int64_t i = 0; i < state.range(0); ++i)
        bytes += bankRow(static_cast<int>(i)).toUtf8() + "\r\n";
    const QString path = writeFile(dir, u"rows.csv"_s, bytes);
    for (auto _ : state) {
        QStringList lines;
        QString error;
        ReadTextFileLines(path, u"[auto]"_s, lines, error);
        benchmark::DoNotOptimize(lines.size());
    }
    ReportRowsAndPeak(state, state.range(0));
}
BENCHMARK(BM_ReadRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadOneHugeLine(benchmark::State &state)
{
    QTemporaryDir dir;
    // One line of 50 << 20 = 52,428,800 'x' bytes, with no line ending.
    const QString path = writeFile(dir, u"line.csv"_s, QByteArray(state.range(0), 'x'));
    for (auto _ : state) {
        QStringList lines;
        QString error;
        ReadTextFileLines(path, u"[auto]"_s, lines, error);
        benchmark::DoNotOptimize(lines.size());
    }
    ReportRowsAndPeak(state, 1);
}
BENCHMARK(BM_ReadOneHugeLine)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
