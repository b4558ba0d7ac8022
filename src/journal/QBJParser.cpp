/*
 * Writes the .qbj journal and works out journal order. Journal lines go to an IJournalLineSink:
 * TLineListSink collects them in memory for BuildJournalDocument, while SaveJournalDocument gives
 * WriteJournalDocument a file sink over a QSaveFile and commits only when the sink finishes
 * without error. EscapeXmlText prepares free text for XML character data. Journal order exists in
 * two forms: QBJTransactionComparer compares transactions, and TJournalOrder compares compact
 * keys, so a list can be sorted, or its order learnt, without holding every line.
 */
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

// Joins each line's parts into one QString. It reserves their total length first, so appending the
// parts needs only one allocation.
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
    // The table is built once, on the first call. When two words have the same upper-cased form,
    // QHash::insert lets the later word replace the earlier one.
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
constexpr bool isPlainXmlChar(char16_t c)
{
    // Lone surrogates, C0 controls other than TAB, and U+FFFE/U+FFFF fall outside both ranges. CR
    // and LF are not plain either, so xmlEntityFor can turn them into references.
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

// Gives 0 when the text is not an integer, for example an empty entry or "A-17". Such entries tie
// on number and are ordered by their text.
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

// isPlainXmlChar for the ASCII characters, what nearly every character of a
// memo is: one table look each.
constexpr std::array<bool, 128> kPlainAscii = [] {
    // Computed at compile time from isPlainXmlChar itself, so the table and the function always
    // agree for ASCII.
    std::array<bool, 128> plain{};
    for (char16_t c = 0; c < 0x80; ++c)
        plain[c] = isPlainXmlChar(c);
    return plain;
}();

} // namespace

QString EscapeXmlText(const QString &text)
{
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    const auto plain = [](QChar c) {
        const char16_t unit = c.unicode();
        return unit < 0x80 ? kPlainAscii[unit] : isPlainXmlChar(unit);
    };
    // Text that needs no change is returned as given.
    if (std::all_of(begin, end, plain))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    const QChar *run = begin; // plain characters not yet copied start here
    for (const QChar *c = begin; c != end; ++c) {
        if (plain(*c))
            continue;
        // Copies the run of plain characters before this one in a single append.
        result.append(run, c - run);
        const char16_t unit = c->unicode();
        // &, <, >, CR and LF become references; for example "a<b" gives "a&lt;b".
        if (const QStringView entity = xmlEntityFor(unit); !entity.isEmpty()) {
            result.append(entity);
        } else if (c->isHighSurrogate() && c + 1 != end && c[1].isLowSurrogate()) {
            result.append(c, 2);
            ++c;
        }
        // Anything else is no XML character at all: it is dropped.
        run = c + 1;
    }
    result.append(run, end - run);
    return result;
}

QString NormalizeAccountType(const QString &rawType, const QString &defaultText)
{
    QString key = rawType;
    // Only U+0020 is removed before upper-casing; other blank characters stay in the key.
    key.remove(u' ');
    return accountTypeByKey().value(key.toUpper(), defaultText);
}

bool BuildJournalDocument(const TJournalList &transactions, QStringList &lines)
{
    TLineListSink sink(lines);
    WriteJournalDocument(transactions, sink);
    return true;
}

bool SaveJournalDocument(const QString &fileName, const std::function<void(IJournalLineSink &sink)> &write,
                         QString *error)
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit(), so every path
    // returning false leaves an existing file as it was.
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
    write(sink);
    // When the sink reports a failed write, the temporary file is discarded instead of committed.
    if (!sink.finish()) {
        failed();
        file.cancelWriting();
        return false;
    }
    // commit() fails when the temporary file cannot replace the target. failed() then records the
    // reason and yields false.
    return file.commit() || failed();
}

bool SaveJournalFile(const QString &fileName, const TJournalList &transactions, QString *error)
{
    return SaveJournalDocument(
        fileName, [&transactions](IJournalLineSink &sink) { WriteJournalDocument(transactions, sink); }, error);
}

// Compares instead of subtracting, so extreme entry numbers cannot overflow
// into a wrong order.
TTransactionComparer QBJTransactionComparer()
{
    return [](const TParsedTransaction *left, const TParsedTransaction *right) {
        // Entry numbers compare first, so "9" comes before "10". Entries that are not integers all
        // have number 0, so they come before every positive number.
        if (const int byNumber = compareValues(entryNumber(left->Entry()), entryNumber(right->Entry())))
            return byNumber;
        // For equal numbers, such as "7" and "007", the text decides. compareValues reduces
        // QString::compare's result to -1, 0 or 1.
        if (const int byText = left->Entry().compare(right->Entry(), Qt::CaseSensitive))
            return compareValues(byText, 0);
        // Only the whole day counts, so different times within one day never split an entry. The
        // source row settles any remaining tie.
        if (const int byDay = compareValues(std::trunc(left->Date()), std::trunc(right->Date())))
            return byDay;
        return compareValues(left->Row(), right->Row());
    };
}

