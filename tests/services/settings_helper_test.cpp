/*
 * Tests TStorage, a settings store bound to one INI-style file through AssignFile. In that file,
 * each write reads the whole file, changes it and writes it back, and reads parse it. StorageTest
 * gives each test a fresh store on app.ini in a temporary folder; other tests cover a store with
 * no file and the process-wide stores from InitSettingsStorage. The cases fix the written layout
 * (a [main] section, with string lists in [main_<name>]) and the parsing of hand-written files.
 * They also cover floats and dates under regional settings, line endings and encodings kept across
 * a rewrite, writers on two threads, and refused writes.
 */
#include "services/settings_helper.h"

#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "support/ScopedEnv.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class StorageTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: dir before path, which is computed from it, and both
    // before store.
    ScopedDefaults defaults;
    QTemporaryDir dir;
    QString path = dir.filePath(u"app.ini"_s);
    TStorage store;

    void SetUp() override
    {
        // An invalid temporary folder would give a path into nothing, so the test stops before
        // binding the store.
        ASSERT_TRUE(dir.isValid());
        store.AssignFile(path);
    }
};

// A little-endian machine's UTF-16, as the desktop platform writes it.
QByteArray utf16le(const QString &text)
{
    // Low byte, then high byte, for each UTF-16 unit, with no byte order mark; callers prepend the
    // mark themselves.
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

} // namespace

// A store never given a file reports success for writes but keeps nothing. Every read therefore
// returns its default, and FileName and LastError stay empty.
TEST(StorageDetached, ReadsGiveDefaultsAndWritesChangeNothing)
{
    TStorage store;
    EXPECT_TRUE(store.WriteString(u"k"_s, u"v"_s));
    EXPECT_TRUE(store.WriteStringList(u"l"_s, {u"a"_s}));
    EXPECT_EQ(store.ReadString(u"k"_s, u"def"_s), u"def"_s);
    EXPECT_EQ(store.ReadInteger(u"k"_s, 7), 7);
    EXPECT_FALSE(store.ValueStored(u"k"_s));
    EXPECT_TRUE(store.FileName().isEmpty());
    EXPECT_TRUE(store.LastError().isEmpty());

    QStringList kept{u"keep"_s};
    store.ReadStringList(u"l"_s, kept);
    EXPECT_EQ(kept, QStringList{u"keep"_s}) << "a detached store leaves the target untouched";
}

TEST_F(StorageTest, WritesTheLayoutOfThePrivateProfileFile)
{
    // No quoting is added, so a value containing '=' and backslashes is written as it is. A
    // boolean is written as 1, and a string list as its item count in [main] plus a [main_<name>]
    // section numbered from 0, after a blank line.
    store.WriteString(u"lastfile"_s, u"C:\\data\\a=b.csv"_s);
    store.WriteInteger(u"top"_s, -12);
    store.WriteBoolean(u"parseasis"_s, true);
    store.WriteStringList(u"payeemapping"_s, {u"Shop=Groceries"_s, u"Fuel"_s});

    EXPECT_EQ(ReadFileBytes(path), "[main]\n"
                             "lastfile=C:\\data\\a=b.csv\n"
                             "top=-12\n"
                             "parseasis=1\n"
                             "payeemapping=2\n"
                             "\n"
                             "[main_payeemapping]\n"
                             "0=Shop=Groceries\n"
                             "1=Fuel\n");
}

