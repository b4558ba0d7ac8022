#include "source/workbook/BiffReader.h"

#include "services/CancelPoint.h"
#include "source/workbook/BiffRecords.h"
#include "source/workbook/BiffStream.h"
#include "source/workbook/CompoundFile.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/SheetGrid.h"
#include "source/workbook/WorkbookReaderMessages.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

struct TSheetInfo
{
    QString Name;
    qsizetype Offset = 0;
    qsizetype End = 0; // where the next substream starts
    uint8_t Type = 0;
};

// What the workbook globals say about all sheets.
struct TWorkbookGlobals
{
    uint16_t Version = BiffConst::VersionBiff8;
    QVector<TSheetInfo> Sheets;
    QStringList SharedStrings;
    QHash<int, QString> Formats; // format id -> code, from FORMAT records
    QVector<int> XfFormats;      // XF index -> format id
    bool Date1904 = false;
    int CodePage = 1252;
    int ActiveTab = -1;
    QString LimitError; // set when a table grows beyond WorkbookLimits

    bool isBiff8() const { return Version >= BiffConst::VersionBiff8; }
};

struct TCellAddress
{
    int Row = 0;
    int Column = 0;
    int Xf = 0;
};

TCellAddress readAddress(TBiffRecordData &data)
{
    TCellAddress cell;
    cell.Row = data.U16();
    cell.Column = data.U16();
    cell.Xf = data.U16();
    return cell;
}

