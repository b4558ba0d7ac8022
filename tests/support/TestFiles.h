#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes, empty when it cannot be read.
QByteArray ReadFileBytes(const QString &path);
// Writes bytes to a file, failing the running test when it cannot be opened.
void WriteFileBytes(const QString &path, const QByteArray &bytes);
