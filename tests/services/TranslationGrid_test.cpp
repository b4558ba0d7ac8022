/*
 * Follows a language file into editing rows and back into a file. BuildTranslationRows pairs each
 * target line with the reference text of the same name. TTranslationGridModel lets only entry
 * translations change and cleans what is typed. TranslationFileLines turns the rows back into
 * lines, and WriteLanguageFile stores them. A fixture puts a temporary folder in front of the
 * translator's search path to check three things: loading a target, falling back to a base
 * language, and a saved file taking over from the built-in one when the language is next set.
 */
#include "services/TranslationGrid.h"

#include "services/translator.h"
#include "services/translator_file.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "original | translation" per row, "#" before a fixed row.
std::string render(const QList<TTranslationRow> &rows)
{
    QStringList parts;
    for (const TTranslationRow &row : rows)
        parts.append((row.editable ? QString() : u"#"_s) + row.original + u" | "_s + row.translation);
    // Rows are joined with LF into a std::string, so gtest prints a readable difference on
    // failure.
    return parts.join(u"\n"_s).toStdString();
}

QString textOf(TTessalyTranslator &translator, const QString &section, uint16_t key)
{
    // Returns the text of the first line in the section whose parsed key matches, or an empty
    // string when none does.
    for (const QString &line : translator.GetTranslateStrings(section)) {
        const TLanguageEntry entry = ParseLanguageEntry(line);
        if (entry.key == key)
            return entry.text;
    }
    return QString();
}

int rowOfName(const QList<TTranslationRow> &rows, const QString &name)
{
    // Rows are matched by name, the key part of the line, so a test finds an entry whatever the
    // file order; the result is -1 when the name is absent.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return int(i);
    return -1;
}

} // namespace

