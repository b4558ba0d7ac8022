#include "journal/JournalFileSink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype chunkSize = 1 << 16;
constexpr char16_t kDelete = 0x7F;

// Copies text into out, one byte a character, while every character is
// printable ASCII, what the file carries as it is. False at the first other
// one; out then holds a part of the text. Sixteen or eight characters at a
// time where the processor allows, else four.
bool copyPrintableAscii(QStringView text, char *out)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i last = _mm_set1_epi16(kDelete - 1);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
        const __m128i beyond = _mm_or_si128(_mm_subs_epu16(a, last), _mm_subs_epu16(b, last));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, zero)) != 0xFFFF)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, b));
    }
    if (i + 8 <= n) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(a, last), zero)) != 0xFFFF)
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, a));
        i += 8;
    }
#endif
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    for (; i + 4 <= n; i += 4) {
        uint64_t w;
        std::memcpy(&w, in + i, sizeof w);
        // A character from DEL on sets a high bit in itself or one above.
        if ((w | (w + 0x0001000100010001ULL)) & 0xFF80FF80FF80FF80ULL)
            return false;
        const uint32_t bytes = uint32_t((w & 0xFF) | ((w >> 8) & 0xFF00) | ((w >> 16) & 0xFF0000)
                                        | ((w >> 24) & 0xFF000000));
        std::memcpy(out + i, &bytes, sizeof bytes);
    }
#endif
    for (; i < n; ++i) {
        if (in[i] >= kDelete)
            return false;
        out[i] = char(in[i]);
    }
    return true;
}

} // namespace

TJournalFileSink::TJournalFileSink(QIODevice &device)
    : device(device)
{
}

// Most lines are printable ASCII: they are copied in one go.
void TJournalFileSink::addLine(std::initializer_list<QStringView> parts)
{
    qsizetype length = 2;
    for (QStringView part : parts)
        length += part.size();
    char *out = room(length);
    bool copied = true;
    for (QStringView part : parts) {
        copied = copyPrintableAscii(part, out);
        if (!copied)
            break;
        out += part.size();
    }
    if (copied) {
        out[0] = '\r';
        out[1] = '\n';
        used += length;
    } else {
        for (QStringView part : parts)
            encodeByCharacter(part);
        put("\r\n", 2);
    }
    if (used >= chunkSize)
        flush();
}

bool TJournalFileSink::finish()
{
    flush();
    return ok;
}

// DEL is ASCII, but a control character many tools mangle: it is named too.
void TJournalFileSink::encodeByCharacter(QStringView text)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] < kDelete) {
            const char plain = char(in[i]);
            put(&plain, 1);
            continue;
        }
        char32_t character = in[i];
        if (QChar::isHighSurrogate(in[i]) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            character = QChar::surrogateToUcs4(in[i], in[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(character)) {
            continue; // no character a reference could name
        }
        const QByteArray reference = "&#x" + QByteArray::number(uint(character), 16).toUpper() + ';';
        put(reference.constData(), reference.size());
    }
}

// Free space for bytes at the end of the buffer, which grows for a line
// longer than a chunk.
char *TJournalFileSink::room(qsizetype bytes)
{
    if (used + bytes > capacity) {
        flush();
        if (bytes > capacity) {
            capacity = std::max(bytes, 2 * chunkSize);
            buffer = std::make_unique<char[]>(size_t(capacity));
        }
    }
    return buffer.get() + used;
}

void TJournalFileSink::put(const char *bytes, qsizetype count)
{
    std::memcpy(room(count), bytes, size_t(count));
    used += count;
}

// A short write is followed by one for the rest: the system either takes it
// or fails it with its reason (a full disk, a size limit), which the file then
// reports.
void TJournalFileSink::flush()
{
    qint64 done = 0;
    while (ok && done < used) {
        const qint64 written = device.write(buffer.get() + done, used - done);
        ok = written > 0;
        done += ok ? written : 0;
    }
    used = 0;
}