double decodeRk(uint32_t rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

QString errorText(uint8_t code)
{
    for (const TBiffErrorText &entry : BiffErrorTexts)
        if (entry.Code == code)
            return QString::fromUtf16(entry.Text);
    return QString::fromUtf16(BiffErrorTexts[0].Text);
}

QString booleanText(bool value)
{
    return QString::fromUtf16(value ? BiffTrueText : BiffFalseText);
}

// Code pages as CODEPAGE records name them; BIFF5 byte strings use them.
int windowsCodePage(int stored)
{
    switch (stored) {
    case 367: return 1252;   // US-ASCII
    case 32768: return 10000; // Apple Roman
    case 32769: return 1252;
    default: return stored;
    }
}

// ---- workbook globals ------------------------------------------------------

void readSharedStrings(TBiffRecordData data, TWorkbookGlobals &globals)
{
    QStringList &strings = globals.SharedStrings;
    data.U32(); // total references to the table, not needed
    const uint32_t unique = data.U32();
    // The count is not trusted: every string takes at least 3 bytes, and the
    // loop ends with the data.
    for (uint32_t i = 0; i < unique && data.Ok() && !data.AtEnd(); ++i) {
        const QString text = data.UnicodeString16();
        if (!data.Ok())
            break;
        if (strings.size() >= WorkbookLimits::kMaxSharedStrings) {
            globals.LimitError = WorkbookReaderMessages::tooManySharedStrings();
            return;
        }
        strings.append(text);
    }
}

void readBoundSheet(TBiffRecordData data, TWorkbookGlobals &globals)
{
    TSheetInfo sheet;
    sheet.Offset = data.U32();
    data.U8(); // visibility: hidden sheets still count as tabs
    sheet.Type = data.U8();
    sheet.Name = globals.isBiff8() ? data.UnicodeString8() : data.ByteString8(globals.CodePage);
    globals.Sheets.append(sheet);
}

void readFormat(TBiffRecordData data, TWorkbookGlobals &globals)
{
    const int id = data.U16();
    const QString code = globals.isBiff8() ? data.UnicodeString16() : data.ByteString8(globals.CodePage);
    if (!data.Ok())
        return;
    if (code.size() > WorkbookLimits::kMaxFormatCodeLength)
        globals.LimitError = WorkbookReaderMessages::formatCodeTooLong();
    else if (globals.Formats.size() >= WorkbookLimits::kMaxNumberFormats)
        globals.LimitError = WorkbookReaderMessages::tooManyStyles();
    else
        globals.Formats.insert(id, code);
}

void readWindow1(TBiffRecordData data, TWorkbookGlobals &globals)
{
    data.Skip(10); // window position, size and options
    const int tab = data.U16();
    if (data.Ok())
        globals.ActiveTab = tab;
}

bool readBof(TBiffRecordReader &records, uint16_t &version, uint16_t &substream)
{
    if (!records.Next() || records.Id() != BiffRecord::Bof)
        return false;
    TBiffRecordData data = records.Data();
    version = data.U16();
    substream = data.U16();
    return data.Ok();
}

bool readGlobals(const QByteArray &stream, TWorkbookGlobals &globals, QString &error)
{
    TBiffRecordReader records(stream, 0);
    uint16_t substream = 0;
    if (!readBof(records, globals.Version, substream) || substream != BiffConst::SubstreamGlobals) {
        error = WorkbookReaderMessages::damaged();
        return false;
    }
    if (globals.Version < BiffConst::VersionBiff5) {
        error = WorkbookReaderMessages::unsupportedVersion();
        return false;
    }
    if (globals.isBiff8())
        globals.CodePage = BiffConst::CodePageUtf16;
    while (records.Next() && records.Id() != BiffRecord::Eof) {
        switch (records.Id()) {
        case BiffRecord::FilePass:
            error = WorkbookReaderMessages::passwordProtected();
            return false;
        case BiffRecord::BoundSheet: readBoundSheet(records.Data(), globals); break;
        case BiffRecord::Sst: readSharedStrings(records.Data(), globals); break;
        case BiffRecord::Format: readFormat(records.Data(), globals); break;
        case BiffRecord::Xf: {
            TBiffRecordData data = records.Data();
            data.U16(); // font
            if (globals.XfFormats.size() >= WorkbookLimits::kMaxCellStyles)
                globals.LimitError = WorkbookReaderMessages::tooManyStyles();
            else
                globals.XfFormats.append(data.U16());
            break;
        }
        case BiffRecord::Window1: readWindow1(records.Data(), globals); break;
        case BiffRecord::DateMode: globals.Date1904 = records.Data().U16() == 1; break;
        case BiffRecord::CodePage:
            if (!globals.isBiff8())
                globals.CodePage = windowsCodePage(records.Data().U16());
            break;
        default: break;
        }
        if (!globals.LimitError.isEmpty()) {
            error = globals.LimitError;
            return false;
        }
    }
    if (records.Truncated()) {
        error = WorkbookReaderMessages::damaged();
        return false;
    }
    return true;
}

// Each sheet's records end where the next substream begins, so walking all
// sheets reads every byte once even when sheet offsets repeat or nest.
void setSheetEnds(qsizetype streamSize, QVector<TSheetInfo> &sheets)
{
    QVector<qsizetype> starts;
    for (const TSheetInfo &sheet : sheets)
        starts.append(sheet.Offset);
    std::sort(starts.begin(), starts.end());
    for (TSheetInfo &sheet : sheets) {
        const auto next = std::upper_bound(starts.cbegin(), starts.cend(), sheet.Offset);
        sheet.End = next == starts.cend() ? streamSize : *next;
    }
}

// ---- choosing the active sheet ----------------------------------------------

bool isWorksheet(const QByteArray &stream, const TSheetInfo &sheet)
{
    if (sheet.Type != BiffConst::SheetTypeWorksheet || sheet.Offset >= stream.size())
        return false;
    TBiffRecordReader records(stream, sheet.Offset);
    uint16_t version = 0, substream = 0;
    return readBof(records, version, substream) && substream == BiffConst::SubstreamWorksheet;
}

// WINDOW2 of the sheet's own substream (not of a chart inside it) says
// whether its tab was selected.
bool isSelected(const QByteArray &stream, const TSheetInfo &sheet)
{
    TBiffRecordReader records(stream, sheet.Offset, sheet.End);
    int depth = 0;
    while (records.Next()) {
        if (records.Id() == BiffRecord::Bof) {
            ++depth;
        } else if (records.Id() == BiffRecord::Eof) {
            if (--depth <= 0)
                break;
        } else if (depth == 1 && records.Id() == BiffRecord::Window2) {
            return (records.Data().U16() & BiffConst::Window2Selected) != 0;
        }
    }
    return false;
}

// The tab WINDOW1 names, when it is a worksheet whose WINDOW2 agrees; else
// the first selected worksheet; else that tab anyway; else the first
// worksheet. Chart and macro sheets have no cells to export.
int chooseActiveSheet(const QByteArray &stream, const TWorkbookGlobals &globals)
{
    const QVector<TSheetInfo> &sheets = globals.Sheets;
    QVector<bool> worksheet(sheets.size());
    for (qsizetype i = 0; i < sheets.size(); ++i)
        worksheet[i] = isWorksheet(stream, sheets.at(i));
    QHash<qsizetype, bool> selected; // by offset: repeated offsets are walked once
    auto selectedAt = [&](qsizetype i) {
        const auto known = selected.constFind(sheets.at(i).Offset);
        return known != selected.constEnd() ? known.value()
                                            : selected.insert(sheets.at(i).Offset, isSelected(stream, sheets.at(i))).value();
    };
    const int tab = globals.ActiveTab;
    const bool tabIsWorksheet = tab >= 0 && tab < sheets.size() && worksheet.at(tab);
    if (tabIsWorksheet && selectedAt(tab))
        return tab;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (i != tab && worksheet.at(i) && selectedAt(i))
            return int(i);
    if (tabIsWorksheet)
        return tab;
    return int(worksheet.indexOf(true));
}

// ---- cells -------------------------------------------------------------------

// Turns cell values into the text the spreadsheet shows, by the cell's XF.
class TCellRenderer
{
public:
    explicit TCellRenderer(const TWorkbookGlobals &globals)
        : FGlobals(globals)
    {
    }

    QString number(double value, int xf) const
    {
        const int id = formatId(xf);
        // Ids 14 and 22 are the locale's own date formats, whatever code a
        // writer stored for them.
        const bool localeDate = id == 14 || id == 22;
        const QString code = localeDate ? QString() : FGlobals.Formats.value(id);
        return TNumberFormat::FormatCellNumber(value, id, code, FGlobals.Date1904);
    }

    QString text(const QString &value, int xf) const
    {
        const int id = formatId(xf);
        const auto custom = FGlobals.Formats.constFind(id);
        const QString code = custom != FGlobals.Formats.constEnd() ? custom.value()
                                                                    : TNumberFormat::BuiltInFormatCode(id);
        return TNumberFormat::FormatText(value, code);
    }

private:
    int formatId(int xf) const { return xf >= 0 && xf < FGlobals.XfFormats.size() ? FGlobals.XfFormats.at(xf) : 0; }

    const TWorkbookGlobals &FGlobals;
};

class TSheetCellReader
{
public:
    TSheetCellReader(const TWorkbookGlobals &globals, TSheetGrid &grid)
        : FGlobals(globals)
        , FRender(globals)
        , FGrid(grid)
    {
    }

    void read(const TBiffRecordReader &records)
    {
        switch (records.Id()) {
        case BiffRecord::LabelSst: labelSst(records.Data()); break;
        case BiffRecord::Label:
        case BiffRecord::RString: label(records.Data()); break;
        case BiffRecord::Number: number(records.Data()); break;
        case BiffRecord::Rk: rk(records.Data()); break;
        case BiffRecord::MulRk: mulRk(records.Data(), records.Body().size()); break;
        case BiffRecord::Formula: formula(records.Body()); break;
        case BiffRecord::String: formulaString(records.Data()); break;
        case BiffRecord::BoolErr: boolErr(records.Data()); break;
        default: break;
        }
    }

private:
    void put(const TCellAddress &cell, const QString &text)
    {
        if (cell.Column < BiffConst::MaxColumns)
            FGrid.SetCell(cell.Row, cell.Column, text);
    }

    QString byteOrUnicodeString(TBiffRecordData &data)
    {
        return FGlobals.isBiff8() ? data.UnicodeString16() : data.ByteString16(FGlobals.CodePage);
    }

    void labelSst(TBiffRecordData data)
    {
        const TCellAddress cell = readAddress(data);
        const uint32_t index = data.U32();
        if (data.Ok() && index < uint32_t(FGlobals.SharedStrings.size()))
            put(cell, FRender.text(FGlobals.SharedStrings.at(index), cell.Xf));
    }

    void label(TBiffRecordData data)
    {
        const TCellAddress cell = readAddress(data);
        const QString text = byteOrUnicodeString(data);
        if (data.Ok())
            put(cell, FRender.text(text, cell.Xf));
    }

    void number(TBiffRecordData data)
    {
        const TCellAddress cell = readAddress(data);
        const double value = data.F64();
        if (data.Ok())
            put(cell, FRender.number(value, cell.Xf));
    }

    void rk(TBiffRecordData data)
    {
        const TCellAddress cell = readAddress(data);
        const uint32_t value = data.U32();
        if (data.Ok())
            put(cell, FRender.number(decodeRk(value), cell.Xf));
    }

    void mulRk(TBiffRecordData data, qsizetype size)
    {
        TCellAddress cell;
        cell.Row = data.U16();
        cell.Column = data.U16();
        const qsizetype count = (size - 6) / 6; // row, first column, last column
        for (qsizetype i = 0; i < count && data.Ok(); ++i, ++cell.Column) {
            cell.Xf = data.U16();
            const uint32_t value = data.U32();
            if (data.Ok())
                put(cell, FRender.number(decodeRk(value), cell.Xf));
        }
    }

    // The cached result: a number, or a marker 0xFFFF in its top bytes with
    // the type in the first byte. A string result follows in a STRING record.
    void formula(QByteArrayView body)
    {
        FPendingString = false;
        if (body.size() < 14)
            return;
        TCellAddress cell;
        cell.Row = qFromLittleEndian<uint16_t>(body.data());
        cell.Column = qFromLittleEndian<uint16_t>(body.data() + 2);
        cell.Xf = qFromLittleEndian<uint16_t>(body.data() + 4);
        const char *result = body.data() + 6;
        if (qFromLittleEndian<uint16_t>(result + 6) != 0xFFFF) {
            double value = 0;
            const uint64_t bits = qFromLittleEndian<uint64_t>(result);
            std::memcpy(&value, &bits, sizeof value);
            put(cell, FRender.number(value, cell.Xf));
            return;
        }
        switch (uint8_t(result[0])) {
        case 0:
            FPendingString = true;
            FPendingCell = cell;
            break;
        case 1: put(cell, booleanText(result[2] != 0)); break;
        case 2: put(cell, errorText(uint8_t(result[2]))); break;
        default: break; // an empty string
        }
    }

    void formulaString(TBiffRecordData data)
    {
        if (!FPendingString)
            return;
        FPendingString = false;
        const QString text = byteOrUnicodeString(data);
        if (data.Ok())
            put(FPendingCell, FRender.text(text, FPendingCell.Xf));
    }

    void boolErr(TBiffRecordData data)
    {
        const TCellAddress cell = readAddress(data);
        const uint8_t value = data.U8();
        const bool isError = data.U8() != 0;
        if (data.Ok())
            put(cell, isError ? errorText(value) : booleanText(value != 0));
    }

    const TWorkbookGlobals &FGlobals;
    TCellRenderer FRender;
    TSheetGrid &FGrid;
    bool FPendingString = false;
    TCellAddress FPendingCell;
};

// Cell records of the sheet's own substream; charts embedded in the sheet
// bring their own BOF..EOF and are passed over.
bool readSheet(const QByteArray &stream, const TWorkbookGlobals &globals, const TSheetInfo &sheet,
               TSheetGrid &grid, QString &error)
{
    TBiffRecordReader records(stream, sheet.Offset, sheet.End);
    TSheetCellReader cells(globals, grid);
    int depth = 0;
    qsizetype read = 0;
    while (records.Next()) {
        if (CancelRequestedAt(read++)) {
            error = WorkbookReaderMessages::cancelled();
            return false;
        }
        if (records.Id() == BiffRecord::Bof) {
            ++depth;
        } else if (records.Id() == BiffRecord::Eof) {
            if (--depth <= 0)
                break;
        } else if (depth == 1) {
            cells.read(records);
            if (grid.IsTooLarge()) {
                error = grid.TooLargeReason();
                return false;
            }
        }
    }
    if (records.Truncated()) {
        error = WorkbookReaderMessages::damaged();
        return false;
    }
    return true;
}

} // namespace

bool ReadBiffStream(const QByteArray &stream, TSheetGrid &grid, QString &error)
{
    TWorkbookGlobals globals;
    if (!readGlobals(stream, globals, error))
        return false;
    setSheetEnds(stream.size(), globals.Sheets);
    const int active = chooseActiveSheet(stream, globals);
    if (active < 0) {
        error = WorkbookReaderMessages::noWorksheet();
        return false;
    }
    return readSheet(stream, globals, globals.Sheets.at(active), grid, error);
}

bool ReadBiffWorkbook(const QByteArray &data, TSheetGrid &grid, QString &error)
{
    TCompoundFile file;
    if (!file.Open(data, error))
        return false;
    if (file.IsEncryptedPackage()) {
        error = WorkbookReaderMessages::passwordProtected();
        return false;
    }
    const QString name = file.HasStream(u"Workbook"_s) ? u"Workbook"_s : u"Book"_s;
    if (!file.HasStream(name)) {
        error = WorkbookReaderMessages::noWorkbookStream();
        return false;
    }
    QByteArray stream;
    return file.ReadStream(name, stream, error) && ReadBiffStream(stream, grid, error);
}
