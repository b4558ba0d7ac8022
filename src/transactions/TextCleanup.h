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

// True when the whole text is a decimal integer that fits an int (an optional
// sign, digits); value receives it.
bool isIntegerText(const QString &text, int *value = nullptr);
