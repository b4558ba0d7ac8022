// The number-format renderer: a value (8 bytes) and a format code (the rest).
#include "FuzzSupport.h"

#include "source/workbook/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    // Bit 0 is the flag passed to each formatter that takes one; the byte shifted right by two
    // becomes FormatCellNumber's second argument.
    const quint8 options = input.TakeByte();
    const double value = input.TakeDouble();
    const QString code = QString::fromUtf8(input.TakeRest());

    // Results are dropped: each call runs only so that its code is reached with this value and
    // code.
    TNumberFormat::FormatNumber(value, code, options & 1);
    TNumberFormat::FormatCellNumber(value, options >> 2, code, options & 1);
    TNumberFormat::FormatText(QStringLiteral("text"), code);
    TNumberFormat::IsDateTimeFormat(code);
    TNumberFormat::FormatGeneral(value);
    return 0;
}