TEST_F(StorageTest, ReadsValueFormsAsStoredByHand)
{
    // A hand-written file with CR LF endings, a comment, an upper-case section name, padded names
    // and values, and a repeated key.
    WriteFileBytes(path, "; kept comment\r\n"
                   "[MAIN]\r\n"
                   "Hex=0x1F\r\n"
                   "two=2\r\n"
                   "letters=abc\r\n"
                   "zero=0\r\n"
                   "empty=\r\n"
                   "  spaced  =  value with = sign  \r\n"
                   "neg=-5\r\n"
                   "bare0x=0x\r\n"
                   "huge=99999999999\r\n"
                   "float=1.25\r\n"
                   "badfloat=1,25\r\n"
                   "date=3/7/2024\r\n"
                   "baddate=31/31/2024\r\n"
                   "dup=first\r\n"
                   "dup=second\r\n");
    // Integers accept a 0x prefix for hexadecimal. "0x" with no digits, a value over 32 bits, or
    // letters all give the default. Booleans read the integer and fall back to the default when it
    // is unreadable.
    EXPECT_EQ(store.ReadInteger(u"hex"_s, 0), 31) << "hexadecimal after 0x, name without case";
    EXPECT_EQ(store.ReadInteger(u"neg"_s, 0), -5);
    EXPECT_EQ(store.ReadInteger(u"bare0x"_s, 9), 9) << "0x alone is unreadable";
    EXPECT_EQ(store.ReadInteger(u"huge"_s, 9), 9) << "beyond 32 bits is unreadable";
    EXPECT_EQ(store.ReadInteger(u"letters"_s, 4), 4);
    EXPECT_TRUE(store.ReadBoolean(u"two"_s, false)) << "any non-zero number is true";
    EXPECT_FALSE(store.ReadBoolean(u"zero"_s, true));
    EXPECT_TRUE(store.ReadBoolean(u"letters"_s, true)) << "letters give the default";
    EXPECT_FALSE(store.ReadBoolean(u"letters"_s, false));
    // An empty value is present and reads as an empty string, not the default.
    EXPECT_EQ(store.ReadString(u"empty"_s, u"def"_s), QString()) << "present but empty";
    EXPECT_EQ(store.ReadString(u"missing"_s, u"def"_s), u"def"_s);
    // Blanks around the name and the value are trimmed, names match without case, and of two equal
    // keys the first one wins.
    EXPECT_EQ(store.ReadString(u"SPACED"_s, QString()), u"value with = sign"_s);
    EXPECT_EQ(store.ReadString(u"dup"_s, QString()), u"first"_s);
    // Under the settings in force here, "1,25" is not a float. Dates come back as day serial
    // numbers, 45358 for 7 March 2024, and an impossible month or an empty value gives the
    // default.
    EXPECT_DOUBLE_EQ(store.ReadFloat(u"float"_s, 0), 1.25);
    EXPECT_DOUBLE_EQ(store.ReadFloat(u"badfloat"_s, -1), -1);
    EXPECT_DOUBLE_EQ(store.ReadDate(u"date"_s, 0), 45358) << "M/d/yyyy: 7 March 2024";
    EXPECT_DOUBLE_EQ(store.ReadDate(u"baddate"_s, 5), 5);
    EXPECT_DOUBLE_EQ(store.ReadDate(u"empty"_s, 6), 6);
    EXPECT_TRUE(store.ValueStored(u"Empty"_s));
    EXPECT_FALSE(store.ValueStored(u"missing"_s));

    // After a write, the comment and the section name as written stay, with line endings turned
    // into LF.
    store.WriteString(u"new"_s, u"x"_s);
    EXPECT_TRUE(ReadFileBytes(path).startsWith("; kept comment\n[MAIN]\n")) << "other lines survive";
}

TEST_F(StorageTest, FloatsFollowTheRegionalSettings)
{
    // Under germanLike settings the float is written with a comma, and read back through the same
    // settings.
    SetRegionalSettings(TRegionalSettings::germanLike());
    store.WriteFloat(u"rate"_s, 1234.5);
    EXPECT_EQ(store.ReadString(u"rate"_s, QString()), u"1234,5"_s);
    EXPECT_DOUBLE_EQ(store.ReadFloat(u"rate"_s, 0), 1234.5);
}

TEST_F(StorageTest, DatesReadBackTheSameUnderEveryLocale)
{
    const QLocale locales[] = {QLocale(u"en_US"_s), QLocale(u"de_DE"_s), QLocale(u"en_GB"_s),
                               QLocale(u"ja_JP"_s), QLocale(u"ru_RU"_s), QLocale(u"fr_CA"_s)};
    // Fractional days are dropped, so 46023.75 reads back as 46023. Every writing locale is paired
    // with every reading locale, so the stored form cannot depend on the locale; the last value
    // written shows it is yyyy-MM-dd.
    const double dates[] = {46023, 46023.75, 36585, 2, 73050}; // 1 Jan 2026, 29 Feb 2000, 1900, 2099
    for (const QLocale &writing : locales) {
        for (const QLocale &reading : locales) {
            SCOPED_TRACE(QString(writing.name() + u" then "_s + reading.name()).toStdString());
            for (const double date : dates) {
                SetRegionalSettings(TRegionalSettings::fromLocale(writing));
                store.WriteDate(u"when"_s, date);
                SetRegionalSettings(TRegionalSettings::fromLocale(reading));
                EXPECT_DOUBLE_EQ(store.ReadDate(u"when"_s, -1), std::floor(date));
            }
        }
    }
    EXPECT_EQ(store.ReadString(u"when"_s, QString()), u"2099-12-31"_s);
}

