/*
 * Times date and amount recognition over a million generated texts each. Each generator seeds its
 * own mt19937 with a fixed value, so every run builds the same mix of layouts. The date benchmark
 * installs a fixed clock and US-like regional settings, then resets the date helper's state before
 * building its inputs; the amount benchmark uses the same regional settings. Both report how many
 * texts the last pass recognised, next to the row count and peak memory.
 */
#include "bench_support.h"

#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"

#include <QStringList>
#include <random>

namespace {

constexpr int RowCount = 1'000'000;

const char *const MonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Date texts in the layouts statements use, in a fixed pseudo-random mix.
QStringList syntheticDates()
{
    // Each row draws four numbers in a fixed order: year, month, day and layout. Reordering these
    // draws changes the whole mix.
    std::mt19937 random(42);
    QStringList dates;
    dates.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        // Years run from 2015 to 2026, and days stop at 28, so every date is valid in every month.
        const int y = 2015 + int(random() % 12);
        const int m = 1 + int(random() % 12);
        const int d = 1 + int(random() % 28);
        const QString dd = QString::number(d).rightJustified(2, u'0');
        const QString mm = QString::number(m).rightJustified(2, u'0');
        const QString yyyy = QString::number(y);
        const QString mon = QString::fromLatin1(MonthAbbreviations[m - 1]);
        // Eight layouts are drawn evenly. For 7 March 2023, case 3 gives "07 Mar 2023", case 6
        // gives "07/03/23" and the default gives "20230307".
        switch (random() % 8) {
        case 0: dates.append(mm + u'/' + dd + u'/' + yyyy); break;
        case 1: dates.append(dd + u'.' + mm + u'.' + yyyy); break;
        case 2: dates.append(yyyy + u'-' + mm + u'-' + dd); break;
        case 3: dates.append(dd + u' ' + mon + u' ' + yyyy); break;
        case 4: dates.append(mon + u' ' + dd + u", " + yyyy); break;
        case 5: dates.append(yyyy + u'-' + mm + u'-' + dd + u"T10:30:00"); break;
        case 6: dates.append(dd + u'/' + mm + u'/' + yyyy.right(2)); break;
        default: dates.append(yyyy + mm + dd); break;
        }
    }
    return dates;
}

// Amounts with currency signs and codes, separators, signs and bank suffixes.
QStringList syntheticAmounts()
{
    // A seed distinct from the date generator's gives an independent sequence.
    std::mt19937 random(7);
    QStringList amounts;
    amounts.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        const int whole = int(random() % 2'000'000);
        const QString cents = QString::number(random() % 100).rightJustified(2, u'0');
        const QString plain = QString::number(whole);
        // English locale groups thousands with commas, so 1234567 becomes "1,234,567". The cases
        // below swap that comma for a dot, a space or an apostrophe.
        const QString us = QLocale(QLocale::English).toString(whole);
        const QString thousandsDot = QString(us).replace(u',', u'.');
        // Ten layouts are drawn evenly. Case 2 gives forms such as "1.234.567,89 €", and case 8
        // keeps a single decimal digit, as in "1234,5".
        switch (random() % 10) {
        case 0: amounts.append(u'$' + us + u'.' + cents); break;
        case 1: amounts.append(u'(' + us + u'.' + cents + u')'); break;
        case 2: amounts.append(thousandsDot + u',' + cents + u" €"); break;
        case 3: amounts.append(plain + u'.' + cents + u" DR"); break;
        case 4: amounts.append(u'-' + plain + u'.' + cents); break;
        case 5: amounts.append(QString(us).replace(u',', u' ') + u',' + cents); break;
        case 6: amounts.append(u"USD " + plain + u'.' + cents); break;
        case 7: amounts.append(QString(us).replace(u',', u'\'') + u'.' + cents); break;
        case 8: amounts.append(plain + u',' + cents.left(1)); break;
        default: amounts.append(plain + u'.' + cents + u"CR"); break;
        }
    }
    return amounts;
}

void BM_ConvertDate(benchmark::State &state)
{
    TFixedClock clock;
    SetClock(&clock);
    SetRegionalSettings(TRegionalSettings::usLike());
    // The reset comes after the clock and regional settings are installed, so the helper's state
    // is rebuilt under them.
    TDateHelper::ResetState();
    const QStringList dates = syntheticDates();
    int recognised = 0;
    for (auto _ : state) {
        // The count restarts on each pass, so the counter reflects one pass over the million
        // texts.
        recognised = 0;
        for (const QString &text : dates) {
            double date = 0;
            recognised += TDateHelper::ConvertDate(text, date, 0) ? 1 : 0;
            benchmark::DoNotOptimize(date);
        }
    }
    state.counters["recognised"] = recognised;
    ReportRowsAndPeak(state, RowCount);
    // Clearing the clock at the end keeps the fixed clock from outliving this benchmark.
    SetClock(nullptr);
}

void BM_TryParseAmount(benchmark::State &state)
{
    SetRegionalSettings(TRegionalSettings::usLike());
    const QStringList amounts = syntheticAmounts();
    int recognised = 0;
    for (auto _ : state) {
        recognised = 0;
        for (const QString &text : amounts) {
            double value = 0;
            recognised += TryParseAmount(text, value, true) ? 1 : 0;
            benchmark::DoNotOptimize(value);
        }
    }
    state.counters["recognised"] = recognised;
    ReportRowsAndPeak(state, RowCount);
}

} // namespace

// Each benchmark runs a single iteration over its million texts.
BENCHMARK(BM_ConvertDate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TryParseAmount)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
