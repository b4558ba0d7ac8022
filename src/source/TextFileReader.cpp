#include "source/TextFileReader.h"

#include "services/CancelPoint.h"
#include "services/CodePage.h"
#include "services/RegionalSettings.h"
#include "source/EncodingGuess.h"
#include "source/LineSplitter.h"
#include "source/SourceMessages.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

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

// Enough of the start of a file to tell UTF-16 by its NUL bytes.
constexpr qsizetype kWideSample = 4096;
// Fewer NULs than this say nothing about the encoding.
constexpr qsizetype kFewNuls = 4;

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

// Where a piece of at most `size` bytes ends so that no character is cut:
// at the first byte of a UTF-8 character, after a whole UTF-16 unit that is
// not the first half of a pair.
qsizetype pieceEnd(QStringConverter::Encoding encoding, QByteArrayView bytes, qsizetype size)
{
    if (size >= bytes.size())
        return bytes.size();
    if (encoding == QStringConverter::Utf8) {
        qsizetype end = size;
        while (end > size - 3 && (uchar(bytes[end]) & 0xC0) == 0x80)
            --end;
        return end;
    }
    qsizetype end = size & ~qsizetype(1);
    const auto unitBefore = [&](qsizetype at) {
        const uchar first = uchar(bytes[at - 2]), second = uchar(bytes[at - 1]);
        return encoding == QStringConverter::Utf16BE ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };
    if (QChar::isHighSurrogate(unitBefore(end)))
        end -= 2;
    return end;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // A mark inside the text stays a character, as the mark itself is
    // skipped (or not) by the callers. In pieces, cut between characters,
    // so a cancelled load stops within one; the text is the same.
    constexpr qsizetype kPiece = qsizetype(4) << 20;
    QString text;
    text.reserve(encoding == QStringConverter::Utf8 ? bytes.size() : bytes.size() / 2);
    while (!bytes.isEmpty()) {
        if (!text.isEmpty() && CancelRequested())
            return {};
        const qsizetype end = pieceEnd(encoding, bytes, kPiece);
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless
                                             | QStringConverter::Flag::ConvertInitialBom);
        text += decoder.decode(bytes.first(end));
        bytes = bytes.sliced(end);
    }
    return text;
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

// The text of a file that starts with a byte-order mark, decoded as it says.
std::optional<QString> decodeMarked(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return decodeAs(TTextEncoding::UTF8, bytes);
    if (bytes.startsWith(kUtf16LeBom))
        return decodeAs(TTextEncoding::Unicode, bytes);
    if (bytes.startsWith(kUtf16BeBom))
        return untilNul(decodeWith(QStringConverter::Utf16BE, bytes.sliced(kUtf16BeBom.size())));
    return std::nullopt;
}

// Lines end at CR LF, lone CR and lone LF; each is appended to lines.
void appendLines(QStringView text, QStringList &lines)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const bool carriageReturn = c == u'\r';
        if (c != u'\n' && !carriageReturn)
            continue;
        if (CancelRequestedAt(lines.size()))
            return; // thrown away by the cancelled load
        lines.append(text.mid(start, i - start).toString());
        if (carriageReturn && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start).toString());
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    appendLines(text, lines);
    return lines;
}

// The same for bytes that are ASCII alone, each byte the character it is.
void appendAsciiLines(QByteArrayView bytes, QStringList &lines)
{
    const char *text = bytes.data();
    const qsizetype size = bytes.size();
    const auto add = [&](qsizetype from, qsizetype to) { lines.append(QLatin1StringView(text + from, to - from)); };
    qsizetype start = 0;
    while (start < size) {
        if (CancelRequestedAt(lines.size()))
            return; // thrown away by the cancelled load
        const void *feed = std::memchr(text + start, '\n', size_t(size - start));
        const qsizetype lineFeed = feed ? static_cast<const char *>(feed) - text : size;
        const void *carriage = std::memchr(text + start, '\r', size_t(lineFeed - start));
        if (!carriage) {
            add(start, lineFeed);
            start = lineFeed + 1;
            continue;
        }
        const qsizetype end = static_cast<const char *>(carriage) - text;
        add(start, end);
        start = end + 1 == lineFeed ? lineFeed + 1 : end + 1;
    }
}

bool hasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) >= 0x80; });
}

