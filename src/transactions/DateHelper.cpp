/*
 * Turns date texts of many shapes into serial day values and keeps the process-wide state that
 * steers this: the preferred and confirmed day/month/year order, the year used when a text has
 * none, whether a dot separates parts, and caches of separators and upper-cased regional month
 * names. convertDate runs a numbered chain of text steps, splits the result into parts and tries
 * the orders starting from one format. The state is filled lazily on first access after a reset;
 * callers set the preferred format, report a confirmed order as the data proves it, and ask
 * RescanNeeded whether earlier rows must be read again. TDateRunReader reads a column, caches the
 * last text, and takes a missing year from a period end.
 */
#include "transactions/DateHelper.h"

#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/TextScan.h"
#include "transactions/DateOrderSteps.h"
#include "transactions/DateTables.h"
#include "transactions/DateTextSteps.h"

#include <algorithm>

using namespace DateTextSteps;
using namespace DateOrderSteps;

namespace {

// --- process-wide state ----------------------------------------------------

struct TDateState
{
    // False after a reset; the next state() call fills the year and format fields.
    bool initialised = false;
    QString PreferredDateFormat;
    // The order the data has shown; while it differs from PreferredDateFormat, RescanNeeded
    // reports true until SetConfirmedAsPreferredDateFormat copies it over.
    QString ConfirmedDateFormat;
    // Used when neither the text nor the caller gives a year; starts as the current year.
    int YearIfMissing = 0;
    int CurrentYear = 0;
    // When false, "." leaves the separator list and the dot day-first rule is off.
    bool dotIsSeparator = true;
    bool orderProven = false; // an unambiguous date confirmed an order
    bool dotRuleUsed = false; // a dot date was read day-first before that
    // separators is valid only while this is true and the regional separator still equals
    // separatorsRegional.
    bool separatorsBuilt = false;
    QChar separatorsRegional;
    QStringList separators;
    // Last regional month lists seen and their upper-cased copies, kept by upperCased.
    QStringList regionalShortSource;
    QStringList regionalLongSource;
    QStringList regionalShortUpper;
    QStringList regionalLongUpper;
};

TDateState &rawState()
{
    static TDateState state;
    return state;
}

// Program-start values, read on first use after a reset.
TDateState &state()
{
    TDateState &st = rawState();
    if (!st.initialised) {
        // Set before SetPreferredDateFormat runs, because that calls state() again and would
        // otherwise re-enter this block.
        st.initialised = true;
        st.CurrentYear = Clock().CurrentYear();
        st.YearIfMissing = st.CurrentYear;
        const QString &shortFormat = RegionalSettings().ShortDateFormat;
        // Only a year-first regional format is taken over, and SetPreferredDateFormat maps it to
        // the default entry sharing its first letter; a day- or month-first regional format gives
        // "M/D/Y".
        const bool yearFirst = shortFormat.startsWith(u'Y') || shortFormat.startsWith(u'y');
        TDateHelper::SetPreferredDateFormat(yearFirst ? shortFormat : QStringLiteral("M/D/Y"));
    }
    return st;
}

const QStringList &upperCased(const QStringList &source, QStringList &cachedSource, QStringList &cachedUpper)
{
    // The copy is rebuilt only when the regional list differs from the one last upper-cased, so a
    // changed regional setting is picked up on the next call.
    if (cachedSource != source || cachedUpper.size() != source.size()) {
        cachedSource = source;
        cachedUpper.clear();
        for (const QString &name : source)
            cachedUpper.append(name.toUpper());
    }
    return cachedUpper;
}

// Digits with "/", "-", "." or "," only (amounts such as "-81,98" too).
bool isNumericDate(const QString &s)
{
    if (s.isEmpty())
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'/' || c == u'-' || c == u'.' || c == u',';
    });
}

