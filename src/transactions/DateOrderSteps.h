#pragma once

#include <QString>
#include <QStringList>

// The last steps of the date recogniser: the parts are read in each numeric
// order in turn, and an unambiguous date confirms its order.
namespace DateOrderSteps {

// 25-27. Three parts, or false.
bool splitIntoParts(QString &s, int yearToUse, QStringList &parts);
// 28. The orders in turn, starting with format; aDate 0 for the 29th of
// February of a common year.
bool tryOrders(const QStringList &parts, const QString &format, const QString &original, bool plainInteger,
               int currentYear, double &aDate);
// 30. Recognised dates carry 13:00.
void atOnePm(double &aDate);

} // namespace DateOrderSteps
