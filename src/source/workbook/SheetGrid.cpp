/*
 * Stores one sheet's cell texts in a single shared buffer, with a small record per cell, and turns
 * them into delimited text. SetCell appends records and keeps a running size estimate. Cell and
 * ToDelimitedText sort the records on first need, since both rely on row-then-column order with
 * one record per cell. Once the estimate passes the limit, SetCell drops further cells, so callers
 * check IsTooLarge after loading.
 */
#include "source/workbook/SheetGrid.h"

#include <algorithm>

const QString kSheetTooLargeMessage = QStringLiteral("The sheet is too large to export");
const QString kCellTooLongMessage =
    QStringLiteral("A cell of the sheet is longer than 32,767 characters, the most a spreadsheet cell holds");

namespace {

// Quoting is needed only for characters that would otherwise end the field or the line, or start a
// quoted field.
bool needsQuotes(QStringView text, QChar delimiter)
{
    for (QChar c : text)
        if (c == delimiter || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// Inner quotes are doubled: the text a"b becomes "a""b" including the outer quotes.
void appendCell(QString &out, QStringView text, QChar delimiter)
{
    if (!needsQuotes(text, delimiter)) {
        out += text;
        return;
    }
    out += u'"';
    for (QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

void appendDelimiters(QString &out, int count, QChar delimiter)
{
    for (int i = 0; i < count; ++i)
        out += delimiter;
}

} // namespace

void TSheetGrid::SetCell(int row, int column, const QString &text)
{
    // Once the sheet is too large, further cells are dropped without being counted, so the
    // estimate stops growing.
    if (text.isEmpty() || row < 0 || column < 0 || IsTooLarge())
        return;
    if (text.size() > kMaxCellLength) {
        FCellTooLong = true;
        return;
    }
    // Every call counts, rewrites included: the text, two characters for possible quotes, and the
    // record. A text of 5 characters adds 15.
    FTextLength += text.size() + 2 + kCellRecordLength;
    if (!FCells.empty()) {
        // The offset check matters after sortCells has reordered FCells: the back record may then
        // not own the tail of FTexts, and truncating would cut other cells' texts.
        TCell &last = FCells.back();
        // A rewrite of the newest cell replaces its text in place.
        if (row == last.row && column == last.column && last.offset + last.length == FTexts.size()) {
            FTexts.truncate(last.offset);
            FTexts += text;
            last.length = quint32(text.size());
            return;
        }
        // A write at or before the newest position marks the records unsorted. The older text
        // stays in FTexts, and sortCells drops its record.
        if (row < last.row || (row == last.row && column <= last.column))
            FSorted = false;
    }
    FCells.push_back({row, column, quint32(FTexts.size()), quint32(text.size())});
    FTexts += text;
    FLastRow = std::max(FLastRow, row);
    FLastColumn = std::max(FLastColumn, column);
}

QString TSheetGrid::TooLargeReason() const
{
    return FCellTooLong ? kCellTooLongMessage : kSheetTooLargeMessage;
}

QStringView TSheetGrid::textOf(const TCell &cell) const
{
    return QStringView(FTexts).mid(cell.offset, cell.length);
}

bool TSheetGrid::IsEmpty() const
{
    return FCells.empty();
}

int TSheetGrid::RowCount() const
{
    return FLastRow + 1;
}

int TSheetGrid::ColumnCount() const
{
    return FLastColumn + 1;
}

QString TSheetGrid::Cell(int row, int column) const
{
    sortCells();
    // lower_bound needs the sorted, one-per-cell records that sortCells has just ensured.
    const auto it = std::lower_bound(FCells.cbegin(), FCells.cend(), std::make_pair(row, column),
                                     [](const TCell &cell, const std::pair<int, int> &key) {
                                         return std::make_pair(cell.row, cell.column) < key;
                                     });
    if (it == FCells.cend() || it->row != row || it->column != column)
        return {};
    return textOf(*it).toString();
}

// Cells arrive in row order from most readers; out-of-order writes are sorted
// once, keeping only the last text written to each cell.
void TSheetGrid::sortCells() const
{
    if (FSorted)
        return;
    // stable_sort keeps several writes to one cell in write order, so the loop below keeps the
    // last text written.
    std::stable_sort(FCells.begin(), FCells.end(), [](const TCell &a, const TCell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<TCell> unique;
    unique.reserve(FCells.size());
    for (const TCell &cell : FCells) {
        if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column)
            unique.back() = cell;
        else
            unique.push_back(cell);
    }
    FCells = std::move(unique);
    FSorted = true;
}

qint64 TSheetGrid::DelimitedLength() const
{
    // Each row line holds FLastColumn delimiters plus CR LF, hence FLastColumn + 2 per row. Cells
    // reaching column C (2) over 3 rows give 3 * 4 = 12, and an empty grid gives 0 * 1 = 0.
    return qint64(FLastRow + 1) * (FLastColumn + 2) + FTextLength;
}

QString TSheetGrid::ToDelimitedText(QChar delimiter) const
{
    sortCells();
    QString out;
    // The same bound as DelimitedLength, but counted from the surviving records only, so the
    // string does not have to regrow.
    qint64 length = qint64(FLastRow + 1) * (FLastColumn + 2);
    for (const TCell &cell : FCells)
        length += cell.length + 2;
    out.reserve(length);
    int row = 0;
    // column is the column the output currently sits in. The delimiters before a cell are its
    // distance from there: after column 0, a cell in column 3 needs 3.
    int column = 0;
    for (const TCell &cell : FCells) {
        // Rows without cells, and the rest of the previous row, are padded to the last column, so
        // every line has the same number of fields.
        for (; row < cell.row; ++row, column = 0) {
            appendDelimiters(out, FLastColumn - column, delimiter);
            out += u"\r\n";
        }
        appendDelimiters(out, cell.column - column, delimiter);
        appendCell(out, textOf(cell), delimiter);
        column = cell.column;
    }
    // Closes the row of the last cell and emits any empty rows up to FLastRow. An empty grid
    // yields an empty string.
    for (; row <= FLastRow; ++row, column = 0) {
        appendDelimiters(out, FLastColumn - column, delimiter);
        out += u"\r\n";
    }
    return out;
}

void TSheetGrid::Clear()
{
    FCells.clear();
    FTexts.clear();
    // An empty record list counts as sorted.
    FSorted = true;
    FCellTooLong = false;
    FLastRow = -1;
    FLastColumn = -1;
    FTextLength = 0;
}
