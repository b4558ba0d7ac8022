// The maintainer's tool that publishes an update: signs a package with the
// maker's private key and writes the information file the program fetches.
// Not part of the program users run.
//
//   quirlon-sign-update --generate-key SECRET.key
//       writes a new key pair's secret key (base64, mode 0600) and prints the
//       public key, the value of the built-in key or the "UpdatePublicKey" setting
//   quirlon-sign-update SECRET.key VERSION PACKAGE.zip OUT.inf [DESCRIPTION]
//       writes OUT.inf: version, description, size and signature

#include "update/UpdateInfo.h"
#include "update/UpdateSignature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(permissions) && file.write(bytes) == bytes.size()
        && file.commit();
}

int generateKey(const QString &secretPath)
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    const QByteArray secret = QByteArray(reinterpret_cast<const char *>(secretKey), sizeof secretKey).toBase64();
    sodium_memzero(secretKey, sizeof secretKey);
    if (!writeFile(secretPath, secret + '\n', QFile::ReadOwner | QFile::WriteOwner))
        return fail(QStringLiteral("Cannot write ") + secretPath);
    std::printf("%s\n", QByteArray(reinterpret_cast<const char *>(publicKey), sizeof publicKey).toBase64().constData());
    return 0;
}

int sign(const QString &secretPath, const QString &version, const QString &packagePath, const QString &infoPath,
         const QString &description)
{
    QFile keyFile(secretPath);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read the key file ") + secretPath);
    const QByteArray secret = QByteArray::fromBase64(keyFile.readAll().trimmed());
    if (secret.size() != crypto_sign_SECRETKEYBYTES)
        return fail(QStringLiteral("The key file holds no Ed25519 secret key"));
    QFile package(packagePath);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!package.open(QIODevice::ReadOnly) || !hash.addData(&package))
        return fail(QStringLiteral("Cannot read the package ") + packagePath);
    TUpdateInfo info{version, description, package.size(), {}};
    const QByteArray message = UpdateSignedMessage(version, info.size, hash.result());
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
                         reinterpret_cast<const unsigned char *>(secret.constData()));
    info.signature = signature.toBase64();
    if (!writeFile(infoPath, FormatUpdateInfo(info), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
        return fail(QStringLiteral("Cannot write ") + infoPath);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (!InitSodium())
        return fail(QStringLiteral("libsodium cannot start"));
    if (arguments.size() == 2 && arguments.at(0) == u"--generate-key")
        return generateKey(arguments.at(1));
    if (arguments.size() == 4 || arguments.size() == 5)
        return sign(arguments.at(0), arguments.at(1), arguments.at(2), arguments.at(3), arguments.value(4));
    return fail(QStringLiteral("usage: quirlon-sign-update --generate-key SECRET.key\n"
                               "       quirlon-sign-update SECRET.key VERSION PACKAGE.zip OUT.inf [DESCRIPTION]"));
}
