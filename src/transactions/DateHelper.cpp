#include "transactions/DateHelper.h"

#include "mapping/MatchHelper.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/TextScan.h"
#include "transactions/DateTables.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

QStringView view(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

// --- process-wide state ----------------------------------------------------

struct TDateOrder
{
    QString format;
    int day = 0;
    int month = 1;
    int year = 2;
};

struct TDateState
{
    bool initialised = false;
    QString PreferredDateFormat;
    QString ConfirmedDateFormat;
    int YearIfMissing = 0;
    int CurrentYear = 0;
    bool dotIsSeparator = true;
    bool separatorsBuilt = false;
    QChar separatorsRegional;
    QStringList separators;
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
        st.initialised = true;
        st.CurrentYear = Clock().CurrentYear();
        st.YearIfMissing = st.CurrentYear;
        const QString &shortFormat = RegionalSettings().ShortDateFormat;
        const bool yearFirst = shortFormat.startsWith(u'Y') || shortFormat.startsWith(u'y');
        TDateHelper::SetPreferredDateFormat(yearFirst ? shortFormat : QStringLiteral("M/D/Y"));
    }
    return st;
}

TDateOrder orderOf(const QString &format)
{
    TDateOrder order;
    order.format = format;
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
    static const QList<TDateOrder> orders = [] {
        QList<TDateOrder> list;
        for (const QString &format : TDateHelper::GetDefaultDateFormats())
            list.append(orderOf(format));
        return list;
    }();
    return orders;
}

const QStringList &upperCased(const QStringList &source, QStringList &cachedSource, QStringList &cachedUpper)
{
    if (cachedSource != source || cachedUpper.size() != source.size()) {
        cachedSource = source;
        cachedUpper.clear();
        for (const QString &name : source)
            cachedUpper.append(name.toUpper());
    }
    return cachedUpper;
}

// --- small predicates --------------------------------------------------------

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isEnglishAbbreviation(const QString &text)
{
    static const QString keywords = view(EnglishMonthAbbreviationKeywords).toString();
    return TMatchHelper::Match(text, keywords, true, false);
}

// A month abbreviation once foreign names are translated.
bool isMonthAbbreviation(const QString &text)
{
    return isEnglishAbbreviation(TDateHelper::MonthToEnglish(text));
}

// In the space and dot rules a non-integer counts as 99.
int numberOr99(QStringView text)
{
    return IntegerOr(text, 99);
}

bool isMonthAbbreviationOrBelow13(const QString &text)
{
    return isMonthAbbreviation(text) || numberOr99(text) < 13;
}

// --- ConvertDate steps, in order -------------------------------------------

// 3. "01/02/2020 10:30" and "2020-01-02T10:30:00" lose their times.
void cutTimeTail(QString &s)
{
    const qsizetype colon = s.indexOf(u':');
    if (colon < 0)
        return;
    qsizetype mark = -1;
    for (qsizetype i = 0; i < colon; ++i) {
        if (s.at(i) == u' ' || s.at(i) == u'T')
            mark = i;
    }
    if (colon - mark <= 3)
        s.truncate(mark < 0 ? 0 : mark);
}

// 4. "... (UTC...)" tails.
void cutUtcTail(QString &s)
{
    const qsizetype utc = s.indexOf(u"UTC");
    const qsizetype paren = s.indexOf(u'(');
    const qsizetype space = s.indexOf(u' ');
    if (utc >= 0 && paren >= 0 && space >= 0 && space < paren && paren < utc)
        s.truncate(space);
}

// 5.
void removeWeekdays(QString &s)
{
    for (int i = 0; i < 7; ++i) {
        RemoveFirst(s, view(EnglishWeekdayNames[i]), Qt::CaseInsensitive);
        RemoveFirst(s, view(EnglishWeekdayAbbreviations[i]), Qt::CaseInsensitive);
    }
}

// 7. A time "HH:MM:SS" left inside the text becomes one space.
void removeTimeInside(QString &s)
{
    const qsizetype g = s.indexOf(u':');
    if (g < 2 || g + 5 >= s.size() || s.at(g + 3) != u':')
        return;
    for (const qsizetype i : {g - 2, g - 1, g + 1, g + 2, g + 4, g + 5}) {
        if (!isAsciiDigit(s.at(i)))
            return;
    }
    s.replace(g - 2, 8, u' ');
}

// 8.
void removeTimeZones(QString &s)
{
    for (const std::u16string_view zone : DateTimeZones)
        ReplaceFirst(s, view(zone), u" ");
}

