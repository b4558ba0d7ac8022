#pragma once

#include <QString>
#include <QStringList>

// How a keyword sits in a column name: the whole name, a whole word of it
// (between blanks, punctuation or a change to capitals; a plural "S" may
// follow), or inside a longer word ("WERT" in "Wertstellung"). Better fits
// compare greater.
enum class TMatchFit { None, InsideWord, WholeWord, WholeHeader };

struct TColumnMatch
{
    int Column = -1;
    QString Keyword; // the keyword of the best fit, normalised
    TMatchFit Fit = TMatchFit::None;
};

// Decides whether a text matches one of a keyword list (one text of
// comma-separated, double-quoted entries). Case, spaces, dots and most
// punctuation do not matter.
class TMatchHelper
{
public:
    // Does the value match one of the keywords? With HasToBeExact the
    // normalised value must equal a keyword; otherwise it must contain one,
    // and with HastoStartWith at its start.
    // A value longer than any cell worth matching never matches.
    static bool Match(const QString &sValue, const QString &MatchesAsString, bool HasToBeExact,
                      bool HastoStartWith, const QString &ExtraValue = {});

    // The same test (not exact, no extra value) for a whole line, of any length.
    static bool MatchLine(const QString &line, const QString &MatchesAsString, bool HastoStartWith);

    // Position of the first (leftmost) column name of list that matches, or -1.
    // Names in ExcludeList or matching NegativeMatch are skipped; unless dry,
    // the matched upper-cased name is added to ExcludeList.
    static int MatchList(const QStringList &list, const QString &MatchesAsString, bool HasToBeExact,
                         bool HastoStartWith, const QString &ExtraValue, QStringList *ExcludeList,
                         const QString &NegativeMatch, bool NegativeMatchStart, bool dry);

    // Every column name of list that matches one of the keywords, leftmost
    // first, each with its best fit. Names in ExcludeList or containing a
    // keyword of NegativeMatch are skipped.
    static QList<TColumnMatch> MatchColumns(const QStringList &list, const QString &MatchesAsString,
                                            bool HasToBeExact, bool HastoStartWith, const QStringList &ExcludeList,
                                            const QString &NegativeMatch);

    // The best fit of matches, the leftmost among equals; Column -1 for none.
    static TColumnMatch BestMatch(const QList<TColumnMatch> &matches);

private:
    static bool matchAnyLength(const QString &sValue, const QString &MatchesAsString, bool HasToBeExact,
                               bool HastoStartWith, const QString &ExtraValue);
};
