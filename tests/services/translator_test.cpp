/*
 * Drives TTessalyTranslator through TRecordingWindow, an ITranslatable that records each key and
 * text it is handed. Each fixture test writes .lng files into temporary folders, picks a language
 * with SetLanguage, and checks the pairs the window received and how often PostTranslate ran.
 * Translate registers a window, SetLanguage retranslates every registered window, and RemoveForm
 * ends that, so each window is removed before it goes out of scope. Other tests cover the built-in
 * resource names, the start language taken from an installer file or the user locale, and the
 * process-wide instance.
 */
#include "services/translator.h"
#include "services/translator_file.h"

#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Also names the folder below the system config path where the start-language tests place the
// installer file.
const QString kAppName = u"QuirlonTest"_s;

using TEntries = std::vector<std::pair<uint16_t, QString>>;

// "10003=Browse|10015=Deals", readable in a failure message.
std::string render(const TEntries &entries)
{
    // Pairs are rendered in arrival order, so a test also fails when the right pairs come in
    // another order or a key arrives twice.
    QStringList parts;
    for (const auto &[key, text] : entries)
        parts.append(QString::number(key) + u'=' + text);
    return parts.join(u'|').toStdString();
}

// A window that keeps what the translator hands it, starting from its
// designed texts.
class TRecordingWindow : public ITranslatable
{
public:
    explicit TRecordingWindow(QString section) : FSection(std::move(section)) {}

    // Each call is kept twice: it is appended to received, which grows over every pass and is
    // never cleared, and it is written into texts, which holds the window's current text per key.
    void Translate(uint16_t iKey, const QString &value) override
    {
        received.emplace_back(iKey, value);
        texts[iKey] = value;
    }
    // The translator picks which file section applies by this name, which the cases show is
    // compared without case.
    QString GetTranslateSectionName() const override { return FSection; }
    // Counted so tests can check that a pass ends with exactly one PostTranslate, even when it
    // applied nothing.
    void PostTranslate() override { ++postTranslateCount; }

    TEntries received;
    // Starts with designed texts for two keys, so a test can tell a key that a pass left alone
    // from one it set.
    QMap<uint16_t, QString> texts{{10003, u"Browse"_s}, {10015, u"Transactions"_s}};
    int postTranslateCount = 0;

private:
    QString FSection;
};

class TranslatorTest : public ::testing::Test
{
protected:
    QTemporaryDir programFolder;
    QTemporaryDir makerFolder;
    TTessalyTranslator translator{kAppName, QLocale(u"en_US"_s)};

    // Each AddPathInFront puts its folder first, so the list ends as maker then program: files are
    // looked up in the maker folder first and written there.
    void SetUp() override
    {
        // A failed assertion in SetUp stops the test before any file is written.
        ASSERT_TRUE(programFolder.isValid() && makerFolder.isValid());
        translator.AddPathInFront(programFolder.path());
        translator.AddPathInFront(makerFolder.path());
    }

    // Writes <code>.lng into the maker folder, which heads the path list and so wins over the
    // program folder and the built-in resource.
    void writeUserFile(const QString &code, const QByteArray &bytes)
    {
        WriteFileBytes(makerFolder.filePath(code + u".lng"_s), bytes);
    }
};

} // namespace