TEST_F(StorageTest, DatesStoredInTheRegionalFormatStillRead)
{
    // The clock decides the century of a two-digit year: "26" reads as 2026 and "99" as 1999, the
    // years nearest to now. "13/1/26" has month 13 and gives the default.
    TFixedClock clock; // the year 2026
    SetClock(&clock);
    TRegionalSettings settings;
    settings.ShortDateFormat = u"M/d/yy"_s;
    SetRegionalSettings(settings);
    WriteFileBytes(path, "[main]\r\nnear=1/1/26\r\nlast=12/31/99\r\nfull=3/7/2024\r\nbad=13/1/26\r\n");
    EXPECT_DOUBLE_EQ(store.ReadDate(u"near"_s, 0), 46023) << "a two-digit year is the one nearest to now";
    EXPECT_DOUBLE_EQ(store.ReadDate(u"last"_s, 0), 36525) << "31 December 1999";
    EXPECT_DOUBLE_EQ(store.ReadDate(u"bad"_s, 7), 7);
    // Settings are consulted at read time, after the store was bound, so switching to a four-digit
    // year format lets the full-year value read.
    settings.ShortDateFormat = u"M/d/yyyy"_s;
    SetRegionalSettings(settings);
    EXPECT_DOUBLE_EQ(store.ReadDate(u"full"_s, 0), 45358);
    SetClock(nullptr);
}

TEST_F(StorageTest, WritingOneKeyKeepsEveryOtherEntry)
{
    struct TCase
    {
        QByteArray file;
        const char *rule;
    };
    // Each case holds the same entries in a different line-ending or encoding form. The store must
    // rewrite each file and still read the untouched language value and the list item.
    const TCase cases[] = {
        {"[main]\nlanguage=de\nlist=1\n[main_list]\n0=Caf\xC3\xA9\n", "LF"},
        {"[main]\r\nlanguage=de\r\nlist=1\r\n[main_list]\r\n0=Caf\xC3\xA9\r\n", "CR LF"},
        {"[main]\rlanguage=de\rlist=1\r[main_list]\r0=Caf\xC3\xA9\r", "lone CR"},
        {"[main]\r\nlanguage=de\rlist=1\n[main_list]\r0=Caf\xC3\xA9", "mixed, no final line end"},
        {"[main]\r\nlanguage=de\r\nlist=1\r\n[main_list]\r\n0=Caf\xE9\r\n", "western bytes"},
        {"\xEF\xBB\xBF[main]\nlanguage=de\nlist=1\n[main_list]\n0=Caf\xC3\xA9\n", "UTF-8 mark"},
        {QByteArray("\xFF\xFE").append(utf16le(u"[main]\r\nlanguage=de\r\nlist=1\r\n[main_list]\r\n0=Café\r\n"_s)),
         "UTF-16 mark"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        WriteFileBytes(path, c.file);
        // Two rounds: the first write converts the file found, and the second works on the store's
        // own output.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(store.WriteString(u"top"_s, QString::number(round)));
            EXPECT_EQ(store.ReadString(u"language"_s, QString()), u"de"_s);
            QStringList list;
            store.ReadStringList(u"list"_s, list);
            EXPECT_EQ(list, QStringList{u"Café"_s});
            EXPECT_EQ(store.ReadInteger(u"top"_s, -1), round);
        }
    }
}

// A load's worker and the window's thread write at the same moments (the
// profile chosen, the language): each write reads the whole file and writes
// it back, and none may lose what the other wrote. Two stores on one file,
// as a second store opened on the same file would be.
TEST_F(StorageTest, WritesFromTwoThreadsLoseNothing)
{
    // Each thread writes 60 keys that only it uses. After join, every key from both threads must
    // be present, which a lost read-and-rewrite would break.
    constexpr int kWrites = 60;
    TStorage other;
    other.AssignFile(path);
    std::thread worker([&] {
        for (int i = 0; i < kWrites; ++i)
            other.WriteString(u"worker"_s + QString::number(i), QString::number(i));
    });
    for (int i = 0; i < kWrites; ++i)
        store.WriteInteger(u"window"_s + QString::number(i), i);
    worker.join();
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store.ReadString(u"worker"_s + QString::number(i), {}), QString::number(i)) << i;
        EXPECT_EQ(store.ReadInteger(u"window"_s + QString::number(i), -1), i) << i;
    }
}

