#pragma once

#include "journal/QBJParser.h"

#include <QStringView>

#include <functional>
#include <initializer_list>
#include <memory>

// Receives the journal document one line at a time (without line end), so
// the same generator fills a line list or streams into a file. A line comes
// in parts that the sink joins, so streaming builds no string per line.
class IJournalLineSink
{
public:
    virtual ~IJournalLineSink() = default;
    virtual void addLine(std::initializer_list<QStringView> parts) = 0;
};

// Writes the document for a journal that is never held whole. Every line goes
// in twice, in journal order both times: first to collect the accounts,
// names and classes the head declares, then, after writeHead has started
// the document in sink, to be written there. A line may be gone once handed in.
class TJournalWriter
{
public:
    TJournalWriter();
    ~TJournalWriter();
    TJournalWriter(const TJournalWriter &) = delete;
    TJournalWriter &operator=(const TJournalWriter &) = delete;

    void collect(const TParsedTransaction &line);
    void writeHead(IJournalLineSink &sink);
    void write(const TParsedTransaction &line);
    // Closes the last entry and the document.
    void finish();

private:
    class TDocumentWriter;
    std::unique_ptr<TDocumentWriter> FWriter;
};

// Writes a document into fileName as SaveJournalFile does, write putting its
// lines into the file's sink.
bool SaveJournalDocument(const QString &fileName, const std::function<void(IJournalLineSink &sink)> &write,
                         QString *error = nullptr);

// Writes the whole document for an ordered journal list into sink.
void WriteJournalDocument(const TJournalList &transactions, IJournalLineSink &sink);
