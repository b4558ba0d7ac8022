/*
 * Turns the bytes of an HTML table export into cells of a TSheetGrid. decodeHtml first picks a
 * charset from a byte-order mark, a meta tag or a UTF-8 check. parseHtml, a small hand-written
 * scanner, then sends text runs and tag events to THtmlTableBuilder. The builder tracks the
 * current row, the next free column and the columns that rowspans from earlier rows still cover.
 * It keeps a cell's raw text until the cell ends, then writes it decoded, collapsed and trimmed.
 * Parsing stops early on cancellation or once the grid reports it is too large, and ReadHtmlTable
 * turns those states, or a document with no cell, into an error.
 */
#include "source/workbook/HtmlTableReader.h"

#include "services/CancelPoint.h"
#include "services/CodePage.h"
#include "source/workbook/HtmlEntities.h"
#include "source/workbook/SheetGrid.h"
#include "source/workbook/WorkbookReaderMessages.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVector>

using namespace Qt::StringLiterals;

namespace {

// A sheet has no more rows and columns than the spreadsheet allows; spans
// are clamped as browsers clamp them.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
// Upper bound passed to spanAttribute for colspan; a larger value is clamped to it.
constexpr int MaxColumnSpan = 1000;
constexpr int MaxRowSpan = 65534;
// Total number of row-column slots that rowspans may cover in one document, spent by coverRows.
constexpr qint64 MaxRowSpanCells = 20'000'000;
// Only this many leading bytes are searched for a meta charset declaration.
constexpr qsizetype CharsetSearchLength = 4096;

// ---- charset -----------------------------------------------------------------

QByteArray metaCharset(const QByteArray &data)
{
    // Matches both <meta charset=x> and the http-equiv form, whose content contains "charset=x",
    // because [^>]* skips anything up to the label; a quote before the label is optional.
    static const QRegularExpression meta(
        u"<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:\\-]+)"_s,
        QRegularExpression::CaseInsensitiveOption);
    // The bytes are read as Latin-1, so each byte becomes one character and the ASCII of a meta
    // tag reads correctly whatever the real encoding. The label is lower-cased so that decoderName
    // can compare it exactly.
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(data.left(CharsetSearchLength)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

// Browsers read the Latin-1 labels as Windows-1252, and so do we.
QByteArray decoderName(const QByteArray &charset)
{
    // Exact lower-case labels; any other spelling is passed on to QStringDecoder unchanged.
    static const QByteArray western[] = {"iso-8859-1", "latin1", "us-ascii", "ascii", "iso_8859-1"};
    for (const QByteArray &name : western)
        if (charset == name)
            return "windows-1252";
    if (charset == "tis-620")
        return "windows-874";
    // Other labels go through as written; the caller checks whether QStringDecoder accepts them.
    return charset;
}

QString decodeUtf8OrAnsi(const QByteArray &data)
{
    // The choice is made for the whole file: a single invalid UTF-8 sequence sends every byte to
    // DecodeAnsi.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(data);
    return utf8.hasError() ? DecodeAnsi(data) : text;
}

// The text of the file in its charset.
QString decodeHtml(const QByteArray &data)
{
    // A byte-order mark outranks any meta tag, and the mark itself is cut off so it does not reach
    // the first cell.
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(data.mid(2));
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(data.mid(2));
    const QByteArray charset = metaCharset(data);
    // A declared UTF-8 skips the named decoder on purpose, so that bytes which are not valid UTF-8
    // still fall back to DecodeAnsi.
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
        QStringDecoder declared(decoderName(charset).constData());
        // An unknown label does not fail the read; it falls through to the UTF-8-or-ANSI guess.
        if (declared.isValid())
            return declared.decode(data);
    }
    return decodeUtf8OrAnsi(data);
}

// ---- text of a cell ----------------------------------------------------------

const QHash<QString, QChar> &entityTable()
{
    // Built once, on first use, by a function-local static.
    static const QHash<QString, QChar> table = [] {
        QHash<QString, QChar> map;
        for (const THtmlEntity &entity : HtmlEntities)
            map.insert(QString::fromUtf16(entity.Name), QChar(entity.Code));
        return map;
    }();
    return table;
}

// One reference at `at` (which holds '&'); appends its character and
// returns the length consumed, or 0 when it is not a reference.
qsizetype decodeReference(QStringView raw, qsizetype at, QString &out)
{
    const qsizetype semicolon = raw.indexOf(u';', at + 1);
    // A reference needs its semicolon within 12 characters of the '&'. So "&amp" with no
    // semicolon, or a stray '&' in prose, stays literal.
    if (semicolon < 0 || semicolon - at > 12)
        return 0;
    const QStringView name = raw.mid(at + 1, semicolon - at - 1);
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "&#x41;" and "&#X41;" are hex, "&#65;" decimal; an empty number such as "&#;" fails
        // toUInt and stays literal.
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // NUL, values beyond U+10FFFF and lone surrogates are rejected, so the '&' is copied as
        // plain text.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        const char32_t ch = code;
        // fromUcs4 writes a surrogate pair for code points above U+FFFF.
        out += QString::fromUcs4(&ch, 1);
        // The count includes both the '&' and the ';'. Example: "&#x41;" at 0 has its semicolon at
        // 5, so 'A' is appended and 6 returned.
        return semicolon - at + 1;
    }
    // Case-sensitive lookup, so "&AMP;" is not found and stays as written.
    const auto found = entityTable().constFind(name.toString());
    if (found == entityTable().constEnd())
        return 0;
    out += found.value();
    return semicolon - at + 1;
}

// One left-to-right pass whose output is never rescanned. "&amp;lt;" therefore becomes "&lt;", not
// "<".
QString decodeEntities(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype used = raw.at(i) == u'&' ? decodeReference(raw, i, out) : 0;
        if (used > 0) {
            i += used;
        } else {
            out += raw.at(i);
            ++i;
        }
    }
    return out;
}

