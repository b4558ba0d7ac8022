// Exporting the active sheet of a generated 100,000-row statement workbook
// (.xlsx), the way the workbook loader does, with peak memory.

#include "bench_support.h"

#include "source/workbook/NumberFormat.h"
#include "source/workbook/WorkbookExport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int64_t kRows = 100000;

// Written once per run by the generator beside this file; never committed.
QString generatedWorkbook(QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("statement_100k.xlsx"));
    const int exitCode = QProcess::execute(
        QStringLiteral("python3"),
        {QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/make_bench_workbook.py"),
         QString::number(kRows), path});
    return exitCode == 0 ? path : QString();
}

void BM_ExportActiveSheetXlsx(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = generatedWorkbook(folder);
    if (path.isEmpty()) {
        state.SkipWithError("could not generate the workbook (python3 missing?)");
        return;
    }
    TShortDateFormatGuard shortDates;
    qsizetype length = 0;
    for (auto _ : state) {
        QString text;
        QString error;
        if (!ExportActiveSheet(path, u',', text, error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        length = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["export_chars"] = double(length);
    ReportRowsAndPeak(state, kRows);
}

} // namespace

BENCHMARK(BM_ExportActiveSheetXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
