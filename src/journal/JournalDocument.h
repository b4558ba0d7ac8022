#pragma once

#include "journal/QBJParser.h"

#include <QStringView>

#include <initializer_list>

// Receives the journal document one line at a time (without line end), so
// the same generator fills a line list or streams into a file. A line comes
// in parts that the sink joins, so streaming builds no string per line.
class IJournalLineSink
{
public:
    virtual ~IJournalLineSink() = default;
    virtual void addLine(std::initializer_list<QStringView> parts) = 0;
};

// Writes the whole document for an ordered journal list into sink.
void WriteJournalDocument(const TJournalList &transactions, IJournalLineSink &sink);
