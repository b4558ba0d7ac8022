#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Turns the date texts of statements into dates (days since 1899-12-30, time
// 13:00) and learns which numeric order ("m/d/y", "d/m/y", "y/m/d") a file
// uses. Class-level operations over a small process-wide state.
class TDateHelper
{
public:
    // aDateFormat is the order tried first (empty: the preferred one);
    // YearToUse 0 means YearIfMissing, a negative value means no default year.
    static bool ConvertDate(const QString &s, double &aDate, const QString &aDateFormat, int YearToUse);
    // The same through every step, without the shortcut ConvertDate takes for
    // dates of digits and separators only; the two must always agree.
    static bool ConvertDateByAllSteps(const QString &s, double &aDate, const QString &aDateFormat, int YearToUse);
    // The same, trying GetCurrentDateFormat() first.
    static bool ConvertDate(const QString &s, double &aDate, int YearToUse);
    // ignorealphas has no effect; kept for callers.
    static bool IsDate(const QString &s, bool ignorealphas = false);

    // Month 1 to 12 of a month name or abbreviation (several languages), 0 if none.
    static int LocateMonth(const QString &s);
    // Replaces foreign month names by English ones.
    static QString MonthToEnglish(const QString &s);

    static const QStringList &GetDefaultDateFormats();
    static const QStringList &GetDateSeparators();
    // Index in the default formats by first letter; empty means the preferred one; -1 if none.
    static int GetDateFormatIndex(const QString &format);
    // Entry i of list (nullptr: the default formats; negative i counts as 0); empty beyond the end.
    static QString GetDateFormatByIndex(int i, const QStringList *list = nullptr);
    static QString GetCurrentDateFormat();

    static void SetPreferredDateFormat(const QString &s);
    static QString GetPreferredDateFormat();
    static void SetConfirmedDateFormat(const QString &s);
    static QString GetConfirmedDateFormat();
    // True when the confirmed order differs from the preferred one.
    static bool RescanNeeded();
    static void SetConfirmedAsPreferredDateFormat();
    // A file whose dates prove no order but whose amounts are written with
    // a decimal comma comes from where the day goes first: that order is
    // confirmed (without counting as proven) unless it is preferred already.
    static void LeanDayFirst();

    // What the dates read so far taught (the confirmed order, whether a date
    // proved it, whether a dot date was read day-first), to be put back.
    struct TOrderLearnt
    {
        QString Confirmed;
        bool Proven = false;
        bool DotRuleUsed = false;
    };
    static TOrderLearnt OrderLearnt();
    static void RestoreOrderLearnt(const TOrderLearnt &learnt);

    static void ConsiderDotAsSeparator(bool value);
    static bool IsDotConsideredAsSeparator();

    static void SetYearIfMissing(int year);
    static int GetYearIfMissing();
    // Reads the clock's year into CurrentYear (the centre of the two-digit-year window).
    static void InitCurrentYear();
    static int GetCurrentYear();

    // "DD.MM.YYYY" becomes DD"."MM"."YYYY, a display format string.
    static QString NormalizeDateFormat(const QString &s);

    // Back to the program-start state, read again from the regional settings
    // and the clock on next use.
    static void ResetState();
};

// Keeps what the rows' dates taught while texts that are not the rows'
// dates (titles, other columns) are tried as dates.
class TLearntDateOrderScope
{
public:
    TLearntDateOrderScope() : FLearnt(TDateHelper::OrderLearnt()) {}
    ~TLearntDateOrderScope() { TDateHelper::RestoreOrderLearnt(FLearnt); }
    TLearntDateOrderScope(const TLearntDateOrderScope &) = delete;
    TLearntDateOrderScope &operator=(const TLearntDateOrderScope &) = delete;

private:
    TDateHelper::TOrderLearnt FLearnt;
};

// Consecutive rows mostly share their date text: a run of equal texts
// converts once, and its first text is the one the rows keep, so they share
// its characters.
class TDateRunReader
{
public:
    explicit TDateRunReader(const QString &format) : FFormat(format) {}

    // Dates written without a year then take the latest year that puts
    // them on or before end (the end of the period a title states).
    void setPeriodEnd(const QDate &end) { FPeriodEnd = end; }

    // True with date set when text is a date (in the format given, the
    // year if missing as the helper's).
    bool read(const QString &text, double &date);
    // The run's text, equal to the last one read.
    const QString &text() const { return FText; }

private:
    bool convert(const QString &text, double &date) const;

    QString FFormat;
    QDate FPeriodEnd;
    QString FText;
    double FDate = 0;
    bool FValid = false;
    bool FKnown = false;
};
