#include "mapping/MatchHelper.h"

#include "mapping/MatchTables.h"
#include "services/TextScan.h"

#include <QHash>

#include <algorithm>
#include <string_view>

namespace {

bool isValueNoise(QChar c)
{
    static constexpr std::u16string_view noise(MatchValueNoiseCharacters);
    return noise.find(c.unicode()) != std::u16string_view::npos;
}

QString normaliseValue(const QString &value)
{
    QString s;
    s.reserve(value.size());
    for (const QChar c : value) {
        if (!isValueNoise(c))
            s.append(c);
    }
    if (s.size() > 5) {
        static const QString plural = QString::fromUtf16(MatchPluralPaymentText);
        static const QString replacement = QString::fromUtf16(MatchPluralPaymentReplacement);
        s.replace(plural, replacement, Qt::CaseInsensitive);
    }
    s.remove(u' ');
    return s.toUpper();
}

bool isListBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

// Comma-separated text with double-quoted entries ("" inside quotes is one
// quote); empty entries between commas and after a final comma count.
QStringList splitCommaText(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    const QStringView v = nul >= 0 ? text.first(nul) : text;
    const qsizetype n = v.size();
    QStringList entries;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isListBlank(v[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString entry;
        if (v[i] == u'"') {
            for (++i; i < n; ++i) {
                if (v[i] != u'"') {
                    entry.append(v[i]);
                } else if (i + 1 < n && v[i + 1] == u'"') {
                    entry.append(u'"');
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isListBlank(v[i]) && v[i] != u',')
                ++i;
            entry = v.sliced(start, i - start).toString();
        }
        entries.append(entry);
        skipBlanks();
        if (i < n && v[i] == u',') {
            if (i + 1 == n)
                entries.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return entries;
}

QStringList normaliseKeywordList(const QString &list)
{
    QString s = list.toUpper();
    s.remove(u' ');
    s.remove(u'.');
    return splitCommaText(s);
}

struct TKeywords
{
    QStringList words;
    QList<TLetterMask> masks; // the letters each word needs
};

TKeywords keywordsWithMasks(const QString &list)
{
    TKeywords keywords{normaliseKeywordList(list), {}};
    for (const QString &word : std::as_const(keywords.words))
        keywords.masks << LetterMaskOf(word);
    return keywords;
}

// Keyword lists are a few constant texts, matched for every header; parsing
// each once keeps the matcher cheap. Bounded in case callers build lists.
TKeywords keywordsOf(const QString &list)
{
    constexpr qsizetype maxCachedLists = 512;
    constexpr qsizetype maxCachedLength = 64 * 1024;
    if (list.size() > maxCachedLength)
        return keywordsWithMasks(list);
    thread_local QHash<QString, TKeywords> cache;
    const auto found = cache.constFind(list);
    if (found != cache.constEnd())
        return found.value();
    if (cache.size() >= maxCachedLists)
        cache.clear();
    return cache.insert(list, keywordsWithMasks(list)).value();
}

// Normalising only drops characters and upper-cases, so a word needing a
// letter the raw value lacks can never match.
bool anyKeywordMayMatch(const QString &value, const TKeywords &keywords)
{
    const TLetterMask mask = LetterMaskOf(value);
    return std::any_of(keywords.masks.begin(), keywords.masks.end(),
                       [&](const TLetterMask &word) { return MayContain(mask, word); });
}

bool keywordMatches(const QString &value, const QString &keyword, bool hasToBeExact, bool hasToStartWith)
{
    if (hasToBeExact)
        return value == keyword;
    if (keyword.isEmpty())
        return false; // an empty keyword occurs nowhere
    const qsizetype at = value.indexOf(keyword);
    return hasToStartWith ? at == 0 : at >= 0;
}

// "AMOUNT #2" is matched as "AMOUNT".
QString withoutColumnNumber(const QString &name)
{
    const qsizetype hash = name.indexOf(u'#');
    if (hash < 0 || !IsInteger(QStringView(name).sliced(hash + 1)))
        return name;
    return TrimmedBlanks(name.left(hash));
}

// A normalised value with, for each of its characters, whether a word
// starts or ends there in the text as written.
struct TMarkedValue
{
    QString text;
    QList<bool> starts;
    QList<bool> ends;
};

bool isLowerLetter(QChar c)
{
    return c.isLetter() && c.isLower();
}

bool isUpperLetter(QChar c)
{
    return c.isLetter() && c.isUpper();
}

// Between a and b (neighbours as written) lies a word boundary.
bool wordBreak(QChar a, QChar b, bool noiseBetween)
{
    return noiseBetween || !a.isLetter() || !b.isLetter() || (isLowerLetter(a) && isUpperLetter(b));
}

TMarkedValue markedValue(const QString &value)
{
    // The steps of normaliseValue, keeping where noise was dropped.
    QString s;
    QList<bool> noiseBefore;
    s.reserve(value.size());
    bool dropped = false;
    for (const QChar c : value) {
        if (isValueNoise(c)) {
            dropped = true;
            continue;
        }
        s.append(c);
        noiseBefore.append(dropped);
        dropped = false;
    }
    if (s.size() > 5) {
        static const QString plural = QString::fromUtf16(MatchPluralPaymentText);
        static const QString replacement = QString::fromUtf16(MatchPluralPaymentReplacement);
        s.replace(plural, replacement, Qt::CaseInsensitive); // same length: the marks stay in place
    }
    TMarkedValue marked;
    QString kept;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u' ')
            continue;
        kept.append(s.at(i));
        marked.starts.append(i == 0 || wordBreak(s.at(i - 1), s.at(i), noiseBefore.at(i)));
        marked.ends.append(i + 1 == s.size() || wordBreak(s.at(i), s.at(i + 1), noiseBefore.at(i + 1)));
    }
    marked.text = kept.toUpper();
    if (marked.text.size() == kept.size())
        return marked;
    // Upper-casing lengthened a letter (ß to SS): its marks go to its first
    // and last character.
    QList<bool> starts, ends;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QString upper = QString(kept.at(i)).toUpper();
        for (qsizetype k = 0; k < upper.size(); ++k) {
            starts.append(k == 0 && marked.starts.at(i));
            ends.append(k + 1 == upper.size() && marked.ends.at(i));
        }
    }
    marked.starts = starts;
    marked.ends = ends;
    return marked;
}

// A word ends before end, or after one more "S" ("DEPOSIT" in "Deposits").
bool endsWord(const TMarkedValue &value, qsizetype end)
{
    if (value.ends.at(end - 1))
        return true;
    return end < value.text.size() && value.text.at(end) == u'S' && value.ends.at(end);
}

TMatchFit keywordFit(const TMarkedValue &value, const QString &keyword, bool hasToBeExact, bool hasToStartWith)
{
    if (value.text == keyword)
        return TMatchFit::WholeHeader;
    if (hasToBeExact || keyword.isEmpty())
        return TMatchFit::None;
    TMatchFit best = TMatchFit::None;
    for (qsizetype at = value.text.indexOf(keyword); at >= 0; at = value.text.indexOf(keyword, at + 1)) {
        if (hasToStartWith && at > 0)
            break;
        const bool whole = value.starts.at(at) && endsWord(value, at + keyword.size());
        best = std::max(best, whole ? TMatchFit::WholeWord : TMatchFit::InsideWord);
    }
    return best;
}

} // namespace

// Column names and month words are short; a cell of megabytes (one huge
// line in a broken file) is never a keyword match, and normalising it for
// every field and pass would take minutes. Whole lines are tested once each,
// so they go without this guard (MatchLine).
constexpr qsizetype kLongestMatchableValue = 4096;

bool TMatchHelper::Match(const QString &sValue, const QString &MatchesAsString, bool HasToBeExact,
                         bool HastoStartWith, const QString &ExtraValue)
{
    if (sValue.size() > kLongestMatchableValue)
        return false;
    return matchAnyLength(sValue, MatchesAsString, HasToBeExact, HastoStartWith, ExtraValue);
}

bool TMatchHelper::MatchLine(const QString &line, const QString &MatchesAsString, bool HastoStartWith)
{
    return matchAnyLength(line, MatchesAsString, false, HastoStartWith, QString());
}

bool TMatchHelper::matchAnyLength(const QString &sValue, const QString &MatchesAsString, bool HasToBeExact,
                                  bool HastoStartWith, const QString &ExtraValue)
{
    const TKeywords list = keywordsOf(MatchesAsString);
    if (ExtraValue.isEmpty() && !anyKeywordMayMatch(sValue, list))
        return false;
    const QString value = normaliseValue(sValue);
    const QStringList &keywords = list.words;
    for (const QString &keyword : keywords) {
        if (keywordMatches(value, keyword, HasToBeExact, HastoStartWith))
            return true;
    }
    if (ExtraValue.isEmpty())
        return false;
    const QString extra = ExtraValue.toUpper();
    if (keywords.contains(extra, Qt::CaseInsensitive))
        return false; // already tried above
    return keywordMatches(value, extra, HasToBeExact, HastoStartWith);
}

int TMatchHelper::MatchList(const QStringList &list, const QString &MatchesAsString, bool HasToBeExact,
                            bool HastoStartWith, const QString &ExtraValue, QStringList *ExcludeList,
                            const QString &NegativeMatch, bool NegativeMatchStart, bool dry)
{
    const TKeywords keywords = keywordsOf(MatchesAsString);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).size() > kLongestMatchableValue)
            continue; // cannot match; spares upper-casing it for every field
        // A name without the letters of any keyword cannot match: most
        // columns of a wide file go here, without a copy or a lookup.
        if (ExtraValue.isEmpty() && !anyKeywordMayMatch(list.at(i), keywords))
            continue;
        const QString name = list.at(i).toUpper();
        if (ExcludeList && ExcludeList->contains(name, Qt::CaseInsensitive))
            continue;
        if (!NegativeMatch.isEmpty() && Match(name, NegativeMatch, false, NegativeMatchStart))
            continue;
        if (!Match(withoutColumnNumber(name), MatchesAsString, HasToBeExact, HastoStartWith, ExtraValue))
            continue;
        if (ExcludeList && !dry)
            ExcludeList->append(name);
        return static_cast<int>(i);
    }
    return -1;
}

