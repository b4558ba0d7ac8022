/*
 * Checks how the text-file reader turns a file's bytes into lines. It covers the mapping from an
 * encoding choice to an encoding, decoding under each encoding and under the automatic rule, big
 * inputs read in pieces, tab insertion for .TXT files, and what a failed read leaves behind.
 * Fixture tests write bytes to a temporary file and go through ReadTextFileLines, expecting
 * success and an empty error. Other tests call EncodingFromChoice, DecodeTextLines and
 * ConvertSpaceColumnsToTabs directly. The corpus test reads real files from the shared data set.
 */
#include "source/TextFileReader.h"

#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"
#include "support/SharedData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh fixture, so files written by one test are not seen by another.
class TextFileReaderTest : public ::testing::Test
{
protected:
    ScopedDefaults defaults;
    // A QTemporaryDir removes itself and its contents when the fixture is destroyed, so fixture
    // files need no cleanup.
    QTemporaryDir dir;

    // Writes the bytes to a file of this name in the temporary directory and returns its path. The
    // QFile closes when it leaves scope, so the bytes are on disk before the caller opens the
    // path. A failed open is recorded as a test failure, but the path is still returned.
    QString fixture(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Seeds the list with a sentinel line. An expected result, including an empty one, then
    // matches only if ReadTextFileLines replaced the list instead of appending to it.
    QStringList read(const QString &name, const QByteArray &bytes, const QString &choice)
    {
        QStringList lines{u"previous"_s};
        QString error;
        EXPECT_TRUE(ReadTextFileLines(fixture(name, bytes), choice, lines, error));
        EXPECT_TRUE(error.isEmpty());
        return lines;
    }
};

// Bytes of a literal, NUL bytes included.
template <qsizetype N>
QByteArray B(const char (&text)[N])
{
    // N counts the terminating zero that a string literal carries, so N - 1 keeps every written
    // byte, embedded NULs included. Converting through const char* would stop at the first NUL.
    return QByteArray(text, N - 1);
}

QString utf16(const char16_t *text)
{
    // Builds expectations whose characters lie outside Latin-1 from char16_t escapes.
    return QString::fromUtf16(text);
}

} // namespace

