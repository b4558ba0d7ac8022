#include "source/TextFileReader.h"

#include "services/CodePage.h"
#include "source/LineSplitter.h"
#include "source/SourceMessages.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// ---- the encoding choice ---------------------------------------------------

struct TEncodingKeyword
{
    QStringView keyword;
    TTextEncoding encoding;
};

// Searched in this order in the upper-cased item text; the first hit decides.
constexpr TEncodingKeyword kEncodingKeywords[] = {
    {u"[AUTO]", TTextEncoding::Auto},       {u"UTF8", TTextEncoding::UTF8},
    {u"WEST", TTextEncoding::Western},      {u"UNICODE", TTextEncoding::Unicode},
    {u"HEBREW", TTextEncoding::Hebrew},     {u"JAPAN", TTextEncoding::Japanese},
    {u"POL", TTextEncoding::Polish},
};

// ---- decoding --------------------------------------------------------------

constexpr QChar kCopyrightSign = u'\u00A9';
// A single line longer than this, with its CR LF, is read again line-fed.
constexpr qsizetype kSingleLineLimit = 400;
constexpr qsizetype kLineBreakLength = 2;

enum class TLineBreaks { Any, LineFeedOnly };

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

// A NUL character ends the text.
QString untilNul(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // A mark inside the text stays a character, as the mark itself is
    // skipped (or not) by the callers.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless
                                         | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArrayView withoutBom(QByteArrayView bytes, const QByteArray &bom)
{
    return bytes.startsWith(bom) ? bytes.sliced(bom.size()) : bytes;
}

// An explicit encoding skips a byte-order mark of its own kind only.
QString decodeAs(TTextEncoding encoding, QByteArrayView bytes)
{
    switch (encoding) {
    case TTextEncoding::UTF8:
        return untilNul(decodeWith(QStringConverter::Utf8, withoutBom(bytes, kUtf8Bom)));
    case TTextEncoding::Unicode:
        return untilNul(decodeWith(QStringConverter::Utf16LE, withoutBom(bytes, kUtf16LeBom)));
    case TTextEncoding::Western:
        return untilNul(DecodeAnsi(bytes.toByteArray()));
    case TTextEncoding::Hebrew:
        return untilNul(DecodeCodePage(bytes.toByteArray(), 1255));
    case TTextEncoding::Japanese:
        return untilNul(DecodeCodePage(bytes.toByteArray(), 932));
    case TTextEncoding::Polish:
        return untilNul(DecodeCodePage(bytes.toByteArray(), 1250));
    case TTextEncoding::Auto:
    case TTextEncoding::None:
        break;
    }
    return QString();
}

struct TPlainText
{
    QString text;
    bool hadBom = false;
};

// Honours a byte-order mark, otherwise the regional 8-bit code page.
TPlainText decodePlain(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return {decodeAs(TTextEncoding::UTF8, bytes), true};
    if (bytes.startsWith(kUtf16LeBom))
        return {decodeAs(TTextEncoding::Unicode, bytes), true};
    if (bytes.startsWith(kUtf16BeBom))
        return {untilNul(decodeWith(QStringConverter::Utf16BE, bytes.sliced(kUtf16BeBom.size()))), true};
    return {decodeAs(TTextEncoding::Western, bytes), false};
}

QStringList splitLines(QStringView text, TLineBreaks breaks)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const bool lineFeed = c == u'\n';
        const bool carriageReturn = c == u'\r' && breaks == TLineBreaks::Any;
        if (!lineFeed && !carriageReturn)
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (carriageReturn && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start).toString());
    return lines;
}

bool hasCopyrightAfterFirstCharacter(const QString &text)
{
    return text.indexOf(kCopyrightSign) > 0;
}

// The automatic rule. A file with a byte-order mark says what it is, so its
// plain read is final: the re-reads below would garble it.
QStringList decodeAuto(QByteArrayView bytes)
{
    const TPlainText plain = decodePlain(bytes);
    if (plain.hadBom)
        return splitLines(plain.text, TLineBreaks::Any);

    // A second byte of a UTF-8 sequence reads as "©" in the western page.
    QStringList lines = hasCopyrightAfterFirstCharacter(plain.text)
                            ? splitLines(decodeAs(TTextEncoding::UTF8, bytes), TLineBreaks::Any)
                            : splitLines(plain.text, TLineBreaks::Any);
    if (lines.size() != 1 || lines.first().size() + kLineBreakLength <= kSingleLineLimit)
        return lines;

    // The plain read again, now split at LF only, decides between the wide
    // encodings; its text is the plain text above.
    const TTextEncoding wide = hasCopyrightAfterFirstCharacter(plain.text) ? TTextEncoding::UTF8
                                                                           : TTextEncoding::Unicode;
    return splitLines(decodeAs(wide, bytes), TLineBreaks::LineFeedOnly);
}

// ---- .TXT columns ------------------------------------------------------------

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Replaces the space that starts each hit of pattern by a TAB when a word
// character stands before it.
bool tabAtHits(QString &line, QStringView pattern)
{
    bool changed = false;
    qsizetype hit = line.indexOf(pattern);
    while (hit >= 0) {
        if (hit > 0 && !isSpaceOrTab(line[hit - 1])) {
            line[hit] = u'\t';
            changed = true;
            hit = line.indexOf(pattern, hit + 2);
        } else {
            hit = line.indexOf(pattern, hit + 1);
        }
    }
    return changed;
}

} // namespace

const QStringList &InputEncodingNames()
{
    static const QStringList names{u"[auto]"_s, u"Western (ANSI)"_s, u"UTF8"_s, u"Unicode"_s,
                                   u"Polish"_s, u"Hebrew"_s,         u"Japanese"_s};
    return names;
}

TTextEncoding EncodingFromChoice(const QString &encodingChoice)
{
    const QString upper = encodingChoice.toUpper();
    for (const TEncodingKeyword &entry : kEncodingKeywords)
        if (upper.contains(entry.keyword))
            return entry.encoding;
    return TTextEncoding::None;
}

QStringList DecodeTextLines(const QByteArray &bytes, TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::None:
        return QStringList();
    case TTextEncoding::Auto:
        return decodeAuto(bytes);
    default:
        return splitLines(decodeAs(encoding, bytes), TLineBreaks::Any);
    }
}

void ConvertSpaceColumnsToTabs(QStringList &lines)
{
    for (QString &line : lines) {
        if (line.contains(u'\t') || !line.contains(u' '))
            continue;
        QString converted = line;
        const bool columns = tabAtHits(converted, u"  ");
        const bool dollars = tabAtHits(converted, u" $");
        if (columns || dollars)
            line = std::move(converted);
    }
}

bool ReadTextFileLines(const QString &fileName, const QString &encodingChoice, QStringList &lines,
                       QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = MsgCannotOpenFile;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = MsgCannotOpenFile;
        return false;
    }
    QStringList read = DecodeTextLines(bytes, EncodingFromChoice(encodingChoice));
    JoinQuotedLines(read);
    DropLeadingBlankLines(read);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const bool isTxt = dot >= 0 && !fileName.mid(dot).contains(u'/')
                       && fileName.mid(dot).toUpper() == u".TXT"_s;
    if (isTxt)
        ConvertSpaceColumnsToTabs(read);
    lines = std::move(read);
    error.clear();
    return true;
}
