/*
 * Reads the active worksheet of an Office Open XML zip package, given as bytes, into a TSheetGrid
 * as one rendered text per cell. TXlsxReader::Read works in a fixed order: it opens the zip over
 * an in-memory buffer, finds the workbook part through the package relationships, reads the sheet
 * list and active tab, and resolves the sheet's path through the workbook's relationships. It then
 * loads shared strings and cell styles before streaming the sheet, because cells refer to both by
 * index. Every part is opened through TTagRunGuard and parsed token by token with
 * QXmlStreamReader, while limits on counts and lengths refuse oversized files. ParseCellReference
 * turns references such as "AB12" into the 0-based positions that readCell stores.
 */
#include "source/workbook/XlsxReader.h"

#include "services/CancelPoint.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/WorkbookReaderMessages.h"
#include "update/ZipArchive.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <cstring>
#include <optional>
#include <vector>

namespace {

// The largest sheet: readCell drops cells beyond these, and ParseCellReference refuses references
// beyond them.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// The last path segment of the package relationship type that leads to the workbook part, the key
// readRelations stores types under.
const QString kOfficeDocumentType = QStringLiteral("officeDocument");
// Used when the package relationships name no workbook, or name a part the zip does not hold.
const QString kDefaultWorkbookPath = QStringLiteral("xl/workbook.xml");

struct TSheetEntry
{
    QString name;
    // Empty when the sheet element has no id attribute; sheetPath then falls back to the usual
    // sheetN.xml name.
    QString relationId;
};

struct TWorkbookInfo
{
    QList<TSheetEntry> sheets;
    int activeTab = -1; // -1: the workbook does not say
    bool date1904 = false;
};

// A part's relationships: targets by id and by the last word of their type.
struct TRelations
{
    // QHash::insert replaces, so of two relationships of one type the later one wins.
    QHash<QString, QString> byId;
    QHash<QString, QString> byType;
};

struct TCellStyle
{
    // The numFmtId of a cellXfs entry; formatCode is filled only when numFmts defined that id.
    int formatId = 0;
    QString formatCode; // custom code, empty for built-in ids
};

// A missing attribute gives an empty view, so tests such as == u"1" are false and toInt() gives 0.
QStringView attr(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1StringView(name));
}

// "_x000D_" and friends stand for characters XML cannot carry.
QString decodeEscapes(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs six more characters: "_x000D_" has '_' at i, 'x' at i+1, four hex digits and '_'
        // at i+6; 0x000D becomes a carriage return and i skips to the closing '_'. When the hex
        // digits do not parse, the underscore is copied and scanning goes on.
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// Text of a shared or inline string: its runs joined, phonetic hints left out.
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    // Ends at the closing tag of the current si or is element, leaving the reader there for the
    // caller; runs under r are joined, and other children such as rPh are skipped.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else
            xml.skipCurrentElement();
    }
    return decodeEscapes(text);
}

QString resolvePath(const QString &baseFolder, const QString &target)
{
    // Zip entry names carry no leading slash, so an absolute target loses it.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // Example: base "xl/worksheets" and target "../sharedStrings.xml" give [xl, worksheets], ".."
    // removes worksheets, and the result is "xl/sharedStrings.xml"; ".." at the root is ignored.
    QStringList parts = baseFolder.isEmpty() ? QStringList() : baseFolder.split(u'/');
    for (const QString &part : target.split(u'/')) {
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != u"." && !part.isEmpty())
            parts << part;
    }
    return parts.join(u'/');
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl"; a name with no slash gives an empty folder, the package root.
    return slash < 0 ? QString() : path.left(slash);
}

QString relsPathOf(const QString &partPath)
{
    const QString folder = folderOf(partPath);
    const QString name = partPath.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; "workbook.xml" gives
    // "_rels/workbook.xml.rels".
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + name + QStringLiteral(".rels");
}

