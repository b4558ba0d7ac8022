#pragma once

#include <QChar>
#include <QString>

#include <vector>

// Why a reader gives up on a sheet that IsTooLarge.
extern const QString kSheetTooLargeMessage;

// The rendered cell texts of one sheet, as the spreadsheet shows them.
// Rows and columns are 0-based; rows may be sparse. Readers add cells as
// they stream through a sheet (usually in row order), so memory stays
// proportional to the sheet's text: a sheet that claims a huge dimension but
// holds one cell costs one cell.
class TSheetGrid
{
public:
    // Sets the text of one cell; a later call for the same cell wins. Empty
    // texts are ignored: a cell that only carries formatting does not widen
    // or lengthen the export.
    void SetCell(int row, int column, const QString &text);

    bool IsEmpty() const;
    int RowCount() const;    // last used row + 1, 0 when empty
    int ColumnCount() const; // last used column + 1, 0 when empty
    QString Cell(int row, int column) const; // empty when unset

    // The delimited export: one line per row from the first row of the sheet
    // (rows above the data included) to the last used row, each ending CR LF;
    // every line holds the cells from column A to the last used column,
    // separated by the delimiter. A cell containing the delimiter, a double
    // quote, CR or LF is quoted with inner quotes doubled.
    QString ToDelimitedText(QChar delimiter) const;

    // About the length ToDelimitedText would produce (an upper bound),
    // known without building it, so a reader can refuse a sheet whose far
    // corner or sheer text would need gigabytes.
    qint64 DelimitedLength() const;
    // Far beyond any real statement.
    static constexpr qint64 kMaxDelimitedLength = qint64(256) * 1024 * 1024;
    bool IsTooLarge() const { return DelimitedLength() > kMaxDelimitedLength; }

    void Clear();

private:
    struct TCell
    {
        int row;
        int column;
        QString text;
    };

    void sortCells() const;

    mutable std::vector<TCell> FCells;
    mutable bool FSorted = true;
    int FLastRow = -1;
    int FLastColumn = -1;
    qint64 FTextLength = 0; // cell texts plus room for quoting
};
