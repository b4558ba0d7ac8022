/*
 * Checks TWindowSettings, which reads and writes window and option values through a TStorage
 * backed by an ini file, and moves them into and out of a TImportSession. The tests cover defaults
 * for missing or unknown stored values, a write followed by a read, the older encoding key, and
 * selecting the stored profile only when its file exists. They also cover dropping half-filled
 * mapping rows and marking the first run once.
 */
#include "app/ImportSession.h"
#include "app/ReviewRows.h"
#include "app/WindowSettings.h"
#include "services/settings_helper.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "transactions/ParsedTransaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class WindowSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own ini file and profiles folder inside a fresh temporary folder, so
        // no stored values leak between tests.
        store.AssignFile(dir.filePath(u"Quirlon.ini"_s));
        session.SetProfilesFolder(dir.filePath(u"profiles"_s));
        QDir().mkpath(session.ProfilesFolder());
    }

    ScopedDefaults defaults;
    QTemporaryDir dir;
    TStorage store;
    TImportSession session;
};

} // namespace

TEST_F(WindowSettingsTest, MissingOrUnknownValuesGiveTheDefaults)
{
    // These values are stored under real keys, so Read must reject them as unknown rather than
    // simply find nothing.
    store.WriteString(u"inputdateformat"_s, u"d-m-y"_s);
    store.WriteString(u"showdates"_s, u"sometimes"_s);
    store.WriteString(u"encoding"_s, u"Klingon"_s);
    const TWindowSettings s = TWindowSettings::Read(store);
    EXPECT_EQ(s.InputDateFormat, u"M/D/Y"_s);
    EXPECT_EQ(s.ShowDates, u"MM/DD/YYYY"_s);
    EXPECT_EQ(s.Encoding, u"[auto]"_s);
    // Values never stored fall back to fixed numbers and flags.
    EXPECT_EQ(s.PayeeMappingHeight, 135);
    EXPECT_EQ(s.CategoryMappingHeight, 107);
    EXPECT_TRUE(s.PayeeMemoDuplicate);
    EXPECT_FALSE(s.NoBodyDetection);
    EXPECT_FALSE(s.OpenAfterSave);
    EXPECT_FALSE(s.GeometryStored);
    EXPECT_TRUE(s.CurrentProfile.isEmpty());
}

TEST_F(WindowSettingsTest, WhatACloseWritesTheNextStartReads)
{
    TWindowSettings written;
    written.LoadPath = u"/data/bank.csv"_s;
    written.PayeeMapping = {u"ACME=Acme Corp"_s};
    written.CategoryMapping = {u"Food=Meals"_s, u"Fuel=Car"_s};
    written.PayeeMappingHeight = 200;
    written.NoBodyDetection = true;
    written.InputDateFormat = u"Y/M/D"_s;
    written.PayeeMemoDuplicate = false;
    written.Encoding = u"UTF8"_s;
    written.ShowDates = u"DD.MM.YYYY"_s;
    written.OpenAfterSave = true;
    written.CurrentProfile = u"MyBank"_s;
    written.FormTop = 10;
    written.FormLeft = 20;
    written.FormWidth = 900;
    written.FormHeight = 600;
    written.Maximized = true;
    written.ReviewColumns.Shown = {u"Class"_s};
    written.ReviewColumns.Hidden = {u"Memo"_s, u"Name (Payee/r)"_s};
    // The read-back below goes through the same storage object that Write used.
    ASSERT_TRUE(written.Write(store));

    const TWindowSettings read = TWindowSettings::Read(store);
    EXPECT_EQ(read.LoadPath, written.LoadPath);
    EXPECT_EQ(read.PayeeMapping, written.PayeeMapping);
    EXPECT_EQ(read.CategoryMapping, written.CategoryMapping);
    EXPECT_EQ(read.PayeeMappingHeight, 200);
    EXPECT_TRUE(read.NoBodyDetection);
    EXPECT_EQ(read.InputDateFormat, u"Y/M/D"_s);
    EXPECT_FALSE(read.PayeeMemoDuplicate);
    EXPECT_EQ(read.ShowDates, u"DD.MM.YYYY"_s);
    EXPECT_TRUE(read.OpenAfterSave);
    EXPECT_EQ(read.CurrentProfile, u"MyBank"_s);
    EXPECT_TRUE(read.GeometryStored);
    EXPECT_EQ(read.FormWidth, 900);
    EXPECT_EQ(read.Encoding, u"UTF8"_s);
    EXPECT_TRUE(read.Maximized);
    EXPECT_EQ(read.ReviewColumns.Shown, written.ReviewColumns.Shown);
    EXPECT_EQ(read.ReviewColumns.Hidden, written.ReviewColumns.Hidden);
    EXPECT_FALSE(store.ValueStored(u"savepath"_s)) << "an empty path is not written";

    // Writing again with the profile cleared must remove the key that the first write stored.
    written.CurrentProfile.clear();
    ASSERT_TRUE(written.Write(store));
    EXPECT_FALSE(store.ValueStored(u"CurrentProfile"_s)) << "[auto] deletes the key";
}

