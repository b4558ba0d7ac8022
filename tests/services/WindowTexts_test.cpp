/*
 * Covers the table of window texts: the built-in English by key, an empty result for an unknown
 * key, and replacement with a translation while the built-in English stays reachable.
 */
#include "services/WindowTexts.h"

#include <gtest/gtest.h>

// The keys the language files number keep their English texts exactly.
TEST(WindowTexts, BuiltInEnglishByKey)
{
    const struct
    {
        int key;
        const char *text;
    } cases[] = {
        {10003, "Browse"},
        {10043, "Select a file with transactions"},
        {10044, "Save data to..."},
        {10211, "Type a file name here or browse and load..."},
        {10205, "Change + / -"},
        {10409, "Tab"},
        {10421, "auto"},
        {10436, "Convert"},
        {10038, "&Help"},
        {10046, "&Check For Updates..."},
        {10204, "Clipboard appears to be empty. Please your data to clipboard first"},
        {10461, "Hover your mouse over things that are not clear. Visit Help page to see a brief introduction about how "
                "the process works"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Texts are compared exactly, with their & markers included.
        EXPECT_EQ(WindowText(c.key), QString::fromLatin1(c.text));
    }
    EXPECT_FALSE(HasWindowText(10001));
    EXPECT_TRUE(WindowText(10001).isEmpty());
}

// A translation replaces a text, engine messages find their translation,
// and an empty value or a reset brings the English back.
TEST(WindowTexts, TranslationReplacesAndResets)
{
    const QString english = WindowText(txNoTransactions);
    ReplaceWindowText(txNoTransactions, QStringLiteral("Keine Buchungen gefunden."));
    EXPECT_EQ(WindowText(txNoTransactions), QStringLiteral("Keine Buchungen gefunden."));
    EXPECT_EQ(BuiltInWindowText(txNoTransactions), english);
    // WindowMessage looks a text up by its built-in English and returns the current translation; a
    // text that no key holds passes through unchanged.
    EXPECT_EQ(WindowMessage(english), QStringLiteral("Keine Buchungen gefunden."));
    EXPECT_EQ(WindowMessage(QStringLiteral("Some other engine text")), QStringLiteral("Some other engine text"));
    // An empty replacement restores the English instead of showing nothing.
    ReplaceWindowText(txNoTransactions, QString());
    EXPECT_EQ(WindowText(txNoTransactions), english);
    ReplaceWindowText(txBrowse, QStringLiteral("Durchsuchen"));
    // ResetWindowTexts drops every replacement at once.
    ResetWindowTexts();
    EXPECT_EQ(WindowText(txBrowse), QStringLiteral("Browse"));
}
