#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The last steps of the date recogniser: the parts are read in each numeric
// order in turn, and an unambiguous date confirms its order.
namespace DateOrderSteps {

// The three parts of a date text: views into the text, the third into the
// year added to a text of two parts. Read in place, since most texts tried
// as dates are none.
struct TDateTextParts
{
    std::array<QStringView, 3> parts;
    QString addedYear;

    const QStringView &at(int i) const { return parts[size_t(i)]; }
};

// 25-27. Three parts, or false.
bool splitIntoParts(QString &s, int yearToUse, TDateTextParts &parts);
// 28. The orders in turn, starting with format; aDate 0 for the 29th of
// February of a common year.
bool tryOrders(const TDateTextParts &parts, const QString &format, const QString &original, int currentYear, double &aDate);
// 30. Recognised dates carry 13:00.
void atOnePm(double &aDate);

} // namespace DateOrderSteps
