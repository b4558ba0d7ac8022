/*
 * Checks that the self-update texts follow the interface language. Built-in translations exist for
 * several languages. A .lng file's [TfmSelfUpdate] section can override single keys. The Help
 * menu's update check shows its result messages in the chosen language. The fixture resets the
 * translator, the message box handler and the settings storage after each test, because every test
 * changes these shared services and the next test must start from their defaults.
 */
#include "update/SelfUpdateTexts.h"

#include "services/app3.h"
#include "services/desktop.h"
#include "services/settings_helper.h"
#include "support/TestHttpServer.h"
#include "update/self_updater.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class SelfUpdateTextsTest : public ::testing::Test
{
protected:
    // Runs even after a failed assertion, so a language or handler that a test switched on never
    // leaks into the next test.
    void TearDown() override
    {
        ResetTranslator();
        ResetMessageBoxes();
        ResetSettingsStorage();
    }
};

TEST_F(SelfUpdateTextsTest, FollowTheInterfaceLanguage)
{
    const struct
    {
        const char *language;
        TSelfUpdateKey key;
        QString text;
    } cases[] = {
        {"default", txUpToDate, u"The application is up to date"_s},
        {"de", txUpToDate, u"Das Programm ist auf dem neuesten Stand"_s},
        {"de", txUpdatesNotAvailable, u"Updates sind derzeit nicht verfügbar"_s},
        {"fr", txUpdateLater, u"Plus tard"_s},
        {"uk", txUpdateVersion, u"Доступна нова версія %s!"_s},
    };
    // The translator stays switched between iterations. Each case sets its own language, so the
    // order of the cases does not matter.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Translator().SetLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(SelfUpdateText(c.key), c.text);
    }
}

TEST_F(SelfUpdateTextsTest, KeepTheEnglishTextWhereATranslationHasNone)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(u"xx.lng"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Key 31001 is translated. The empty 31006 and the 31007 under [TfmMain] leave their English
    // texts in place, as the checks below expect. The file uses CRLF line ends.
    file.write("[TfmSelfUpdate]\r\n31001=Selbst\r\n31006=\r\n31099=Fremd\r\n[TfmMain]\r\n31007=Falsche Sektion\r\n");
    file.close();
    // The language files are looked up in the temporary folder, so the language xx comes from the
    // xx.lng written above.
    TranslatorWithPath(folder.path()).SetLanguage(u"xx"_s);
    EXPECT_EQ(SelfUpdateText(txUpdateCaption), u"Selbst"_s);
    EXPECT_EQ(SelfUpdateText(txUpToDate), u"The application is up to date"_s) << "an empty translation";
    EXPECT_EQ(SelfUpdateText(txUpdatesNotAvailable), u"Updates are not available at this moment"_s)
        << "another section's key";
}

// The check of the Help menu against a loopback server: the messages come in
// the interface language, and quiet shows none.
TEST_F(SelfUpdateTextsTest, TheUpdateCheckTellsItsResultInTheInterfaceLanguage)
{
    QTemporaryDir folder;
    AppStorage().AssignFile(folder.filePath(u"Quirlon.ini"_s));
    InitAppInfo();
    TestHttpServer server;
    server.Serve(u"/old.inf"_s, {"version=0.0.1\r\n"});
    server.Serve(u"/newer.inf"_s, {"version=999.0\r\ndescription=x\r\nsize=10\r\nsignature=c2ln\r\n"});
    QStringList shown;
    // Collects each message text instead of showing a box, and answers OK so the check goes on as
    // if the user closed it.
    SetMessageBoxHandler([&](const QString &text, uint16_t, const QString &) {
        shown << text;
        return IDOK;
    });
    // The dialog presses "Update Now"; the package is missing (404).
    const TShowUpdateProc updateNow = [](const TUpdateOffer &, const TUpdateProceedProc &proceed) {
        // No-op progress, a cancel check that never cancels and a no-op abort; because the package
        // answers 404, proceed returns false and the offer ends as Abort.
        return proceed([](int) {}, [] { return false; }, [] {}) ? TOfferResult::Ok : TOfferResult::Abort;
    };
    const struct
    {
        const char *information;
        bool quiet;
        quint16 result;
        QString message;
    } cases[] = {
        {"/old.inf", false, TSelfUpdater::UpToDate, u"Das Programm ist auf dem neuesten Stand"_s},
        {"/old.inf", true, TSelfUpdater::UpToDate, QString()},
        {"/missing.inf", false, TSelfUpdater::NotChecked, u"Die Update-Informationen konnten nicht abgerufen werden"_s},
        {"/missing.inf", true, TSelfUpdater::NotChecked, QString()},
        {"/newer.inf", false, TSelfUpdater::Failed, u"Updates sind derzeit nicht verfügbar"_s},
        {"/newer.inf", true, TSelfUpdater::Failed, QString()},
    };
    Translator().SetLanguage(u"de"_s);
    // The server has no /none.zip, so every newer offer fails at the download and the check
    // returns Failed.
    AppStorage().WriteString(u"DownloadURL"_s, server.Url(u"/none.zip"_s));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.information) + (c.quiet ? " quiet" : ""));
        shown.clear();
        AppStorage().WriteString(u"VersionURL"_s, server.Url(QString::fromLatin1(c.information)));
        // A quiet check returns the same result as a shown one, but the handler receives no
        // message; the case table pairs each address with both settings.
        EXPECT_EQ(RunUpdateCheck(c.quiet, updateNow), c.result);
        // The unreachable server's message ends with the reason, which the
        // network gives: only its start is compared.
        ASSERT_EQ(shown.size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(shown.first().startsWith(c.message)) << shown.first().toStdString();
        }
    }
}

} // namespace
