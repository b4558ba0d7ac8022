/*
 * Tests the installation report. ReportInstallation posts app, version, installed and os as a form
 * to the given address and ignores the status of the answer. An empty address sends nothing.
 * InstallationReportAddress reads the InstallationReportURL setting and falls back to a built-in
 * https address when the setting is absent; an empty setting gives an empty address.
 */
#include "update/InstallationReport.h"

#include "services/app3.h"
#include "services/settings_helper.h"
#include "support/TestHttpServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(InstallationReport, PostsTheFourPairsInOrderAndIgnoresTheAnswer)
{
    TestHttpServer server;
    server.Serve(u"/installed"_s, {"thanks"});
    server.Serve(u"/broken"_s, {"down", 500});
    ReportInstallation(server.Url(u"/installed"_s), u"Quirlon"_s, u"3.4.10.0-beta+1"_s);
    // The server answers this one with status 500, and the call still returns normally, as the
    // request count below shows.
    ReportInstallation(server.Url(u"/broken"_s), u"Quirlon"_s, u"1.0"_s);
    ReportInstallation(QString(), u"Quirlon"_s, u"1.0"_s);
    ASSERT_EQ(server.Requests().size(), 2) << "an empty address sends nothing";
    const TestHttpServer::Request &report = server.Requests().first();
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(report.path, u"/installed"_s);
    // The plus sign of the version is percent-encoded as %2B. Each pair ends with an ampersand,
    // the last one too.
    EXPECT_EQ(report.body, "app=Quirlon&version=3.4.10.0-beta%2B1&installed=1&os=linux&");
    EXPECT_EQ(server.Requests().last().path, u"/broken"_s);
}

TEST(InstallationReport, TakesItsAddressFromTheSettingElseTheApplication)
{
    QTemporaryDir folder;
    AppStorage().AssignFile(folder.filePath(u"Quirlon.ini"_s));
    InitAppInfo();
    EXPECT_TRUE(InstallationReportAddress().startsWith(u"https://"_s)) << "built in";
    AppStorage().WriteString(u"InstallationReportURL"_s, u"https://mirror.example/report"_s);
    EXPECT_EQ(InstallationReportAddress(), u"https://mirror.example/report"_s);
    AppStorage().WriteString(u"InstallationReportURL"_s, QString());
    EXPECT_EQ(InstallationReportAddress(), QString()) << "an empty setting turns the report off";
    // Undoes the AssignFile above, so that later tests do not keep writing to the ini file in the
    // temporary folder, which is removed when the test ends.
    ResetSettingsStorage();
}

} // namespace
