/*
 * Runs one parameterized suite per language from BuiltInLanguages. Each run loads that language
 * into its own translator and first confirms it came from the built-in resources. Sections are
 * read back as key=text lines through ParseLanguageEntry into maps ordered by key, and compared
 * with the English texts of kTranslatedSections. The checks cover the key sets, empty and repeated
 * entries, placeholders, '&' accelerators, and clashes inside the menus of kMenuGroups. One plain
 * test checks that every English text itself survives the key=text format.
 */
#include "services/TranslationKeys.h"
#include "services/translator.h"
#include "services/translator_file.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Every built-in language file against the key table: complete, nothing
// unknown, and each text fit to stand where its English one stands.

namespace {

// Menus whose commands share one accelerator space: the menu bar and each menu.
const QMap<QString, QList<uint16_t>> kMenuGroups = {
    {u"menu bar"_s, {10029, 10033, 10036, 10038}},
    {u"File"_s, {10030, 10031, 10437, 19405, 19406, 19407, 10032}},
    {u"Edit"_s, {19017}},
    {u"Language"_s, {10037, 10048}},
    {u"Help"_s, {10040, 10046, 10039}},
};

// The explicit length means the view does not need a terminating null.
QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds a map from key to English text for one section. A key repeated in the table keeps its
// last text here; uniqueness of the table is checked separately by TranslationKeys.
QMap<uint16_t, QString> englishTexts(const TTranslationSection &section)
{
    QMap<uint16_t, QString> texts;
    for (const TTranslationText &t : section.Texts)
        texts.insert(t.Key, toQString(t.English));
    return texts;
}

// A section's entries by key; a key given twice is reported.
QMap<uint16_t, QString> entriesOf(TTessalyTranslator &translator, const QString &section, QStringList &duplicates)
{
    // A key seen before is recorded in duplicates and then overwritten, so the map holds the last
    // text given for it.
    QMap<uint16_t, QString> entries;
    const QStringList lines = translator.GetTranslateStrings(section);
    for (const QString &line : lines) {
        const TLanguageEntry entry = ParseLanguageEntry(line);
        if (entries.contains(entry.key))
            duplicates.append(QString::number(entry.key));
        entries.insert(entry.key, entry.text);
    }
    return entries;
}

// The placeholders in their sorted order, as "%1 %2".
std::string placeholders(const QString &text)
{
    // Matches %s, %d and a positional %0 to %9. Sorting the matches lets two texts with the same
    // placeholders in a different order compare equal.
    static const QRegularExpression pattern(u"%[sd]|%[0-9]"_s);
    QStringList found;
    for (const QRegularExpressionMatch &m : pattern.globalMatch(text))
        found.append(m.captured());
    found.sort();
    return found.join(u' ').toStdString();
}

// The letter after the single "&", or nothing.
QChar accelerator(const QString &text)
{
    const qsizetype at = text.indexOf(u'&');
    // Only the first '&' counts. A '&' at the very end yields a null QChar, and case folding makes
    // 'F' and 'f' the same accelerator.
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toCaseFolded() : QChar();
}

class BuiltInLanguageFile : public ::testing::TestWithParam<QString>
{
protected:
    TTessalyTranslator translator{u"QuirlonTest"_s};

    void SetUp() override
    {
        translator.SetLanguage(GetParam());
        // tlftResource confirms the language came from the built-in resources. A fatal failure in
        // SetUp keeps the test body from running at all.
        ASSERT_EQ(translator.GetTranslationType(), tlftResource);
    }
};

} // namespace

TEST_P(BuiltInLanguageFile, BeginsWithTheCredits)
{
    QStringList lines;
    translator.GetLanguageFile(GetParam(), lines);
    // Blank lines are removed first, so the credits header only has to be the first non-blank
    // line.
    lines.removeAll(QString());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), u"[credits]"_s);
    QStringList duplicates;
    const QMap<uint16_t, QString> credits = entriesOf(translator, toQString(kCreditsSection), duplicates);
    // The credits section must hold exactly the name and the contact keys; QMap returns its keys
    // sorted.
    EXPECT_EQ(credits.keys(), (QList<uint16_t>{kCreditsName, kCreditsContact}));
    EXPECT_FALSE(credits.value(kCreditsName).isEmpty());
    EXPECT_TRUE(credits.value(kCreditsContact).contains(u'@'));
}

