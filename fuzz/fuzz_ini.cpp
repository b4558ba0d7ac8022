// The INI reader: parse, query, change and write back arbitrary text.
#include "FuzzSupport.h"

#include "services/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    const quint8 options = input.TakeByte();
    // Bit 7 of the first byte picks UTF-16 decoding of the rest; bit 0 decides below whether the
    // section is erased.
    TIniDocument document = TIniDocument::parse(FuzzText(input.TakeRest(), options & 0x80));
    const QString section = QStringLiteral("Settings");
    const QString name = QStringLiteral("Name");
    document.value(section, name);
    document.entries(section);
    document.setValue(section, name, QStringLiteral("value"));
    document.removeValue(section, name);
    document.hasEntries(section);
    if (options & 1)
        document.eraseSection(section);
    // The written text is parsed again, so the writer's output also goes through the parser.
    TIniDocument::parse(document.toText());
    return 0;
}