// Files of earlier versions stored the encoding under "encoding" only; the
// key written now wins where both exist.
TEST_F(WindowSettingsTest, TheEncodingIsReadFromTheKeyItIsWrittenTo)
{
    // With only the old key present, its value is used; once inputencoding is written, that key
    // takes over.
    store.WriteString(u"encoding"_s, u"Polish"_s);
    EXPECT_EQ(TWindowSettings::Read(store).Encoding, u"Polish"_s);
    store.WriteString(u"inputencoding"_s, u"Hebrew"_s);
    EXPECT_EQ(TWindowSettings::Read(store).Encoding, u"Hebrew"_s);
}

TEST_F(WindowSettingsTest, TheStoredProfileIsSelectedOnlyWhenItsFileExists)
{
    // The profile file is written directly so that UpdateProfileList finds MyBank.
    WriteFileBytes(session.ProfilePath(u"MyBank"_s), "DATE=Date\r\n");
    session.UpdateProfileList();
    struct Case
    {
        QString stored;
        QString selected;
        const char *rule;
    };
    const Case cases[] = {
        {u"MyBank"_s, u"MyBank"_s, "an existing profile"},
        {u"Gone"_s, QString(), "a profile whose file is gone gives entry 0"},
        {QString(), QString(), "nothing stored"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        TWindowSettings s;
        s.CurrentProfile = c.stored;
        s.InputDateFormat = u"D/M/Y"_s;
        s.ShowDates = u"YYYY-MM-DD"_s;
        // ApplyTo also sets the date formats, which are checked after the loop.
        s.ApplyTo(session);
        EXPECT_EQ(session.CurrentProfileName(), c.selected);
        // Index 0 is the entry used when no profile is selected; MyBank, the only profile file,
        // sits at index 1.
        EXPECT_EQ(session.ProfileIndex(), c.selected.isEmpty() ? 0 : 1);
    }
    EXPECT_EQ(session.Options.InputDateFormat, u"D/M/Y"_s);
    TParsedTransaction t;
    t.SetDate(45306); // 2024-01-15
    // Column 1 of the review shows the date in the ShowDates format applied above.
    EXPECT_EQ(ReviewCellText(t, 1), u"2024-01-15"_s) << "the view date format follows";
}

TEST_F(WindowSettingsTest, TakingFromASessionDropsIncompleteGridRows)
{
    // The second row has no replacement, so it is left out; the kept row is written as key=value.
    session.PayeeMapping.Rows = {{u"ACME"_s, u"Acme"_s}, {u"Half"_s, QString()}};
    session.Options.NoBodyDetection = true;
    TWindowSettings s;
    s.TakeFrom(session);
    EXPECT_EQ(s.PayeeMapping, QStringList{u"ACME=Acme"_s});
    EXPECT_TRUE(s.NoBodyDetection);
    EXPECT_TRUE(s.CurrentProfile.isEmpty());
}

TEST_F(WindowSettingsTest, TheFirstRunIsMarkedOnce)
{
    // The first call stores the installed day and returns true; the second call finds it stored
    // and returns false.
    EXPECT_TRUE(MarkFirstRun(store));
    EXPECT_GT(store.ReadInteger(u"installed"_s, 0), 40000) << "a day count since 1899-12-30";
    EXPECT_FALSE(MarkFirstRun(store));
}
