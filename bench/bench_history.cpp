// The conversion history on the generated million-row statement: the rows'
// keys, a lookup in an empty history and in one that holds them, the record
// of the whole journal, and both against a history of ten million rows of
// other accounts and years. The file comes from bench/history_bench.sh
// (HISTORY_BENCH_FILE); without it the benchmarks are skipped.
// "bench_history --make-background PATH" only writes that ten-million-row
// history to PATH, for the script's runs of the program.

#include "bench_support.h"

#include "app/ConvertedRows.h"
#include "app/ImportSession.h"
#include "journal/HistoryRows.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kBackgroundRows = 10000000;
constexpr int kBackgroundAccounts = 10;

TImportSession &loadedSession()
{
    // Never freed: the process ends with the registries it points into.
    static TImportSession *session = nullptr;
    if (!session) {
        session = new TImportSession;
        session->CollectIssueLines = false;
        session->StatementChoices.AccountName = u"Checking"_s;
        session->StatementChoices.AccountType = u"Bank"_s;
        session->LoadSourceFile(qEnvironmentVariable("HISTORY_BENCH_FILE"));
    }
    return *session;
}

bool haveRows(benchmark::State &state)
{
    if (loadedSession().transactions().isEmpty()) {
        state.SkipWithError("set HISTORY_BENCH_FILE to a generated statement (bench/history_bench.sh)");
        return false;
    }
    return true;
}

QList<const TParsedTransaction *> rowsOf(const TImportSession &session)
{
    return {session.transactions().cbegin(), session.transactions().cend()};
}

// Ten million rows of other accounts, and of this account in earlier years,
// recorded once per process into path.
void fillBackground(const QString &path)
{
    TConversionHistory history(path);
    if (!history.IsOpen())
        qFatal("background: %s", qPrintable(history.Problem()));
    const QList<THistoryRow> file = HistoryRowsOf(rowsOf(loadedSession()), THistoryRowKind::Statement);
    const qsizetype perAccount = kBackgroundRows / kBackgroundAccounts;
    QString problem;
    for (int account = 0; account < kBackgroundAccounts; ++account) {
        QList<THistoryRow> rows;
        rows.reserve(perAccount);
        for (qsizetype i = 0; i < perAccount; ++i) {
            THistoryRow row = file.at(i % file.size());
            row.Day -= 4000 * int(1 + i / file.size()); // earlier years, never the file's
            rows.append(row);
        }
        const THistoryAccount owner = account == 0 ? THistoryAccount{u"Checking"_s, {}}
                                                   : THistoryAccount{u"Account "_s + QString::number(account), {}};
        if (!history.Record(owner, u"/old.qbj"_s, QDateTime::currentDateTimeUtc(), rows, problem))
            qFatal("background: %s", qPrintable(problem));
    }
}

void BM_HistoryKeys(benchmark::State &state)
{
    if (!haveRows(state))
        return;
    const QList<const TParsedTransaction *> rows = rowsOf(loadedSession());
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryRowsOf(rows, THistoryRowKind::Statement));
    ReportRowsAndPeak(state, rows.size());
}

// One lookup and one record, as a conversion does, into a history that
// holds background rows (state.range(0) != 0) or nothing.
void BM_LookUpAndRecord(benchmark::State &state)
{
    if (!haveRows(state))
        return;
    TImportSession &session = loadedSession();
    static QTemporaryDir folder;
    const QString background = folder.filePath(u"background.sqlite"_s);
    if (state.range(0) != 0 && !QFile::exists(background))
        fillBackground(background);
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = folder.filePath(u"run.sqlite"_s);
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(path + suffix);
        if (state.range(0) != 0)
            QFile::copy(background, path);
        session.History.Path = path;
        state.ResumeTiming();
        const THistoryLookup lookup = MarkConvertedRows(session);
        QString problem;
        if (lookup.Marked != 0 ||
            !RecordConvertedRows(session, folder.filePath(u"out.qbj"_s), problem, &lookup.Keys))
            state.SkipWithError(qPrintable(u"lookup or record failed: "_s + problem));
    }
    ReportRowsAndPeak(state, session.transactions().size());
}

// The second run of the same file: every row is found.
void BM_LookUpAllConverted(benchmark::State &state)
{
    if (!haveRows(state))
        return;
    TImportSession &session = loadedSession();
    static QTemporaryDir folder;
    session.History.Path = folder.filePath(u"all.sqlite"_s);
    QString problem;
    if (!RecordConvertedRows(session, folder.filePath(u"out.qbj"_s), problem))
        state.SkipWithError(qPrintable(problem));
    for (auto _ : state) {
        const THistoryLookup lookup = MarkConvertedRows(session);
        if (lookup.Marked != session.transactions().size())
            state.SkipWithError("not every row was found");
        state.PauseTiming();
        for (TReviewRow &row : session.ReviewRows()) // as loaded again
            row = {row.Transaction, true, -1};
        state.ResumeTiming();
    }
    ReportRowsAndPeak(state, session.transactions().size());
}

} // namespace

BENCHMARK(BM_HistoryKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookUpAndRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookUpAllConverted)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--make-background") {
        fillBackground(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