// Keywords are matched regardless of case and tried in a fixed order, so a choice naming two
// encodings gets the one tried first. For example, "western utf8" yields UTF8. "UTF-8" contains no
// keyword because of the hyphen, so it maps to None.
TEST(EncodingChoice, KeywordsDecideInTheirOrder)
{
    struct TCase
    {
        QString choice;
        TTextEncoding expected;
        const char *rule;
    };
    const TCase cases[] = {
        {u"[auto]"_s, TTextEncoding::Auto, "auto"},
        {u"Western (ANSI)"_s, TTextEncoding::Western, "west"},
        {u"UTF8"_s, TTextEncoding::UTF8, "utf8"},
        {u"Unicode"_s, TTextEncoding::Unicode, "unicode"},
        {u"Polish"_s, TTextEncoding::Polish, "pol"},
        {u"Hebrew"_s, TTextEncoding::Hebrew, "hebrew"},
        {u"Japanese"_s, TTextEncoding::Japanese, "japan"},
        {u"western utf8"_s, TTextEncoding::UTF8, "UTF8 is searched before WEST"},
        {u"Unicode Polish"_s, TTextEncoding::Unicode, "UNICODE before POL"},
        {u"UTF-8"_s, TTextEncoding::None, "no keyword: nothing is read"},
        {QString(), TTextEncoding::None, "empty"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(EncodingFromChoice(c.choice), c.expected);
    }
    // Every name offered to the user must map to a real encoding, and the automatic choice must be
    // listed first.
    for (const QString &name : InputEncodingNames())
        EXPECT_NE(EncodingFromChoice(name), TTextEncoding::None) << name.toStdString();
    EXPECT_EQ(InputEncodingNames().first(), u"[auto]"_s);
}

// Under [auto], a UTF-8 or UTF-16 mark decides the encoding and is dropped. An explicit choice
// drops only its own mark and decodes any other mark as text. CR LF, a lone CR and a lone LF each
// end a line. A final break adds no line, but inner blank lines stay. A NUL ends the text. In the
// last case, a quoted record that spans a break is joined with a space, and blank lines at the top
// are dropped.
TEST_F(TextFileReaderTest, DecodesEachEncoding)
{
    struct TCase
    {
        QByteArray bytes;
        QString choice;
        QStringList expected;
        const char *rule;
    };
    const QString autoChoice = u"[auto]"_s;
    const TCase cases[] = {
        {B("caf\xC3\xA9;1\r\n"), autoChoice, {u"café;1"_s}, "valid UTF-8 with a multi-byte sequence"},
        {B("\xA9 caf\xE9"), autoChoice, {u"© café"_s}, "not valid UTF-8: western"},
        {B("\xEF\xBB\xBF" "caf\xC3\xA9"), autoChoice, {u"café"_s}, "UTF-8 mark honoured"},
        {B("\xFF\xFE" "a\0\xE9\0\r\0\n\0b\0"), autoChoice, {u"aé"_s, u"b"_s}, "UTF-16 LE mark"},
        {B("\xFE\xFF\0a\0\xE9"), autoChoice, {u"aé"_s}, "UTF-16 BE mark"},
        {B("\xFF\xFE" "a\0\xA9\0"), autoChoice, {u"a©"_s}, "a marked file is never read again"},
        {B("\xEF\xBB\xBF" "abc"), u"Western (ANSI)"_s, {u"ï»¿abc"_s}, "western keeps a UTF-8 mark"},
        {B("\xEF\xBB\xBF" "caf\xC3\xA9"), u"UTF8"_s, {u"café"_s}, "UTF8 skips its mark"},
        {B("\xFF\xFE" "a\0b\0"), u"UTF8"_s, {u"\uFFFD\uFFFD" "a"_s}, "UTF8 keeps another mark"},
        {B("\xFF\xFE{\x01\xF3\0"), u"Unicode"_s, {u"Żó"_s}, "Unicode skips its mark"},
        {B("{\x01\xF3\0"), u"Unicode"_s, {u"Żó"_s}, "Unicode without mark"},
        {B("\xB3\xF3\x64\x9F"), u"Polish"_s, {u"łódź"_s}, "code page 1250"},
        {B("\xF9\xEC\xE5\xED"), u"Hebrew"_s, {utf16(u"\u05E9\u05DC\u05D5\u05DD")}, "code page 1255"},
        {B("\x93\xFA\x96{"), u"Japanese"_s, {utf16(u"\u65E5\u672C")}, "code page 932"},
        {B("a\r\nb\rc\nd\r\n"), autoChoice, {u"a"_s, u"b"_s, u"c"_s, u"d"_s},
         "CR LF, lone CR and lone LF end lines; a final break adds no line"},
        {B("a\r\n\r\nb"), autoChoice, {u"a"_s, QString(), u"b"_s}, "inner blank lines stay"},
        {B("ab\0cd\r\nef"), autoChoice, {u"ab"_s}, "NUL ends the text"},
        {B("\0abc"), autoChoice, {}, "NUL first: nothing"},
        {B(""), autoChoice, {}, "empty file"},
        {B("\xC3(\xFF"), u"UTF8"_s, {u"\uFFFD(\uFFFD"_s}, "invalid UTF-8 becomes replacement characters"},
        {B("a\0b"), u"Unicode"_s, {u"a\uFFFD"_s}, "odd UTF-16 byte count"},
        {B("a,b"), u"UTF-7"_s, {}, "unknown choice reads nothing"},
        {"\r\n  \r\n\"x\",\"multi\r\nline\"\r\n", autoChoice, {u"\"x\",\"multi line\""_s},
         "records joined, blank lines at the top dropped"},
    };
    // read() also requires success and an empty error, so an empty file, a leading NUL and an
    // unknown choice all count as successful reads with no lines.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(read(u"in.csv"_s, c.bytes, c.choice), c.expected);
    }
}

