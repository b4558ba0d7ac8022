#include "update/InstallationReport.h"

#include "services/WebPost.h"
#include "services/app3.h"
#include "services/settings_helper.h"

namespace {

// Short: the report runs while the window starts, and a computer without a
// connection should not wait for it long.
constexpr int kReportTimeoutMs = 5000;

// The program is built for Linux only.
const QString kOperatingSystem = QStringLiteral("linux");

} // namespace

void ReportInstallation(const QString &address, const QString &appName, const QString &version)
{
    if (address.isEmpty())
        return;
    PostForm(QUrl(address),
             {{QStringLiteral("app"), appName},
              {QStringLiteral("version"), version},
              {QStringLiteral("installed"), QStringLiteral("1")},
              {QStringLiteral("os"), kOperatingSystem}},
             kReportTimeoutMs);
}

QString InstallationReportAddress()
{
    return AppStorage().ReadString(QStringLiteral("InstallationReportURL"), TheApp().InstallationReportURL);
}