// The no-break space is not listed, so a decoded &nbsp; survives collapseWhitespace.
bool isHtmlSpace(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f';
}

// HTML white space (not the no-break space) collapses to one space.
QString collapseWhitespace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (const QChar ch : text) {
        if (isHtmlSpace(ch)) {
            inSpace = true;
            continue;
        }
        // A space is written only before the next visible character, which drops leading and
        // trailing runs. Example: "  a \n b " becomes "a b".
        if (inSpace && !out.isEmpty())
            out += u' ';
        inSpace = false;
        out += ch;
    }
    return out;
}

// ---- attributes ----------------------------------------------------------------

// The value of a numeric attribute (colspan="3", rowspan=2), or 1.
int spanAttribute(QStringView attributes, QStringView wanted, int limit)
{
    // Walks name[=value] pairs in order and returns for the first name that matches; an attribute
    // without '=' gets an empty value, which reads as 1.
    qsizetype i = 0;
    const qsizetype n = attributes.size();
    while (i < n) {
        // Slashes are skipped like spaces, so the "/" of a self-closing tag is not read as a name.
        while (i < n && (isHtmlSpace(attributes.at(i)) || attributes.at(i) == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !isHtmlSpace(attributes.at(i)) && attributes.at(i) != u'=' && attributes.at(i) != u'/')
            ++i;
        const QStringView name = attributes.mid(nameStart, i - nameStart);
        while (i < n && isHtmlSpace(attributes.at(i)))
            ++i;
        QStringView value;
        if (i < n && attributes.at(i) == u'=') {
            ++i;
            while (i < n && isHtmlSpace(attributes.at(i)))
                ++i;
            const QChar quote = i < n ? attributes.at(i) : QChar();
            if (quote == u'"' || quote == u'\'') {
                // An unclosed quote takes the rest of the text as the value; i may then pass n,
                // which ends the loop.
                const qsizetype close = attributes.indexOf(quote, i + 1);
                const qsizetype end = close < 0 ? n : close;
                value = attributes.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype start = i;
                while (i < n && !isHtmlSpace(attributes.at(i)))
                    ++i;
                value = attributes.mid(start, i - start);
            }
        }
        // Ensures every pass moves forward even when no name was read, so the loop cannot stall.
        if (name.isEmpty() && i == nameStart)
            ++i;
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            qsizetype digits = 0;
            const QStringView trimmed = value.trimmed();
            // At most seven leading digits are read, which keeps the number within int before
            // clamping. "3px" gives 3 and "abc" gives 0.
            while (digits < trimmed.size() && digits < 7 && trimmed.at(digits).isDigit())
                ++digits;
            const int span = trimmed.left(digits).toInt();
            // Zero or missing gives 1. Example: colspan="5000" with limit 1000 gives 1000.
            return span < 1 ? 1 : qMin(span, limit);
        }
    }
    return 1;
}

// ---- table structure -----------------------------------------------------------