// 1-14 for a numeric date: without letters, blanks, colons or marks the
// word, time and space steps find nothing (a comma only changes next to a
// blank); of the marks only the first "-" becomes "/".
void numericTextSteps(QString &S, bool dotIsSeparator)
{
    normaliseStamps(S);
    // Only the first dash changes: "2024-05-01" becomes "2024/05-01" here.
    ReplaceFirst(S, u"-", u"/");
    dotsAfterMonthOrDay(S, dotIsSeparator);
}

// 1-14 for any text; false for a balance line.
bool allTextSteps(QString &S, bool dotIsSeparator)
{
    if (S.contains(u"BALANCE")) // 1. opening and closing balance lines
        return false;
    normaliseStamps(S);
    cutTimeTail(S);
    cutUtcTail(S);
    removeWeekdays(S);
    S = TrimmedBlanks(S); // 6.
    removeTimeInside(S);
    removeTimeZones(S);
    removeOrdinalsAndMarks(S);
    dotsAfterMonthOrDay(S, dotIsSeparator);
    firstSpaceRule(S);
    secondSpaceRule(S);
    thirdSpaceRule(S);
    S.remove(u' '); // 14.
    return true;
}

// No step before 16 brings in a digit, so a text without a significant
// digit fails there whatever it holds.
bool hasSignificantDigit(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

// "02.03.2018": numeric dates written with dots are day-first until the
// file proves an order.
bool isDotDate(const QString &s)
{
    return s.contains(u'.') && std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'.';
    });
}

const QString &dayFirstFormat()
{
    // Looked up once; the default format list never changes, so the static copy stays valid across
    // ResetState.
    static const QString format = TDateHelper::GetDateFormatByIndex(DateDayFirstFormatIndex);
    return format;
}

bool readsDayFirst(const QString &s, const QString &format)
{
    const TDateState &st = rawState();
    // The dot rule holds only while dots count as separators, no order is proven, the requested
    // format is not already day-first, and the text is digits and dots alone.
    return st.dotIsSeparator && !st.orderProven && format != dayFirstFormat() && isDotDate(s);
}

bool convertDate(const QString &written, double &aDate, const QString &aDateFormat, int YearToUse, bool shortcut)
{
    // Cleared first so that every failing path leaves 0.
    aDate = 0;
    const QString s = WithAsciiDigits(written); // "٠٥/٠١/٢٠٢٤" is 05/01/2024
    TDateState &st = state();
    // With no digit 1-9 the later steps must fail anyway, e.g. for "00/00" or "N/A".
    if (shortcut && !hasSignificantDigit(s))
        return false;
    // 0 means the remembered missing year; any other value, -1 from TDateRunReader included, is
    // passed on unchanged.
    const int yearToUse = YearToUse == 0 ? st.YearIfMissing : YearToUse; // 2.
    const QString &format = aDateFormat.isEmpty() ? st.PreferredDateFormat : aDateFormat;
    QString S;
    // Pure numeric texts skip the letter, time and blank steps, which would find nothing in them;
    // ConvertDateByAllSteps passes shortcut false and always takes the full path.
    if (shortcut && isNumericDate(s)) {
        S = s;
        numericTextSteps(S, st.dotIsSeparator);
    } else {
        S = s.toUpper();
        if (!allTextSteps(S, st.dotIsSeparator))
            return false;
    }
    dropRepeatedMonth(S);
    if (!hasDigitBeforeMarks(S) || S.startsWith(u"BALANCE")) // 16, 17.
        return false;
    S = TDateHelper::MonthToEnglish(S); // 18.
    dropDotAfterMonthWord(S);
    separateLettersFromDigits(S);
    if (!dotsAfterMonthName(S, st.dotIsSeparator))
        return false;
    commasToSlashes(S);
    monthDayWithoutSeparator(S);
    separatorsToSlashes(S);
    compactYearFirst(S);
    // The text as written, not the rewritten S, decides whether the dot rule applies.
    const QString &startFormat = readsDayFirst(s, format) ? dayFirstFormat() : format;
    TDateTextParts parts;
    if (!splitIntoParts(S, yearToUse, parts))
        return false;
    const bool result = tryOrders(parts, startFormat, s, st.CurrentYear, aDate);
    atOnePm(aDate);
    // The addresses differ only when dayFirstFormat() replaced the requested format; just a
    // successful read then records that the dot rule was used, which RescanNeeded weighs once an
    // order is proven.
    if (result && &startFormat != &format)
        st.dotRuleUsed = true;
    return result;
}

} // namespace