// 9. Ordinals, "de", apostrophes and stray marks.
void removeOrdinalsAndMarks(QString &s)
{
    s.remove(u'#');
    ReplaceFirst(s, u" - ", u"/");
    ReplaceFirst(s, u"-", u"/");
    ReplaceFirst(s, u"/ ", u"/");
    RemoveFirst(s, u"ST");
    ReplaceAll(s, u"DE C", u"DEC");
    RemoveFirst(s, u"DE ");
    for (const std::u16string_view leftover : DateOrdinalLeftovers)
        RemoveFirst(s, view(leftover), Qt::CaseInsensitive);
    ReplaceFirst(s, u"' ", u"/");
    ReplaceFirst(s, u"'", u"/");
    ReplaceFirst(s, u"'", u"/");
    s.remove(QChar(0x00C2));
    s.remove(QChar(0x00A0));
    s.remove(u'*');
    ReplaceAll(s, u", ", u",");
}

bool hasNoSlashOrComma(const QString &s)
{
    return !s.contains(u'/') && !s.contains(u',');
}

// 10. "12.05.2020" and "JAN.05": dots after a month or a small day become "/".
void dotsAfterMonthOrDay(QString &s, bool dotIsSeparator)
{
    const qsizetype h = s.indexOf(u'.');
    if (h < 1 || !hasNoSlashOrComma(s))
        return;
    const QString first = s.left(h);
    if (!isMonthAbbreviation(first) && !(numberOr99(first) < 13 && dotIsSeparator))
        return;
    const QStringView rest = TrimBlanks(QStringView(s).sliced(qMin(h + 2, s.size())));
    int number = 0;
    if (!TryParseInteger(rest, number) || number < 32)
        s.replace(u'.', u'/');
}

// 11. "5 JAN", "JAN 5 2020".
void firstSpaceRule(QString &s)
{
    const qsizetype l = s.indexOf(u' ');
    if (l < 1 || !hasNoSlashOrComma(s))
        return;
    const QString rest = s.mid(l + 1);
    if (!isMonthAbbreviationOrBelow13(rest))
        return;
    if (rest.indexOf(u' ') >= 1 || numberOr99(QStringView(s).first(l)) < 32)
        s.replace(u' ', u'/');
}

// 12. "JAN 06 2020".
void secondSpaceRule(QString &s)
{
    const qsizetype m = s.indexOf(u' ');
    if (m < 1)
        return;
    const QString first = s.left(m);
    const QStringView rest = QStringView(s).sliced(m + 1);
    const qsizetype restSpace = rest.indexOf(u' ');
    if (!isMonthAbbreviationOrBelow13(first) || restSpace < 0)
        return;
    if (IntegerOr(rest.sliced(restSpace + 1), 0) > 0)
        s.replace(u' ', u'/');
}

// 13. "JAN 06", "06 JAN", "1 15".
void thirdSpaceRule(QString &s)
{
    const qsizetype m = s.indexOf(u' ');
    if (m < 1)
        return;
    const QString first = s.left(m);
    const QString rest = s.mid(m + 1);
    const bool monthThenDay = isMonthAbbreviationOrBelow13(first) && numberOr99(rest) < 32;
    const bool dayThenMonth = isMonthAbbreviationOrBelow13(rest) && numberOr99(first) < 32;
    if (monthThenDay || dayThenMonth)
        s.replace(u' ', u'/');
}

// 15. "JAN05/JAN..." written twice.
void dropRepeatedMonth(QString &s)
{
    const qsizetype t = s.indexOf(u'/');
    if (t < 4 || t > 6)
        return;
    const QString first = s.left(3);
    if (first == QStringView(s).sliced(t + 1).left(3) && isEnglishAbbreviation(first))
        s.truncate(t);
}

// 16. A significant digit must come before any currency or plus sign.
bool hasDigitBeforeMarks(const QString &s)
{
    static constexpr std::u16string_view refused = DateRefusedLeadingMarks;
    for (const QChar c : s) {
        if (c >= u'1' && c <= u'9')
            return true;
        if (refused.find(c.unicode()) != std::u16string_view::npos)
            return false;
    }
    return false;
}

int characterClass(QChar c)
{
    if (isAsciiDigit(c))
        return 1;
    if (c == u' ' || c == u',' || c == u'-' || c == u'.' || c == u'/')
        return 0;
    return 2;
}

// 19. "05JAN2020" becomes "05/JAN/2020".
void separateLettersFromDigits(QString &s)
{
    QString out;
    out.reserve(s.size() + 4);
    int previous = 0;
    for (const QChar c : s) {
        const int current = characterClass(c);
        if (current != 0 && previous != 0 && current != previous)
            out.append(u'/');
        out.append(c);
        previous = current;
    }
    s = out;
}

// 20. False when a dot remains while dots are no separators.
bool dotsAfterMonthName(QString &s, bool dotIsSeparator)
{
    qsizetype dot = s.indexOf(u'.');
    if (dot < 0)
        return true;
    if (!dotIsSeparator)
        return false;
    if (TDateHelper::LocateMonth(s.left(dot)) > 0)
        s[dot] = u'/';
    dot = s.indexOf(u'.');
    if (dot == 2)
        s.replace(u'.', u'/');
    return true;
}

