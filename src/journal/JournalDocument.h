#pragma once

#include "journal/QBJParser.h"

#include <QString>

// Receives the journal document one line at a time (without line end), so
// the same generator fills a line list or streams into a file.
class IJournalLineSink
{
public:
    virtual ~IJournalLineSink() = default;
    virtual void addLine(const QString &line) = 0;
};

// Writes the whole document for an ordered journal list into sink.
void WriteJournalDocument(const TJournalList &transactions, IJournalLineSink &sink);
