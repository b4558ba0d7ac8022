#pragma once

#include "source/workbook/WorkbookLimits.h"

#include <QChar>
#include <QString>

#include <vector>

// Why a reader gives up on a sheet that IsTooLarge.
extern const QString kSheetTooLargeMessage;
extern const QString kCellTooLongMessage;

// The rendered cell texts of one sheet, as the spreadsheet shows them.
// Rows and columns are 0-based; rows may be sparse. Readers add cells as
// they stream through a sheet (usually in row order), so memory stays
// proportional to the sheet's text: a sheet that claims a huge dimension but
// holds one cell costs one cell. Texts share one buffer, so a cell costs its
// characters and a 16-byte record.
class TSheetGrid
{
public:
    // Sets the text of one cell; a later call for the same cell wins. Empty
    // texts are ignored: a cell that only carries formatting does not widen
    // or lengthen the export. Every call counts towards the size limit, so
    // a sheet that writes the same cell millions of times is refused too; a
    // text longer than kMaxCellLength is not kept and makes the sheet
    // IsTooLarge.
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

    // An upper bound of the length ToDelimitedText would produce, counting
    // every write with its record, known without building it, so a reader
    // can refuse a sheet whose far corner, sheer text or endless rewrites
    // would need gigabytes.
    qint64 DelimitedLength() const;
    // Far beyond any real statement.
    static constexpr qint64 kMaxDelimitedLength = qint64(256) * 1024 * 1024;
    // A longer text only comes from a hostile file (or a number format that
    // repeats the text).
    static constexpr qsizetype kMaxCellLength = WorkbookLimits::kMaxCellLength;
    // What each written cell counts beyond its text: its record, in characters.
    static constexpr qint64 kCellRecordLength = 8;
    bool IsTooLarge() const { return FCellTooLong || DelimitedLength() > kMaxDelimitedLength; }
    // kSheetTooLargeMessage or kCellTooLongMessage, for a sheet that IsTooLarge.
    QString TooLargeReason() const;

    void Clear();

private:
    struct TCell
    {
        int row;
        int column;
        quint32 offset; // in FTexts
        quint32 length;
    };

    void sortCells() const;
    QStringView textOf(const TCell &cell) const;

    mutable std::vector<TCell> FCells;
    QString FTexts;
    mutable bool FSorted = true;
    bool FCellTooLong = false;
    int FLastRow = -1;
    int FLastColumn = -1;
    qint64 FTextLength = 0; // texts written, room for quoting, and records
};