TEST(TranslationGrid, EveryTargetLineBesideTheTextItTranslates)
{
    struct Case
    {
        const char *name;
        QStringList reference;
        QStringList target;
        const char *rows;
    };
    // Each case pins one rule. In the first case the target lists 10015 before 10003, and each row
    // still takes the reference text of its own name; the blank line and both headers become fixed
    // rows in the target's places.
    const Case cases[] = {
        {"each entry beside the reference text of its name, headers and blank lines fixed in their places",
         {u"[credits]"_s, u"1=Name"_s, u"[TfmMain]"_s, u"10003=Browse"_s, u"10015=Transactions"_s},
         {u"[credits]"_s, u"1=Jan"_s, u""_s, u"[TfmMain]"_s, u"10015=Buchungen"_s, u"10003=Suchen"_s},
         "#[credits] | \nName | Jan\n# | \n#[TfmMain] | \nTransactions | Buchungen\nBrowse | Suchen"},
        {"names compare without case and without the blanks around them",
         {u"Key = Reference"_s}, {u"key=Own"_s}, "Reference | Own"},
        {"the first reference line of a name counts", {u"1=first"_s, u"1=second"_s}, {u"1=x"_s}, "first | x"},
        {"a name the reference lacks shows the target's own first text",
         {u"1=one"_s}, {u"2=zwei"_s, u"2=deux"_s}, "zwei | zwei\nzwei | deux"},
        {"an empty reference text falls back to the target's own", {u"1="_s}, {u"1=eins"_s}, "eins | eins"},
        {"a [ makes a line a header even with a =, as the translator reads it",
         {u"1=x"_s}, {u"1=Look [here]"_s}, "#1=Look [here] | "},
        {"a line without = is fixed", {}, {u"plain line"_s}, "#plain line | "},
        {"only the first = splits", {u"1=a=b"_s}, {u"1=c=d"_s}, "a=b | c=d"},
        {"no reference: every text beside itself", {}, {u"1=eins"_s, u"2=zwei"_s}, "eins | eins\nzwei | zwei"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In the "zwei"/"deux" case both rows show "zwei", the first target text of name 2,
        // because the reference has no name 2.
        EXPECT_EQ(render(BuildTranslationRows(c.reference, c.target)), c.rows);
    }
}

TEST(TranslationGrid, GridAcceptsEditsOfEntryTextsOnly)
{
    TTranslationGridModel grid;
    grid.SetRows(BuildTranslationRows({u"1=One"_s}, {u"[credits]"_s, u"1=Eins"_s}));
    int edited = 0;
    QObject::connect(&grid, &TTranslationGridModel::edited, [&edited] { ++edited; });
    // Row 0 is the [credits] header; row 1 is entry 1, with reference "One" and target "Eins".
    const QModelIndex header = grid.index(0, TTranslationGridModel::colTranslation);
    const QModelIndex original = grid.index(1, TTranslationGridModel::colOriginal);
    const QModelIndex translation = grid.index(1, TTranslationGridModel::colTranslation);

    EXPECT_FALSE(grid.flags(header) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(original) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.flags(translation) & Qt::ItemIsEditable);
    // setData returns false for the cells that the flags mark read-only, and emits no edited
    // signal.
    EXPECT_FALSE(grid.setData(header, u"x"_s));
    EXPECT_FALSE(grid.setData(original, u"x"_s));
    EXPECT_FALSE(grid.setData(translation, u"Eins"_s)) << "the same text is no edit";
    EXPECT_EQ(edited, 0);

    // The file holds one line per text, and a "[" would start a section.
    EXPECT_TRUE(grid.setData(translation, u"  Zwei\r\nZeilen [neu] "_s));
    EXPECT_EQ(edited, 1);
    // Blanks at both ends are trimmed, CR and LF each become one space (hence the two spaces), and
    // brackets turn into parentheses. The original column keeps the reference text.
    EXPECT_EQ(grid.data(translation).toString(), u"Zwei  Zeilen (neu)"_s);
    EXPECT_EQ(grid.data(original).toString(), u"One"_s);
    // After the edit, the file lines carry the cleaned text under the entry's name, and the header
    // line stays unchanged.
    EXPECT_EQ(TranslationFileLines(grid.Rows()), (QStringList{u"[credits]"_s, u"1=Zwei  Zeilen (neu)"_s}));
}

TEST(TranslationGrid, UnchangedLinesAreWrittenAsLoaded)
{
    const QStringList loaded = {u"[TfmMain]"_s, u"  10003 = Suchen "_s, u""_s, u"plain"_s, u"10015=Buchungen"_s};
    QList<TTranslationRow> rows = BuildTranslationRows({}, loaded);
    // Unedited rows give back their loaded line character for character, keeping the blanks around
    // 10003 and its =.
    EXPECT_EQ(TranslationFileLines(rows), loaded);
    rows[1].translation = u"Durchsuchen"_s;
    // Only rows marked edited are rebuilt as name=text, with the blanks around the name gone; all
    // other rows still come out exactly as loaded.
    rows[1].edited = true;
    EXPECT_EQ(TranslationFileLines(rows),
              (QStringList{u"[TfmMain]"_s, u"10003=Durchsuchen"_s, u""_s, u"plain"_s, u"10015=Buchungen"_s}));
}

TEST(TranslationGrid, WritesUtf8WithByteOrderMarkAndCrLfAtomically)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(u"de-de.lng"_s);
    QString error;
    // Each line, the last blank one included, ends in CRLF. The text is UTF-8, and the bytes start
    // with the byte order mark.
    ASSERT_TRUE(WriteLanguageFile(file, {u"[credits]"_s, u"1=Zoë"_s, u""_s}, &error)) << error.toStdString();
    EXPECT_EQ(ReadFileBytes(file), QByteArray("\xEF\xBB\xBF[credits]\r\n1=Zo\xC3\xAB\r\n\r\n"));

    const QString intoAFolder = folder.path();
    // A path that is a folder fails with an error text, and a path below a missing folder fails
    // too.
    EXPECT_FALSE(WriteLanguageFile(intoAFolder, {u"1=x"_s}, &error));
    EXPECT_FALSE(error.isEmpty());
    const QString missingFolder = folder.filePath(u"missing/de.lng"_s);
    EXPECT_FALSE(WriteLanguageFile(missingFolder, {u"1=x"_s}, &error));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("\xEF\xBB\xBF[credits]\r\n1=Zo\xC3\xAB\r\n\r\n"))
        << "a failed write touches no other file";
}

class TranslationSourceTest : public ::testing::Test
{
protected:
    QTemporaryDir makerFolder;
    // A fixed en_US locale keeps the starting language of these tests from depending on the
    // machine's locale.
    TTessalyTranslator translator{u"QuirlonTest"_s, QLocale(u"en_US"_s)};

    void SetUp() override
    {
        ASSERT_TRUE(makerFolder.isValid());
        // Putting the temporary folder first lets files written there be found ahead of the
        // built-in ones.
        translator.AddPathInFront(makerFolder.path());
    }
};

