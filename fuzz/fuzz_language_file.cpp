// Language files as users write them: line splitting, section headers and
// key=text entries.
#include "FuzzSupport.h"

#include "services/translator_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    const QStringList lines = SplitLanguageFileText(FuzzBytes(data, size));
    for (const QString &line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            __builtin_trap(); // a line never holds a line break
        if (IsSectionHeader(line)) {
            SectionNameOfHeader(line);
            continue;
        }
        const TLanguageEntry entry = ParseLanguageEntry(line);
        if (!entry.text.isEmpty() && (entry.text.front().unicode() <= u' ' || entry.text.back().unicode() <= u' '))
            __builtin_trap(); // texts arrive trimmed
    }
    return 0;
}