TEST_F(TranslatorTest, ReadsTheFileFormatAsWritten)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        const char16_t *section;
        TEntries expected;
    };
    // Each case is one file, the window's section and the pairs that window must receive, in
    // order. The 16-bit case wraps: 75539 − 65536 = 10003. The first two cases share a name and a
    // file to show that a header-less file serves two different sections.
    const Case cases[] = {
        {"a file without headers applies to every window", "10003=Suchen\n10015=Buchungen\n", u"TfmMain",
         {{10003, u"Suchen"_s}, {10015, u"Buchungen"_s}}},
        {"a file without headers applies to every window", "10003=Suchen\n10015=Buchungen\n", u"TfmSelfUpdate",
         {{10003, u"Suchen"_s}, {10015, u"Buchungen"_s}}},
        {"a section present twice: only the first one counts",
         "[TfmMain]\n10003=First\n[Other]\n1=x\n[tfmmain]\n10003=Second\n10015=Second too\n", u"TfmMain",
         {{10003, u"First"_s}}},
        {"blanks and tabs around the = are dropped", "[TfmMain]\n  10003 = Browse \t\n", u"TfmMain",
         {{10003, u"Browse"_s}}},
        {"a [ inside a text starts a new section",
         "[TfmMain]\n10003=Browse\n10015=Look [here]\n10016=After\n", u"TfmMain", {{10003, u"Browse"_s}}},
        {"the text after a [ names the new section", "[TfmMain]\n10015=Look [here] please\n10016=After\n",
         u"here", {{10016, u"After"_s}}},
        {"a ] before the [ leaves the section without a name", "x]y[TfmMain\n10003=v\n", u"", {{10003, u"v"_s}}},
        {"section names compare without case", "[TFMMAIN]\n10003=x\n", u"TfmMain", {{10003, u"x"_s}}},
        {"a header without ] runs to the line's end", "[TfmMain\n10003=x\n", u"TfmMain", {{10003, u"x"_s}}},
        {"a key that is no number arrives as 0, a line without = as 0 and nothing",
         "[TfmMain]\nabc=Text\nplain line\n", u"TfmMain", {{0, u"Text"_s}, {0, QString()}}},
        {"only the first = splits", "[TfmMain]\n10003=a=b\n", u"TfmMain", {{10003, u"a=b"_s}}},
        {"keys are 16-bit", "[TfmMain]\n75539=x\n", u"TfmMain", {{10003, u"x"_s}}},
        {"CR, LF and CR LF end lines; a byte-order mark is skipped",
         "\xEF\xBB\xBF[TfmMain]\r10003=a\r\n\r\n10015=b\n10016=c", u"TfmMain",
         {{10003, u"a"_s}, {10015, u"b"_s}, {10016, u"c"_s}}},
        {"entries before the first header serve a window without a section", "10003=x\n[Other]\n1=y\n",
         u"TfmMain", {{10003, u"x"_s}}},
        {"a header without entries leaves no trace", "10003=default\n[TfmMain]\n\n[Other]\n1=y\n", u"TfmMain",
         {{10003, u"default"_s}}},
        {"no section and no default section: nothing", "[Other]\n1=y\n", u"TfmMain", {}},
        {"texts keep their UTF-8 letters", "[TfmMain]\n10003=Übersicht – Обзор\n", u"TfmMain",
         {{10003, u"Übersicht – Обзор"_s}}},
    };
    // Every case rewrites the same xx.lng and calls SetLanguage again so the file is read anew. It
    // uses a fresh window and removes it before the window leaves scope, so the next SetLanguage
    // does not reach it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeUserFile(u"xx"_s, c.file);
        translator.SetLanguage(u"xx"_s);
        TRecordingWindow window{QString::fromUtf16(c.section)};
        // True even in the case where the file gives nothing for the section.
        EXPECT_TRUE(translator.Translate(&window));
        EXPECT_EQ(render(window.received), render(c.expected));
        EXPECT_EQ(window.postTranslateCount, 1);
        translator.RemoveForm(&window);
    }
}