TEST_F(TranslationSourceTest, NewLanguageStartsFromTheBaseWithTheBaseTextInBothColumns)
{
    // The target de-at has no file, so the grid starts from the lines of de, the second language.
    // With de also as the reference, each entry shows the German text in both columns.
    const TTranslationSource source = LoadTranslationSource(translator, u"de"_s, u"de"_s, u"de-at"_s);
    QStringList german;
    translator.GetLanguageFile(u"de"_s, german);
    ASSERT_FALSE(german.isEmpty());
    EXPECT_EQ(source.gridLines, german);
    const QList<TTranslationRow> rows = BuildTranslationRows(source.referenceLines, source.gridLines);
    const int browse = rowOfName(rows, u"10003"_s);
    ASSERT_GE(browse, 0);
    EXPECT_EQ(rows[browse].original, u"Durchsuchen"_s);
    EXPECT_EQ(rows[browse].translation, u"Durchsuchen"_s);
}

TEST_F(TranslationSourceTest, ExistingTargetIsShownBesideTheReference)
{
    WriteFileBytes(makerFolder.filePath(u"xx.lng"_s), "[TfmMain]\n10003=Zoeken\n");
    // xx.lng in the front folder is the target, and its one entry sits beside the English
    // reference text of 10003.
    const TTranslationSource source = LoadTranslationSource(translator, u"en"_s, u"de"_s, u"xx"_s);
    EXPECT_EQ(render(BuildTranslationRows(source.referenceLines, source.gridLines)),
              "#[TfmMain] | \nBrowse | Zoeken");

    WriteFileBytes(makerFolder.filePath(u"empty.lng"_s), "");
    const TTranslationSource fromEmpty = LoadTranslationSource(translator, u"en"_s, u"de"_s, u"empty"_s);
    // The fallback is compared with the built-in German resource by its line count only.
    EXPECT_EQ(fromEmpty.gridLines.size(), ReadLanguageFileLines(u":/LNG_DE"_s).size())
        << "an empty target file starts from the base";

    // None of the three languages exists, so both line lists come back empty rather than failing.
    const TTranslationSource nothing = LoadTranslationSource(translator, u"zz"_s, u"zz"_s, u"zz-zz"_s);
    EXPECT_TRUE(nothing.referenceLines.isEmpty());
    EXPECT_TRUE(nothing.gridLines.isEmpty());
}

// Saved into the maker folder, the file is what the translator reads from then
// on for that language, over the built-in one.
TEST_F(TranslationSourceTest, SavedTranslationReadsBackAndOverridesTheBuiltInOne)
{
    const TTranslationSource source = LoadTranslationSource(translator, u"de"_s, u"de"_s, u"de"_s);
    TTranslationGridModel grid;
    grid.SetRows(BuildTranslationRows(source.referenceLines, source.gridLines));
    const int browse = rowOfName(grid.Rows(), u"10003"_s);
    const int load = rowOfName(grid.Rows(), u"32007"_s);
    ASSERT_GE(browse, 0);
    ASSERT_GE(load, 0);
    // One entry is changed through the grid, so only its row differs from the loaded lines when
    // saved.
    ASSERT_TRUE(grid.setData(grid.index(browse, TTranslationGridModel::colTranslation), u"Auswählen"_s));

    translator.SetLanguage(u"de"_s);
    const QString builtInCredits = textOf(translator, u"credits"_s, 1);
    ASSERT_FALSE(builtInCredits.isEmpty());
    // Before the save the translator reads de from its built-in resource; after the save it reads
    // de from the file.
    EXPECT_EQ(translator.GetTranslationType(u"de"_s), tlftResource);
    const QString file = translator.GetPathToWrite() + u"de.lng"_s;
    ASSERT_TRUE(WriteLanguageFile(file, TranslationFileLines(grid.Rows())));
    EXPECT_EQ(translator.GetTranslationType(u"de"_s), tlftFile);

    // The language is set again so that the translator reads the newly written file.
    translator.SetLanguage(u"de"_s);
    EXPECT_EQ(textOf(translator, u"TfmMain"_s, 10003), u"Auswählen"_s);
    EXPECT_EQ(textOf(translator, u"TfmSelfTranslate"_s, 32007), grid.Rows()[load].translation)
        << "the other sections stay under their headers";
    // The credits entry was not edited, so the saved file keeps the built-in text for it.
    EXPECT_EQ(textOf(translator, u"credits"_s, 1), builtInCredits);
    QStringList reread;
    translator.GetLanguageFile(u"de"_s, reread);
    // Reading the file back gives exactly the saved lines, without the byte order mark or line
    // ends.
    EXPECT_EQ(reread, TranslationFileLines(grid.Rows()));
}
