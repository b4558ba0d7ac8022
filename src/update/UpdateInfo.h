#pragma once

#include <QByteArray>
#include <QString>

// The update information file: lines of name "=" value, names compared
// without regard to case, other lines ignored. Beside "version" and
// "description" it carries the package's "size" in bytes and its
// "signature": Ed25519 over UpdateSignedMessage, in base64.
struct TUpdateInfo
{
    QString version;
    QString description;
    qint64 size = -1; // -1: absent or not a number
    QByteArray signature; // base64 as written
};

// Longest information file read: a few lines of text.
inline constexpr qint64 kMaxUpdateInfoSize = 64 * 1024;

TUpdateInfo ParseUpdateInfo(const QByteArray &bytes);

// The file a maintainer publishes beside the package: CR LF lines in the
// 8-bit code page the reader decodes.
QByteArray FormatUpdateInfo(const TUpdateInfo &info);
