// Date recognition of arbitrary texts in every date order and year rule.
#include "FuzzSupport.h"

#include "transactions/DateHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    const quint8 options = input.TakeByte();
    static const QStringList orders = {QString(), QStringLiteral("m/d/y"), QStringLiteral("d/m/y"),
                                       QStringLiteral("y/m/d")};
    const QString order = orders[options & 3];
    const int yearToUse = (options & 4) ? -1 : (options & 8) ? 0 : 2024;
    TDateHelper::ConsiderDotAsSeparator(options & 0x10);
    const QString text = FuzzText(input.TakeRest(), options & 0x80);

    double date = 0;
    if (!TDateHelper::ConvertDate(text, date, order, yearToUse) && date != 0)
        __builtin_trap(); // a refused text must leave a zero date
    TDateHelper::IsDate(text);
    TDateHelper::MonthToEnglish(text);
    TDateHelper::LocateMonth(text);
    TDateHelper::NormalizeDateFormat(text);
    return 0;
}
