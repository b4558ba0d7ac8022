#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The records of a comma-separated text as a spreadsheet writes it (the
// reference exports beside the workbooks, --print's table): quoted fields may
// hold commas, doubled quotes and line breaks. Independent of the reader
// under test.
QList<QStringList> CsvRecords(const QString &text);

// A record whose every field is blank.
bool IsBlankRecord(const QStringList &record);
