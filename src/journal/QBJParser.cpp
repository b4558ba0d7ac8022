#include "journal/QBJParser.h"

#include "journal/JournalDocument.h"
#include "journal/JournalWords.h"
#include "services/CodePage.h"

#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

class TLineListSink : public IJournalLineSink
{
public:
    explicit TLineListSink(QStringList &lines) : lines(lines) {}
    void addLine(const QString &line) override { lines.append(line); }

private:
    QStringList &lines;
};

// Encodes the lines in chunks as they come and writes them through; the
// first failure stops all further writing.
class TFileSink : public IJournalLineSink
{
public:
    explicit TFileSink(QSaveFile &file) : file(file) { buffer.reserve(chunkSize + 1024); }

    void addLine(const QString &line) override
    {
        buffer += line;
        buffer += u"\r\n"_s;
        if (buffer.size() >= chunkSize)
            flush();
    }

    bool finish()
    {
        flush();
        return ok;
    }

private:
    static constexpr qsizetype chunkSize = 1 << 16;

    void flush()
    {
        if (ok && !buffer.isEmpty()) {
            const QByteArray bytes = EncodeAnsi(buffer);
            ok = file.write(bytes) == bytes.size();
        }
        buffer.clear();
    }

    QSaveFile &file;
    QString buffer;
    bool ok = true;
};

// Upper-cased word -> word as written.
const QHash<QString, QString> &accountTypeByKey()
{
    static const QHash<QString, QString> byKey = [] {
        QHash<QString, QString> table;
        for (const QString &word : JournalAccountTypeWords())
            table.insert(word.toUpper(), word);
        return table;
    }();
    return byKey;
}

int entryNumber(const QString &entry)
{
    bool ok = false;
    const int value = entry.toInt(&ok);
    return ok ? value : 0;
}

template <typename T>
int compareValues(T left, T right)
{
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace

QString EscapeXmlText(const QString &text)
{
    if (!text.contains(u'&') && !text.contains(u'<') && !text.contains(u'>'))
        return text;
    QString result = text;
    result.replace(u"&"_s, u"&amp;"_s);
    result.replace(u"<"_s, u"&lt;"_s);
    result.replace(u">"_s, u"&gt;"_s);
    return result;
}

QString NormalizeAccountType(const QString &rawType, const QString &defaultText)
{
    QString key = rawType;
    key.remove(u' ');
    return accountTypeByKey().value(key.toUpper(), defaultText);
}

bool BuildJournalDocument(const TJournalList &transactions, QStringList &lines)
{
    TLineListSink sink(lines);
    WriteJournalDocument(transactions, sink);
    return true;
}

bool SaveJournalFile(const QString &fileName, const TJournalList &transactions)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    TFileSink sink(file);
    WriteJournalDocument(transactions, sink);
    if (!sink.finish()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Compares instead of subtracting, so extreme entry numbers cannot overflow
// into a wrong order.
TTransactionComparer QBJTransactionComparer()
{
    return [](const TParsedTransaction *left, const TParsedTransaction *right) {
        if (const int byNumber = compareValues(entryNumber(left->Entry()), entryNumber(right->Entry())))
            return byNumber;
        if (const int byText = left->Entry().compare(right->Entry(), Qt::CaseSensitive))
            return compareValues(byText, 0);
        if (const int byDay = compareValues(std::trunc(left->Date()), std::trunc(right->Date())))
            return byDay;
        return compareValues(left->Row(), right->Row());
    };
}

void SortJournalList(TJournalList &transactions)
{
    const TTransactionComparer compare = QBJTransactionComparer();
    std::stable_sort(transactions.begin(), transactions.end(),
                     [&compare](const TParsedTransaction *l, const TParsedTransaction *r) { return compare(l, r) < 0; });
}