// Big texts decode in pieces of a few megabytes; a character that straddles
// where a piece would end (a two- and a four-byte UTF-8 sequence, a UTF-16
// pair in either order) comes out whole, as from one decode.
TEST(TextDecoding, CharactersAcrossPieceEndsStayWhole)
{
    // The piece size is 4 << 20 bytes (4 MiB). Shortening the run of 'a' by one position per shift
    // moves the multi-byte tail across the point where a piece would end, so the boundary falls at
    // different places inside é, the emoji and ż.
    constexpr qsizetype kPiece = qsizetype(4) << 20;
    const QString tail = u"é😀ż\r\nnext"_s;
    for (qsizetype shift = 0; shift < 4; ++shift) {
        SCOPED_TRACE(shift);
        const QString text = QString(kPiece - 2 - shift, u'a') + tail;
        const QStringList expected = {QString(kPiece - 2 - shift, u'a') + u"é😀ż"_s, u"next"_s};
        EXPECT_EQ(DecodeTextLines(text.toUtf8(), TTextEncoding::UTF8), expected);
        // Raw UTF-16 code units in host byte order, with no mark, decoded as Unicode.
        QByteArray little(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        EXPECT_EQ(DecodeTextLines(little, TTextEncoding::Unicode), expected);
        // Prepending FE FF and swapping every byte pair after it turns the same units big-endian.
        // The loop starts at index 2 to leave the mark alone. Auto must recognise big-endian from
        // the mark alone.
        QByteArray big = QByteArray("\xFE\xFF") + little;
        for (qsizetype i = 2; i + 1 < big.size(); i += 2)
            std::swap(big[i], big[i + 1]);
        EXPECT_EQ(DecodeTextLines(big, TTextEncoding::Auto), expected) << "a UTF-16 BE mark";
    }
}

// A file of several megabytes is read a piece at a time, straight from its
// bytes when they are ASCII alone and through a reused buffer in UTF-8; its
// lines are those of decoding the whole text at once, whatever line ends
// fall where a piece ends, blank lines and a mark inside the text included.
TEST_F(TextFileReaderTest, BigFilesReadInPiecesGiveTheLinesOfOneDecode)
{
    // Pairs a reader choice with the encoding DecodeTextLines must be given to reproduce its
    // lines. ASCII-only text under [auto] must match Western. One é per five lines makes [auto]
    // pick UTF-8. U+FEFF inside lines checks that a mark in mid-text survives under UTF8.
    struct TCase
    {
        QString extra; // a character some lines carry, none for ASCII alone
        QString choice;
        TTextEncoding encoding;
    };
    const TCase cases[] = {
        {QString(), u"[auto]"_s, TTextEncoding::Western},
        {QString(), u"Western (ANSI)"_s, TTextEncoding::Western},
        {u"\u00E9"_s, u"[auto]"_s, TTextEncoding::UTF8},
        {u"\uFEFF"_s, u"UTF8"_s, TTextEncoding::UTF8},
    };
    // Line ends rotate with the line number, so each kind falls at shifting offsets, including
    // where a piece ends. The doubled CR LF adds blank lines.
    const char *ends[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.choice.toStdString() + " " + std::to_string(c.extra.size()));
        QByteArray bytes;
        // Grows the text to at least 5 << 19 bytes (2.5 MiB). The line % 97 run of 'x' varies line
        // lengths, so breaks do not repeat at fixed offsets.
        for (int line = 0; bytes.size() < (qsizetype(5) << 19); ++line) {
            QString text = u"row "_s + QString::number(line) + QString(line % 97, u'x');
            if (!c.extra.isEmpty() && line % 5 == 1)
                text.prepend(c.extra);
            bytes += text.toUtf8() + ends[line % 4];
        }
        // An unterminated last line checks that text after the final break still becomes a line
        // when the file is read in pieces.
        bytes += "last line without an end";
        const QStringList lines = read(u"big.csv"_s, bytes, c.choice);
        EXPECT_EQ(lines, DecodeTextLines(bytes, c.encoding));
        EXPECT_EQ(lines.last(), u"last line without an end"_s);
    }
}

TEST_F(TextFileReaderTest, WesternFollowsTheRegionalCodePage)
{
    // Western decodes with the regional ANSI code page. With 1250 set, the bytes from the Polish
    // case decode to the Polish word. [auto] reaches the same result because the bytes are not
    // valid UTF-8.
    MutableRegionalSettings().AnsiCodePage = 1250;
    EXPECT_EQ(read(u"pl.csv"_s, "\xB3\xF3\x64\x9F", u"Western (ANSI)"_s), QStringList{u"łódź"_s});
    EXPECT_EQ(read(u"pl.csv"_s, "\xB3\xF3\x64\x9F", u"[auto]"_s), QStringList{u"łódź"_s});
}

