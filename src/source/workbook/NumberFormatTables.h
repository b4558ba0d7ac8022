#pragma once

#include <QStringView>

#include <array>

// Built-in number formats by id, as a US English spreadsheet shows them.
// Id 14 (and the date part of 22) is the locale's short date and is taken
// from the regional settings instead. Ids 27-36 and 50-58 are East Asian
// calendar formats that a US English spreadsheet shows as plain dates;
// 23-26 are unassigned and render as General.
inline constexpr std::array<QStringView, 59> kBuiltInFormatCodes = {
    u"General",
    u"0",
    u"0.00",
    u"#,##0",
    u"#,##0.00",
    u"\"$\"#,##0_);\\(\"$\"#,##0\\)",
    u"\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)",
    u"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)",
    u"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)",
    u"0%",
    u"0.00%",
    u"0.00E+00",
    u"# ?/?",
    u"# ?\?/?\?",
    u"m/d/yyyy",
    u"d-mmm-yy",
    u"d-mmm",
    u"mmm-yy",
    u"h:mm AM/PM",
    u"h:mm:ss AM/PM",
    u"h:mm",
    u"h:mm:ss",
    u"m/d/yyyy h:mm",
    u"", u"", u"", u"",
    u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy",
    u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy",
    u"#,##0_);(#,##0)",
    u"#,##0_);[Red](#,##0)",
    u"#,##0.00_);(#,##0.00)",
    u"#,##0.00_);[Red](#,##0.00)",
    u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
    u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
    u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)",
    u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)",
    u"mm:ss",
    u"[h]:mm:ss",
    u"mmss.0",
    u"##0.0E+0",
    u"@",
    u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy",
    u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy", u"m/d/yyyy",
};

inline constexpr int kShortDateFormatId = 14;
inline constexpr int kShortDateTimeFormatId = 22;

// Date names in the language of the reference rendering (US English).
inline constexpr std::array<QStringView, 12> kMonthNames = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December",
};
inline constexpr std::array<QStringView, 7> kDayNames = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday",
};

// Tags that stand for the system's long date and time formats, replacing
// the rest of their section, and those formats in US English.
inline constexpr std::array<QStringView, 2> kSystemLongDateTags = {u"[$-F800]", u"[$-x-sysdate]"};
inline constexpr QStringView kSystemLongDate = u"dddd, mmmm d, yyyy";
inline constexpr std::array<QStringView, 2> kSystemTimeTags = {u"[$-F400]", u"[$-x-systime]"};
inline constexpr QStringView kSystemTime = u"h:mm:ss AM/PM";

// What a date that cannot be shown looks like (before 1900 or after 9999).
inline constexpr QStringView kUnshowableDate = u"########";
