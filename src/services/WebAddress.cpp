/*
 * Decides which addresses may be contacted: https to any host, plain http only to "localhost" or a
 * loopback IP literal, and nothing without a host.
 */
#include "services/WebAddress.h"

#include <QHostAddress>

bool IsAllowedWebUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == u"http" && (url.host() == u"localhost" || host.isLoopback());
}

QString RefusedWebUrlMessage(const QUrl &url)
{
    return QStringLiteral("Only https addresses are used: ") + url.toDisplayString();
}
