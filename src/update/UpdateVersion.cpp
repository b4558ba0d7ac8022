/*
 * Orders version texts. The part before the first "-" is compared dot by dot, and the tag after it
 * only breaks ties. compareParts compares two parts as numbers when both parse and as text
 * otherwise.
 */
#include "update/UpdateVersion.h"

#include <QStringList>

namespace {

int compareParts(const QString &a, const QString &b)
{
    bool aNumber = false;
    bool bNumber = false;
    const qulonglong x = a.toULongLong(&aNumber);
    const qulonglong y = b.toULongLong(&bNumber);
    // Both parts must parse. "10" against "9a" falls back to text order, where "10" sorts first.
    if (aNumber && bNumber)
        return x < y ? -1 : (x > y ? 1 : 0);
    return a.compare(b);
}

int compareReleases(const QString &a, const QString &b)
{
    const QStringList x = a.split(u'.');
    const QStringList y = b.split(u'.');
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const QString left = i < x.size() ? x.at(i) : QStringLiteral("0");
        const QString right = i < y.size() ? y.at(i) : QStringLiteral("0");
        if (const int order = compareParts(left, right))
            return order;
    }
    return 0;
}

} // namespace

int CompareVersions(const QString &a, const QString &b)
{
    const QString left = a.trimmed();
    const QString right = b.trimmed();
    const qsizetype leftDash = left.indexOf(u'-');
    const qsizetype rightDash = right.indexOf(u'-');
    // left(-1) returns the whole string, so a version without "-" is compared in full.
    if (const int order = compareReleases(left.left(leftDash), right.left(rightDash)))
        return order;
    if (leftDash < 0 || rightDash < 0) // the release comes after its tagged builds
        return (leftDash < 0 ? 1 : 0) - (rightDash < 0 ? 1 : 0);
    // Tags compare as plain text, so "rc10" sorts before "rc9".
    const int order = left.mid(leftDash + 1).compare(right.mid(rightDash + 1));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
