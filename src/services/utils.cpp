/*
 * Small helpers: turning no-break spaces into plain spaces, the larger of two ints, and picking
 * one of two strings by a flag.
 */
#include "services/utils.h"

QString ReplaceNoBreakSpaces(const QString &text)
{
    QString result = text;
    result.replace(QChar(0x00A0), QLatin1Char(' '));
    result.replace(QChar(0xC2A0), QLatin1Char(' '));
    return result;
}

int MaxOf(int a, int b)
{
    // On a tie b is returned.
    return a > b ? a : b;
}

QString IfThenText(bool flag, const QString &whenTrue, const QString &whenFalse)
{
    return flag ? whenTrue : whenFalse;
}
