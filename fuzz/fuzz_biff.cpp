// The BIFF8 (compound file) reader on arbitrary bytes, then the delimited export of what it read.
#include "FuzzSupport.h"

#include "source/workbook/BiffReader.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/SheetGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TShortDateFormatGuard dates;
    TSheetGrid grid;
    QString error;
    if (ReadBiffWorkbook(FuzzBytes(data, size), grid, error) && !grid.IsTooLarge())
        grid.ToDelimitedText(u',');
    return 0;
}
