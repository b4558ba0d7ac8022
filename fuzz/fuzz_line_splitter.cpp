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
    const QStringList read = lines;
    const qsizetype unclosed = JoinQuotedLines(lines);
    if (unclosed > 0) {
        // A quote never closed keeps the lines from its record on as they were.
        const QStringList kept = read.mid(unclosed - 1);
        if (lines.size() < kept.size() || lines.mid(lines.size() - kept.size()) != kept)
            __builtin_trap();
    }
    DropLeadingBlankLines(lines);
    for (const QString &line : lines) {
        SplitDelimitedLine(line, cells, separator);
        UnwrapQuotedLine(line);
    }
    return 0;
}
