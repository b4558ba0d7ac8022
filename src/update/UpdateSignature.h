#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update packages (libsodium). What is signed binds
// the package to its version and size, so an old signed package cannot be
// offered as a new version.

// The signed text: "quirlon-update", the version, the size and the package's
// SHA-256 in hex, one per line.
QByteArray UpdateSignedMessage(const QString &version, qint64 size, const QByteArray &sha256);

// True when signatureBase64 is a valid signature of message by the key (both
// base64); false for anything malformed.
bool VerifyUpdateSignature(const QByteArray &message, const QByteArray &signatureBase64,
                           const QByteArray &publicKeyBase64);

// The setting "UpdatePublicKey" of the application settings, or the maker's
// built-in key.
QByteArray UpdatePublicKey();
extern const QByteArray kBuiltInUpdatePublicKey;

// Calls sodium_init once; false when the library cannot start.
bool InitSodium();
