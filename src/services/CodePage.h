#pragma once

#include <QByteArray>
#include <QString>

// Names Qt's converters know for the Windows code page numbers we use.
QByteArray CodecNameForCodePage(int codePage);

// Encodes text in the regional 8-bit code page; characters the page lacks
// become "?" as on the desktop platform.
QByteArray EncodeAnsi(const QString &text);
QString DecodeAnsi(const QByteArray &bytes);
QString DecodeCodePage(const QByteArray &bytes, int codePage);
// True when the code page reads every ASCII byte as that same character, so
// text of ASCII bytes alone needs no table.
bool CodePageKeepsAscii(int codePage);
