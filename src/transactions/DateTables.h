#pragma once

#include <QStringView>
#include <string_view>

// Word lists of the date recogniser, verbatim. Some entries are month names
// mis-decoded from legacy code pages and must stay as written.

inline QStringView TableText(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

inline constexpr std::u16string_view DateDefaultFormatsText = u"m/d/y,d/m/y,y/m/d";
inline constexpr int DateDayFirstFormatIndex = 1;

inline constexpr std::u16string_view EnglishMonthNames[12] = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December",
};
inline constexpr std::u16string_view EnglishMonthAbbreviations[12] = {
    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec",
};
// The abbreviations as a keyword list for exact matching.
inline constexpr std::u16string_view EnglishMonthAbbreviationKeywords =
    uR"("JAN","FEB","MAR","APR","MAY","JUN","JUL","AUG","SEP","OCT","NOV","DEC")";

// Each weekday's name is removed before its abbreviation, Monday first.
inline constexpr std::u16string_view EnglishWeekdayNames[7] = {
    u"MONDAY", u"TUESDAY", u"WEDNESDAY", u"THURSDAY", u"FRIDAY", u"SATURDAY", u"SUNDAY",
};
inline constexpr std::u16string_view EnglishWeekdayAbbreviations[7] = {
    u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT", u"SUN",
};

// Replaced by a space, first occurrence each, in this order.
inline constexpr std::u16string_view DateTimeZones[] = {
    u"AST", u"EST", u"EDT", u"CST",  u"CDT",  u"MST",  u"MDT",  u"PST", u"PDT",
    u"AKST", u"AKDT", u"HST", u"HAST", u"HADT", u"SST", u"SDT", u"CHST",
};

// Ordinal endings, removed only directly after a digit ("21ST", never the
// "ST" of "AUGUST" or "AGOSTO"), first occurrence each, in this order.
inline constexpr std::u16string_view DateOrdinalEndings[] = {u"ST", u"ND", u"RD", u"TH"};

// Thursday leftovers, removed wherever they stand, longest form first.
inline constexpr std::u16string_view DateThursdayLeftovers[] = {u"THURSDAY", u"THUR", u"THU"};

// A currency or plus sign before the first significant digit: not a date.
inline constexpr std::u16string_view DateRefusedLeadingMarks = u"$+\u0080£¤¥";

// Month abbreviations a five-character month-day text may start with. The
// text is kept as it stands, quote and all.
inline constexpr std::u16string_view DateCompactMonthList =
    u",JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC,FEV,AVR,MAI,JUIN,JUIL,AOÛT,DÉC,MEI,\"DIC";

struct TMonthTranslation
{
    std::u16string_view from;
    std::u16string_view to;
    std::u16string_view unlessContains; // skipped when the text already holds this (case-blind)
};

// Foreign month names to English, first occurrence each, case-blind, in this
// order: later rows see the results of earlier ones. "fŽvr", "aožt" and "dŽc"
// are accented French abbreviations mis-decoded from a legacy code page.
inline constexpr TMonthTranslation MonthTranslations[] = {
    {u"Januarie", u"January", {}},   {u"Februarie", u"February", {}}, {u"Maart", u"March", {}},
    {u"Mei", u"May", {}},            {u"Junie", u"June", {}},         {u"Julie", u"July", {}},
    {u"Augustus", u"August", {}},    {u"Desember", u"December", {}},

    {u"janeiro", u"January", {}},    {u"fevereiro", u"February", {}}, {u"março", u"March", {}},
    {u"abril", u"April", {}},        {u"maio", u"May", {}},           {u"junho", u"June", {}},
    {u"julho", u"July", {}},         {u"agosto", u"August", {}},      {u"setembro", u"September", {}},
    {u"outubro", u"October", {}},    {u"novembro", u"November", {}},  {u"dezembro", u"December", {}},

    {u"enero", u"January", {}},      {u"febrero", u"February", {}},   {u"marzo", u"March", {}},
    {u"abril", u"April", {}},        {u"mayo", u"May", {}},           {u"junio", u"June", {}},
    {u"julio", u"July", {}},         {u"agosto", u"August", {}},      {u"septiembre", u"September", {}},
    {u"octubre", u"October", {}},    {u"noviembre", u"November", {}}, {u"diciembre", u"December", {}},

    {u"janvier", u"January", {}},    {u"février", u"February", {}},   {u"mars", u"March", {}},
    {u"avril", u"April", {}},        {u"mai", u"May", {}},            {u"juin", u"June", {}},
    {u"juillet", u"July", {}},       {u"août", u"August", {}},        {u"septembre", u"September", {}},
    {u"octobre", u"October", {}},    {u"novembre", u"November", {}},  {u"décembre", u"December", {}},

    {u"gennaio", u"January", {}},    {u"febbraio", u"February", {}},  {u"aprile", u"April", {}},
    {u"maggio", u"May", {}},         {u"giugno", u"June", {}},        {u"luglio", u"July", {}},
    {u"settembre", u"September", {}}, {u"ottobre", u"October", {}},   {u"dicembre", u"December", {}},

    {u"fŽvr", u"Feb", {}},           {u"fév", u"Feb", {}},            {u"fev", u"Feb", {}},
    {u"avr", u"Apr", {}},            {u"aoû", u"Aug", {}},            {u"aožt", u"Aug", {}},
    {u"aou", u"Aug", {}},            {u"ago", u"Aug", {}},            {u"déc", u"Dec", {}},
    {u"dŽc", u"Dec", {}},            {u"dic", u"Dec", {}},
    {u"gen", u"Jan", {}},            {u"mag", u"May", {}},            {u"giu", u"Jun", {}},
    {u"lug", u"Jul", {}},            {u"ott", u"Oct", {}},            {u"ene", u"Jan", {}},
    {u"janv", u"Jan", {}},

    {u"juin", u"Jun", {}},           {u"juil", u"Jul", {}},           {u"abr", u"apr", {}},
    {u"marzo", u"mar", {}},

    {u"Januar", u"January", u"JANUARY"}, {u"Februar", u"February", u"FEBRUARY"},

    {u"März", u"March", {}},         {u"MYE", u"May", {}},            {u"Juni", u"June", {}},
    {u"Juli", u"July", {}},          {u"Oktober", u"October", {}},    {u"Dezember", u"December", {}},
};