QList<TColumnMatch> TMatchHelper::MatchColumns(const QStringList &list, const QString &MatchesAsString,
                                               bool HasToBeExact, bool HastoStartWith,
                                               const QStringList &ExcludeList, const QString &NegativeMatch)
{
    const TKeywords keywords = keywordsOf(MatchesAsString);
    QList<TColumnMatch> matches;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).size() > kLongestMatchableValue)
            continue;
        // The column number dropped below holds no letter, so the name
        // itself tells whether a keyword may match, before any copy.
        if (!anyKeywordMayMatch(list.at(i), keywords))
            continue;
        const QString name = list.at(i).toUpper();
        if (ExcludeList.contains(name, Qt::CaseInsensitive))
            continue;
        if (!NegativeMatch.isEmpty() && Match(name, NegativeMatch, false, false))
            continue;
        const QString value = withoutColumnNumber(list.at(i));
        const TMarkedValue marked = markedValue(value);
        TColumnMatch match{int(i), QString(), TMatchFit::None};
        for (const QString &keyword : keywords.words) {
            const TMatchFit fit = keywordFit(marked, keyword, HasToBeExact, HastoStartWith);
            if (fit > match.Fit) {
                match.Fit = fit;
                match.Keyword = keyword;
            }
        }
        if (match.Fit != TMatchFit::None)
            matches.append(match);
    }
    return matches;
}

TColumnMatch TMatchHelper::BestMatch(const QList<TColumnMatch> &matches)
{
    TColumnMatch best;
    for (const TColumnMatch &match : matches)
        if (match.Fit > best.Fit)
            best = match;
    return best;
}
