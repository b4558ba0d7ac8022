// Line splitting, separator detection and quote joining on arbitrary text.
#include "FuzzSupport.h"

#include "source/LineSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    const quint8 options = input.TakeByte();
    const QChar seed = QChar(u",\t;| ."[options % 6]);
    QStringList lines = FuzzText(input.TakeRest(), options & 0x80).split(u'\n');

    const QChar separator = DetectSeparator(lines, seed);
    QStringList cells;
    for (const QString &line : lines)
        SplitDelimitedLine(line, cells, separator);
    JoinQuotedLines(lines);
    DropLeadingBlankLines(lines);
    for (const QString &line : lines) {
        SplitDelimitedLine(line, cells, separator);
        UnwrapQuotedLine(line);
    }
    return 0;
}
