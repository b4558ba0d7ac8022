#pragma once

#include <QString>

// The one-time report of a first start: the pairs "app", "version",
// "installed" = "1" and "os" posted as a form to address. Every failure is
// ignored and the answer is not used; an empty address sends nothing.
void ReportInstallation(const QString &address, const QString &appName, const QString &version);

// Where the report goes: the setting "InstallationReportURL", else the
// application object's address. An empty setting turns the report off.
QString InstallationReportAddress();