TEST_F(StorageTest, AWesternFileStaysWesternUntilAValueNeedsMore)
{
    // A file that is not UTF-8 stays in its 8-bit form while new values fit it. A value outside
    // that code page turns the whole file into UTF-8, old values included, and they still read
    // back the same.
    WriteFileBytes(path, "[main]\r\nname=M\xFCller\r\n");
    store.WriteString(u"city"_s, u"Zürich"_s);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("[main]\nname=M\xFCller\ncity=Z\xFCrich\n"));

    store.WriteString(u"card"_s, u"Дата"_s);
    EXPECT_EQ(ReadFileBytes(path), (u"[main]\nname=Müller\ncity=Zürich\ncard=Дата\n"_s).toUtf8());
    EXPECT_EQ(store.ReadString(u"name"_s, QString()), u"Müller"_s);
    EXPECT_EQ(store.ReadString(u"card"_s, QString()), u"Дата"_s);

    // A file that starts with a byte order mark keeps it after a rewrite. A UTF-16 file is
    // rewritten in UTF-16, with its line endings turned into LF.
    WriteFileBytes(path, "\xEF\xBB\xBF[main]\r\nname=x\r\n");
    store.WriteString(u"city"_s, u"Zürich"_s);
    EXPECT_TRUE(ReadFileBytes(path).startsWith("\xEF\xBB\xBF[main]\n")) << "a mark stays";

    WriteFileBytes(path, QByteArray("\xFF\xFE").append(utf16le(u"[main]\r\nname=x\r\n"_s)));
    store.WriteString(u"city"_s, u"Zürich"_s);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\xFF\xFE").append(utf16le(u"[main]\nname=x\ncity=Zürich\n"_s)))
        << "so does UTF-16";
}

TEST_F(StorageTest, LongValuesAreCutAndLineBreaksStayInOneEntry)
{
    // Values are cut to 2047 characters, and CR and LF are each replaced by a blank so the value
    // stays on one line: "a\r\nb" becomes "a  b".
    store.WriteString(u"long"_s, QString(3000, u'x'));
    store.WriteString(u"multi"_s, u"a\r\nb"_s);
    EXPECT_EQ(store.ReadString(u"long"_s, QString()).size(), 2047);
    EXPECT_EQ(store.ReadString(u"multi"_s, QString()), u"a  b"_s);
}

TEST_F(StorageTest, TextIsUtf8)
{
    store.WriteString(u"name"_s, u"Zażółć ©"_s);
    EXPECT_TRUE(ReadFileBytes(path).contains("name=Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xC2\xA9"));
    EXPECT_EQ(store.ReadString(u"name"_s, QString()), u"Zażółć ©"_s);
}

TEST_F(StorageTest, StringListsDropEmptyItemsAndReplaceTheirSection)
{
    QStringList read;
    // The empty middle item is written as "1=" but skipped when reading, so three written items
    // read back as two.
    store.WriteStringList(u"list"_s, {u"one"_s, QString(), u"three"_s});
    store.ReadStringList(u"list"_s, read);
    EXPECT_EQ(read, (QStringList{u"one"_s, u"three"_s}));
    EXPECT_TRUE(ReadFileBytes(path).contains("1=\n")) << "empty items are written";

    store.WriteStringList(u"list"_s, {u"only"_s});
    store.ReadStringList(u"list"_s, read);
    EXPECT_EQ(read, QStringList{u"only"_s}) << "old items are erased";

    // An empty list removes both the count and the [main_list] section. Reading a missing list
    // clears the target, unlike the store with no file, which leaves it.
    store.WriteStringList(u"list"_s, {});
    EXPECT_FALSE(store.ValueStored(u"list"_s));
    EXPECT_FALSE(ReadFileBytes(path).contains("main_list"));
    read = QStringList{u"stale"_s};
    store.ReadStringList(u"list"_s, read);
    EXPECT_TRUE(read.isEmpty()) << "an absent list empties the target";
}

