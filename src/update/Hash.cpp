#include "update/Hash.h"

quint32 HashOfKey(const QString &key)
{
    quint32 h = 0;
    for (QChar c : key)
        h = h * 33u + c.unicode();
    return h + h / 32u;
}
