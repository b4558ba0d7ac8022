// The .csvmap profile reader: byte decoding, then KEY=value lines into a
// mapping, written back and read again.
#include "FuzzSupport.h"

#include "mapping/CSVConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    const QStringList lines = DecodeProfileLines(FuzzBytes(data, size));
    TCSVConfig conf;
    CSVConfigFromStrings(lines, conf);
    QStringList written;
    CSVConfigToStrings(conf, written);
    TCSVConfig again;
    CSVConfigFromStrings(written, again);
    return 0;
}
