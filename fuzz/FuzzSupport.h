#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Every input starts from the same process-wide state (US-like regional
// settings, a fixed clock, fresh date and separator memory), so a finding
// reproduces from its input alone.
void ResetFuzzState();

// The input as bytes, without copying; valid during the call only.
QByteArray FuzzBytes(const uint8_t *data, size_t size);

// Bytes as text: UTF-8, or raw UTF-16 code units (lone surrogates and all)
// when utf16, so targets see every QString a decoder could hand them.
QString FuzzText(const QByteArray &bytes, bool utf16);

// Consumes input from the front: one byte of options, then the rest.
class TFuzzInput
{
public:
    TFuzzInput(const uint8_t *data, size_t size) : FData(data), FSize(size) {}

    quint8 TakeByte();
    double TakeDouble();
    // Bytes up to the next NUL (dropped) or the end.
    QByteArray TakeUntilNul();
    QByteArray TakeRest();

private:
    const uint8_t *FData;
    size_t FSize;
};
