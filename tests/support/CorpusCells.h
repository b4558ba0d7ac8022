#pragma once

#include <QString>
#include <QStringList>

// The cells of one column of a real export under shared/corpus, read as the
// manifest describes the file (encoding, separator, header, first data line).
// A simple quote-aware reader for tests; records spanning lines are not joined.
struct TCorpusColumn
{
    QString file;
    QString dateOrder;  // as a careful reader finds it: "d/m/y", "m/d/y" or "y/m/d"
    QStringList dates;  // non-empty cells of the date column
    QStringList amounts; // non-empty cells of the amount columns
};

// Every delimited-text entry of the corpus manifest.
QList<TCorpusColumn> ReadCorpusColumns();