bool TDateHelper::ConvertDate(const QString &s, double &aDate, const QString &aDateFormat, int YearToUse)
{
    return convertDate(s, aDate, aDateFormat, YearToUse, true);
}

bool TDateHelper::ConvertDateByAllSteps(const QString &s, double &aDate, const QString &aDateFormat, int YearToUse)
{
    return convertDate(s, aDate, aDateFormat, YearToUse, false);
}

bool TDateHelper::ConvertDate(const QString &s, double &aDate, int YearToUse)
{
    // Passes the default entry matched by the preferred format's first letter, not the preferred
    // text itself.
    return ConvertDate(s, aDate, GetCurrentDateFormat(), YearToUse);
}

bool TDateHelper::IsDate(const QString &s, bool ignorealphas)
{
    Q_UNUSED(ignorealphas)
    double scratch = 0;
    // YearToUse 0 selects the remembered missing year; the converted value is discarded.
    return ConvertDate(s, scratch, 0);
}

int TDateHelper::LocateMonth(const QString &s)
{
    // Fewer than three letters could fit several months, e.g. "MA" for both March and May, so such
    // texts give 0.
    const QString t = TrimmedBlanks(MonthToEnglish(s).toUpper());
    if (t.size() < 3)
        return 0;
    TDateState &st = state();
    const TRegionalSettings &regional = RegionalSettings();
    const QStringList &shortNames = upperCased(regional.ShortMonthNames, st.regionalShortSource, st.regionalShortUpper);
    const QStringList &longNames = upperCased(regional.LongMonthNames, st.regionalLongSource, st.regionalLongUpper);
    // First prefix match wins, so "JUN" gives 6; the English tables are compared without regard to
    // case, the regional lists through their upper-cased copies.
    for (int n = 0; n < 12; ++n) {
        if (TableText(EnglishMonthAbbreviations[n]).startsWith(t, Qt::CaseInsensitive)
            || TableText(EnglishMonthNames[n]).startsWith(t, Qt::CaseInsensitive)
            || (n < shortNames.size() && shortNames.at(n).startsWith(t))
            || (n < longNames.size() && longNames.at(n).startsWith(t)))
            return n + 1;
    }
    return 0;
}

QString TDateHelper::MonthToEnglish(const QString &s)
{
    // Every name in the table has letters; texts without any stay as they are.
    if (std::none_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); }))
        return s;
    struct TRow
    {
        TWord from;
        TWord unlessContains;
    };
    static const auto rows = [] {
        QList<TRow> list;
        for (const TMonthTranslation &row : MonthTranslations)
            list.append({wordOf(row.from), wordOf(row.unlessContains)});
        return list;
    }();
    QString result = s;
    TLetterMask mask = LetterMaskOf(result);
    // Rows apply in table order, each to the result of the earlier ones; a row is skipped when its
    // unlessContains word occurs, with the mask test run before the substring search.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TRow &row = rows.at(i);
        const TWord &unless = row.unlessContains;
        if (!unless.text.isEmpty() && MayContain(mask, unless.mask)
            && result.contains(unless.text, CheapestCase(mask, unless.mask, Qt::CaseInsensitive)))
            continue;
        replaceWord(result, mask, row.from, TableText(MonthTranslations[i].to), Qt::CaseInsensitive);
    }
    return result;
}

