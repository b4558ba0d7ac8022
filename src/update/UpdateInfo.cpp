/*
 * Reads and writes the update information file as name=value text in the 8-bit code page. Parsing
 * keeps the last value of a repeated name and ignores unknown names and lines without "=".
 * Formatting writes the four known names in a fixed order.
 */
#include "update/UpdateInfo.h"

#include "services/CodePage.h"

#include <QStringList>

TUpdateInfo ParseUpdateInfo(const QByteArray &bytes)
{
    TUpdateInfo info;
    const QString text = DecodeAnsi(bytes);
    // Lines are split on LF only. The CR of CR LF lines is removed by trimmed below.
    for (QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView name = line.left(equals).trimmed();
        // The split is at the first "=", so a value may itself contain "=".
        const QString value = line.mid(equals + 1).trimmed().toString();
        if (name.compare(u"version", Qt::CaseInsensitive) == 0)
            info.version = value;
        else if (name.compare(u"description", Qt::CaseInsensitive) == 0)
            info.description = value;
        else if (name.compare(u"size", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            // Anything that is not a whole non-negative number, such as "12 KB" or "-5", becomes
            // -1, the same as an absent size.
            info.size = ok && size >= 0 ? size : -1;
        } else if (name.compare(u"signature", Qt::CaseInsensitive) == 0)
            info.signature = value.toLatin1();
    }
    return info;
}

QByteArray FormatUpdateInfo(const TUpdateInfo &info)
{
    // An unknown size is written as -1. The signature bytes go out unencoded, since base64 is
    // ASCII.
    return "version=" + EncodeAnsi(info.version) + "\r\ndescription=" + EncodeAnsi(info.description)
        + "\r\nsize=" + QByteArray::number(info.size) + "\r\nsignature=" + info.signature + "\r\n";
}
