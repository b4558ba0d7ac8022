#include "journal/JournalFileSink.h"

#include "services/CodePage.h"

namespace {

constexpr qsizetype chunkSize = 1 << 16;

QByteArray characterReference(char32_t character)
{
    return "&#x" + QByteArray::number(uint(character), 16).toUpper() + ';';
}

} // namespace

TJournalFileSink::TJournalFileSink(QIODevice &device, int codePage)
    : device(device)
    , codePage(codePage)
    , encoder(CodecNameForCodePage(codePage).constData())
{
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Latin1);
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

// Every code page we write keeps printable ASCII as it is, so most text
// needs no converter; DEL is not safe in all of them. A plain loop without
// early exits, so the compiler can widen it.
void TJournalFileSink::encode(QStringView text)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    char16_t seen = 0;
    bool del = false;
    for (qsizetype i = 0; i < n; ++i) {
        seen |= in[i];
        del |= in[i] == 0x7F;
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

void TJournalFileSink::encodeByCharacter(QStringView text)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] < 0x7F) {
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
        buffer.append(encodedCharacter(character));
    }
}

// A character counts as carried when its bytes read back as the same
// character: a converter's substitute or "best fit" look-alike does not.
// (The converter's error flag is no guide: it outlives resetState.)
const QByteArray &TJournalFileSink::encodedCharacter(char32_t character)
{
    auto known = encodedCharacters.constFind(character);
    if (known != encodedCharacters.cend())
        return *known;
    const QString text = QString::fromUcs4(&character, 1);
    encoder.resetState();
    QByteArray bytes = encoder.encode(text);
    if (DecodeCodePage(bytes, codePage) != text)
        bytes = characterReference(character);
    return *encodedCharacters.insert(character, bytes);
}

void TJournalFileSink::flush()
{
    if (ok && !buffer.isEmpty())
        ok = device.write(buffer) == buffer.size();
    buffer.resize(0);
}