const QStringList &TDateHelper::GetDefaultDateFormats()
{
    // Split once from a comma-separated table text; GetDateFormatIndex returns positions in this
    // list.
    static const QStringList formats = TableText(DateDefaultFormatsText).toString().split(u',');
    return formats;
}

const QStringList &TDateHelper::GetDateSeparators()
{
    TDateState &st = state();
    const QChar regional = RegionalSettings().DateSeparator;
    // Rebuilt only when the regional separator has changed or ConsiderDotAsSeparator cleared the
    // cache.
    if (st.separatorsBuilt && st.separatorsRegional == regional)
        return st.separators;
    st.separators.clear();
    // Regional separator first, then "/", "-", "." while dots count, and "'"; duplicates are
    // dropped, so with a regional "/" the list is "/", "-", ".", "'".
    const QString candidates[] = {QString(regional), QStringLiteral("/"), QStringLiteral("-"),
                                  st.dotIsSeparator ? QStringLiteral(".") : QString(), QStringLiteral("'")};
    for (const QString &candidate : candidates) {
        if (!candidate.isEmpty() && !st.separators.contains(candidate))
            st.separators.append(candidate);
    }
    st.separatorsBuilt = true;
    st.separatorsRegional = regional;
    return st.separators;
}

int TDateHelper::GetDateFormatIndex(const QString &format)
{
    const QString chosen = format.isEmpty() ? TrimmedBlanks(state().PreferredDateFormat) : format;
    if (chosen.isEmpty())
        return -1;
    // Matched on the lowered first letter only: "dd.MM.yyyy" and "D/M/Y" select the same entry,
    // the first default starting with 'd'; -1 when no entry does.
    const QChar letter = chosen.at(0).toLower();
    const QStringList &formats = GetDefaultDateFormats();
    for (int i = 0; i < formats.size(); ++i) {
        if (!formats.at(i).isEmpty() && formats.at(i).at(0) == letter)
            return i;
    }
    return -1;
}

QString TDateHelper::GetDateFormatByIndex(int i, const QStringList *list)
{
    const QStringList &formats = list ? *list : GetDefaultDateFormats();
    // A negative index, such as -1 from a failed lookup, falls back to entry 0; one past the end
    // gives an empty text.
    const int index = qMax(i, 0);
    return index < formats.size() ? formats.at(index) : QString();
}

QString TDateHelper::GetCurrentDateFormat()
{
    return GetDateFormatByIndex(GetDateFormatIndex(QString()));
}

void TDateHelper::SetPreferredDateFormat(const QString &s)
{
    TDateState &st = state();
    // An empty or unmatched text yields index -1 and so the first default entry; the confirmed
    // order is reset to match, and anything learnt is forgotten.
    const int index = s.isEmpty() ? -1 : GetDateFormatIndex(s);
    st.PreferredDateFormat = GetDateFormatByIndex(index);
    st.ConfirmedDateFormat = st.PreferredDateFormat;
    st.orderProven = false;
    st.dotRuleUsed = false;
}

QString TDateHelper::GetPreferredDateFormat()
{
    return state().PreferredDateFormat;
}

void TDateHelper::SetConfirmedDateFormat(const QString &s)
{
    TDateState &st = state();
    st.ConfirmedDateFormat = s;
    // Proving an order turns the dot day-first rule off for later reads.
    st.orderProven = true;
}

void TDateHelper::LeanDayFirst()
{
    TDateState &st = state();
    // Only a tentative lean: it does nothing once an order is proven or when the preferred order
    // is already day-first, and it leaves orderProven false.
    if (!st.orderProven && GetDateFormatIndex(st.PreferredDateFormat) != DateDayFirstFormatIndex)
        st.ConfirmedDateFormat = dayFirstFormat();
}

TDateHelper::TOrderLearnt TDateHelper::OrderLearnt()
{
    const TDateState &st = state();
    // RestoreOrderLearnt writes exactly these three values back.
    return {st.ConfirmedDateFormat, st.orderProven, st.dotRuleUsed};
}

