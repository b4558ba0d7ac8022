/*
 * Keeps one process-wide application object and fills it. TheApp creates it on first call with
 * only AppPath set; InitAppInfo then fills name, version, addresses and setup file name from fixed
 * bases and sets the shared message-box caption. InitStorage records the two settings stores by
 * pointer.
 */
#include "services/app3.h"

#include "services/desktop.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

const QString kAppName = u"Quirlon"_s;
// Every web address below appends a path to this base, so it must end with a separator.
const QString kMakerWebSite = u"https://www.tallyworks.com/"_s;
const QString kSupportEmail = u"support@tallyworks.com"_s;
const QString kDownloadHost = u"https://download.tallyworks.com/"_s;

} // namespace

QString TMyApp::Caption() const
{
    // A name "X" with version "2.1" gives "X (2.1)".
    return Name + u" ("_s + Version + u')';
}

void TMyApp::InitStorage(TStorage &AppStorage, TStorage &CompanyStorage)
{
    FAppStorage = &AppStorage;
    FCompanyStorage = &CompanyStorage;
}

TMyApp &TheApp()
{
    // The lambda runs once, on the first call; without an application object AppPath stays empty.
    static TMyApp app = [] {
        TMyApp created;
        if (QCoreApplication::instance())
            created.AppPath = QCoreApplication::applicationDirPath() + u'/';
        return created;
    }();
    return app;
}

void InitAppInfo()
{
    TMyApp &app = TheApp();
    // No file name means this program's own version, with any origin tag appended.
    app.Version = GetAppVersion();
    app.Name = kAppName;
    app.ManualURL = kMakerWebSite + u"support/quirlon"_s;
    app.VersionURL = kDownloadHost + u"quirlon.inf"_s;
    app.DownloadURL = kDownloadHost + u"quirlon.zip"_s;
    app.DownloadWebURL = kMakerWebSite + u"download/quirlon"_s;
    app.InstallationReportURL = kMakerWebSite + u"installed/quirlon"_s;
    app.ProductURL = kMakerWebSite + u"products/quirlon"_s;
    app.SetupFileName = u"Quirlon.zip"_s;
    app.UrlHome = kMakerWebSite + u"products/quirlon"_s;
    app.SupportEmail = kSupportEmail;
    // Message boxes that pass no caption of their own show this name.
    SetMessageCaption(kAppName);
}