// Text in UTF-16 has a NUL beside nearly every ASCII character, always on the
// same side of its pair; 8-bit text has none, or scattered ones. Returns the
// byte order such NULs point at, or none.
std::optional<QStringConverter::Encoding> wideByteOrder(QByteArrayView bytes)
{
    const qsizetype pairs = qMin(bytes.size(), kWideSample) / 2;
    qsizetype oddNuls = 0;  // ASCII in little-endian order
    qsizetype evenNuls = 0; // ASCII in big-endian order
    for (qsizetype i = 0; i < pairs; ++i) {
        evenNuls += bytes[2 * i] == '\0' ? 1 : 0;
        oddNuls += bytes[2 * i + 1] == '\0' ? 1 : 0;
    }
    // In a quarter of the pairs at least (and more than a stray few), and on
    // the other side almost never.
    const auto clearly = [pairs](qsizetype side, qsizetype other) {
        return side >= kFewNuls && side * 4 >= pairs && other * 8 < side;
    };
    if (clearly(oddNuls, evenNuls))
        return QStringConverter::Utf16LE;
    if (clearly(evenNuls, oddNuls))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The automatic rule. A file with a byte-order mark says what it is. Without
// one the bytes decide: NULs in alternate places make UTF-16, valid UTF-8
// with multi-byte sequences makes UTF-8 (8-bit text almost never is valid
// UTF-8 by chance), and other text is read in the code page its bytes show,
// or else in the regional 8-bit code page.
QStringList decodeAuto(const QByteArray &bytes, QString *why)
{
    if (const auto marked = decodeMarked(bytes))
        return splitLines(*marked);
    if (const auto wide = wideByteOrder(bytes))
        return splitLines(untilNul(decodeWith(*wide, bytes)));
    // Only the text before a NUL is read, so only it has to be valid.
    const QByteArrayView text =
        QByteArrayView(bytes).first(std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin());
    if (!hasNonAscii(text))
        return splitLines(decodeAs(TTextEncoding::Western, bytes));
    if (text.isValidUtf8())
        return splitLines(decodeAs(TTextEncoding::UTF8, bytes));
    const TCodePageGuess guess = GuessCodePage(text);
    if (guess.CodePage == 0)
        return splitLines(decodeAs(TTextEncoding::Western, bytes));
    if (why)
        *why = guess.Why;
    return splitLines(untilNul(DecodeCodePage(bytes, guess.CodePage)));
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

QStringList DecodeTextLines(const QByteArray &bytes, TTextEncoding encoding, QString *encodingNote)
{
    switch (encoding) {
    case TTextEncoding::None:
        return QStringList();
    case TTextEncoding::Auto:
        return decodeAuto(bytes, encodingNote);
    default:
        return splitLines(decodeAs(encoding, bytes));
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

namespace {

// ---- reading a file a piece at a time --------------------------------------

// Bytes read at a time; a piece then runs on to the next line feed.
constexpr qint64 kPieceBytes = 1 << 20;

// A file's bytes as pieces that each end after a line feed (the last one at
// the end of the file). A line feed byte is a whole character in UTF-8 and
// in every 8-bit and multi-byte code page read here, so the pieces decode
// one by one into what the whole file decodes into, and no line is split.
class TFilePieces
{
public:
    explicit TFilePieces(QFile &file) : file(file) {}

    // The piece stays valid until the next call. The bytes are read into one
    // buffer that every piece reuses: a million-line file read in fresh
    // blocks has the allocator hand memory back and fault it in again.
    bool next(QByteArrayView &piece)
    {
        if (handed > 0) {
            std::memmove(buffer.data(), buffer.constData() + handed, size_t(filled - handed));
            filled -= handed;
            handed = 0;
        }
        while (!atEnd) {
            const qsizetype lineFeed = QByteArrayView(buffer.constData(), filled).lastIndexOf('\n');
            if (lineFeed >= 0 && filled >= kPieceBytes) {
                handed = lineFeed + 1;
                piece = QByteArrayView(buffer.constData(), handed);
                return true;
            }
            if (buffer.size() < filled + kPieceBytes)
                buffer.resize(filled + kPieceBytes);
            const qint64 read = file.read(buffer.data() + filled, kPieceBytes);
            failed = file.error() != QFileDevice::NoError;
            atEnd = read <= 0 || failed;
            filled += std::max<qint64>(read, 0);
        }
        handed = filled;
        piece = QByteArrayView(buffer.constData(), handed);
        return !piece.isEmpty();
    }

    bool failed = false;

private:
    QFile &file;
    QByteArray buffer;
    qsizetype filled = 0; // bytes read into buffer
    qsizetype handed = 0; // of them, the piece handed out last
    bool atEnd = false;
};

// What the automatic rule and the NUL rule need to know of the whole file,
// gathered piece by piece.
struct TFileFacts
{
    QByteArray start; // the first bytes: byte-order mark, UTF-16 NULs
    bool nul = false;
    bool nonAscii = false;
    bool validUtf8 = true;

    void add(QByteArrayView piece)
    {
        if (start.size() < kWideSample)
            start += piece.first(qMin(piece.size(), kWideSample - start.size()));
        nul = nul || piece.contains('\0');
        nonAscii = nonAscii || hasNonAscii(piece);
        validUtf8 = validUtf8 && piece.isValidUtf8();
    }
};

// The encoding the automatic rule picks when the file has no NUL byte and
// the rule needs no more than these facts: a UTF-8 mark, ASCII only, valid
// UTF-8. None for a UTF-16 file and for other 8-bit text, whose code page
// the whole of its bytes show.
std::optional<TTextEncoding> autoEncoding(const TFileFacts &facts)
{
    if (facts.start.startsWith(kUtf8Bom))
        return TTextEncoding::UTF8;
    if (facts.start.startsWith(kUtf16LeBom) || facts.start.startsWith(kUtf16BeBom) || wideByteOrder(facts.start))
        return std::nullopt;
    if (!facts.nonAscii)
        return TTextEncoding::Western;
    if (facts.validUtf8)
        return TTextEncoding::UTF8;
    return std::nullopt;
}

// A piece after the first keeps a byte-order mark it starts with as the
// character it is, as decoding the whole file would.
QString decodePiece(TTextEncoding encoding, QByteArrayView piece, bool first)
{
    if (encoding == TTextEncoding::UTF8 && !first)
        return decodeWith(QStringConverter::Utf8, piece);
    return decodeAs(encoding, piece);
}

// Appends the lines of each piece as decodePiece decodes it. Text of ASCII
// bytes alone, in an encoding that reads them as themselves, becomes lines
// straight from the bytes; UTF-8 is decoded into one buffer that every
// piece reuses. Either way no piece stands a second time as decoded text.
class TPieceLines
{
public:
    TPieceLines(TTextEncoding encoding, bool asciiOnly)
        : encoding(encoding), asciiAsItself(asciiOnly && keepsAscii(encoding))
    {
    }

    void add(QByteArrayView piece, bool first, QStringList &lines)
    {
        if (asciiAsItself) {
            appendAsciiLines(piece, lines);
        } else if (encoding == TTextEncoding::UTF8) {
            decodeUtf8(first ? withoutBom(piece, kUtf8Bom) : piece);
            appendLines(QStringView(buffer.constData(), decoded), lines);
        } else {
            appendLines(decodePiece(encoding, piece, first), lines);
        }
    }

private:
    static bool keepsAscii(TTextEncoding encoding)
    {
        switch (encoding) {
        case TTextEncoding::UTF8:
            return true;
        case TTextEncoding::Western:
            return CodePageKeepsAscii(RegionalSettings().AnsiCodePage);
        case TTextEncoding::Hebrew:
            return CodePageKeepsAscii(1255);
        case TTextEncoding::Polish:
            return CodePageKeepsAscii(1250);
        default:
            return false;
        }
    }

    // As decodeWith decodes a piece: a mark inside the text stays a character.
    void decodeUtf8(QByteArrayView bytes)
    {
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const qsizetype room = decoder.requiredSpace(bytes.size());
        if (buffer.size() < room)
            buffer.resize(room);
        decoded = decoder.appendToBuffer(buffer.data(), bytes) - buffer.constData();
    }

    TTextEncoding encoding;
    bool asciiAsItself;
    QString buffer;
    qsizetype decoded = 0;
};

// Reads the file twice, a piece at a time, so the file's bytes and its
// decoded text never stand whole beside the lines: first for what decides
// the encoding, then to decode. A file with a NUL byte (read up to it), in
// UTF-16 or in a code page its bytes show is read whole.
bool readLines(QFile &file, TTextEncoding encoding, QStringList &lines, QString *encodingNote)
{
    TFilePieces facts(file);
    TFileFacts found;
    QByteArrayView piece;
    while (facts.next(piece))
        found.add(piece);
    if (facts.failed || !file.seek(0))
        return false;
    const std::optional<TTextEncoding> chosen =
        encoding == TTextEncoding::Auto ? autoEncoding(found) : std::optional<TTextEncoding>(encoding);
    if (found.nul || !chosen || chosen == TTextEncoding::Unicode || chosen == TTextEncoding::None) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return false;
        lines = DecodeTextLines(bytes, encoding, encodingNote);
        return true;
    }
    TFilePieces pieces(file);
    TPieceLines pieceLines(*chosen, !found.nonAscii);
    bool first = true;
    while (pieces.next(piece) && !CancelRequested()) {
        pieceLines.add(piece, first, lines);
        first = false;
    }
    lines.squeeze(); // a million lines are held through the whole parse
    return !pieces.failed;
}

} // namespace

bool ReadTextFileLines(const QString &fileName, const QString &encodingChoice, QStringList &lines,
                       QString &error, qsizetype *unclosedQuoteLine, QString *encodingNote)
{
    QFile file(fileName);
    QStringList read;
    if (!file.open(QIODevice::ReadOnly) || !readLines(file, EncodingFromChoice(encodingChoice), read, encodingNote)) {
        error = MsgCannotOpenFile;
        return false;
    }
    if (CancelRequested())
        return false;
    const qsizetype unclosed = JoinQuotedLines(read);
    if (CancelRequested())
        return false;
    if (unclosedQuoteLine)
        *unclosedQuoteLine = unclosed;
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