void TDateHelper::RestoreOrderLearnt(const TOrderLearnt &learnt)
{
    TDateState &st = state();
    st.ConfirmedDateFormat = learnt.Confirmed;
    st.orderProven = learnt.Proven;
    st.dotRuleUsed = learnt.DotRuleUsed;
}

QString TDateHelper::GetConfirmedDateFormat()
{
    return state().ConfirmedDateFormat;
}

bool TDateHelper::RescanNeeded()
{
    TDateState &st = state();
    // Dot dates read day-first by default follow an order proven later.
    return GetDateFormatIndex(st.PreferredDateFormat) != GetDateFormatIndex(st.ConfirmedDateFormat)
        || (st.dotRuleUsed && st.orderProven);
}

void TDateHelper::SetConfirmedAsPreferredDateFormat()
{
    TDateState &st = state();
    // Clears both rescan conditions: the indexes now match and dotRuleUsed is false.
    st.PreferredDateFormat = st.ConfirmedDateFormat;
    st.dotRuleUsed = false;
}

void TDateHelper::ConsiderDotAsSeparator(bool value)
{
    TDateState &st = state();
    // Emptying the cache makes the next GetDateSeparators add or omit "." accordingly.
    st.dotIsSeparator = value;
    st.separatorsBuilt = false;
    st.separators.clear();
}

bool TDateHelper::IsDotConsideredAsSeparator()
{
    return state().dotIsSeparator;
}

void TDateHelper::SetYearIfMissing(int year)
{
    state().YearIfMissing = year;
}

int TDateHelper::GetYearIfMissing()
{
    return state().YearIfMissing;
}

void TDateHelper::InitCurrentYear()
{
    // Re-reads the clock; YearIfMissing keeps its value.
    state().CurrentYear = Clock().CurrentYear();
}

int TDateHelper::GetCurrentYear()
{
    return state().CurrentYear;
}

QString TDateHelper::NormalizeDateFormat(const QString &s)
{
    QString result;
    result.reserve(s.size() * 3);
    // Existing quotes are dropped, and every character other than D, M and Y in either case is
    // quoted, so "dd.MM/yy" becomes dd"."MM"/"yy; the reserve covers the case where every
    // character is quoted.
    for (const QChar c : s) {
        if (c == u'"')
            continue;
        if (QStringView(u"DdMmYy").contains(c)) {
            result.append(c);
        } else {
            result.append(u'"');
            result.append(c);
            result.append(u'"');
        }
    }
    return result;
}

void TDateHelper::ResetState()
{
    // Also empties the caches; the next state() call reads the clock and regional format again.
    rawState() = TDateState();
}

bool TDateRunReader::convert(const QString &text, double &date) const
{
    // Without a period end the remembered missing year applies.
    if (!FPeriodEnd.isValid())
        return TDateHelper::ConvertDate(text, date, FFormat, 0);
    if (TDateHelper::ConvertDate(text, date, FFormat, -1))
        return true; // the text has a year of its own
    if (!TDateHelper::ConvertDate(text, date, FFormat, FPeriodEnd.year()))
        return false;
    // Serial day of the day after the period end; a date on or after it is read with the year
    // before, e.g. period end 2024-03-31 and "15 Dec" give 15 Dec 2023.
    const double periodEnd = double(QDate(1899, 12, 30).daysTo(FPeriodEnd)) + 1;
    return date < periodEnd || TDateHelper::ConvertDate(text, date, FFormat, FPeriodEnd.year() - 1);
}

bool TDateRunReader::read(const QString &text, double &date)
{
    // Converts only when the text differs from the last one read, so a run of equal cells reuses
    // the cached date and validity; FKnown false forces the first read.
    if (!FKnown || text != FText) {
        FText = text;
        FValid = convert(FText, FDate);
        FKnown = true;
    }
    date = FDate;
    return FValid;
}
