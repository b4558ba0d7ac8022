/*
 * Finds the end of the period a statement names in its title lines above a table. Each line before
 * tableLine, and at most the first 30, is classed as naming full dates, a month with its year, or
 * only a year, together with the end date that class implies. The most specific class wins, and
 * the result holds that end date with its line counted from 1.
 */
#include "transactions/StatedPeriod.h"

#include "transactions/DateHelper.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Titles stand in the first lines; a table lower down starts after them.
constexpr qsizetype kMostTitleLines = 30;

enum class TStatement { None, Year, Month, Dates };

struct TLineStatement
{
    TStatement Kind = TStatement::None;
    QDate End;
};

// A date with a four-digit year: "31.12.2019", "2016-03-31", "2024年1月31日".
const QRegularExpression &fullDatePattern()
{
    // The lookarounds keep a match from being cut out of a longer run of digits and separators.
    // The backreference demands the same separator twice, so "31.12/2019" does not match.
    static const QRegularExpression pattern(uR"((?<![\d.\/-]))"
                                            uR"((?:\d{1,2}([.\/-])\d{1,2}\1\d{4}|\d{4}([.\/-])\d{1,2}\2\d{1,2}|\d{4}年\d{1,2}月\d{1,2}日))"
                                            uR"((?![\d.\/-]))"_s);
    return pattern;
}

// A month with its year: "2024年01月", "2019-03", "03/2019", "January 2019".
struct TMonthPattern
{
    QRegularExpression Pattern;
    int YearGroup;
    int MonthGroup; // 0: the month is a name in group 1
};

const std::array<TMonthPattern, 4> &monthPatterns()
{
    static const std::array<TMonthPattern, 4> patterns = {{
        {QRegularExpression(uR"((\d{4})年(\d{1,2})月)"_s), 1, 2},
        {QRegularExpression(uR"((?<![\d.\/-])(\d{4})[.\/-](\d{1,2})(?![\d.\/-]))"_s), 1, 2},
        {QRegularExpression(uR"((?<![\d.\/-])(\d{1,2})[.\/-](\d{4})(?![\d.\/-]))"_s), 2, 1},
        {QRegularExpression(uR"((\p{L}{3,})\.?\s+(\d{4})(?!\d))"_s), 2, 0},
    }};
    return patterns;
}

const QRegularExpression &yearPattern()
{
    static const QRegularExpression pattern(uR"((?<!\d)((?:19|20)\d{2})(?!\d))"_s);
    return pattern;
}

QDate fromSerial(double serial)
{
    return QDate(1899, 12, 30).addDays(qint64(serial));
}

QDate latestFullDate(const QString &line)
{
    QDate latest;
    auto it = fullDatePattern().globalMatch(line);
    while (it.hasNext()) {
        double serial = 0;
        // Text the date conversion rejects, and any day count that is not positive, is skipped.
        if (!TDateHelper::ConvertDate(it.next().captured(0), serial, QString(), -1) || serial <= 0)
            continue;
        const QDate date = fromSerial(serial);
        // The latest date of a line wins: "01.01.2019 - 31.12.2019" gives 2019-12-31.
        if (!latest.isValid() || date > latest)
            latest = date;
    }
    return latest;
}

QDate monthEnd(const QString &line)
{
    for (const TMonthPattern &month : monthPatterns()) {
        auto it = month.Pattern.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // Patterns are tried in array order, and the first valid match of any of them ends the
            // search.
            const int year = match.captured(month.YearGroup).toInt();
            const int number = month.MonthGroup > 0 ? match.captured(month.MonthGroup).toInt()
                                                    : TDateHelper::LocateMonth(match.captured(1));
            const QDate first(year, number, 1);
            // A month number outside 1 to 12 makes the date invalid, so that match is skipped. The
            // end is the day before the next month's first: "2024-02" gives 2024-02-29.
            if (first.isValid() && year > 1900)
                return first.addMonths(1).addDays(-1);
        }
    }
    return {};
}

TLineStatement statementOf(const QString &line)
{
    // Checks run from most to least specific, so a line with a full date is never read as a month
    // or a year.
    if (const QDate end = latestFullDate(line); end.isValid())
        return {TStatement::Dates, end};
    if (const QDate end = monthEnd(line); end.isValid())
        return {TStatement::Month, end};
    const QRegularExpressionMatch year = yearPattern().match(line);
    // A bare year between 1900 and 2099 stands for its 31 December.
    if (year.hasMatch())
        return {TStatement::Year, QDate(year.captured(1).toInt(), 12, 31)};
    return {};
}

} // namespace

TStatedPeriod StatedPeriod(const QStringList &lines, qsizetype tableLine)
{
    // Reading title dates must not teach the rows a day-month order.
    const TLearntDateOrderScope keepOrder;
    TStatedPeriod best;
    TStatement bestKind = TStatement::None;
    for (qsizetype i = 0; i < qMin(tableLine, qMin(lines.size(), kMostTitleLines)); ++i) {
        const TLineStatement statement = statementOf(lines[i]);
        // The comparison is strict, so among lines of equal class the earliest keeps the result;
        // the enum order None, Year, Month, Dates is the rank.
        if (statement.Kind > bestKind) {
            bestKind = statement.Kind;
            best = {statement.End, int(i + 1)};
        }
    }
    // When no line names a period, the default-built result is returned.
    return best;
}
