/*
 * Gives every fuzz target the same starting state and turns its raw input into bytes, text, or
 * values taken from the front. ResetFuzzState installs a static fixed clock and US-like settings
 * and clears the date and separator memory. TFuzzInput moves a pointer and a remaining size
 * forward with each Take. Once the input runs out, each Take returns zero or an empty result.
 */
#include "FuzzSupport.h"

#include "mapping/CSVDetection.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"

#include <cstring>

void ResetFuzzState()
{
    static TFixedClock clock;
    SetClock(&clock);
    SetRegionalSettings(TRegionalSettings::usLike());
    TDateHelper::ResetState();
    ResetSeparatorCandidates();
    SetNoBodyDetection(false);
}

QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString FuzzText(const QByteArray &bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes);
    // An odd trailing byte is dropped: 5 bytes give 2 UTF-16 units, copied in host byte order.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData(), size_t(text.size()) * sizeof(char16_t));
    return text;
}

quint8 TFuzzInput::TakeByte()
{
    if (FSize == 0)
        return 0;
    const quint8 byte = *FData;
    ++FData;
    --FSize;
    return byte;
}

double TFuzzInput::TakeDouble()
{
    double value = 0;
    // With fewer than 8 bytes left, the result is 0 and nothing is consumed.
    if (FSize < sizeof value)
        return value;
    std::memcpy(&value, FData, sizeof value);
    FData += sizeof value;
    FSize -= sizeof value;
    return value;
}

QByteArray TFuzzInput::TakeUntilNul()
{
    const void *nul = std::memchr(FData, 0, FSize);
    const size_t length = nul ? size_t(static_cast<const uint8_t *>(nul) - FData) : FSize;
    QByteArray taken(reinterpret_cast<const char *>(FData), qsizetype(length));
    // When a NUL is found it is consumed as well. Without one, all the remaining bytes are taken.
    const size_t consumed = nul ? length + 1 : length;
    FData += consumed;
    FSize -= consumed;
    return taken;
}

QByteArray TFuzzInput::TakeRest()
{
    QByteArray taken(reinterpret_cast<const char *>(FData), qsizetype(FSize));
    FData += FSize;
    FSize = 0;
    return taken;
}