// Turns the tag and text events of a document into sheet rows. Nested tables
// are flattened: their rows become sheet rows of their own, as a layout table
// around the statement must not swallow it into one cell.
class THtmlTableBuilder
{
public:
    // Keeps a reference to the grid, which must outlive the builder.
    explicit THtmlTableBuilder(TSheetGrid &grid)
        : FGrid(grid)
    {
    }

    // True once any td or th opened, even if that cell fell outside the sheet limits and was not
    // written.
    bool SawCell() const { return FSawCell; }
    bool TooLarge() const { return FGrid.IsTooLarge(); }
    QString TooLargeReason() const { return FGrid.TooLargeReason(); }

    void Text(QStringView text)
    {
        // Text outside an open cell, such as captions or text between tables, is dropped.
        if (FCellOpen)
            FCellText += text;
    }

    // Tags other than table, tr, td, th and the break tags are ignored, so the text inside b or
    // span joins the enclosing cell.
    void Tag(const QString &name, bool closing, QStringView attributes)
    {
        if (name == u"table") {
            // An opening or closing table tag ends the current cell and row without starting new
            // ones. A cell that contains a nested table therefore keeps only the text before it,
            // and the nested rows follow as new rows.
            endCell();
            endRow();
        } else if (name == u"tr") {
            endCell();
            endRow();
            // An opening tr also closes the previous row; a closing tr only closes.
            if (!closing)
                startRow();
        } else if (name == u"td" || name == u"th") {
            endCell();
            // An opening td implies the end of any cell still open, as in HTML with omitted end
            // tags.
            if (!closing)
                startCell(attributes);
        } else if (isBreak(name)) {
            // Either the opening or the closing form inserts a space, which collapseWhitespace
            // later merges with its neighbours.
            Text(u" ");
        }
    }

    void Finish()
    {
        // Writes a last cell left open when the document ends without end tags.
        endCell();
        endRow();
    }

private:
    static bool isBreak(const QString &name)
    {
        return name == u"br" || name == u"p" || name == u"div" || name == u"li";
    }

    void startRow()
    {
        // FRow starts at -1, so the first row is row 0.
        ++FRow;
        FRowOpen = true;
        FColumn = 0;
    }

    void endRow() { FRowOpen = false; }

    // Columns past the vector's end were never covered by a rowspan.
    bool covered(int column) const { return column < FCoveredUntil.size() && FCoveredUntil.at(column) >= FRow; }

    void startCell(QStringView attributes)
    {
        // A td outside any tr opens a row of its own.
        if (!FRowOpen)
            startRow();
        // Skips columns still taken by rowspans from rows above.
        while (FColumn < MaxColumns && covered(FColumn))
            ++FColumn;
        FCellOpen = true;
        FSawCell = true;
        FCellColumn = FColumn;
        FCellText.clear();
        const int columns = spanAttribute(attributes, u"colspan", MaxColumnSpan);
        const int rows = spanAttribute(attributes, u"rowspan", MaxRowSpan);
        // Example: FColumn 2 with colspan 3 puts the cell at column 2 and the next cell at 5; with
        // rowspan 2, columns 2 to 4 are also taken in the next row.
        FColumn = qMin(FColumn + columns, MaxColumns);
        if (rows > 1)
            coverRows(FCellColumn, FColumn, rows);
    }

    // Each covered cell is skipped at most once, so a budget of covered
    // cells bounds the work a file of huge spans can cause; past it,
    // rowspans are read as 1.
    void coverRows(int first, int end, int rows)
    {
        // Example: colspan 1000 with rowspan 65534 gives 1000 × 65533 = 65,533,000 cells, which
        // exceeds the budget, so that rowspan is ignored while its colspan still applies.
        const qint64 cells = qint64(end - first) * (rows - 1);
        if (cells > FRowSpanBudget)
            return;
        FRowSpanBudget -= cells;
        // New columns start at -1, meaning uncovered.
        if (FCoveredUntil.size() < end)
            FCoveredUntil.resize(end, -1);
        for (int column = first; column < end; ++column)
            FCoveredUntil[column] = qMax(FCoveredUntil.at(column), FRow + rows - 1);
    }

    void endCell()
    {
        if (!FCellOpen)
            return;
        FCellOpen = false;
        // Cells beyond the sheet limits are dropped without an error.
        if (FRow < MaxRows && FCellColumn < MaxColumns)
            FGrid.SetCell(FRow, FCellColumn, collapseWhitespace(decodeEntities(FCellText)).trimmed());
        FCellText.clear();
    }