// A text of millions of characters takes the window down when it is laid
// out, so a line over the bound is left out (the window keeps its text) and
// a file over the bound is not used at all.
TEST_F(TranslatorTest, LeavesOutOverlongTextsAndOversizedFiles)
{
    // "10015=" is 6 bytes, so bound − 6 letters make the line exactly kMaxLanguageLineLength long.
    const QByteArray longest(kMaxLanguageLineLength - 6, 'a'); // "10015=" makes the line exactly the bound
    // Each padding line, "9=" plus bound − 2 letters, is itself at the bound, so only the file's
    // total size can reject this file.
    const QByteArray padding = "\n9=" + QByteArray(kMaxLanguageLineLength - 2, 'p');
    QByteArray oversized = "[TfmMain]\n10003=Suchen";
    // Grows past kMaxLanguageFileSize. The file still opens with a valid TfmMain entry, and the
    // expected empty result shows the whole file is dropped, not read up to the bound.
    while (oversized.size() <= kMaxLanguageFileSize)
        oversized += padding;
    struct Case
    {
        const char *name;
        QByteArray file;
        TEntries expected;
    };
    const Case cases[] = {
        {"a text over the bound is left out, the lines around it stay",
         "[TfmMain]\n10003=Suchen\n10015=" + QByteArray(500'000, 'x') + "\n10016=Danach\n",
         {{10003, u"Suchen"_s}, {10016, u"Danach"_s}}},
        {"a line of exactly the bound is used", "[TfmMain]\n10015=" + longest + "\n",
         {{10015, QString::fromLatin1(longest)}}},
        {"an over-long header is left out with its name", "[" + QByteArray(kMaxLanguageLineLength, 'T') + "]\n10003=x\n",
         {{10003, u"x"_s}}},
        {"a file over the bound is not used", oversized, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeUserFile(u"xx"_s, c.file);
        translator.SetLanguage(u"xx"_s);
        TRecordingWindow window{u"TfmMain"_s};
        translator.Translate(&window);
        EXPECT_EQ(render(window.received), render(c.expected));
        translator.RemoveForm(&window);
    }
}

TEST_F(TranslatorTest, UserFileInTheMakerFolderOverridesTheBuiltInOneUntilDeleted)
{
    TRecordingWindow window{u"TfmMain"_s};
    // No de.lng exists in either folder yet, so the built-in resource translates.
    translator.SetLanguage(u"de"_s);
    translator.Translate(&window);
    EXPECT_EQ(translator.GetTranslationType(), tlftResource);
    EXPECT_EQ(window.texts[10003], u"Durchsuchen"_s);

    // The new file is not seen until SetLanguage is called again, which rereads it and
    // retranslates the registered window.
    writeUserFile(u"de"_s, "[TfmMain]\n10003=Meine Suche\n");
    translator.SetLanguage(u"de"_s);
    EXPECT_EQ(translator.GetTranslationType(u"de"_s), tlftFile);
    EXPECT_EQ(window.texts[10003], u"Meine Suche"_s);
    EXPECT_EQ(window.texts[10015], u"Buchungen"_s) << "keys the user file lacks keep the last text";

    // With the file deleted, the same SetLanguage call falls back to the resource, and its text
    // for 10003 returns.
    ASSERT_TRUE(QFile::remove(makerFolder.filePath(u"de.lng"_s)));
    translator.SetLanguage(u"de"_s);
    EXPECT_EQ(translator.GetTranslationType(u"de"_s), tlftResource);
    EXPECT_EQ(window.texts[10003], u"Durchsuchen"_s);
    translator.RemoveForm(&window);
}

TEST_F(TranslatorTest, ChangingTheLanguageRetranslatesRegisteredWindowsInOrder)
{
    writeUserFile(u"aa"_s, "[TfmMain]\n10003=A browse\n10015=A deals\n[TfmSelfUpdate]\n31001=A update\n");
    writeUserFile(u"bb"_s, "[TfmMain]\n10003=B browse\n");
    TRecordingWindow main{u"TfmMain"_s};
    TRecordingWindow update{u"TfmSelfUpdate"_s};
    // Translate registers a window on its first pass, even before any SetLanguage.
    translator.Translate(&main);
    translator.Translate(&update);
    translator.Translate(&main); // a second pass does not register twice

    translator.SetLanguage(u"aa"_s);
    EXPECT_EQ(main.texts[10003], u"A browse"_s);
    EXPECT_EQ(update.texts[31001], u"A update"_s);
    // Two direct passes and one from SetLanguage give 3; a double registration would have given 4.
    EXPECT_EQ(main.postTranslateCount, 3);

    // bb.lng has no 10015 and no TfmSelfUpdate section, so those texts keep what aa gave them.
    translator.SetLanguage(u"bb"_s);
    EXPECT_EQ(main.texts[10003], u"B browse"_s);
    EXPECT_EQ(main.texts[10015], u"A deals"_s) << "nothing resets a window to its designed texts";
    EXPECT_EQ(update.texts[31001], u"A update"_s);

    translator.RemoveForm(&update);
    translator.SetLanguage(u"aa"_s);
    // update had one direct pass, then aa and bb, making 3, and the later aa pass no longer
    // reaches it. main had 3, then bb and aa make 5.
    EXPECT_EQ(update.postTranslateCount, 3) << "a removed window is no longer translated";
    EXPECT_EQ(main.postTranslateCount, 5);
    translator.RemoveForm(&main);
}

TEST_F(TranslatorTest, LanguageWithoutAnyFileLeavesTextsButStillEndsThePass)
{
    // No folder and no resource holds zz-zz, yet the language is taken and reported as not
    // available.
    translator.SetLanguage(u"zz-zz"_s);
    EXPECT_EQ(translator.Language(), u"zz-zz"_s) << "taken even without a translation";
    EXPECT_EQ(translator.GetTranslationType(), tlftNotAvailable);
    EXPECT_FALSE(translator.IsTranslationAvailable(u"zz-zz"_s));
    TRecordingWindow window{u"TfmMain"_s};
    // The pass sends no text but still ends with PostTranslate.
    translator.Translate(&window);
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(window.postTranslateCount, 1);
    writeUserFile(u"zz-zz"_s, "[TfmMain]\n10003=Z\n");
    // Setting the same code again is enough to read the newly written file.
    translator.SetLanguage(u"zz-zz"_s);
    EXPECT_EQ(window.texts[10003], u"Z"_s) << "the window was registered by its first pass";
    translator.RemoveForm(&window);
    // A null window is accepted and reported as true.
    EXPECT_TRUE(translator.Translate(nullptr));
}

TEST_F(TranslatorTest, FileNamesFollowThePathList)
{
    // PathList returns each folder with a trailing slash.
    const QString maker = makerFolder.path() + u'/';
    const QString program = programFolder.path() + u'/';
    EXPECT_EQ(translator.PathList(), (QStringList{maker, program}));
    // The write path is the first folder in the list.
    EXPECT_EQ(translator.GetPathToWrite(), maker);
    // With a folder given, the name is that folder plus <code>.lng, whether or not the file
    // exists.
    EXPECT_EQ(translator.GetFileName(u"fr"_s, u"/x/"_s), u"/x/fr.lng"_s);
    EXPECT_EQ(translator.GetFileName(u"fr"_s), program + u"fr.lng"_s) << "none exists: the last folder's";

    WriteFileBytes(program + u"fr.lng"_s, "[TfmMain]\n10003=Programme\n");
    EXPECT_EQ(translator.GetFileName(u"fr"_s), program + u"fr.lng"_s);
    writeUserFile(u"fr"_s, "[TfmMain]\n10003=Utilisateur\n");
    EXPECT_EQ(translator.GetFileName(u"fr"_s), maker + u"fr.lng"_s) << "the first folder holding it";

    // GetLanguageFile replaces the list with the file's lines, so "kept" is gone. For a code
    // without a file it leaves the list as it was.
    QStringList lines{u"kept"_s};
    translator.GetLanguageFile(u"fr"_s, lines);
    EXPECT_EQ(lines, (QStringList{u"[TfmMain]"_s, u"10003=Utilisateur"_s}));
    translator.GetLanguageFile(u"none"_s, lines);
    EXPECT_EQ(lines, (QStringList{u"[TfmMain]"_s, u"10003=Utilisateur"_s})) << "left alone without a file";

    // The program folder is already listed, so the list stays at two.
    translator.AddPathInFront(programFolder.path());
    EXPECT_EQ(translator.PathList().size(), 2) << "a folder already listed is not added again";

    // A translator with no folders gives an empty file name and no write path.
    TTessalyTranslator bare(kAppName);
    EXPECT_TRUE(bare.GetFileName(u"fr"_s).isEmpty());
    EXPECT_TRUE(bare.GetPathToWrite().isEmpty());
}

TEST(TranslatorResources, NamesAndAvailabilityOfTheBuiltInFiles)
{
    // The code is upper-cased and only its first - becomes _: sr-latn-rs gives SR_LATN-RS.
    EXPECT_EQ(TTessalyTranslator::GetResourceLanguageName(u"en-ca"_s), u"EN_CA"_s);
    EXPECT_EQ(TTessalyTranslator::GetResourceLanguageName(u"sr-latn-rs"_s), u"SR_LATN-RS"_s)
        << "only the first - turns into _";
    TTessalyTranslator translator(kAppName);
    // Resource file names put LNG_ before that name: pt gives LNG_PT.
    EXPECT_EQ(translator.GetResourceLanguageFileName(u"pt"_s), u"LNG_PT"_s);
    translator.SetLanguage(u"en-ca"_s);
    EXPECT_EQ(translator.GetResourceLanguageFileName(), u"LNG_EN_CA"_s) << "empty means the current language";
    // Every built-in language has a resource, and with no folder holding a file its type is
    // tlftResource.
    for (const QString &code : BuiltInLanguages()) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_TRUE(translator.IsResourceLanguageFileAvailable(code));
        EXPECT_EQ(translator.GetTranslationType(code), tlftResource);
    }
    // en-us has no resource, nor does an empty code.
    EXPECT_FALSE(translator.IsResourceLanguageFileAvailable(u"en-us"_s));
    EXPECT_FALSE(translator.IsResourceLanguageFileAvailable(QString()));
}

TEST(TranslatorStartLanguage, InstallerChoiceThenUserLocaleThenDefault)
{
    struct Case
    {
        const char *name;
        const char *installerFile; // nullptr: no file
        const char16_t *userLocale;
        const char16_t *expected;
    };
    // An installer locale in _ or - form, with or without an encoding suffix, maps to a translated
    // language. It falls back from the country form to the bare language, then to the user's
    // locale. The result is "default" when neither has a translation.
    const Case cases[] = {
        {"installer chose Canadian English", "en_CA\n", u"de_DE", u"en-ca"},
        {"installer chose US English: no en-us, so en", "en_US", u"de_DE", u"en"},
        {"installer name in BCP 47 form with an encoding", "pt-BR.UTF-8", u"de_DE", u"pt"},
        {"no installer file: the user's locale", nullptr, u"fr_CA", u"fr"},
        {"installer locale without translation: the user's", "ja_JP", u"uk_UA", u"uk"},
        {"installer text that names no locale: the user's", "1033", u"pl_PL", u"pl"},
        {"neither has a translation", nullptr, u"ja_JP", u"default"},
        {"installer and user without translation", "ko_KR", u"ja_JP", u"default"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh config folder per case keeps one case's installer file out of the next.
        QTemporaryDir systemConfig;
        // The search list starts with a folder that does not exist, so the lookup has to pass over
        // it to reach the temporary one.
        ScopedEnv configDirs("XDG_CONFIG_DIRS", (u"/nonexistent:"_s + systemConfig.path()).toUtf8());
        if (c.installerFile) {
            // The installer file lies two folders below the config folder, the last one named
            // after kAppName.
            const QString folder = systemConfig.path() + u"/Tallyworks/"_s + kAppName;
            ASSERT_TRUE(QDir().mkpath(folder));
            WriteFileBytes(folder + u"/installer-language"_s, c.installerFile);
        }
        // The translator is built after the environment is set, with the case's user locale.
        const TTessalyTranslator translator(kAppName, QLocale(QString::fromUtf16(c.userLocale)));
        EXPECT_EQ(translator.GetDefaultAvailableLanguage(), QString::fromUtf16(c.expected));
    }
}

TEST(TranslatorStartLanguage, UserFileInTheProgramFolderCountsAsAvailable)
{
    // An empty config folder means no installer choice, so only the locale and the folders decide.
    QTemporaryDir systemConfig;
    ScopedEnv configDirs("XDG_CONFIG_DIRS", systemConfig.path().toUtf8());
    QTemporaryDir program;
    WriteFileBytes(program.filePath(u"ja.lng"_s), "[TfmMain]\n10003=参照\n");
    TTessalyTranslator translator(kAppName, QLocale(u"ja_JP"_s));
    // The folder is added after construction, and its ja.lng still makes ja the default available
    // language.
    translator.AddPathInFront(program.path());
    EXPECT_EQ(translator.GetDefaultAvailableLanguage(), u"ja"_s);
    // The default language is the locale's name lower-cased and joined with - (ja-jp); the country
    // is the part after the -.
    EXPECT_EQ(translator.GetDefaultLanguage(), u"ja-jp"_s);
    EXPECT_EQ(translator.GetDefaultCountry(), u"jp"_s);
}

TEST(TranslatorProcessWide, CreatedOnFirstUseWithTheProgramFolderThenTheMakerFolderInFront)
{
    // ResetTranslator drops the process-wide instance, so the next Translator() call builds it
    // anew with the application's folder as its only path.
    ResetTranslator();
    SetTranslatorAppName(kAppName);
    const QString program = QCoreApplication::applicationDirPath() + u'/';
    EXPECT_EQ(Translator().PathList(), QStringList{program});
    EXPECT_NE(Translator().Language(), QString());

    QTemporaryDir maker;
    // TranslatorWithPath returns that same instance and puts the given folder in front.
    TTessalyTranslator &withMaker = TranslatorWithPath(maker.path());
    EXPECT_EQ(&withMaker, &Translator());
    // A second call with the same folder adds nothing.
    TranslatorWithPath(maker.path());
    EXPECT_EQ(Translator().PathList(), (QStringList{maker.path() + u'/', program}));
    EXPECT_EQ(Translator().GetPathToWrite(), maker.path() + u'/');
    // Resetting again and clearing the app name lets later tests start with no instance.
    ResetTranslator();
    SetTranslatorAppName(QString());
}
