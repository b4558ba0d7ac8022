#pragma once

#include <QByteArray>
#include <QList>

// Zip archives built in memory by tests, the way common tools write them
// (sizes in the local headers).

struct TestEntry
{
    QByteArray name;
    QByteArray data;
    quint16 method = 0; // 0 stored, 8 deflated, anything else as given
    quint32 externalAttributes = 0;
    qint64 announcedSize = -1; // central-directory uncompressed size; -1: the real one
};

void put16(QByteArray &out, quint16 v);
void put32(QByteArray &out, quint32 v);
QByteArray rawDeflate(const QByteArray &data);
QByteArray buildZip(const QList<TestEntry> &entries, const QByteArray &comment = {});
