#pragma once

#include <QtGlobal>
#include <string_view>

// Texts the amount recogniser rewrites or drops, verbatim. Some are
// characters mis-decoded from legacy code pages and must stay as written.

// Minus signs in disguise: macron or underscore before a dollar, U+0096
// (a dash read in the wrong code page), the en dash and the minus sign.
inline constexpr std::u16string_view AmountMinusLookalikes[] = {u"¯$", u"_$", u"\u0096", u"\u2013", u"\u2212"};

// Dropped in this order, every occurrence: "--" first, so a negative in
// parentheses written with its own minus ends up positive.
inline constexpr std::u16string_view AmountDroppedMarks[] = {
    u"--", u"+", u"#", u"(", u")", u"US$", u"USD", u"GBP", u"EUR", u"AED", u"â‚¬",
    u"$",  u"€", u"£", u"¥", u"Â", u"¨", u"¤", u"POS",
};

// Debit and credit marks after the number, which may close with a dot.
inline constexpr std::u16string_view AmountTrailingBankMarks[] = {u"DR", u"CR", u"DB"};

// Dropped after the debit and credit suffixes have been read; the no-break,
// narrow no-break and thin spaces group thousands.
inline constexpr std::u16string_view AmountDroppedLeftovers[] = {u"R", u"KT", u"\u00A0", u"'", u"\u202F",
                                                                 u"\u2009"};

// What spreadsheets show in place of a value they could not compute; none
// of them is an amount, although "#DIV/0!" holds a digit. Compared without
// regard to case; LibreOffice writes its own as "Err:" and a number.
inline constexpr std::u16string_view SpreadsheetErrorTexts[] = {
    u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!",  u"#NAME?",  u"#NUM!",     u"#N/A",
    u"#N/A!",  u"#SPILL!", u"#CALC!",  u"#FIELD!", u"#BUSY!", u"#GETTING_DATA",
};
inline constexpr std::u16string_view SpreadsheetErrorPrefix = u"Err:";

inline constexpr qsizetype AmountMaxTextLength = 120;
inline constexpr double AmountMaxValue = 999999999999.99;
