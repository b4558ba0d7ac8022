/*
 * Checks detached Ed25519 signatures with libsodium over a text that binds a package's version,
 * size and SHA-256. A caller builds the message with UpdateSignedMessage and gets the key from
 * UpdatePublicKey, where a stored setting takes precedence over the built-in key. It then passes
 * both, with the base64 signature, to VerifyUpdateSignature.
 */
#include "update/UpdateSignature.h"

#include "services/settings_helper.h"

#include <sodium.h>

const QByteArray kBuiltInUpdatePublicKey("g+PSdTN+C1nEWoARYCUwDPuecAj/tCgFoNNJrCEbC7E=");

bool InitSodium()
{
    // The function-local static runs sodium_init once, with thread-safe initialisation, and every
    // later call returns the cached result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray UpdateSignedMessage(const QString &version, qint64 size, const QByteArray &sha256)
{
    // The digest is converted to hex here, so callers pass the raw hash bytes. The size is written
    // in decimal, e.g. 1048576, the same text FormatUpdateInfo writes.
    return "quirlon-update\n" + version.toUtf8() + '\n' + QByteArray::number(size) + '\n' + sha256.toHex() + '\n';
}

bool VerifyUpdateSignature(const QByteArray &message, const QByteArray &signatureBase64,
                           const QByteArray &publicKeyBase64)
{
    const auto decoded = [](const QByteArray &base64) {
        // trimmed drops surrounding whitespace such as a line end. Any other invalid character
        // makes the decode fail instead of being skipped.
        return QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    };
    const QByteArray::FromBase64Result signature = decoded(signatureBase64);
    const QByteArray::FromBase64Result key = decoded(publicKeyBase64);
    // The lengths must match exactly, 64 bytes for the signature and 32 for the key, because
    // libsodium reads fixed lengths from these pointers.
    if (!InitSodium() || !signature || !key || signature.decoded.size() != crypto_sign_BYTES
        || key.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.decoded.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char *>(key.decoded.constData()))
        == 0;
}

QByteArray UpdatePublicKey()
{
    // The setting is read as text and narrowed to Latin-1 bytes for the base64 decoder.
    return AppStorage().ReadString(QStringLiteral("UpdatePublicKey"), QString::fromLatin1(kBuiltInUpdatePublicKey)).toLatin1();
}
