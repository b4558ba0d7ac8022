#pragma once

#include "services/TextScan.h"

#include <QString>
#include <string_view>

// The steps that reshape a date text into "/"-separated parts, in the order
// the date recogniser runs them; numbers name the steps.
namespace DateTextSteps {

// A fixed word searched in every date text, with its letters precomputed.
struct TWord
{
    QStringView text;
    TLetterMask mask;
};
TWord wordOf(std::u16string_view text);
// Replaces the first occurrence when there is one, keeping the mask current.
void replaceWord(QString &s, TLetterMask &mask, const TWord &word, QStringView to, Qt::CaseSensitivity cs);

// Before 3 (and in the shortcut for numeric texts). Stamps:
// "20091224120000[0:GMT]" keeps its first eight digits,
// "2012:03:01" (year first) its colons as separators, and a dot closing the
// year ("2019.04.19.", "24 lug 2024. 02:59") goes.
void normaliseStamps(QString &s);
// 3. "01/02/2020 10:30" and "2020-01-02T10:30:00" lose their times.
void cutTimeTail(QString &s);
// 4. "... (UTC...)" tails.
void cutUtcTail(QString &s);
// 5. English weekday names and abbreviations go.
void removeWeekdays(QString &s);
// 7. A time "HH:MM:SS" left inside the text becomes one space.
void removeTimeInside(QString &s);
// 8. North American time-zone codes become spaces.
void removeTimeZones(QString &s);
// 9. Ordinals, "de", apostrophes and stray marks.
void removeOrdinalsAndMarks(QString &s);
// 10. "12.05.2020" and "JAN.05": dots after a month or a small day become "/".
void dotsAfterMonthOrDay(QString &s, bool dotIsSeparator);
// 11. "5 JAN", "JAN 5 2020".
void firstSpaceRule(QString &s);
// 12. "JAN 06 2020".
void secondSpaceRule(QString &s);
// 13. "JAN 06", "06 JAN", "1 15".
void thirdSpaceRule(QString &s);
// 15. "JAN05/JAN..." written twice.
void dropRepeatedMonth(QString &s);
// 16. A significant digit must come before any currency or plus sign.
bool hasDigitBeforeMarks(const QString &s);
// 19. "05JAN2020" becomes "05/JAN/2020".
void dropDotAfterMonthWord(QString &s);
void separateLettersFromDigits(QString &s);
// 20. False when a dot remains while dots are no separators.
bool dotsAfterMonthName(QString &s, bool dotIsSeparator);
// 21. Commas separate parts.
void commasToSlashes(QString &s);
// 22. "JAN05" becomes "JAN/05".
void monthDayWithoutSeparator(QString &s);
// 23. Every date separator becomes "/".
void separatorsToSlashes(QString &s);
// 24. "20200102" becomes "2020/01/02".
void compactYearFirst(QString &s);

} // namespace DateTextSteps
