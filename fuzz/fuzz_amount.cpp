// Amount cleaning and parsing of arbitrary texts, with "." and "," as the
// regional decimal separator.
#include "FuzzSupport.h"

#include "services/RegionalSettings.h"
#include "transactions/AmountHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    const quint8 options = input.TakeByte();
    if (options & 1)
        SetRegionalSettings(TRegionalSettings::germanLike());
    const QString text = FuzzText(input.TakeRest(), options & 0x80);

    CleanAmountText(text);
    for (const bool strict : {true, false}) {
        double value = 1;
        if (!TryParseAmount(text, value, strict) && value != 0)
            __builtin_trap(); // a refused text must leave a zero value
    }
    AmountOrZero(text);
    IsExponentNumber(text);
    return 0;
}
