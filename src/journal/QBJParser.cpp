#include "journal/QBJParser.h"

#include "journal/JournalDocument.h"
#include "journal/JournalWords.h"
#include "services/CodePage.h"
#include "services/RegionalSettings.h"

#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class TLineListSink : public IJournalLineSink
{
public:
    explicit TLineListSink(QStringList &lines) : lines(lines) {}

    void addLine(std::initializer_list<QStringView> parts) override
    {
        qsizetype length = 0;
        for (QStringView part : parts)
            length += part.size();
        QString line;
        line.reserve(length);
        for (QStringView part : parts)
            line.append(part);
        lines.append(line);
    }

private:
    QStringList &lines;
};

// Encodes the lines in the regional code page as they come and writes them
// through in chunks; the first failure stops all further writing.
class TFileSink : public IJournalLineSink
{
public:
    explicit TFileSink(QSaveFile &file)
        : file(file)
        , encoder(CodecNameForCodePage(RegionalSettings().AnsiCodePage).constData())
    {
        if (!encoder.isValid())
            encoder = QStringEncoder(QStringConverter::Latin1);
        buffer.reserve(chunkSize + 4096);
    }

    void addLine(std::initializer_list<QStringView> parts) override
    {
        for (QStringView part : parts)
            encode(part);
        buffer.append("\r\n", 2);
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

    // Every code page we write keeps ASCII as it is, so most text needs no
    // converter. SUB becomes "?" as in EncodeAnsi, whose bytes these must equal.
    // Plain loops without early exits, so the compiler can widen them.
    void encode(QStringView text)
    {
        const char16_t *in = text.utf16();
        const qsizetype n = text.size();
        char16_t seen = 0;
        for (qsizetype i = 0; i < n; ++i)
            seen |= in[i];
        if (seen >= 0x80) {
            encodeWithConverter(text);
            return;
        }
        const qsizetype start = buffer.size();
        buffer.resize(start + n);
        char *out = buffer.data() + start;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = in[i] == 0x1a ? '?' : char(in[i]);
    }

    void encodeWithConverter(QStringView text)
    {
        QByteArray bytes = encoder.encode(text);
        bytes.replace('\x1a', '?');
        buffer.append(bytes);
    }

    // A short write is followed by one for the rest: the system either takes
    // it or fails it with its reason (a full disk, a size limit), which the
    // file then reports.
    void flush()
    {
        qint64 done = 0;
        while (ok && done < buffer.size()) {
            const qint64 written = file.write(buffer.constData() + done, buffer.size() - done);
            ok = written > 0;
            done += ok ? written : 0;
        }
        buffer.resize(0);
    }

    QSaveFile &file;
    QStringEncoder encoder;
    QByteArray buffer;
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

bool SaveJournalFile(const QString &fileName, const TJournalList &transactions, QString *error)
{
    QSaveFile file(fileName);
    // The system's reason, taken before cancelling can replace it.
    const auto failed = [&] {
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    TFileSink sink(file);
    WriteJournalDocument(transactions, sink);
    if (!sink.finish()) {
        failed();
        file.cancelWriting();
        return false;
    }
    return file.commit() || failed();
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

namespace {

// The comparer's keys, read once per transaction instead of once per
// comparison: a million-row sort must not chase each transaction's pointer.
struct TJournalSortKey
{
    int number;
    int row;
    double day;
    QStringView entry; // the transaction's own text, which outlives the sort
    TParsedTransaction *transaction;
};

bool journalKeyLess(const TJournalSortKey &l, const TJournalSortKey &r)
{
    if (const int byNumber = compareValues(l.number, r.number))
        return byNumber < 0;
    if (!l.entry.isEmpty() || !r.entry.isEmpty())
        if (const int byText = l.entry.compare(r.entry, Qt::CaseSensitive))
            return byText < 0;
    if (const int byDay = compareValues(l.day, r.day))
        return byDay < 0;
    return l.row < r.row;
}

} // namespace

void SortJournalList(TJournalList &transactions)
{
    std::vector<TJournalSortKey> keys;
    keys.reserve(size_t(transactions.size()));
    for (TParsedTransaction *t : std::as_const(transactions))
        keys.push_back({entryNumber(t->Entry()), t->Row(), std::trunc(t->Date()), t->Entry(), t});
    // Exports are mostly in order already; then the list stays as it is.
    if (std::is_sorted(keys.begin(), keys.end(), journalKeyLess))
        return;
    std::stable_sort(keys.begin(), keys.end(), journalKeyLess);
    for (qsizetype i = 0; i < transactions.size(); ++i)
        transactions[i] = keys[size_t(i)].transaction;
}