namespace {

// An entry number's text, kept only where its number does not say it: the
// plain decimal numbers a statement's entries mostly are cost no text.
bool isNumberText(QStringView entry, int number)
{
    // Zero and negative numbers are never rebuilt from digits, so entries such as "0" or "-5" keep
    // their own text.
    if (entry.isEmpty() || number <= 0)
        return false;
    std::array<char16_t, 12> digits;
    qsizetype at = qsizetype(digits.size());
    // Digits are written from the right end backwards: 407 fills the last three slots with '4',
    // '0', '7'. Twelve slots hold the ten digits of any positive int.
    for (int rest = number; rest > 0; rest /= 10)
        digits[size_t(--at)] = char16_t(u'0' + rest % 10);
    // Only the exact plain form matches: "42" matches 42, but "042" keeps its text.
    return entry == QStringView(digits.data() + at, qsizetype(digits.size()) - at);
}

} // namespace

TJournalOrder::TJournalOrder(TKeys keys) : FKeep(keys == TKeys::Kept) {}

void TJournalOrder::add(const QString &entry, double date, int row)
{
    // The date is cut to its day here, as in QBJTransactionComparer. text stays 0 unless a text
    // has to be stored.
    TKey key{entryNumber(entry), row, std::trunc(date), 0};
    if (!entry.isEmpty() && !isNumberText(entry, key.number)) {
        FTexts.append(entry);
        // The 1-based position of the text just appended equals the new size.
        key.text = uint32_t(FTexts.size());
    }
    add(key);
}

void TJournalOrder::addNumbered(int number, double date, int row)
{
    // No text is stored: the caller guarantees that the entry is the plain decimal of number.
    add(TKey{number, row, std::trunc(date), 0});
}

void TJournalOrder::add(TKey key)
{
    // Equal keys keep the list sorted. Once a key sorts before the one before it, FSorted stays
    // false for good.
    if (FCount > 0 && less(key, FLast))
        FSorted = false;
    ++FCount;
    if (FKeep) {
        FKeys.push_back(key);
    } else if (FTexts.size() > 1) {
        // Only the last key is needed to see whether the keys come in order.
        FTexts.removeFirst();
        // Right after an append, FTexts holds FLast's text and this key's text, and both were used
        // in the comparison above. Dropping the older one leaves this key's text at position 1.
        key.text = 1;
    }
    FLast = key;
}

QStringView TJournalOrder::entryText(const TKey &key, std::array<char16_t, 12> &digits) const
{
    // A stored text is returned as it is. Otherwise the text is rebuilt in the caller's digits
    // buffer, which must outlive the returned view.
    if (key.text)
        return FTexts.at(key.text - 1);
    // A key with no stored text and no positive number stands for an empty entry.
    if (key.number <= 0)
        return {};
    qsizetype at = qsizetype(digits.size());
    for (int rest = key.number; rest > 0; rest /= 10)
        digits[size_t(--at)] = char16_t(u'0' + rest % 10);
    return QStringView(digits.data() + at, qsizetype(digits.size()) - at);
}

bool TJournalOrder::less(const TKey &l, const TKey &r) const
{
    if (const int byNumber = compareValues(l.number, r.number))
        return byNumber < 0;
    // When neither key has stored text, equal numbers mean equal texts: both are empty, or both
    // are the same plain decimal. The text comparison is therefore skipped.
    if (l.text || r.text) {
        std::array<char16_t, 12> left, right;
        if (const int byText = entryText(l, left).compare(entryText(r, right), Qt::CaseSensitive))
            return byText < 0;
    }
    if (const int byDay = compareValues(l.day, r.day))
        return byDay < 0;
    return l.row < r.row;
}

std::vector<qsizetype> TJournalOrder::order() const
{
    // Without kept keys FKeys is empty, so order() can only answer for keys that were already
    // sorted.
    Q_ASSERT(FKeep || FSorted);
    std::vector<qsizetype> positions(static_cast<size_t>(FCount));
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = qsizetype(i);
    // Sorted input returns the identity 0..n-1 without reading FKeys. stable_sort keeps equal keys
    // in the order they were added.
    if (!FSorted)
        std::stable_sort(positions.begin(), positions.end(),
                         [this](qsizetype l, qsizetype r) { return less(FKeys[size_t(l)], FKeys[size_t(r)]); });
    return positions;
}

void SortJournalList(TJournalList &transactions)
{
    TJournalOrder order(TJournalOrder::TKeys::Kept);
    for (const TParsedTransaction *t : std::as_const(transactions))
        order.add(t->Entry(), t->Date(), t->Row());
    // Exports are mostly in order already; then the list stays as it is.
    if (order.isSorted())
        return;
    // A copy of the pointers, read from while the list itself is overwritten in journal order.
    const TJournalList unsorted = transactions;
    const std::vector<qsizetype> positions = order.order();
    for (size_t i = 0; i < positions.size(); ++i)
        transactions[qsizetype(i)] = unsorted.at(positions[i]);
}