TEST_F(TextFileReaderTest, AutoRuleGoesByTheBytesWithoutAMark)
{
    struct TCase
    {
        QByteArray bytes;
        QStringList expected;
        const char *rule;
    };
    // Sixty comma-separated headers make one ASCII line several hundred bytes long, to show that
    // line length alone does not move the decision away from ASCII.
    QByteArray header60;
    for (int i = 1; i <= 60; ++i)
        header60 += (i > 1 ? "," : "") + QByteArray("Column number ") + QByteArray::number(i);
    // Without a mark, text that is valid UTF-8 up to its first NUL decodes as UTF-8, and anything
    // else as Western. NULs after the characters select UTF-16 little-endian and NULs before them
    // select big-endian. Where NULs fit neither pattern, the first NUL just ends the text.
    const TCase cases[] = {
        {B("B\xC3\xA4" "ckerei M\xC3\xBCller;1"), {u"Bäckerei Müller;1"_s}, "German UTF-8"},
        {B("\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0;\xD0\xA1\xD1\x83\xD0\xBC\xD0\xBC\xD0\xB0"),
         {utf16(u"\u0414\u0430\u0442\u0430;\u0421\u0443\u043C\u043C\u0430")}, "Cyrillic UTF-8"},
        {B("\xA9 2024 Caf\xE9 M\xFCller"), {u"© 2024 Café Müller"_s},
         "a copyright sign in western text keeps every accented letter"},
        {B("caf\xE9 \xA9"), {u"café ©"_s}, "the sign after the first character changes nothing"},
        {B("caf\xC3\xA9\0\xFF"), {u"café"_s}, "only the text before a NUL has to be valid"},
        {header60, {QString::fromLatin1(header60)}, "a long single ASCII line stays ASCII"},
        {QByteArray(400, 'a'), {QString(400, u'a')}, "however long"},
        {"caf\xC3\xA9" + QByteArray(420, 'x'), {u"café"_s + QString(420, u'x')}, "a long single UTF-8 line"},
        {B("D\0a\0t\0e\0,\0\xE9\0\r\0\n\0" "1\0,\0\x14\x04"), {u"Date,é"_s, utf16(u"1,\u0414")},
         "NULs after the characters: UTF-16 little-endian"},
        {B("\0D\0a\0t\0e\0\n\0" "1"), {u"Date"_s, u"1"_s}, "NULs before them: UTF-16 big-endian"},
        {B("a,b\r\n\0\0\0\0"), {u"a,b"_s}, "NULs in both places: not UTF-16"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(read(u"auto.csv"_s, c.bytes, u"[auto]"_s), c.expected);
    }
}

// A TXT extension, in any letter case, turns space columns into tabs. A line that already holds a
// TAB is unchanged. Only the last extension is checked, so .txt.csv is not converted.
TEST_F(TextFileReaderTest, TxtFilesGetTabsForSpaceColumns)
{
    const QByteArray bytes = "A  B   C\r\nWord $12.00\r\nhas\ttab  here\r\n";
    EXPECT_EQ(read(u"report.TXT"_s, bytes, u"[auto]"_s),
              (QStringList{u"A\t B\t  C"_s, u"Word\t$12.00"_s, u"has\ttab  here"_s}));
    EXPECT_EQ(read(u"report.txt"_s, bytes, u"[auto]"_s)[0], u"A\t B\t  C"_s)
        << "the extension is compared upper-cased";
    EXPECT_EQ(read(u"report.csv"_s, bytes, u"[auto]"_s)[0], u"A  B   C"_s) << "never for .CSV";
    EXPECT_EQ(read(u"report.txt.csv"_s, bytes, u"[auto]"_s)[0], u"A  B   C"_s)
        << "only the last extension counts";
}

// In a run of two or more spaces that follows a non-space character, the first space becomes a
// TAB, so "A  B" gives "A", TAB, " B". A single space becomes a TAB only before a dollar sign.
// Leading spaces have no word before them and stay.
TEST(SpaceColumns, BecomeTabsAfterAWord)
{
    struct TCase
    {
        QString line;
        QString expected;
        const char *rule;
    };
    const TCase cases[] = {
        {u"A  B   C"_s, u"A\t B\t  C"_s, "runs of spaces get one TAB at their start"},
        {u"Word $5"_s, u"Word\t$5"_s, "a space before a dollar"},
        {u"Word  $5"_s, u"Word\t $5"_s, "two spaces before a dollar: the first"},
        {u"  lead  x"_s, u"  lead\t x"_s, "spaces at the start stay"},
        {u" $5"_s, u" $5"_s, "a dollar at the start has no word before it"},
        {u"a b c"_s, u"a b c"_s, "single spaces stay"},
        {u"a\tb  c"_s, u"a\tb  c"_s, "a line with a TAB is left alone"},
        {u"end  "_s, u"end\t "_s, "trailing spaces"},
        {QString(), QString(), "empty"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        QStringList lines{c.line};
        ConvertSpaceColumnsToTabs(lines);
        EXPECT_EQ(lines.first(), c.expected);
    }
}

// A missing file and a directory path both fail to open. The call returns false with the open
// message and leaves the caller's list untouched, unlike a successful read, which replaces it.
TEST_F(TextFileReaderTest, ReadErrorKeepsTheLinesAndGivesTheMessage)
{
    const QString paths[] = {dir.filePath(u"missing.csv"_s), dir.path()};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        QStringList lines{u"kept"_s};
        QString error;
        EXPECT_FALSE(ReadTextFileLines(path, u"[auto]"_s, lines, error));
        EXPECT_EQ(error, u"Cannot open the file. If you have it opened in Excel, please close it first."_s);
        EXPECT_EQ(lines, QStringList{u"kept"_s});
    }
}

// Every .csv file in the shared corpus must read under [auto] and give at least one line. Selected
// files are then checked for their line count and the start of their first line.
TEST(CorpusFiles, AllReadWithTheAutomaticRule)
{
    QUIRLON_REQUIRE_SHARED();
    ScopedDefaults defaults;
    const QDir corpus(SharedPath(u"corpus"_s));
    const QStringList files = corpus.entryList({u"*.csv"_s}, QDir::Files);
    // Requiring at least 25 files makes a misplaced or empty corpus fail instead of passing with
    // nothing checked.
    ASSERT_GE(files.size(), 25);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QStringList lines;
        QString error;
        EXPECT_TRUE(ReadTextFileLines(corpus.filePath(name), u"[auto]"_s, lines, error));
        EXPECT_FALSE(lines.isEmpty());
    }

    struct TCase
    {
        const char *file;
        qsizetype lines;
        QString firstLineStart;
        const char *rule;
    };
    const TCase cases[] = {
        {"at_easybank_giro.csv", 10, u"AT123456789012345678;Einbehaltene KESt"_s, "CR LF"},
        {"us_mint_headerless_cr.csv", 4, u"6/12/15,Transfer"_s, "lone CR line ends"},
        {"lt_danske_multiline.csv", 5, u"Date,Bank,Branch"_s, "quoted line breaks joined"},
        {"us_fidelity_history.csv", 23, u"Run Date,Action"_s, "two leading blank lines dropped"},
        {"ch_zkb.csv", 8, u"\"Date\";\"Booking text\""_s, "UTF-8 mark"},
        {"ru_sberbank.csv", 12, u"Тип карты;Номер карты"_s, "UTF-8 mark, Cyrillic"},
        {"ch_ubs_fr.csv", 4, u"Produit;Monn.;Description"_s, "UTF-8 without mark"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        QStringList lines;
        QString error;
        ASSERT_TRUE(ReadTextFileLines(corpus.filePath(QString::fromLatin1(c.file)), u"[auto]"_s,
                                      lines, error));
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(lines.first().startsWith(c.firstLineStart)) << lines.first().toStdString();
        // A first line that is not blank shows that leading blank lines were dropped.
        EXPECT_FALSE(lines.first().trimmed().isEmpty());
    }

    QStringList ubs;
    QString error;
    // The return value is not checked here because the table above already asserted that this file
    // reads. The é in the text appears only if UTF-8 without a mark was detected.
    ReadTextFileLines(corpus.filePath(u"ch_ubs_fr.csv"_s), u"[auto]"_s, ubs, error);
    EXPECT_TRUE(ubs.join(u'\n').contains(u"Crédit"_s)) << "UTF-8 without mark";
}

// Each of the 64 rounds runs (value * 37 + round) % 255 + 1 over 255 values. Because 37 shares no
// factor with 255, each round covers every byte 1 to 255 once and none is NUL. Every offered
// encoding must read the result, give lines, and leave no NUL character in them.
TEST_F(TextFileReaderTest, BinaryBytesReadInEveryEncodingWithoutHarm)
{
    QByteArray bytes;
    for (int round = 0; round < 64; ++round)
        for (int value = 0; value < 255; ++value) // no NUL, so the whole text is decoded
            bytes.append(static_cast<char>((value * 37 + round) % 255 + 1));
    const QString path = fixture(u"binary.txt"_s, bytes);
    for (const QString &choice : InputEncodingNames()) {
        SCOPED_TRACE(choice.toStdString());
        QStringList lines;
        QString error;
        EXPECT_TRUE(ReadTextFileLines(path, choice, lines, error));
        EXPECT_FALSE(lines.isEmpty());
        for (const QString &line : lines)
            EXPECT_FALSE(line.contains(QChar(u'\0')));
    }
}
