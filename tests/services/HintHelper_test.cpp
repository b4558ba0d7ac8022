/*
 * Tests THintHelper::GetHint, which turns a control name into hint text. The first test checks
 * which table row decides for a range of control names and that none of them yields a button link.
 * The second test checks two things: a hint whose text is not a window text, and that GetHint
 * returns the current text of its key, so a replaced text shows until ResetWindowTexts restores
 * the defaults.
 */
#include "services/HintHelper.h"
#include "services/WindowTexts.h"

#include <gtest/gtest.h>

// The first row of the hint table whose words occur in the control name
// decides; "Currency" stops the search with no hint.
TEST(HintHelper, FirstMatchingRowGivesTheHint)
{
    const struct
    {
        const char *name;
        int key; // 0: no hint
        const char *rule;
    } cases[] = {
        {"", 0, "an empty name has no hint"},
        {"ckNoBodyDetection", txHintNoBodyDetection, "a check box named after its option"},
        {"InputEncoding", txHintEncoding, "the word anywhere in the name"},
        {"rgFieldSeparator", txHintFieldSeparator, "radio group"},
        {"cbInputDateFormat", txHintDateFormat, "combo box"},
        {"btAmountSign", txHintAmountSign, "the Change + / - button"},
        {"edAccountTypeBalance", txHintAccountType, "the earlier row wins over Balance"},
        {"CurrencyTarget", 0, "Currency stops before the later Target row"},
        {"edAccountNumber", txHintAccountNumber, "first word of a two-word row"},
        {"lvImport", 0, "no row matches"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        // The expected hint is looked up through WindowText at run time, so the check follows
        // whatever texts are current.
        const THintPackage hint = THintHelper::GetHint(QString::fromLatin1(c.name), QStringLiteral("Quirlon"));
        EXPECT_EQ(hint.Hint, c.key ? WindowText(c.key) : QString());
        EXPECT_TRUE(hint.ButtonURL.isEmpty());
    }
}

TEST(HintHelper, TextsWithoutKeysAndTranslatedTexts)
{
    // The PDFLIBRARY hint comes from a fixed English text rather than a keyed window text.
    EXPECT_TRUE(THintHelper::GetHint(QStringLiteral("PDFLIBRARY"), {}).Hint.startsWith(QStringLiteral("Try a different library")));
    // Replacing the keyed text changes what GetHint returns for the same control name.
    ReplaceWindowText(txHintNoBodyDetection, QStringLiteral("Datei wie sie ist lesen"));
    EXPECT_EQ(THintHelper::GetHint(QStringLiteral("ckNoBodyDetection"), {}).Hint, QStringLiteral("Datei wie sie ist lesen"));
    // The default texts are restored so the following check, and later tests, see the English hint
    // again.
    ResetWindowTexts();
    EXPECT_TRUE(THintHelper::GetHint(QStringLiteral("ckNoBodyDetection"), {}).Hint.startsWith(QStringLiteral("Some CSV files")));
}
