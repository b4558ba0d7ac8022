/*
 * Extracts check numbers from free text and applies user mapping rules written as "pattern=value".
 * ExtractCheckNumber upper-cases the text and returns nothing if the text contains the check
 * purpose phrase. Otherwise it blanks out noise strings, then tries each check keyword in order.
 * Each keyword yields the first word after it, and the first nonzero integer found is cleaned by
 * CleanCheckNumber. FindMappingRule parses the rule lines in order and tries each one on the text
 * and then on the other text. It returns the first hit with the rule's index. ApplyMappingRules
 * falls back to the default value when nothing matches.
 */
#include "transactions/TextCleanup.h"

#include "transactions/TransactionWords.h"

using namespace Qt::StringLiterals;

namespace {

// Upper case one code unit at a time, so positions in the result are
// positions in the original text.
QString upperKeepingPositions(const QString &text)
{
    // QString::toUpper can change the length (ß becomes SS), which would shift the match positions
    // used on the original text.
    QString upper = text;
    for (QChar &c : upper)
        c = c.toUpper();
    return upper;
}

QString firstWord(const QString &text)
{
    const qsizetype space = text.indexOf(u' ');
    return space < 0 ? text : text.left(space);
}

QString replaceCheckNoise(QString upper)
{
    // Noise is replaced by a space rather than removed, so the words on either side do not run
    // together.
    for (const QString &noise : TransactionWords::CheckNumberNoise)
        upper.replace(noise, u" "_s);
    return upper;
}

enum class Wildcard { None, Leading, Trailing, Both };

struct MappingRule
{
    QString key;
    QString value;
    Wildcard wildcard = Wildcard::None;
};

// Splits "pattern=value"; false for lines that cannot match.
bool readMappingRule(const QString &line, MappingRule &rule)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    // Only the key is upper-cased and trimmed; the value is kept exactly as written, so "A= x"
    // yields " x".
    rule.key = upperKeepingPositions(line.left(equals)).trimmed();
    rule.value = line.mid(equals + 1);
    if (rule.key.isEmpty() || rule.value.isEmpty())
        return false;
    const bool leading = rule.key.startsWith(u'*');
    const bool trailing = rule.key.endsWith(u'*');
    if (leading)
        rule.key.remove(0, 1);
    // A bare "*" loses its star as leading and is not chopped again, leaving an empty key that
    // matches everything.
    if (trailing && !rule.key.isEmpty())
        rule.key.chop(1);
    rule.wildcard = leading && trailing ? Wildcard::Both
                  : leading             ? Wildcard::Leading
                  : trailing            ? Wildcard::Trailing
                                        : Wildcard::None;
    return true;
}

// The text around the match is taken from the text itself, not from the
// default value, so a rule gives the same result in both mapping passes.
QString applyMatchedRule(const QString &text, const MappingRule &rule, qsizetype at)
{
    // For the text "Pay ACME Inc" with the match at 4 and value "Shop": None gives "Pay Shop Inc",
    // Trailing gives "Pay Shop", Leading gives "Shop Inc", and Both gives "Shop".
    const qsizetype after = at + rule.key.size();
    switch (rule.wildcard) {
    case Wildcard::Both:
        return rule.value;
    case Wildcard::None:
        return text.left(at) + rule.value + text.mid(after);
    case Wildcard::Trailing:
        return text.left(at) + rule.value;
    case Wildcard::Leading:
        return rule.value + text.mid(after);
    }
    return rule.value;
}

} // namespace

QString ExtractCheckNumber(const QString &text)
{
    QString upper = text.toUpper();
    // Text containing the purpose phrase yields no check number at all.
    if (upper.contains(TransactionWords::CheckPurposePhrase))
        return QString();
    upper = replaceCheckNoise(upper);
    const qsizetype length = upper.size();

    QString result;
    for (const QString &keyword : TransactionWords::CheckKeywords) {
        const qsizetype at = upper.indexOf(keyword);
        if (at < 0)
            continue;
        // The text is narrowed to what follows the keyword, so later keywords are searched only in
        // that remainder.
        upper = upper.mid(at + keyword.size(), length).trimmed();
        const QString candidate = firstWord(upper);
        int number = 0;
        // A candidate that is not a whole integer, or is zero, falls through to the next keyword.
        if (isIntegerText(candidate, &number) && number != 0) {
            result = candidate;
            break;
        }
    }
    return CleanCheckNumber(result);
}

QString CleanCheckNumber(const QString &text)
{
    QString clean = text.trimmed();
    clean.remove(u'*');
    // This removes " T" wherever it appears, in any case, so "12 T" becomes "12".
    clean.remove(u" T"_s, Qt::CaseInsensitive);
    for (const QString &decoration : TransactionWords::CheckDecoration)
        clean.remove(decoration);
    return clean.trimmed();
}

QString ApplyMappingRules(const QString &text, const QStringList &rules, const QString &defaultValue)
{
    const TMappingRuleMatch match = FindMappingRule(text, rules);
    return match.Rule >= 0 ? match.Value : defaultValue;
}

TMappingRuleMatch FindMappingRule(const QString &text, const QStringList &rules, const QString &otherText)
{
    if (rules.isEmpty())
        return {}; // most files come without rules: no text is upper-cased for them
    // The other text only needs a containment test, so a plain toUpper is enough there.
    const QString upper = upperKeepingPositions(text);
    const QString otherUpper = otherText.toUpper();
    for (int i = 0; i < rules.size(); ++i) {
        MappingRule rule;
        if (!readMappingRule(rules.at(i), rule))
            continue;
        // A bare "*" catches everything that reaches it.
        if (rule.key.isEmpty())
            return {i, 0, rule.value};
        const qsizetype at = upper.indexOf(rule.key);
        // Each rule is tried on the text before the other text, and only then does the next rule
        // get a turn.
        if (at >= 0)
            return {i, 0, applyMatchedRule(text, rule, at)};
        if (!otherUpper.isEmpty() && otherUpper.contains(rule.key))
            return {i, 1, rule.value};
    }
    return {};
}

bool isIntegerText(const QString &text, int *value)
{
    bool ok = false;
    // The conversion fails on empty text, decimals or overflow, and the value is then set to 0.
    const int number = text.toInt(&ok, 10);
    if (value)
        *value = ok ? number : 0;
    return ok;
}
