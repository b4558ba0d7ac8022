/*
 * Reads and writes whole files for tests. A read that cannot open its file gives the same empty
 * bytes as an empty file.
 */
#include "support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
