#include "services/desktop.h"

#include "services/Clock.h"
#include "services/app3.h"
#include "services/settings_helper.h"
#include "support/ScopedEnv.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One recorded call of the installed handler, kept exactly as the handler received it, so the test
// can check what each public helper passed down.
struct TShownBox
{
    QString text;
    uint16_t flags;
    QString caption;
};

// Replaces origin.txt in dir with exactly these bytes. ASSERT_TRUE in a void helper ends only this
// helper, so a failed open is reported but the calling test carries on.
void writeOrigin(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile file(dir.filePath(u"origin.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(MessageBoxes, GoThroughTheInstalledHandlerWithTheDefaultCaption)
{
    ScopedDefaults defaults;
    QList<TShownBox> shown;
    // answer is captured by reference, so setting it to IDNO later changes what the handler
    // returns for the second question.
    int answer = IDYES;
    SetMessageBoxHandler([&](const QString &text, uint16_t flags, const QString &caption) {
        shown.append({text, flags, caption});
        return answer;
    });

    EXPECT_EQ(ShowMessageBox(u"before"_s, MB_ICONINFORMATION), IDYES);
    SetMessageCaption(u"Quirlon"_s);
    ShowMessageBox(u"plain"_s, MB_ICONERROR);
    ShowMessageBox(u"own"_s, MB_OK, u"Other"_s);
    EXPECT_TRUE(AskYesNo(u"Sure?"_s));
    answer = IDNO;
    EXPECT_FALSE(AskYesNo(u"Really?"_s));

    // Indices follow the call order: 0 before any caption is set, 1 with the set caption, 2 with
    // an explicit caption that wins over it, and 3 and 4 the two questions.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].caption, QString()) << "the caption is empty until set";
    EXPECT_EQ(shown[1].caption, u"Quirlon"_s);
    EXPECT_EQ(shown[1].flags, MB_ICONERROR);
    EXPECT_EQ(shown[2].caption, u"Other"_s);
    // AskYesNo adds the question icon and the Yes/No buttons itself; its caller passes only the
    // text.
    EXPECT_EQ(shown[3].flags, MB_ICONQUESTION | MB_YESNO);
    EXPECT_EQ(shown[3].text, u"Sure?"_s);
}

TEST(MessageBoxes, DefaultHandlerAnswersWithoutWaiting)
{
    ScopedDefaults defaults;
    // With no handler installed, the box is printed to stderr as "caption: text" and answered at
    // once, OK for a message and No for a question, so nothing waits for input.
    testing::internal::CaptureStderr();
    const int ok = ShowMessageBox(u"Saved"_s, MB_ICONINFORMATION, u"Quirlon"_s);
    const bool yes = AskYesNo(u"Overwrite?"_s);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ok, IDOK);
    EXPECT_FALSE(yes) << "a question is answered No";
    EXPECT_NE(printed.find("Quirlon: Saved"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Overwrite?"), std::string::npos) << printed;
}

TEST(AppVersion, AppendsTheTagOfOriginTxt)
{
    QTemporaryDir dir;
    struct TCase
    {
        QByteArray origin;
        QString expected;
        const char *rule;
    };
    // Each case rewrites origin.txt and expects the version followed by "-" and the tag. The long
    // case is 45 'a', 5 blanks and 10 'b', 60 characters in all. Keeping the first 50 leaves the
    // a's and the blanks, and trimming drops the blanks, so no 'b' reaches the result. The last
    // case holds a byte that is not UTF-8 on its own and must be read through the 8-bit code page.
    const TCase cases[] = {
        {"", u"1.2"_s, "empty file: plain version"},
        {"beta\r\nsecond line", u"1.2-beta"_s, "first line only"},
        {"  spaced tag \t\n", u"1.2-spaced tag"_s, "blanks trimmed"},
        {"   \n", u"1.2"_s, "blank tag adds nothing"},
        {QByteArray(45, 'a') + "     " + "bbbbbbbbbb", u"1.2-"_s + QString(45, u'a'),
         "60 characters: the first 50, then trimmed"},
        {"caf\xE9", u"1.2-café"_s, "8-bit code page"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        writeOrigin(dir, c.origin);
        EXPECT_EQ(AppendOriginTag(u"1.2"_s, dir.path()), c.expected);
    }
    // Removing the file last checks the case without a file against the same folder.
    QFile::remove(dir.filePath(u"origin.txt"_s));
    EXPECT_EQ(AppendOriginTag(u"1.2"_s, dir.path()), u"1.2"_s) << "no origin.txt";
}

TEST(AppVersion, OwnExecutableCarriesTheBuildVersion)
{
    // An origin.txt beside the test program would add a tag to its own version and break the exact
    // matches below, so the test is skipped instead.
    const bool tagged = QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/origin.txt"_s);
    if (tagged)
        GTEST_SKIP() << "an origin.txt lies beside the test program";
    // Both with no path and with the running executable's own path, the version is the
    // compile-time QUIRLON_VERSION.
    EXPECT_EQ(GetAppVersion(), QStringLiteral(QUIRLON_VERSION));
    EXPECT_EQ(GetAppVersion(QCoreApplication::applicationFilePath()), QStringLiteral(QUIRLON_VERSION));

    QTemporaryDir dir;
    // For a path with no readable version the version part is empty, but the tag is still appended
    // with its "-", giving "-tag".
    writeOrigin(dir, "tag");
    EXPECT_EQ(GetAppVersion(dir.filePath(u"other.exe"_s)), u"-tag"_s)
        << "another program has no readable version, only the tag";
}

TEST(Folders, DataFolderIsCreatedUnderBaseOrDocuments)
{
    // HOME and XDG_CONFIG_HOME point into a temporary folder, so every folder created below lands
    // there.
    QTemporaryDir home;
    ScopedEnv homeVar("HOME", home.path().toUtf8());
    ScopedEnv config("XDG_CONFIG_HOME", (home.path() + u"/.config"_s).toUtf8());

    // Separators differ between the helpers: the Documents, data, Downloads and temp folders end
    // with '/', GetSpecialFolder does not, and an unknown folder id gives an empty string.
    const QString documents = GetDocumentsFolder();
    EXPECT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    EXPECT_TRUE(documents.endsWith(u'/'));
    EXPECT_FALSE(GetSpecialFolder(CSIDL_PERSONAL).endsWith(u'/'));
    EXPECT_EQ(GetSpecialFolder(12345), QString()) << "unknown shell folder";

    // GetDataFolder creates the folder it returns, so the isDir check passes on a fresh HOME.
    const QString mappings = GetDataFolder(u"CSV Mappings"_s);
    EXPECT_EQ(mappings, documents + u"CSV Mappings/"_s);
    EXPECT_TRUE(QFileInfo(mappings).isDir());

    const QString base = home.path() + u"/maker/deep"_s;
    EXPECT_EQ(GetDataFolder(u"CSV Mappings"_s, base), base + u"/CSV Mappings/"_s)
        << "a separator is added to a base without one";
    EXPECT_TRUE(QFileInfo(base + u"/CSV Mappings"_s).isDir()) << "missing parents are created";

    // Downloads falls back to Documents until a Downloads folder exists. After mkpath the same
    // call returns the new folder, so the lookup is made on each call.
    EXPECT_EQ(GetDownloadsFolder(), documents) << "no Downloads folder: Documents";
    QDir(home.path()).mkpath(u"Downloads"_s);
    EXPECT_EQ(GetDownloadsFolder(), home.path() + u"/Downloads/"_s);
    EXPECT_TRUE(GetTempFolder().endsWith(u'/'));
}

TEST(AppObject, InitFillsNameVersionAddressesAndCaption)
{
    ScopedDefaults defaults;
    // TheApp returns one shared object. AppPath is already filled before InitAppInfo, from the
    // executable's folder with a trailing '/'.
    TMyApp &app = TheApp();
    EXPECT_EQ(&app, &TheApp());
    EXPECT_EQ(app.AppPath, QCoreApplication::applicationDirPath() + u'/');

    // Besides the name, version, addresses and setup file name, InitAppInfo also sets the caption
    // that ShowMessageBox uses.
    InitAppInfo();
    EXPECT_EQ(app.Name, u"Quirlon"_s);
    EXPECT_EQ(app.Version, GetAppVersion());
    EXPECT_EQ(app.Caption(), u"Quirlon ("_s + app.Version + u')');
    EXPECT_TRUE(app.ManualURL.endsWith(u"/support/quirlon"_s));
    EXPECT_TRUE(app.VersionURL.endsWith(u"/quirlon.inf"_s));
    EXPECT_TRUE(app.DownloadURL.endsWith(u"/quirlon.zip"_s));
    EXPECT_TRUE(app.DownloadWebURL.endsWith(u"/download/quirlon"_s));
    EXPECT_TRUE(app.ProductURL.startsWith(u"https://"_s));
    EXPECT_TRUE(app.ProductURL.endsWith(u"/products/quirlon"_s));
    EXPECT_EQ(app.SetupFileName, u"Quirlon.zip"_s);
    EXPECT_EQ(MessageCaption(), u"Quirlon"_s);

    // InitStorage keeps pointers to the given stores, as the address checks show. The last call
    // points the shared object back at the process-wide stores before the local ones go out of
    // scope.
    TStorage appStore;
    TStorage companyStore;
    app.InitStorage(appStore, companyStore);
    EXPECT_EQ(app.FAppStorage, &appStore);
    EXPECT_EQ(app.FCompanyStorage, &companyStore);
    app.InitStorage(AppStorage(), CompanyStorage());
}

// The year part is the first year alone in that year, else one range to now.
TEST(AboutBox, CopyrightYearsRunFromTheFirstYearToThisOne)
{
    // A range with an en dash appears only when today is later than the first year. The same year,
    // or a clock set earlier, gives the first year alone; for example, 2001 with a first year of
    // 2008 gives "2008", not a reversed range.
    const struct
    {
        const char *rule;
        QDate today;
        int firstYear;
        QString years;
    } cases[] = {
        {"a later year", QDate(2026, 3, 1), 2008, u"2008\u20132026"_s},
        {"the first year itself", QDate(2008, 12, 31), 2008, u"2008"_s},
        {"the first year of a young product", QDate(2025, 1, 1), 2024, u"2024\u20132025"_s},
        {"a clock set before the first year", QDate(2001, 5, 1), 2008, u"2008"_s},
    };
    // A fixed clock installed through SetClock makes the current year controllable; it is cleared
    // with SetClock(nullptr) after the loop.
    TFixedClock clock;
    SetClock(&clock);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        clock.today = c.today;
        const QString notice = CopyrightNotice(c.firstYear);
        EXPECT_EQ(notice, u"Copyright \u00A9 "_s + c.years + u" Tallyworks. All rights reserved."_s);
    }
    SetClock(nullptr);
}

// The link carries where the visit comes from; a tag with blanks stays one value.
TEST(AboutBox, LinkTagsTheProductAndVersion)
{
    // The query adds fixed source and campaign values, and a medium made of the product name, "-"
    // and the version.
    EXPECT_EQ(AboutLinkURL(u"https://www.tallyworks.com/products/quirlon"_s, u"Quirlon"_s, u"3.4.3.0"_s),
              u"https://www.tallyworks.com/products/quirlon?utm_source=app-win&utm_campaign=about&utm_medium="
              "Quirlon-3.4.3.0"_s);
    // The medium is percent-encoded as one value: the blank becomes %20 and '&' becomes %26, so
    // neither can start a new parameter.
    EXPECT_TRUE(AboutLinkURL(u"https://x.example/p"_s, u"Quirlon"_s, u"0.1.0-beta test&x"_s)
                    .endsWith(u"utm_medium=Quirlon-0.1.0-beta%20test%26x"_s));
}