    TSheetGrid &FGrid;
    // -1 until the first row starts.
    int FRow = -1;
    bool FRowOpen = false;
    int FColumn = 0;
    bool FCellOpen = false;
    int FCellColumn = 0;
    QString FCellText;
    bool FSawCell = false;
    QVector<int> FCoveredUntil; // per column: the last row a rowspan from above takes
    // One budget shared by the whole document, not reset per table.
    qint64 FRowSpanBudget = MaxRowSpanCells;
};

// ---- markup ----------------------------------------------------------------------

bool isNameChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u':' || ch == u'-' || ch == u'_';
}

// The end of a tag: the first '>' outside a quoted attribute value.
qsizetype tagEnd(const QString &html, qsizetype from)
{
    // A quote opens only after '=' or white space, so an apostrophe inside an unquoted value, as
    // in title=it's, does not hide the closing '>'.
    QChar quote;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar ch = html.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            if (i > from && (html.at(i - 1) == u'=' || isHtmlSpace(html.at(i - 1))))
                quote = ch;
        } else if (ch == u'>') {
            return i;
        }
    }
    // A tag with no '>' runs to the end of the text.
    return html.size();
}

qsizetype skipPast(const QString &html, qsizetype from, QStringView marker)
{
    const qsizetype found = html.indexOf(marker, from, Qt::CaseInsensitive);
    // An unterminated marker, such as an open comment, consumes the rest of the document.
    return found < 0 ? html.size() : found + marker.size();
}

void parseHtml(const QString &html, THtmlTableBuilder &builder)
{
    const qsizetype n = html.size();
    qsizetype i = 0;
    qsizetype steps = 0;
    // Stops as soon as the grid reports that it is too large.
    while (i < n && !builder.TooLarge()) {
        // On cancellation this returns without calling Finish, so an open cell is not written.
        if (CancelRequestedAt(steps++))
            return;
        if (html.at(i) != u'<') {
            qsizetype next = html.indexOf(u'<', i);
            if (next < 0)
                next = n;
            builder.Text(QStringView(html).mid(i, next - i));
            i = next;
            continue;
        }
        // The comment check comes before the name check, so "<!--" is never treated as a tag.
        if (QStringView(html).mid(i, 4) == u"<!--") {
            i = skipPast(html, i + 4, u"-->");
            continue;
        }
        const bool closing = i + 1 < n && html.at(i + 1) == u'/';
        const qsizetype nameStart = i + 1 + (closing ? 1 : 0);
        // Doctype, CDATA and processing instructions are skipped to the next '>', without regard
        // to quotes.
        if (nameStart < n && (html.at(nameStart) == u'!' || html.at(nameStart) == u'?')) {
            i = skipPast(html, nameStart, u">");
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < n && isNameChar(html.at(nameEnd)))
            ++nameEnd;
        // A '<' not followed by a name character, as in "a < b", is kept as text.
        if (nameEnd == nameStart) {
            builder.Text(u"<");
            ++i;
            continue;
        }
        const qsizetype end = tagEnd(html, nameEnd);
        // Lower-cased here so that the builder can compare names exactly.
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        builder.Tag(name, closing, QStringView(html).mid(nameEnd, end - nameEnd));
        // When tagEnd reached the end, i becomes n + 1 and the loop ends.
        i = end + 1;
        // Scripts and styles hold text that is not markup.
        if (!closing && (name == u"script" || name == u"style")) {
            // Jumps to the matching end tag, which is then read as an ordinary tag that the
            // builder ignores; with no end tag, the rest of the document is skipped.
            const qsizetype close = html.indexOf(u"</"_s + name, i, Qt::CaseInsensitive);
            i = close < 0 ? n : close;
        }
    }
    builder.Finish();
}

} // namespace

// On a false return the grid may already hold the cells written before parsing stopped.
bool ReadHtmlTable(const QByteArray &data, TSheetGrid &grid, QString &error)
{
    THtmlTableBuilder builder(grid);
    parseHtml(decodeHtml(data), builder);
    // Cancellation is reported first, ahead of size and missing-table errors.
    if (CancelRequested()) {
        error = WorkbookReaderMessages::cancelled();
        return false;
    }
    if (builder.TooLarge()) {
        error = builder.TooLargeReason();
        return false;
    }
    // A document with rows but no td or th counts as having no table; cells that are all empty
    // still succeed.
    if (!builder.SawCell()) {
        error = WorkbookReaderMessages::noTable();
        return false;
    }
    return true;
}
