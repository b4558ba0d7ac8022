#pragma once

#include <QString>
#include <QStringList>

// The check number a text names after "CHECK", "CHEQUE", "CHQ" or "CHK";
// empty when there is none.
QString ExtractCheckNumber(const QString &text);

// Removes decoration around a check number.
QString CleanCheckNumber(const QString &text);

// The replacement of the first rule ("pattern=value", "*" wildcards at either
// end) whose pattern occurs in the text, ignoring case; defaultValue when no
// rule matches.
QString ApplyMappingRules(const QString &text, const QStringList &rules, const QString &defaultValue);

// Which rule matched: its position in the rules (-1 for none), the text it
// matched (0 the first, 1 the other) and its result.
struct TMappingRuleMatch
{
    int Rule = -1;
    int Text = -1;
    QString Value;
};
// The first rule that matches, trying each rule on text and then on
// otherText before the next rule. A match in otherText gives the rule's
// value itself: no part of that text is kept around it.
TMappingRuleMatch FindMappingRule(const QString &text, const QStringList &rules, const QString &otherText = {});

// True when the whole text is a decimal integer that fits an int (an optional
// sign, digits); value receives it.
bool isIntegerText(const QString &text, int *value = nullptr);