bool isoDateToSerial(const QString &text, double &serial)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!moment.isValid())
        return false;
    // Both moments are UTC, so no time zone offset enters the difference.
    moment.setTimeSpec(Qt::UTC);
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Days since 1899-12-30, fractions included: "1900-01-01" gives 2.0 and "1900-01-01T12:00:00"
    // gives 2.5.
    serial = double(base.msecsTo(moment)) / 86400000.0;
    return true;
}

// Passes a part's bytes through, refusing a run of text between two tags
// longer than any cell can hold (a cell holds at most 32,767 characters):
// the XML reader would keep such a run whole in memory.
class TTagRunGuard : public QIODevice
{
public:
    // Counted in bytes, not characters.
    static constexpr qint64 kMaxRun = 4 * 1024 * 1024;

    explicit TTagRunGuard(std::unique_ptr<QIODevice> source) : FSource(std::move(source))
    {
        // Unbuffered, so every read goes straight through readData and each byte is counted
        // exactly once.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    // FRun carries over between calls, so a run split across reads is counted whole. Example: the
    // bytes "ab<cd" add 2, reset at '<', then add 2 that stay for the next call. Returning -1
    // stops the XML reader with an error, and xmlError adds this error string.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = FSource->read(data, maxSize);
        if (n < 0) {
            setErrorString(FSource->errorString());
            return -1;
        }
        const char *at = data;
        const char *end = data + n;
        while (at < end) {
            const char *tag = static_cast<const char *>(std::memchr(at, '<', std::size_t(end - at)));
            FRun += (tag ? tag : end) - at;
            if (FRun > kMaxRun) {
                setErrorString(QStringLiteral("Text between tags is too long"));
                return -1;
            }
            if (!tag)
                break;
            FRun = 0;
            at = tag + 1;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::unique_ptr<QIODevice> FSource;
    qint64 FRun = 0;
};

// A single-use reader: FData is a reference to the caller's bytes, which must outlive it. The
// shared strings, styles and date system that readSheet renders with are member state filled by
// Read before the sheet is read.
class TXlsxReader
{
public:
    TXlsxReader(const QByteArray &data, TSheetGrid &grid) : FData(data), FGrid(grid) {}

    bool Read(QString &error)
    {
        FBuffer.setData(FData);
        FBuffer.open(QIODevice::ReadOnly);
        // The archive's own message explains a damaged or non-zip package.
        if (!FArchive.OpenArchive(&FBuffer))
            return fail(error, FArchive.ErrorString());
        // Never fails: it falls back to xl/workbook.xml.
        const QString workbookPath = findWorkbookPath();
        TWorkbookInfo workbook;
        if (!readWorkbook(workbookPath, workbook, error))
            return false;
        // A workbook without a relationships part yields empty tables; sheets and other parts are
        // then found by their usual names.
        const TRelations relations = readRelations(relsPathOf(workbookPath));
        const QString sheetPath = activeSheetPath(workbook, workbookPath, relations);
        if (sheetPath.isEmpty())
            return fail(error, QStringLiteral("The workbook has no worksheet"));
        FDate1904 = workbook.date1904;
        // Both must be loaded before readSheet, since cells refer to them by index; styles are
        // read only if shared strings succeeded.
        if (!readSharedStrings(workbookPath, relations, error) || !readStyles(workbookPath, relations, error))
            return false;
        return readSheet(sheetPath, error);
    }

private:
    static bool fail(QString &error, const QString &message)
    {
        error = message;
        return false;
    }

    std::unique_ptr<QIODevice> openPart(const QString &path, QString &error)
    {
        std::unique_ptr<QIODevice> part = FArchive.OpenFile(path);
        if (!part) {
            error = FArchive.ErrorString().isEmpty() ? QStringLiteral("Missing part ") + path
                                                     : FArchive.ErrorString();
            return nullptr;
        }
        // Every part goes through the run guard before the XML reader sees it.
        return std::make_unique<TTagRunGuard>(std::move(part));
    }

    static QString xmlError(const QXmlStreamReader &xml, const QString &path, const QIODevice &part)
    {
        const QString deviceError = part.errorString();
        // The device's reason, such as the guard's refusal, is added unless it is empty or Qt's
        // default "Unknown error".
        return path + QStringLiteral(": ") + xml.errorString()
            + (deviceError.isEmpty() || deviceError == u"Unknown error" ? QString() : QStringLiteral(" (") + deviceError + u')');
    }

    // Targets are resolved against the folder of the part they belong to.
    TRelations readRelations(const QString &relsPath)
    {
        TRelations relations;
        QString ignored;
        std::unique_ptr<QIODevice> part = openPart(relsPath, ignored);
        // A missing relationships part is not an error: the tables stay empty.
        if (!part)
            return relations;
        // "xl/_rels/workbook.xml.rels" gives "xl", the folder of the part the relationships belong
        // to; "_rels/.rels" gives the package root.
        const QString base = folderOf(folderOf(relsPath));
        QXmlStreamReader xml(part.get());
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            // External targets, such as links, are not parts of the package.
            if (attr(a, "TargetMode") == u"External")
                continue;
            const QString target = resolvePath(base, attr(a, "Target").toString());
            relations.byId.insert(attr(a, "Id").toString(), target);
            // ".../relationships/worksheet" is stored under "worksheet".
            relations.byType.insert(attr(a, "Type").toString().section(u'/', -1), target);
        }
        return relations;
    }

    QString findWorkbookPath()
    {
        const QString path = readRelations(QStringLiteral("_rels/.rels")).byType.value(kOfficeDocumentType);
        return path.isEmpty() || !FArchive.ZipEntries().Exists(path) ? kDefaultWorkbookPath : path;
    }

    bool readWorkbook(const QString &path, TWorkbookInfo &workbook, QString &error)
    {
        std::unique_ptr<QIODevice> part = openPart(path, error);
        if (!part)
            return false;
        QXmlStreamReader xml(part.get());
        // Only the first workbookView counts. A view without activeTab means tab 0, so activeTab
        // stays -1 only when the workbook has no view at all.
        bool activeSeen = false;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"workbookPr") {
                const QStringView value = attr(a, "date1904");
                workbook.date1904 = value == u"1" || value == u"true";
            } else if (xml.name() == u"workbookView" && !activeSeen) {
                bool ok = false;
                const int tab = attr(a, "activeTab").toInt(&ok);
                workbook.activeTab = ok ? tab : 0;
                activeSeen = true;
            } else if (xml.name() == u"sheet") {
                // Kept in document order, so a position here matches activeTab.
                workbook.sheets.append({attr(a, "name").toString(), relationIdOf(a)});
            }
        }
        if (xml.hasError())
            return fail(error, xmlError(xml, path, *part));
        return true;
    }

    // Matches the attribute's local name, so the id is found whatever prefix its namespace uses.
    static QString relationIdOf(const QXmlStreamAttributes &attributes)
    {
        for (const QXmlStreamAttribute &a : attributes)
            if (a.name() == u"id")
                return a.value().toString();
        return {};
    }

    QString sheetPath(const TWorkbookInfo &workbook, int index, const QString &workbookPath,
                      const TRelations &relations) const
    {
        QString path = relations.byId.value(workbook.sheets.at(index).relationId);
        if (path.isEmpty()) // packages without relationships: the usual name
            path = resolvePath(folderOf(workbookPath), QStringLiteral("worksheets/sheet%1.xml").arg(index + 1));
        return path;
    }

    // The sheet selected when the workbook was saved: the workbook view's
    // active tab, or, for writers that leave the view out, the first sheet
    // whose own view is marked as selected.
    QString activeSheetPath(const TWorkbookInfo &workbook, const QString &workbookPath,
                            const TRelations &relations)
    {
        if (workbook.sheets.isEmpty())
            return {};
        int index = workbook.activeTab;
        if (index < 0) {
            index = 0;
            // With a single sheet nothing is opened: index stays 0.
            for (int i = 0; i < workbook.sheets.size() && workbook.sheets.size() > 1; ++i) {
                if (isTabSelected(sheetPath(workbook, i, workbookPath, relations))) {
                    index = i;
                    break;
                }
            }
        }
        // An activeTab past the last sheet falls back to the first sheet.
        if (index >= workbook.sheets.size())
            index = 0;
        return sheetPath(workbook, index, workbookPath, relations);
    }

    // Reads a sheet only up to its data: the views come first.
    bool isTabSelected(const QString &path)
    {
        // Stops at sheetData, so a large sheet is not parsed just to find its view; only the first
        // sheetView decides.
        QString ignored;
        std::unique_ptr<QIODevice> part = openPart(path, ignored);
        if (!part)
            return false;
        QXmlStreamReader xml(part.get());
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"sheetData")
                return false;
            if (xml.name() == u"sheetView") {
                const QXmlStreamAttributes a = xml.attributes();
                const QStringView selected = attr(a, "tabSelected");
                return selected == u"1" || selected == u"true";
            }
        }
        return false;
    }

    QString partOfType(const QString &type, const QString &workbookPath,
                       const TRelations &relations, const QString &usualName) const
    {
        const QString path = relations.byType.value(type);
        // Without a relationship of that type, the usual name next to the workbook part is used.
        return path.isEmpty() ? resolvePath(folderOf(workbookPath), usualName) : path;
    }

    bool readSharedStrings(const QString &workbookPath, const TRelations &relations, QString &error)
    {
        const QString path = partOfType(QStringLiteral("sharedStrings"), workbookPath, relations,
                                        QStringLiteral("sharedStrings.xml"));
        // No shared strings part is not an error: string cells then render empty text.
        if (!FArchive.ZipEntries().Exists(path))
            return true;
        std::unique_ptr<QIODevice> part = openPart(path, error);
        if (!part)
            return false;
        QXmlStreamReader xml(part.get());
        qint64 length = 0;
        qsizetype tokens = 0;
        while (!xml.atEnd()) {
            // Each token passes its running count to CancelRequestedAt; a true answer stops the
            // read with the cancelled message.
            if (CancelRequestedAt(tokens++))
                return fail(error, WorkbookReaderMessages::cancelled());
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
                // Checked before appending, so at most kMaxSharedStrings strings are held.
                if (FSharedStrings.size() >= WorkbookLimits::kMaxSharedStrings)
                    return fail(error, WorkbookReaderMessages::tooManySharedStrings());
                FSharedStrings.append(readRichText(xml));
                // The characters of all shared strings together; once they pass the grid's
                // delimited-text limit the sheet is refused, whatever cells use them.
                length += FSharedStrings.constLast().size();
                if (length > TSheetGrid::kMaxDelimitedLength)
                    return fail(error, kSheetTooLargeMessage);
            }
        }
        if (xml.hasError())
            return fail(error, xmlError(xml, path, *part));
        return true;
    }

    bool readStyles(const QString &workbookPath, const TRelations &relations, QString &error)
    {
        const QString path =
            partOfType(QStringLiteral("styles"), workbookPath, relations, QStringLiteral("styles.xml"));
        if (!FArchive.ZipEntries().Exists(path))
            return true;
        std::unique_ptr<QIODevice> part = openPart(path, error);
        if (!part)
            return false;
        // numFmtId to custom code. A cellXfs entry whose id was not defined before it in numFmts
        // gets an empty code and falls back to the built-in code.
        QHash<int, QString> customCodes;
        QXmlStreamReader xml(part.get());
        // Differential formats (dxfs) carry numFmt elements too; only the
        // ones under numFmts define codes.
        bool inNumFmts = false;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            // End tags are handled before the start-element filter below, which would skip them.
            if (token == QXmlStreamReader::EndElement) {
                if (xml.name() == u"cellXfs")
                    inCellXfs = false;
                else if (xml.name() == u"numFmts")
                    inNumFmts = false;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"numFmts")
                inNumFmts = true;
            else if (inNumFmts && xml.name() == u"numFmt") {
                const QStringView code = attr(a, "formatCode");
                if (code.size() > WorkbookLimits::kMaxFormatCodeLength)
                    return fail(error, WorkbookReaderMessages::formatCodeTooLong());
                if (customCodes.size() >= WorkbookLimits::kMaxNumberFormats)
                    return fail(error, WorkbookReaderMessages::tooManyStyles());
                // A repeated numFmtId replaces the earlier code; a missing id is stored as 0.
                customCodes.insert(attr(a, "numFmtId").toInt(), code.toString());
            } else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                if (FStyles.size() >= std::size_t(WorkbookLimits::kMaxCellStyles))
                    return fail(error, WorkbookReaderMessages::tooManyStyles());
                const int id = attr(a, "numFmtId").toInt();
                FStyles.push_back({id, customCodes.value(id)});
                // The xf children, such as alignment, play no part in the rendered text.
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            return fail(error, xmlError(xml, path, *part));
        return true;
    }

    bool readSheet(const QString &path, QString &error)
    {
        std::unique_ptr<QIODevice> part = openPart(path, error);
        if (!part)
            return false;
        QXmlStreamReader xml(part.get());
        // -1: no row or cell seen yet.
        int row = -1;
        int column = -1;
        qsizetype tokens = 0;
        while (!xml.atEnd()) {
            if (CancelRequestedAt(tokens++))
                return fail(error, WorkbookReaderMessages::cancelled());
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                const QXmlStreamAttributes rowAttributes = xml.attributes();
                const QStringView r = attr(rowAttributes, "r");
                // A row without r follows the previous one; r="5" gives row 4.
                row = r.isEmpty() ? row + 1 : r.toInt() - 1;
                // A cell without r then starts at column 0 of this row.
                column = -1;
            } else if (xml.name() == u"c") {
                readCell(xml, row, column);
            }
            // Checked per cell: one row may hold millions of them.
            if (FGrid.IsTooLarge())
                return fail(error, FGrid.TooLargeReason());
        }
        if (xml.hasError())
            return fail(error, xmlError(xml, path, *part));
        return true;
    }

    // Updates row and column in place, so the next cell without a reference follows this one:
    // after column 2 it lands in column 3. A malformed reference skips the cell without moving the
    // position.
    void readCell(QXmlStreamReader &xml, int &row, int &column)
    {
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView reference = attr(a, "r");
        int cellRow = row;
        int cellColumn = column + 1;
        if (!reference.isEmpty() && !ParseCellReference(reference, cellRow, cellColumn)) {
            xml.skipCurrentElement();
            return;
        }
        // A cell before any row element has row -1 and lands in row 0.
        row = std::max(cellRow, 0);
        column = cellColumn;
        const QString type = attr(a, "t").toString();
        // A missing s gives 0, the workbook's default style.
        const int style = attr(a, "s").toInt();
        QString value;
        QString formula;
        bool hasValue = false;
        bool hasFormula = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                value = readRichText(xml);
                hasValue = true;
            } else if (xml.name() == u"f") {
                formula = xml.readElementText();
                hasFormula = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        // Cells beyond the largest sheet are dropped, but the position has still moved past them.
        if (row >= kMaxRows || column >= kMaxColumns)
            return;
        // A cached result wins over its formula; the formula text is shown only when no v element
        // is present.
        if (hasValue)
            FGrid.SetCell(row, column, renderRepeated(type, style, value));
        else if (hasFormula)
            FGrid.SetCell(row, column, uncomputedFormula(formula));
    }

    // A formula saved without its result (written by a program that does not
    // compute): the cell shows the formula, as a spreadsheet's formula bar
    // would, so that it reads as what it is and never as an empty cell.
    static QString uncomputedFormula(const QString &formula)
    {
        // "SUM(A1:A3)" becomes "=SUM(A1:A3)".
        return u'=' + formula;
    }

    // A run of equal cells (a column of one date, or a hostile sheet writing
    // one cell millions of times) is rendered once.
    const QString &renderRepeated(const QString &type, int style, const QString &value)
    {
        // The rendered text is reused while type, style and raw value repeat; the returned
        // reference stays valid until the next call.
        if (!FLastRendered.has_value() || type != FLastType || style != FLastStyle || value != FLastValue) {
            FLastRendered = renderCell(type, style, value);
            FLastType = type;
            FLastStyle = style;
            FLastValue = value;
        }
        return *FLastRendered;
    }

    QString renderCell(const QString &type, int style, const QString &value) const
    {
        // A style index outside cellXfs renders with id 0 and no custom code.
        const TCellStyle cellStyle = style >= 0 && std::size_t(style) < FStyles.size() ? FStyles[std::size_t(style)] : TCellStyle();
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            // A shared string index that does not parse or is out of range renders as empty text
            // through the cell's format.
            const QString text = ok && index >= 0 && index < FSharedStrings.size() ? FSharedStrings.at(index) : QString();
            return TNumberFormat::FormatText(text, codeOf(cellStyle));
        }
        if (type == u"inlineStr" || type == u"str")
            return TNumberFormat::FormatText(decodeEscapes(value), codeOf(cellStyle));
        if (type == u"b")
            return value.trimmed() == u"1" || value.trimmed() == u"true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // Error cells such as "#DIV/0!" are shown as stored.
        if (type == u"e")
            return value;
        double number = 0;
        bool ok = false;
        // ISO date cells become serial days; any other type is read as a plain number, and text
        // that is neither is shown unchanged.
        if (type == u"d")
            ok = isoDateToSerial(value, number);
        else
            number = value.trimmed().toDouble(&ok);
        if (!ok)
            return value;
        return TNumberFormat::FormatCellNumber(number, cellStyle.formatId, cellStyle.formatCode, FDate1904);
    }

    static QString codeOf(const TCellStyle &style)
    {
        // Without a custom code, the code of the built-in id is used.
        return style.formatCode.isEmpty() ? TNumberFormat::BuiltInFormatCode(style.formatId) : style.formatCode;
    }

    const QByteArray &FData;
    TSheetGrid &FGrid;
    QBuffer FBuffer;
    TZipArchive FArchive;
    QStringList FSharedStrings;
    std::vector<TCellStyle> FStyles;
    bool FDate1904 = false;
    // Empty until the first cell renders, so the default FLast fields never match by chance.
    std::optional<QString> FLastRendered;
    QString FLastType;
    int FLastStyle = 0;
    QString FLastValue;
};

} // namespace