// 21.
void commasToSlashes(QString &s)
{
    ReplaceAll(s, u", ", u"/");
    s.replace(u',', u'/');
}

// 22. "JAN05" becomes "JAN/05".
void monthDayWithoutSeparator(QString &s)
{
    if (s.size() != 5 || s.contains(u'/') || s.at(3) < u'0' || s.at(3) > u'3')
        return;
    const QString month = s.left(3);
    QString key;
    key.append(u',');
    key.append(month);
    if (view(DateCompactMonthList).indexOf(key) < 0)
        return;
    s = month + u'/' + QStringView(s).sliced(3, 2);
}

// 23.
void separatorsToSlashes(QString &s)
{
    for (const QString &separator : TDateHelper::GetDateSeparators()) {
        if (separator != u"/")
            ReplaceAll(s, separator, u"/");
    }
}

// 24. "20200102" becomes "2020/01/02".
void compactYearFirst(QString &s)
{
    if (s.contains(u'/') || s.size() != 8 || IntegerOr(QStringView(s).first(4), 0) <= 1900)
        return;
    s = s.left(4) + u'/' + QStringView(s).sliced(4, 2) + u'/' + QStringView(s).sliced(6, 2);
}

// 25-27. Three parts, or false.
bool splitIntoParts(QString &s, int yearToUse, QStringList &parts)
{
    parts = s.split(u'/');
    if (parts.size() == 2) {
        if (yearToUse < 1)
            return false;
        parts.append(QString::number(yearToUse));
    }
    if (parts.size() == 3)
        return true;
    if (s.size() == 6)
        s = s.left(2) + u'/' + QStringView(s).sliced(2, 2) + u'/' + QStringView(s).sliced(4, 2);
    else if (s.size() == 8)
        s = s.left(2) + u'/' + QStringView(s).sliced(2, 2) + u'/' + QStringView(s).sliced(4, 4);
    else
        return false;
    parts = s.split(u'/');
    return parts.size() == 3;
}

struct TDateParts
{
    int day = 0;
    int month = 0;
    int year = 0;        // four digits
    int writtenYear = 0; // as it stood in the text
    bool named = false;  // month given by name
};

bool readDay(const QStringList &parts, const TDateOrder &order, TDateParts &date)
{
    const QStringView day = TrimBlanks(parts.at(order.day));
    if (day.size() > 2)
        return false;
    date.day = IntegerOr(day, 0);
    return date.day >= 1;
}

bool isYearInWindow(int y, int currentYear)
{
    if (y < 0 || y >= 9999)
        return false;
    return y > 1901 || (y < 70 && y + 2000 < currentYear + 30) || (y >= 70 && y <= 1901 && y + 1900 < currentYear + 30);
}

bool readYear(const QStringList &parts, const TDateOrder &order, int currentYear, TDateParts &date)
{
    const QString &year = parts.at(order.year);
    const int y = !year.isEmpty() && year.size() <= 4 ? IntegerOr(TrimBlanks(year), -1) : -1;
    if (!isYearInWindow(y, currentYear))
        return false;
    date.writtenYear = y;
    date.year = y >= 100 ? y : (y < 50 ? y + 2000 : y + 1900);
    return true;
}

bool readMonth(const QStringList &parts, const TDateOrder &order, TDateParts &date)
{
    const QStringView month = TrimBlanks(parts.at(order.month));
    if (month.isEmpty())
        return false;
    if (!TryParseInteger(month, date.month)) {
        date.month = TDateHelper::LocateMonth(month.toString());
        date.named = true;
    }
    return date.month >= 1;
}

double daysSince1899(const QDate &date)
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    return static_cast<double>(date.toJulianDay() - base);
}

// Only a day of 13 or more proves the order; years must look deliberate.
void confirmOrder(const TDateParts &date, const TDateOrder &order, const QString &original, bool plainInteger)
{
    if (date.day < 13 || date.day > 31 || plainInteger || date.named)
        return;
    const int y4 = Clock().CurrentYear();
    const int y = date.writtenYear;
    const bool separated = original.contains(u'/') || original.contains(u'.') || original.contains(u'-');
    if (!separated && !(y > 2000 && y < y4 + 100))
        return;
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

// 28. The orders in turn, starting with the requested one.
bool tryOrders(const QStringList &parts, const QString &format, const QString &original, bool plainInteger,
               int currentYear, double &aDate)
{
    const QList<TDateOrder> &orders = defaultOrders();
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
        confirmOrder(date, order, original, plainInteger);
        return true;
    }
    return false;
}

