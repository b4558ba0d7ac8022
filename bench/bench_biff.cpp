// Reading large Excel 97-2003 workbooks and HTML-table exports: time and
// peak memory. The BIFF8 files are written on first use by make_big_xls.py
// (python3-xlwt) into the temporary folder; they are never committed.

#include "bench_support.h"

#include "source/workbook/BiffReader.h"
#include "source/workbook/HtmlTableReader.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/SheetGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <filesystem>

namespace {

// Returns the path of a workbook with the given row count in the system temp folder, running the
// Python script to write it only when it does not exist yet. The path comes back even if the
// script fails, so the caller finds out from an empty read.
QString generatedWorkbook(int rows)
{
    // The row count in the name gives each size its own file, which later runs reuse.
    const QString path = QDir::temp().filePath(QStringLiteral("quirlon_bench_biff_%1.xls").arg(rows));
    if (QFileInfo::exists(path))
        return path;
    // __FILE__ is this source's path at compile time, so the script is looked for beside this file
    // in the source tree, not beside the binary.
    const auto script = std::filesystem::path(__FILE__).parent_path() / "make_big_xls.py";
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QString::fromStdString(script.string()), QString::number(rows), path});
    return path;
}

// A file that cannot be opened, such as a workbook the script never wrote, yields an empty array
// rather than an error.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the export in memory as one header row plus rows - 1 data rows, so rows counts the
// header.
QByteArray htmlStatement(int rows)
{
    QByteArray html("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    html += "<tr><th>Date</th><th>Payee</th><th>Memo</th><th>Amount</th><th>Balance</th></tr>\n";
    for (int row = 1; row < rows; ++row) {
        // The day cycles from 1 to 28; row 30, for example, gives "3/05/2021". The
        // mso-number-format style marks the cell as text.
        html += "<tr><td style=\"mso-number-format:\\@;\">" + QByteArray::number(1 + row % 28) + "/05/2021</td>";
        html += "<td>Supermarket " + QByteArray::number(row % 500) + " &amp; Co</td>";
        // A newline, indentation and a <br> sit inside the cell, so the reader has to handle
        // whitespace and markup within cell text.
        html += "<td>\n  Card payment " + QByteArray::number(row) + "<br>terminal</td>";
        // The amount runs from -10000 to 9999 plus ".50"; row 1 gives (7919 % 20000) - 10000 =
        // -2081, shown as "-2081.50".
        html += "<td>" + QByteArray::number((row * 7919) % 20000 - 10000) + ".50</td>";
        html += "<td>1,234.56</td></tr>\n";
    }
    html += "</table></body></html>\n";
    return html;
}

void BM_ReadBiffWorkbook(benchmark::State &state)
{
    const int rows = int(state.range(0));
    // The bytes are read once, outside the timed loop, so only parsing and export are measured.
    const QByteArray data = readAll(generatedWorkbook(rows));
    if (data.isEmpty()) {
        state.SkipWithError("could not generate the workbook (python3-xlwt missing?)");
        return;
    }
    TShortDateFormatGuard dates;
    qsizetype exported = 0;
    // Each iteration builds a fresh grid and exports it as comma-separated text, so both steps are
    // timed together.
    for (auto _ : state) {
        TSheetGrid grid;
        QString error;
        if (!ReadBiffWorkbook(data, grid, error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        const QString text = grid.ToDelimitedText(u',');
        // Only the last iteration's length is kept, since every iteration reads the same bytes.
        exported = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["file_MB"] = double(data.size()) / (1024.0 * 1024.0);
    // Each QString character counts as two bytes, so text_MB is the UTF-16 size of the export.
    state.counters["text_MB"] = double(exported) * 2 / (1024.0 * 1024.0);
    ReportRowsAndPeak(state, rows);
}

void BM_ReadHtmlTable(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray data = htmlStatement(rows);
    qsizetype exported = 0;
    for (auto _ : state) {
        TSheetGrid grid;
        QString error;
        ReadHtmlTable(data, grid, error);
        const QString text = grid.ToDelimitedText(u',');
        exported = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["file_MB"] = double(data.size()) / (1024.0 * 1024.0);
    state.counters["text_MB"] = double(exported) * 2 / (1024.0 * 1024.0);
    ReportRowsAndPeak(state, rows);
}

} // namespace

// Smaller sizes first: peak memory only grows during a run.
BENCHMARK(BM_ReadBiffWorkbook)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);
// Counting the header, 100000 rows gives 99999 data rows.
BENCHMARK(BM_ReadHtmlTable)->Arg(16384)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
