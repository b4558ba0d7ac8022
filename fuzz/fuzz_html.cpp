// The HTML-table reader on arbitrary bytes, then the delimited export of what it read.
#include "FuzzSupport.h"

#include "source/workbook/HtmlTableReader.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/SheetGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TShortDateFormatGuard dates;
    TSheetGrid grid;
    QString error;
    if (ReadHtmlTable(FuzzBytes(data, size), grid, error) && !grid.IsTooLarge())
        grid.ToDelimitedText(u',');
    return 0;
}
