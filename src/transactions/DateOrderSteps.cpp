/*
 * Reads the three parts of a date text in each default numeric order and turns the first order
 * that yields a date into days since 1899-12-30. splitIntoParts must run first: it gives tryOrders
 * three slash-separated views, adding the year to use or cutting a six- or eight-character text.
 * tryOrders starts at the given format and wraps around the default list. A day of 13 to 31 with a
 * plausible year makes TDateHelper confirm that order. atOnePm then moves a recognised date to
 * 13:00.
 */
#include "transactions/DateOrderSteps.h"

#include "services/Clock.h"
#include "services/TextScan.h"
#include "transactions/DateHelper.h"

#include <QDate>
#include <cmath>

namespace DateOrderSteps {

namespace {

struct TDateOrder
{
    QString format;
    // Positions of the day, month and year among the slash parts; a letter absent from the format
    // leaves its default position.
    int day = 0;
    int month = 1;
    int year = 2;
};

TDateOrder orderOf(const QString &format)
{
    TDateOrder order;
    order.format = format;
    // Only the first letter of each part counts, so "y/m/d" gives year 0, month 1, day 2.
    const QStringList parts = format.split(u'/');
    for (int i = 0; i < parts.size() && i < 3; ++i) {
        const QChar letter = parts.at(i).isEmpty() ? QChar() : parts.at(i).at(0).toLower();
        if (letter == u'd')
            order.day = i;
        else if (letter == u'm')
            order.month = i;
        else if (letter == u'y')
            order.year = i;
    }
    return order;
}

const QList<TDateOrder> &defaultOrders()
{
    // Built once, in the order of GetDefaultDateFormats, so indexOfFormat's result indexes this
    // list too.
    static const QList<TDateOrder> orders = [] {
        QList<TDateOrder> list;
        for (const QString &format : TDateHelper::GetDefaultDateFormats())
            list.append(orderOf(format));
        return list;
    }();
    return orders;
}

struct TDateParts
{
    int day = 0;
    int month = 0;
    int year = 0;        // four digits
    int writtenYear = 0; // as it stood in the text
    bool named = false;  // month given by name
};

bool readDay(const TDateTextParts &parts, const TDateOrder &order, TDateParts &date)
{
    const QStringView day = TrimBlanks(parts.at(order.day));
    // A day of three or more characters, or one that is not an integer (read as 0), fails this
    // order.
    if (day.size() > 2)
        return false;
    date.day = IntegerOr(day, 0);
    return date.day >= 1;
}

// Only a year of one or two digits is placed in a century; one written
// with more is the year it says ("0001" is the year 1, never 2001).
bool isYearInWindow(int y, qsizetype digits, int currentYear)
{
    // With currentYear 2024, "24" passes (2024 < 2054), "1850" fails (over two digits but not
    // after 1901) and "0001" fails.
    if (y < 0 || y >= 9999)
        return false;
    if (y > 1901)
        return true;
    return digits <= 2 && ((y < 70 && y + 2000 < currentYear + 30) || (y >= 70 && y + 1900 < currentYear + 30));
}

bool readYear(const TDateTextParts &parts, const TDateOrder &order, int currentYear, TDateParts &date)
{
    const QStringView year = parts.at(order.year);
    // An empty part or one over four characters becomes -1 and is refused.
    const int y = !year.isEmpty() && year.size() <= 4 ? IntegerOr(TrimBlanks(year), -1) : -1;
    if (!isYearInWindow(y, TrimBlanks(year).size(), currentYear))
        return false;
    date.writtenYear = y;
    // "24" becomes 2024, "75" becomes 1975, "1999" stays.
    date.year = y >= 100 ? y : (y < 50 ? y + 2000 : y + 1900);
    return true;
}

bool readMonth(const TDateTextParts &parts, const TDateOrder &order, TDateParts &date)
{
    const QStringView month = TrimBlanks(parts.at(order.month));
    if (month.isEmpty())
        return false;
    // A non-numeric month is looked up by name (0 when unknown fails) and marked named so it never
    // confirms an order.
    if (!TryParseInteger(month, date.month)) {
        date.month = TDateHelper::LocateMonth(month.toString());
        date.named = true;
    } else if (month.size() > 2) {
        return false; // "0001-01-01" has no month of four digits
    }
    return date.month >= 1;
}

double daysSince1899(const QDate &date)
{
    // The base Julian day is computed once; 2020-01-01 gives 43831.
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    return static_cast<double>(date.toJulianDay() - base);
}

// Only a day of 13 or more proves the order; years must look deliberate.
void confirmOrder(const TDateParts &date, const TDateOrder &order, const QString &original)
{
    if (date.day < 13 || date.day > 31 || date.named)
        return;
    const int y4 = Clock().CurrentYear();
    const int y = date.writtenYear;
    // A text of bare digits confirms only with a four-digit year from 2001 up to a century ahead.
    const bool separated = original.contains(u'/') || original.contains(u'.') || original.contains(u'-');
    if (!separated && !(y > 2000 && y < y4 + 100))
        return;
    // In 2024, "15/03/22" confirms its order, while "15/03/15" and "15/03/1999" do not.
    const int century = y4 % 100;
    if (y < 0 || y > 2000 || (century - 5 < y && y <= century))
        TDateHelper::SetConfirmedDateFormat(order.format);
}

qsizetype indexOfFormat(const QString &format)
{
    const QStringList &formats = TDateHelper::GetDefaultDateFormats();
    for (qsizetype i = 0; i < formats.size(); ++i) {
        if (formats.at(i).compare(format, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

namespace {

// The parts between slashes, the first three kept; returns how many there are.
qsizetype cutAtSlashes(QStringView s, std::array<QStringView, 3> &parts)
{
    qsizetype count = 0;
    qsizetype start = 0;
    // Running to s.size() closes the last part; parts past the third are counted but not stored.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != u'/')
            continue;
        if (count < 3)
            parts[size_t(count)] = s.sliced(start, i - start);
        ++count;
        start = i + 1;
    }
    return count;
}

} // namespace

// 25-27. Three parts, or false.
bool splitIntoParts(QString &s, int yearToUse, TDateTextParts &parts)
{
    const qsizetype count = cutAtSlashes(s, parts.parts);
    if (count == 2) {
        // addedYear owns the year's text, so the third view stays valid while parts lives.
        if (yearToUse < 1)
            return false;
        parts.addedYear = QString::number(yearToUse);
        parts.parts[2] = parts.addedYear;
        return true;
    }
    if (count == 3)
        return true;
    // "250120" becomes "25/01/20" and the parts are cut again from the rewritten s.
    if (s.size() == 6)
        s = s.left(2) + u'/' + QStringView(s).sliced(2, 2) + u'/' + QStringView(s).sliced(4, 2);
    else if (s.size() == 8)
        s = s.left(2) + u'/' + QStringView(s).sliced(2, 2) + u'/' + QStringView(s).sliced(4, 4);
    else
        return false;
    return cutAtSlashes(s, parts.parts) == 3;
}

bool tryOrders(const TDateTextParts &parts, const QString &format, const QString &original, int currentYear, double &aDate)
{
    const QList<TDateOrder> &orders = defaultOrders();
    // An unknown format (-1) starts at the first order; starting at 1 tries d/m/y, y/m/d, then
    // m/d/y.
    const qsizetype start = qMax<qsizetype>(0, indexOfFormat(format));
    for (qsizetype k = 0; k < orders.size(); ++k) {
        const TDateOrder &order = orders.at((start + k) % orders.size());
        TDateParts date;
        if (!readDay(parts, order, date) || !readYear(parts, order, currentYear, date)
            || !readMonth(parts, order, date))
            continue;
        if (QDate::isValid(date.year, date.month, date.day))
            aDate = daysSince1899(QDate(date.year, date.month, date.day));
        else if (!(date.month == 2 && date.day == 29))
            continue;
        confirmOrder(date, order, original);
        return true;
    }
    return false;
}

// 30. Recognised dates carry 13:00.
void atOnePm(double &aDate)
{
    // 780/1440 of a day is 13:00; zero and negative values stay as they are.
    if (aDate > 0)
        aDate = std::floor(aDate) + 780.0 / 1440.0;
}

} // namespace DateOrderSteps
