/*
 * Escapes control characters so text from files can be printed on a terminal without acting on it.
 * HasControlCharacters applies the same isControl test that VisibleControls uses, and
 * VisibleControls returns the text unchanged when nothing needs escaping. VisibleMessage splits
 * the text at line breaks first, so the breaks between lines stay real LFs.
 */
#include "services/TerminalText.h"

#include <QStringList>

namespace {

bool isControl(char16_t c, TTabs tabs)
{
    if (c == u'\t')
        return tabs == TTabs::Escape;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void appendEscape(QString &out, char16_t c)
{
    switch (c) {
    case u'\t': out += QStringLiteral("\\t"); return;
    case u'\n': out += QStringLiteral("\\n"); return;
    case u'\r': out += QStringLiteral("\\r"); return;
    default: break;
    }
    // Any other code becomes two upper-case hex digits, padded: U+0007 gives "\x07".
    out += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
}

} // namespace

bool HasControlCharacters(const QString &text, TTabs tabs)
{
    for (const QChar c : text)
        if (isControl(c.unicode(), tabs))
            return true;
    return false;
}

QString VisibleControls(const QString &text, TTabs tabs)
{
    if (!HasControlCharacters(text, tabs))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (isControl(c.unicode(), tabs))
            appendEscape(out, c.unicode());
        else
            out += c;
    }
    return out;
}

QString VisibleMessage(const QString &text)
{
    // CR LF is folded to LF before the split, so no "\r" is left at each line end. A lone CR stays
    // inside its line and is escaped there.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (QString &line : lines)
        line = VisibleControls(line);
    return lines.join(u'\n');
}
