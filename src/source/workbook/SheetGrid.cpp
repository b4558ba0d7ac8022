#include "source/workbook/SheetGrid.h"

#include <algorithm>

const QString kSheetTooLargeMessage = QStringLiteral("The sheet is too large to export");

namespace {

bool needsQuotes(const QString &text, QChar delimiter)
{
    for (QChar c : text)
        if (c == delimiter || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

void appendCell(QString &out, const QString &text, QChar delimiter)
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
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    if (!FCells.empty()) {
        const TCell &last = FCells.back();
        if (row < last.row || (row == last.row && column <= last.column))
            FSorted = false;
    }
    FCells.push_back({row, column, text});
    FTextLength += text.size() + 2;
    FLastRow = std::max(FLastRow, row);
    FLastColumn = std::max(FLastColumn, column);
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
    const auto it = std::lower_bound(FCells.cbegin(), FCells.cend(), std::make_pair(row, column),
                                     [](const TCell &cell, const std::pair<int, int> &key) {
                                         return std::make_pair(cell.row, cell.column) < key;
                                     });
    if (it == FCells.cend() || it->row != row || it->column != column)
        return {};
    return it->text;
}

// Cells arrive in row order from most readers; out-of-order writes are sorted
// once, keeping only the last text written to each cell.
void TSheetGrid::sortCells() const
{
    if (FSorted)
        return;
    std::stable_sort(FCells.begin(), FCells.end(), [](const TCell &a, const TCell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<TCell> unique;
    unique.reserve(FCells.size());
    for (TCell &cell : FCells) {
        if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column)
            unique.back().text = std::move(cell.text);
        else
            unique.push_back(std::move(cell));
    }
    FCells = std::move(unique);
    FSorted = true;
}

qint64 TSheetGrid::DelimitedLength() const
{
    return qint64(FLastRow + 1) * (FLastColumn + 2) + FTextLength;
}

QString TSheetGrid::ToDelimitedText(QChar delimiter) const
{
    sortCells();
    QString out;
    out.reserve(DelimitedLength());
    int row = 0;
    int column = 0;
    for (const TCell &cell : FCells) {
        for (; row < cell.row; ++row, column = 0) {
            appendDelimiters(out, FLastColumn - column, delimiter);
            out += u"\r\n";
        }
        appendDelimiters(out, cell.column - column, delimiter);
        appendCell(out, cell.text, delimiter);
        column = cell.column;
    }
    for (; row <= FLastRow; ++row, column = 0) {
        appendDelimiters(out, FLastColumn - column, delimiter);
        out += u"\r\n";
    }
    return out;
}

void TSheetGrid::Clear()
{
    FCells.clear();
    FSorted = true;
    FLastRow = -1;
    FLastColumn = -1;
    FTextLength = 0;
}
