#include "journal/QBJParser.h"

#include "journal/JournalDocument.h"
#include "journal/JournalFileSink.h"
#include "journal/JournalWords.h"

#include <QHash>
#include <QSaveFile>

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

// Characters written as they are: XML 1.0 characters without a meaning in
// markup. TAB stays; line breaks become references, so a parser gives them
// back unchanged and the document keeps one element per line.
bool isPlainXmlChar(char16_t c)
{
    return (c >= 0x20 && c < 0xD800 && c != u'&' && c != u'<' && c != u'>') || (c >= 0xE000 && c <= 0xFFFD)
        || c == u'\t';
}

QStringView xmlEntityFor(char16_t c)
{
    switch (c) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'\r': return u"&#xD;";
    case u'\n': return u"&#xA;";
    default: return {};
    }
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
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    if (std::all_of(begin, end, [](QChar c) { return isPlainXmlChar(c.unicode()); }))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar *c = begin; c != end; ++c) {
        const char16_t unit = c->unicode();
        if (isPlainXmlChar(unit)) {
            result.append(*c);
        } else if (const QStringView entity = xmlEntityFor(unit); !entity.isEmpty()) {
            result.append(entity);
        } else if (c->isHighSurrogate() && c + 1 != end && c[1].isLowSurrogate()) {
            result.append(c, 2);
            ++c;
        }
        // Anything else is no XML character at all: it is dropped.
    }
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
    TJournalFileSink sink(file);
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
