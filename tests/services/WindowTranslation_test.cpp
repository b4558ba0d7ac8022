/*
 * Ensures that the main window's language section drives the shared text tables: window texts,
 * transaction column names, right-aligned columns and hints. TTextFeeder passes each entry to
 * ApplyMainWindowText and then calls MainWindowTextsApplied. The fixture resets the tables before
 * and after each test because they are shared and outlive a single test.
 */
#include "services/WindowTranslation.h"

#include "services/HintHelper.h"
#include "services/TranslationKeys.h"
#include "services/WindowTexts.h"
#include "services/translator.h"
#include "transactions/ColumnNames.h"
#include "transactions/ParsedTransactionView.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Review list columns (the transaction table's order).
constexpr int kDateColumn = 1;
constexpr int kDebitColumn = 7;

QString toQString(std::u16string_view text)
{
    // The view's length is passed explicitly, so the text needs no terminating NUL.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QMap<uint16_t, QString> mainWindowEnglish()
{
    QMap<uint16_t, QString> texts;
    // The map holds the English text of each key in the language-file table, sorted by key; a
    // repeated key keeps its last text.
    for (const TTranslationText &t : kMainWindowTexts)
        texts.insert(t.Key, toQString(t.English));
    return texts;
}

// Feeds the main window's section of a language into the shared tables, as
// the windows do.
class TTextFeeder : public ITranslatable
{
public:
    // Each entry of the section named below arrives here, and PostTranslate follows, in the same
    // order the English test uses by hand.
    void Translate(uint16_t iKey, const QString &value) override { ApplyMainWindowText(iKey, value); }
    QString GetTranslateSectionName() const override { return MainWindowSectionName(); }
    void PostTranslate() override { MainWindowTextsApplied(); }
};

class WindowTranslationTest : public ::testing::Test
{
protected:
    TTessalyTranslator translator{u"QuirlonTest"_s};
    TTextFeeder feeder;

    // Resetting at both ends keeps one test's language out of the next.
    void SetUp() override { ResetMainWindowTexts(); }
    void TearDown() override { ResetMainWindowTexts(); }

    void switchTo(const QString &language)
    {
        // SetLanguage loads the language, and Translate then hands its section to the feeder.
        translator.SetLanguage(language);
        translator.Translate(&feeder);
    }
};

} // namespace

// The windows read exactly the keys the language files carry, with the same
// English: a key only one side knows is a text that never changes language.
TEST(WindowTranslationKeys, WindowTextsAndTheLanguageFileKeysAgree)
{
    const QMap<uint16_t, QString> english = mainWindowEnglish();
    const QList<uint16_t> read = MainWindowTextKeys();
    QStringList notInFiles;
    // The key lists are compared in both directions, so a key that is read but never translated
    // and a key that is translated but never read are both reported.
    for (const uint16_t key : read)
        if (!english.contains(key))
            notInFiles.append(QString::number(key));
    QStringList notRead;
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        if (!read.contains(it.key()))
            notRead.append(QString::number(it.key()));
    EXPECT_TRUE(notInFiles.isEmpty()) << "read but not in the files: " << notInFiles.join(u", "_s).toStdString();
    EXPECT_TRUE(notRead.isEmpty()) << "in the files but read by no window: " << notRead.join(u", "_s).toStdString();

    // The built-in English of every window text key must also match the file's English for that
    // key.
    for (const int key : WindowTextKeys()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(BuiltInWindowText(key), english.value(uint16_t(key)));
    }
}

// Applying the English texts of the files changes no text and no column name:
// each column key holds its own column's name.
TEST_F(WindowTranslationTest, EnglishFileLeavesEveryTextAsBuilt)
{
    const QStringList header = TParsedTransactionView::Header();
    const QStringList right = TParsedTransactionView::RightColumns();
    const QMap<uint16_t, QString> english = mainWindowEnglish();
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        ApplyMainWindowText(it.key(), it.value());
    MainWindowTextsApplied();
    EXPECT_EQ(TParsedTransactionView::Header(), header);
    EXPECT_EQ(TParsedTransactionView::RightColumns(), right);
    // A default-constructed TColumnNames holds the built-in column names to compare with.
    const TColumnNames defaults;
    EXPECT_EQ(ColumnNames().CheckNumber, defaults.CheckNumber);
    EXPECT_EQ(ColumnNames().Quantity, defaults.Quantity);
    EXPECT_EQ(ColumnNames().SettleDate, defaults.SettleDate);
    for (const int key : WindowTextKeys()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(WindowText(key), BuiltInWindowText(key));
    }
}

// A language reaches captions, column headers (and what aligns by them) and
// hints; English again restores them all.
TEST_F(WindowTranslationTest, SwitchingLanguageRenamesTextsColumnsAndHints)
{
    const struct
    {
        const char *language;
        QString browse;
        QString date;
        QString debit;
        QString parseAsIsHintStart;
    } cases[] = {
        {"de", u"Durchsuchen"_s, u"Datum"_s, u"Soll"_s, u"Manche CSV-Dateien"_s},
        {"pl", u"Przeglądaj"_s, u"Data"_s, u"Wn"_s, u"Niektóre pliki CSV"_s},
        {"en", u"Browse"_s, u"Date"_s, u"Debit"_s, u"Some CSV files"_s},
    };
    // en comes last, so the loop also checks that English restores every text after pl.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        switchTo(QString::fromLatin1(c.language));
        EXPECT_EQ(WindowText(txBrowse), c.browse);
        EXPECT_EQ(TParsedTransactionView::Header().at(kDateColumn), c.date);
        EXPECT_EQ(TParsedTransactionView::Header().at(kDebitColumn), c.debit);
        // The right-aligned columns follow the translated debit name, so a renamed column keeps
        // its alignment.
        EXPECT_TRUE(TParsedTransactionView::RightColumns().contains(c.debit));
        const QString hint = THintHelper::GetHint(u"ckNoBodyDetection"_s, u"Quirlon"_s).Hint;
        // The check box's hint is the translated window text, so hints change language along with
        // the captions.
        EXPECT_EQ(hint, WindowText(txHintNoBodyDetection));
        EXPECT_TRUE(hint.startsWith(c.parseAsIsHintStart)) << hint.toStdString();
    }
}

TEST_F(WindowTranslationTest, EmptyTextOrResetBringsTheEnglishBack)
{
    switchTo(u"ru"_s);
    ASSERT_NE(ColumnNames().Memo, u"Memo"_s);
    // Key 10023 names the Memo column, as the check below shows; an empty value brings back its
    // English name.
    ApplyMainWindowText(10023, QString());
    ApplyMainWindowText(txConvert, QString());
    EXPECT_EQ(ColumnNames().Memo, u"Memo"_s);
    EXPECT_EQ(WindowText(txConvert), u"Convert"_s);
    // Keys that were not emptied keep their Russian text; only the emptied ones revert.
    EXPECT_NE(WindowText(txBrowse), u"Browse"_s);

    // Key 1 is no window key, and applying it must not disturb the tables; the reset then restores
    // every text and header.
    ApplyMainWindowText(1, u"not a window key"_s);
    ResetMainWindowTexts();
    EXPECT_EQ(WindowText(txBrowse), u"Browse"_s);
    EXPECT_EQ(TParsedTransactionView::Header().at(kDebitColumn), u"Debit"_s);
}