TEST_F(StorageTest, StringListWithDamagedCountYieldsTheItemsPresent)
{
    // The count is far too large, the items are out of order, and "01" and "x" sit beside them.
    // Reading collects the numbered items present in numeric order; "01" and "x" add nothing.
    WriteFileBytes(path, "[main]\nl=2147483647\n[main_l]\n1=b\n0=a\n01=dup\n7=c\nx=y\n");
    QStringList read;
    store.ReadStringList(u"l"_s, read);
    EXPECT_EQ(read, (QStringList{u"a"_s, u"b"_s, u"c"_s})) << "in number order";

    // Items at or beyond the count are ignored even when present: with count 2 and keys 0 and 5,
    // only "a" is read.
    WriteFileBytes(path, "[main]\nl=2\n[main_l]\n0=a\n5=beyond\n");
    store.ReadStringList(u"l"_s, read);
    EXPECT_EQ(read, QStringList{u"a"_s}) << "items beyond the count are not read";
}

TEST_F(StorageTest, DeleteValueAndReload)
{
    store.WriteString(u"a"_s, u"1"_s);
    store.WriteString(u"b"_s, u"2"_s);
    // DeleteValue matches the name without case and leaves other values in place.
    store.DeleteValue(u"A"_s);
    EXPECT_FALSE(store.ValueStored(u"a"_s));
    EXPECT_TRUE(store.ValueStored(u"b"_s));

    WriteFileBytes(path, "[main]\nb=changed outside\n");
    // Reload rereads a file that was changed from outside the store.
    store.Reload();
    EXPECT_EQ(store.ReadString(u"b"_s, QString()), u"changed outside"_s);
    EXPECT_EQ(store.FileName(), path);
    EXPECT_EQ(store.StorageFolder(), dir.path() + u'/');
}

TEST_F(StorageTest, RefusedWriteKeepsTheOldFileAndReportsThePath)
{
    // A file in a folder that does not exist cannot be written. The write returns false and
    // LastError names the path; Flush fails too.
    const QString missingFolder = dir.filePath(u"gone/app.ini"_s);
    TStorage missing;
    missing.AssignFile(missingFolder);
    EXPECT_FALSE(missing.WriteInteger(u"a"_s, 1));
    EXPECT_EQ(missing.LastError(), u"Unable to write to "_s + missingFolder);
    EXPECT_FALSE(missing.Flush());

    const QString folder = dir.filePath(u"locked"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString lockedPath = folder + u"/app.ini"_s;
    WriteFileBytes(lockedPath, "[main]\na=old\n");
    // The folder is made read-only so the file inside cannot be replaced. Write permission is
    // restored before any check, so the temporary folder can still be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    TStorage locked;
    locked.AssignFile(lockedPath);
    const bool written = locked.WriteString(u"a"_s, u"new"_s);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (written)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(locked.LastError(), u"Unable to write to "_s + lockedPath);
    // The refused write leaves the old file byte for byte.
    EXPECT_EQ(ReadFileBytes(lockedPath), "[main]\na=old\n");

}

TEST(SettingsStorage, FindsFilesUnderTheRoamingFolder)
{
    ScopedDefaults defaults;
    QTemporaryDir roaming;
    // XDG_CONFIG_HOME serves as the roaming folder. The app file and the shared company file go
    // into the maker subfolder, which is created.
    ScopedEnv config("XDG_CONFIG_HOME", roaming.path().toUtf8());
    const QString maker = roaming.path() + u"/Tallyworks/"_s;

    InitSettingsStorage(u"Quirlon"_s);
    EXPECT_EQ(AppStorage().FileName(), maker + u"Quirlon.ini"_s);
    EXPECT_EQ(CompanyStorage().FileName(), maker + u"tallyworks.ini"_s);
    EXPECT_EQ(AppStorage().StorageFolder(), maker);
    EXPECT_TRUE(QFileInfo(maker).isDir());

    // An older installation left the application file directly in the folder.
    QDir(maker).removeRecursively();
    // An application file lying directly in the roaming folder is used in place of the one in the
    // maker subfolder. The company file still goes into the maker subfolder, which is created for
    // it.
    WriteFileBytes(roaming.path() + u"/Quirlon.ini"_s, "[main]\nlanguage=de\n");
    InitSettingsStorage(u"Quirlon"_s);
    EXPECT_EQ(AppStorage().FileName(), roaming.path() + u"/Quirlon.ini"_s);
    EXPECT_EQ(AppStorage().ReadString(u"language"_s, QString()), u"de"_s);
    EXPECT_EQ(CompanyStorage().FileName(), maker + u"tallyworks.ini"_s);
    EXPECT_TRUE(QFileInfo(maker).isDir()) << "the maker folder is created for the maker file";
    // AppStorage returns the same object on every call.
    EXPECT_EQ(&AppStorage(), &AppStorage());
}
