// Text decoding with the automatic encoding rule (and the others by the
// first byte), then the .TXT space-column rule.
#include "FuzzSupport.h"

#include "source/TextFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    static const TTextEncoding encodings[] = {
        TTextEncoding::Auto,    TTextEncoding::Auto,   TTextEncoding::UTF8,     TTextEncoding::Western,
        TTextEncoding::Unicode, TTextEncoding::Hebrew, TTextEncoding::Japanese, TTextEncoding::Polish,
    };
    const TTextEncoding encoding = encodings[input.TakeByte() % 8];
    QStringList lines = DecodeTextLines(input.TakeRest(), encoding);
    ConvertSpaceColumnsToTabs(lines);
    return 0;
}
