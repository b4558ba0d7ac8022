#include "transactions/DateTextSteps.h"

#include "mapping/MatchHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/DateTables.h"

#include <QDate>
#include <algorithm>

namespace DateTextSteps {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isEnglishAbbreviation(const QString &text)
{
    static const QString keywords = TableText(EnglishMonthAbbreviationKeywords).toString();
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

// The number first: translating month names is the costly test.
bool isMonthAbbreviationOrBelow13(const QString &text)
{
    return numberOr99(text) < 13 || isMonthAbbreviation(text);
}

template <typename Table>
QList<TWord> wordsOf(const Table &table)
{
    QList<TWord> list;
    for (const std::u16string_view text : table)
        list.append(wordOf(text));
    return list;
}

// The first hit of each word in turn; the mask rules out most of them.
void replaceEachWord(QString &s, const QList<TWord> &words, QStringView to, Qt::CaseSensitivity cs)
{
    TLetterMask mask = LetterMaskOf(s);
    for (const TWord &word : words)
        replaceWord(s, mask, word, to, cs);
}

} // namespace

TWord wordOf(std::u16string_view text)
{
    return {TableText(text), LetterMaskOf(TableText(text))};
}

void replaceWord(QString &s, TLetterMask &mask, const TWord &word, QStringView to, Qt::CaseSensitivity cs)
{
    if (MayContain(mask, word.mask) && ReplaceFirst(s, word.text, to, CheapestCase(mask, word.mask, cs)))
        mask = LetterMaskOf(s);
}

// 3. "01/02/2020 10:30" and "2020-01-02T10:30:00" lose their times.
namespace {

bool allDigits(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "2012:03:01": four digits, a colon, two, a colon, two.
bool isYearFirstColonDate(QStringView s)
{
    return s.size() == 10 && s[4] == u':' && s[7] == u':' && allDigits(s.first(4)) && allDigits(s.sliced(5, 2))
        && allDigits(s.sliced(8, 2));
}

// "... 2024" or "2019.04.19": the text ends in a four-digit year, or is a
// year-first date.
bool endsInYear(QStringView s)
{
    if (s.size() == 10 && s[4] == u'.' && s[7] == u'.' && allDigits(s.first(4)))
        return true;
    return s.size() >= 4 && allDigits(s.last(4)) && (s.size() == 4 || !s[s.size() - 5].isDigit());
}

} // namespace

void normaliseStamps(QString &s)
{
    const qsizetype bracket = s.indexOf(u'[');
    if (bracket > 0) {
        s.truncate(bracket);
        if ((s.size() == 12 || s.size() == 14) && allDigits(s))
            s.truncate(8);
    }
    if (isYearFirstColonDate(s))
        s.replace(u':', u'-');
    for (qsizetype dot = s.indexOf(u'.'); dot >= 0; dot = s.indexOf(u'.', dot + 1)) {
        const bool closesText = dot + 1 == s.size() || s.at(dot + 1) == u' ';
        if (closesText && endsInYear(QStringView(s).first(dot))) {
            s.remove(dot, 1);
            break;
        }
    }
}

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
    if (colon - mark > 3)
        return;
    // "MON JAN 06 10:30:00 EST 2020": a year closing the text after the time stays.
    const qsizetype lastBlank = s.lastIndexOf(u' ');
    const QString year = lastBlank > colon && s.size() - lastBlank == 5 && allDigits(QStringView(s).sliced(lastBlank + 1))
        ? s.sliced(lastBlank)
        : QString();
    s.truncate(mark < 0 ? 0 : mark);
    if (mark > 0)
        s += year;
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


// 5. English weekday names and abbreviations go.
void removeWeekdays(QString &s)
{
    static const auto words = [] {
        QList<TWord> list;
        for (int i = 0; i < 7; ++i) {
            list.append(wordOf(EnglishWeekdayNames[i]));
            list.append(wordOf(EnglishWeekdayAbbreviations[i]));
        }
        return list;
    }();
    const qsizetype before = s.size();
    replaceEachWord(s, words, QStringView(), Qt::CaseInsensitive);
    if (s.size() == before)
        return;
    // "Monday, 6 January 2020" leaves its comma in front.
    const QString trimmed = TrimmedBlanks(s);
    if (trimmed.startsWith(u','))
        s = trimmed.mid(1);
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

// 8. North American time-zone codes become spaces.
void removeTimeZones(QString &s)
{
    static const QList<TWord> zones = wordsOf(DateTimeZones);
    replaceEachWord(s, zones, u" ", Qt::CaseSensitive);
}

// 9. Ordinals, "de", apostrophes and stray marks.
namespace {

// The first ending that follows a digit, upper or lower case.
void removeOrdinalEnding(QString &s, std::u16string_view ending)
{
    const QStringView what(ending.data(), qsizetype(ending.size()));
    for (qsizetype at = s.indexOf(what, 0, Qt::CaseInsensitive); at >= 0;
         at = s.indexOf(what, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && s.at(at - 1).isDigit()) {
            s.remove(at, what.size());
            return;
        }
    }
}

} // namespace

void removeOrdinalsAndMarks(QString &s)
{
    s.remove(u'#');
    ReplaceFirst(s, u" - ", u"/");
    ReplaceFirst(s, u"-", u"/");
    ReplaceFirst(s, u"/ ", u"/");
    removeOrdinalEnding(s, DateOrdinalEndings[0]);
    ReplaceAll(s, u"DE C", u"DEC");
    RemoveFirst(s, u"DE ");
    removeOrdinalEnding(s, DateOrdinalEndings[1]);
    removeOrdinalEnding(s, DateOrdinalEndings[2]);
    static const QList<TWord> thursday = wordsOf(DateThursdayLeftovers);
    replaceEachWord(s, thursday, QStringView(), Qt::CaseInsensitive);
    removeOrdinalEnding(s, DateOrdinalEndings[3]);
    ReplaceFirst(s, u"' ", u"/");
    ReplaceFirst(s, u"'", u"/");
    ReplaceFirst(s, u"'", u"/");
    s.remove(QChar(0x00C2));
    s.remove(QChar(0x00A0));
    s.remove(u'*');
    ReplaceAll(s, u", ", u",");
}

static bool hasNoSlashOrComma(const QString &s)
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
    if ((rest.indexOf(u' ') >= 1 || numberOr99(QStringView(s).first(l)) < 32) && isMonthAbbreviationOrBelow13(rest))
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
    if (restSpace < 0 || IntegerOr(rest.sliced(restSpace + 1), 0) <= 0)
        return;
    if (isMonthAbbreviationOrBelow13(first))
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
    const bool monthThenDay = numberOr99(rest) < 32 && isMonthAbbreviationOrBelow13(first);
    const bool dayThenMonth = !monthThenDay && numberOr99(first) < 32 && isMonthAbbreviationOrBelow13(rest);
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

static int characterClass(QChar c)
{
    if (isAsciiDigit(c))
        return 1;
    if (c == u' ' || c == u',' || c == u'-' || c == u'.' || c == u'/')
        return 0;
    return 2;
}

// "13/JAN.-20", "FEBR. 2021": a dot closing a month abbreviation goes.
void dropDotAfterMonthWord(QString &s)
{
    for (qsizetype dot = s.indexOf(u'.'); dot > 0; dot = s.indexOf(u'.', dot)) {
        const bool closes = dot + 1 == s.size() || QStringView(u" -/,").contains(s.at(dot + 1));
        if (closes && s.at(dot - 1).isLetter())
            s.remove(dot, 1);
        else
            ++dot;
    }
}

// 19. "05JAN2020" becomes "05/JAN/2020".
void separateLettersFromDigits(QString &s)
{
    // Without a letter or mark beside digits there is nothing to separate.
    if (std::none_of(s.begin(), s.end(), [](QChar c) { return characterClass(c) == 2; }))
        return;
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

// 21. Commas separate parts.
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
    if (TableText(DateCompactMonthList).indexOf(key) < 0)
        return;
    s = month + u'/' + QStringView(s).sliced(3, 2);
}

// 23. Every date separator becomes "/".
void separatorsToSlashes(QString &s)
{
    // Every separator is one character, so one pass replaces them all.
    const QStringList &separators = TDateHelper::GetDateSeparators();
    const auto isSeparator = [&](QChar c) {
        return c != u'/' && std::any_of(separators.begin(), separators.end(), [c](const QString &separator) {
                   return separator.size() == 1 && separator.front() == c;
               });
    };
    if (std::none_of(s.cbegin(), s.cend(), isSeparator))
        return;
    for (QChar &c : s)
        if (isSeparator(c))
            c = u'/';
}

// 24. "20200102" becomes "2020/01/02"; "25122020", no date read year-first,
// is left for the day-month-year split.
void compactYearFirst(QString &s)
{
    if (s.contains(u'/') || s.size() != 8)
        return;
    const int year = IntegerOr(QStringView(s).first(4), 0);
    const int month = IntegerOr(QStringView(s).sliced(4, 2), 0);
    const int day = IntegerOr(QStringView(s).sliced(6, 2), 0);
    if (year <= 1900 || !(QDate::isValid(year, month, day) || (month == 2 && day == 29)))
        return;
    s = s.left(4) + u'/' + QStringView(s).sliced(4, 2) + u'/' + QStringView(s).sliced(6, 2);
}

} // namespace DateTextSteps