TEST_P(BuiltInLanguageFile, HoldsEveryKeyTheWindowsReadAndNoOther)
{
    for (const TTranslationSection &section : kTranslatedSections) {
        const QString name = toQString(section.Name);
        SCOPED_TRACE(name.toStdString());
        const QMap<uint16_t, QString> english = englishTexts(section);
        QStringList duplicates;
        const QMap<uint16_t, QString> entries = entriesOf(translator, name, duplicates);
        QStringList missing;
        QStringList unknown;
        QStringList empty;
        // Keys in the table but not in the file are missing, keys in the file but not in the table
        // are unknown, and known keys with empty text are empty. All four lists are filled before
        // reporting, so one failure shows every bad key of the section.
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            if (!entries.contains(it.key()))
                missing.append(QString::number(it.key()));
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            if (!english.contains(it.key()))
                unknown.append(QString::number(it.key()));
            else if (it.value().isEmpty())
                empty.append(QString::number(it.key()));
        }
        EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(u", "_s).toStdString();
        EXPECT_TRUE(unknown.isEmpty()) << "unknown: " << unknown.join(u", "_s).toStdString();
        EXPECT_TRUE(empty.isEmpty()) << "empty: " << empty.join(u", "_s).toStdString();
        EXPECT_TRUE(duplicates.isEmpty()) << "twice: " << duplicates.join(u", "_s).toStdString();
    }
}

TEST_P(BuiltInLanguageFile, PlaceholdersAndAcceleratorsMatchTheEnglishTexts)
{
    for (const TTranslationSection &section : kTranslatedSections) {
        QStringList duplicates;
        const QMap<uint16_t, QString> entries = entriesOf(translator, toQString(section.Name), duplicates);
        for (const TTranslationText &t : section.Texts) {
            const QString english = toQString(t.English);
            const QString text = entries.value(t.Key);
            SCOPED_TRACE(QString::number(t.Key).toStdString() + ": " + text.toStdString());
            EXPECT_EQ(placeholders(text), placeholders(english));
            // The '&' counts must match, so a translation can neither add nor drop an accelerator.
            // Where one exists, it must mark a letter or a digit, not a blank or the end of the
            // text.
            EXPECT_EQ(text.count(u'&'), english.count(u'&'));
            if (english.contains(u'&')) {
                EXPECT_TRUE(accelerator(text).isLetterOrNumber());
            }
        }
    }
}

TEST_P(BuiltInLanguageFile, AcceleratorsAreUniqueWithinEachMenu)
{
    QStringList duplicates;
    const QMap<uint16_t, QString> entries = entriesOf(translator, toQString(kMainWindowSection), duplicates);
    // Accelerators must be unique only within one group; a letter may repeat across groups. A text
    // without '&' gives a null QChar, so two such texts in one group also count as a clash.
    for (auto group = kMenuGroups.cbegin(); group != kMenuGroups.cend(); ++group) {
        QMap<QChar, uint16_t> taken;
        for (const uint16_t key : group.value()) {
            const QChar letter = accelerator(entries.value(key));
            EXPECT_FALSE(taken.contains(letter))
                << group.key().toStdString() << ": " << key << " and " << taken.value(letter) << " share "
                << QString(letter).toStdString();
            taken.insert(letter, key);
        }
    }
}

// Test names use the language code with '-' turned into '_', because gtest names allow only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllLanguages, BuiltInLanguageFile, ::testing::ValuesIn(BuiltInLanguages().toList()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });

// Each English text is written as a file line, key=text, and parsed back; it must return
// unchanged. So no English text may have blanks at its ends, look like a section header, or carry
// more than one '&'. Keys must be unique across all sections, and each menu group may name only
// keys from the table.
TEST(TranslationKeys, EveryEnglishTextSurvivesTheFileFormat)
{
    QSet<uint16_t> keys;
    for (const TTranslationSection &section : kTranslatedSections) {
        for (const TTranslationText &t : section.Texts) {
            const QString english = toQString(t.English);
            SCOPED_TRACE(QString::number(t.Key).toStdString());
            EXPECT_FALSE(keys.contains(t.Key)) << "keys are unique across the windows";
            keys.insert(t.Key);
            const TLanguageEntry entry = ParseLanguageEntry(QString::number(t.Key) + u'=' + english);
            EXPECT_EQ(entry.key, t.Key);
            EXPECT_EQ(entry.text, english) << "no blanks at the ends";
            EXPECT_FALSE(IsSectionHeader(english));
            EXPECT_LE(english.count(u'&'), 1);
        }
    }
    for (auto group = kMenuGroups.cbegin(); group != kMenuGroups.cend(); ++group)
        for (const uint16_t key : group.value())
            EXPECT_TRUE(keys.contains(key)) << group.key().toStdString() << " lists unknown key " << key;
}
