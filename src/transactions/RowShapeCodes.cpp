/*
 * Gives each cell of a row one shape letter. An empty cell is tested first, then a date in the
 * current date format, then an amount, and any other cell is text.
 */
#include "transactions/RowShapeCodes.h"

#include "services/RegionalSettings.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"

#include <cmath>

namespace {

QChar numberCode(const QString &cell, double value)
{
    // A decimal mark alone makes a cell fractional, so "5.00" is F although its value is whole;
    // "." counts whatever the regional separator is.
    const bool fractional = value != std::trunc(value) || cell.contains(u'.')
                            || cell.contains(RegionalSettings().DecimalSeparator);
    return fractional ? u'F' : u'N';
}

QChar cellCode(const QString &cell, const QString &dateFormat, QChar emptyLetter)
{
    if (cell.trimmed().isEmpty())
        return emptyLetter;
    double date = 0;
    // Dates are tried before amounts, so a cell that reads as both is coded D.
    if (TDateHelper::ConvertDate(cell, date, dateFormat, 0))
        return u'D';
    double value = 0;
    if (TryParseAmount(cell, value, true))
        return numberCode(cell, value);
    return u'S';
}

} // namespace

QString RowShapeCodes(const QStringList &cells, QChar emptyLetter)
{
    const QString dateFormat = TDateHelper::GetCurrentDateFormat();
    QString codes;
    codes.reserve(cells.size());
    for (const QString &cell : cells)
        codes += cellCode(cell, dateFormat, emptyLetter);
    return codes;
}