// Example "AB12": A gives 1, then B gives 1*26+2=28, column 27; "12" gives row 11. A '$' may
// precede the letters and the digits, and lowercase letters count as uppercase.
bool ParseCellReference(QStringView reference, int &row, int &column)
{
    qsizetype i = 0;
    qint64 col = 0;
    if (i < reference.size() && reference.at(i) == u'$')
        ++i;
    while (i < reference.size() && reference.at(i).isLetter() && reference.at(i).unicode() < 128) {
        col = col * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
        // Checked per letter, so a long run of letters is refused before col can overflow: "XFD"
        // gives 16384, column 16383.
        if (col > kMaxColumns)
            return false;
        ++i;
    }
    while (i < reference.size() && reference.at(i) == u'$')
        ++i;
    bool ok = false;
    const qint64 r = reference.mid(i).toLongLong(&ok);
    // No letters, no digits, or anything after the digits makes the reference malformed.
    if (col == 0 || !ok || r < 1 || r > kMaxRows)
        return false;
    row = int(r - 1);
    column = int(col - 1);
    return true;
}

bool ReadXlsxWorkbook(const QByteArray &data, TSheetGrid &grid, QString &error)
{
    // A fresh reader for each call, so no shared strings or styles carry over between workbooks.
    return TXlsxReader(data, grid).Read(error);
}
