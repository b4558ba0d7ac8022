/*
 * Checks that control characters in terminal text are shown as visible escapes while every other
 * character passes through unchanged. It also checks that HasControlCharacters is true exactly for
 * the texts that escaping would change. VisibleMessage is checked to keep line breaks while it
 * shows the other controls.
 */
#include "services/TerminalText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TerminalText, ControlCharactersBecomeVisibleEscapes)
{
    struct Case
    {
        QString text;
        TTabs tabs;
        QString expected;
        const char *rule;
    };
    const Case cases[] = {
        {u"Caf\u00e9 \u0411\u0430\u043d\u043a C:\\path"_s, TTabs::Escape, u"Caf\u00e9 \u0411\u0430\u043d\u043a C:\\path"_s,
         "letters of any script and backslashes stay"},
        {u"\x1b[31mred\x1b[0m"_s, TTabs::Escape, u"\\x1B[31mred\\x1B[0m"_s, "an escape sequence shows"},
        {u"a\tb\nc\rd"_s, TTabs::Escape, u"a\\tb\\nc\\rd"_s, "TAB, LF and CR by their short names"},
        {u"a\tb\x07"_s, TTabs::Keep, u"a\tb\\x07"_s, "TAB kept where asked, the bell not"},
        {QString(u"\0x"_s), TTabs::Escape, u"\\x00x"_s, "NUL"},
        {u"\x7f\u0085\u009b\u00a0"_s, TTabs::Escape, u"\\x7F\\x85\\x9B\u00a0"_s,
         "DEL and the C1 controls, not the no-break space after them"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(VisibleControls(c.text, c.tabs).toStdString(), c.expected.toStdString());
        // A text needs escaping exactly when VisibleControls changes it, so the expected string
        // also gives the expected answer here.
        EXPECT_EQ(HasControlCharacters(c.text, c.tabs), c.text != c.expected);
    }
}

TEST(TerminalText, MessagesKeepTheirLinesAndShowTheRest)
{
    // CRLF comes out as a plain LF and the final LF stays, while a lone CR and the TAB become
    // escapes.
    EXPECT_EQ(VisibleMessage(u"Skipped a\rb.csv.\r\nNo input\tfile found.\n"_s),
              u"Skipped a\\rb.csv.\nNo input\\tfile found.\n"_s);
}
