#include "journal/JournalFileSink.h"

namespace {

constexpr qsizetype chunkSize = 1 << 16;
constexpr char16_t kDelete = 0x7F;

void appendReference(QByteArray &buffer, char32_t character)
{
    buffer.append("&#x", 3);
    buffer.append(QByteArray::number(uint(character), 16).toUpper());
    buffer.append(';');
}

} // namespace

TJournalFileSink::TJournalFileSink(QIODevice &device)
    : device(device)
{
    buffer.reserve(chunkSize + 4096);
}

void TJournalFileSink::addLine(std::initializer_list<QStringView> parts)
{
    for (QStringView part : parts)
        encode(part);
    buffer.append("\r\n", 2);
    if (buffer.size() >= chunkSize)
        flush();
}

bool TJournalFileSink::finish()
{
    flush();
    return ok;
}

// Most text is printable ASCII and is copied as it is. A plain loop without
// early exits, so the compiler can widen it.
void TJournalFileSink::encode(QStringView text)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    char16_t seen = 0;
    bool del = false;
    for (qsizetype i = 0; i < n; ++i) {
        seen |= in[i];
        del |= in[i] == kDelete;
    }
    if (seen >= 0x80 || del) {
        encodeByCharacter(text);
        return;
    }
    const qsizetype start = buffer.size();
    buffer.resize(start + n);
    char *out = buffer.data() + start;
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(in[i]);
}

// DEL is ASCII, but a control character many tools mangle: it is named too.
void TJournalFileSink::encodeByCharacter(QStringView text)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] < kDelete) {
            buffer.append(char(in[i]));
            continue;
        }
        char32_t character = in[i];
        if (QChar::isHighSurrogate(in[i]) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            character = QChar::surrogateToUcs4(in[i], in[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(character)) {
            continue; // no character a reference could name
        }
        appendReference(buffer, character);
    }
}

// A short write is followed by one for the rest: the system either takes it
// or fails it with its reason (a full disk, a size limit), which the file then
// reports.
void TJournalFileSink::flush()
{
    qint64 done = 0;
    while (ok && done < buffer.size()) {
        const qint64 written = device.write(buffer.constData() + done, buffer.size() - done);
        ok = written > 0;
        done += ok ? written : 0;
    }
    buffer.resize(0);
}