// 30. Recognised dates carry 13:00.
void atOnePm(double &aDate)
{
    if (aDate > 0)
        aDate = std::floor(aDate) + 780.0 / 1440.0;
}

} // namespace

bool TDateHelper::ConvertDate(const QString &s, double &aDate, const QString &aDateFormat, int YearToUse)
{
    aDate = 0;
    TDateState &st = state();
    QString S = s.toUpper();
    if (S.contains(u"BALANCE"))
        return false;
    const int yearToUse = YearToUse == 0 ? st.YearIfMissing : YearToUse;
    const QString &format = aDateFormat.isEmpty() ? st.PreferredDateFormat : aDateFormat;
    cutTimeTail(S);
    cutUtcTail(S);
    removeWeekdays(S);
    S = TrimmedBlanks(S);
    removeTimeInside(S);
    removeTimeZones(S);
    removeOrdinalsAndMarks(S);
    dotsAfterMonthOrDay(S, st.dotIsSeparator);
    firstSpaceRule(S);
    secondSpaceRule(S);
    thirdSpaceRule(S);
    S.remove(u' ');
    dropRepeatedMonth(S);
    if (!hasDigitBeforeMarks(S) || S.startsWith(u"BALANCE"))
        return false;
    S = MonthToEnglish(S);
    separateLettersFromDigits(S);
    if (!dotsAfterMonthName(S, st.dotIsSeparator))
        return false;
    commasToSlashes(S);
    monthDayWithoutSeparator(S);
    separatorsToSlashes(S);
    compactYearFirst(S);
    const bool plainInteger = IsInteger(S);
    QStringList parts;
    if (!splitIntoParts(S, yearToUse, parts))
        return false;
    const bool result = tryOrders(parts, format, s, plainInteger, st.CurrentYear, aDate);
    atOnePm(aDate);
    return result;
}

bool TDateHelper::ConvertDate(const QString &s, double &aDate, int YearToUse)
{
    return ConvertDate(s, aDate, GetCurrentDateFormat(), YearToUse);
}

bool TDateHelper::IsDate(const QString &s, bool ignorealphas)
{
    Q_UNUSED(ignorealphas)
    double scratch = 0;
    return ConvertDate(s, scratch, 0);
}

int TDateHelper::LocateMonth(const QString &s)
{
    const QString t = TrimmedBlanks(MonthToEnglish(s).toUpper());
    if (t.size() < 3)
        return 0;
    TDateState &st = state();
    const TRegionalSettings &regional = RegionalSettings();
    const QStringList &shortNames = upperCased(regional.ShortMonthNames, st.regionalShortSource, st.regionalShortUpper);
    const QStringList &longNames = upperCased(regional.LongMonthNames, st.regionalLongSource, st.regionalLongUpper);
    for (int n = 0; n < 12; ++n) {
        if (view(EnglishMonthAbbreviations[n]).startsWith(t, Qt::CaseInsensitive)
            || view(EnglishMonthNames[n]).startsWith(t, Qt::CaseInsensitive)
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
    QString result = s;
    for (const TMonthTranslation &row : MonthTranslations) {
        if (!row.unlessContains.empty() && result.contains(view(row.unlessContains), Qt::CaseInsensitive))
            continue;
        ReplaceFirst(result, view(row.from), view(row.to), Qt::CaseInsensitive);
    }
    return result;
}

const QStringList &TDateHelper::GetDefaultDateFormats()
{
    static const QStringList formats = view(DateDefaultFormatsText).toString().split(u',');
    return formats;
}

const QStringList &TDateHelper::GetDateSeparators()
{
    TDateState &st = state();
    const QChar regional = RegionalSettings().DateSeparator;
    if (st.separatorsBuilt && st.separatorsRegional == regional)
        return st.separators;
    st.separators.clear();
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
    const int index = s.isEmpty() ? -1 : GetDateFormatIndex(s);
    st.PreferredDateFormat = GetDateFormatByIndex(index);
    st.ConfirmedDateFormat = st.PreferredDateFormat;
}

QString TDateHelper::GetPreferredDateFormat()
{
    return state().PreferredDateFormat;
}

void TDateHelper::SetConfirmedDateFormat(const QString &s)
{
    state().ConfirmedDateFormat = s;
}

QString TDateHelper::GetConfirmedDateFormat()
{
    return state().ConfirmedDateFormat;
}

bool TDateHelper::RescanNeeded()
{
    TDateState &st = state();
    return GetDateFormatIndex(st.PreferredDateFormat) != GetDateFormatIndex(st.ConfirmedDateFormat);
}

void TDateHelper::SetConfirmedAsPreferredDateFormat()
{
    TDateState &st = state();
    st.PreferredDateFormat = st.ConfirmedDateFormat;
}

void TDateHelper::ConsiderDotAsSeparator(bool value)
{
    TDateState &st = state();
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
    rawState() = TDateState();
}
