#pragma once

#include <QUrl>

// The one rule for every address the program talks to: https everywhere,
// plain http only to a loopback address (tests).
bool IsAllowedWebUrl(const QUrl &url);

// The message for an address IsAllowedWebUrl refuses.
QString RefusedWebUrlMessage(const QUrl &url);
