#include "journal/HistoryRows.h"

#include "transactions/ParsedTransaction.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Copies text to out with each run of white space as one blank (none at
// the ends) and letters case folded; returns the new end. blank says that
// a blank is due before the next letter.
QChar *appendFolded(QChar *out, const QChar *start, const QString &text, bool &blank)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || (u < 0x80 ? (u >= u'\t' && u <= u'\r') : c.isSpace())) {
            blank = out != start;
            continue;
        }
        if (blank) {
            *out++ = u' ';
            blank = false;
        }
        *out++ = u < 0x80 ? QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toCaseFolded();
    }
    return out;
}

} // namespace

QString NormalizedDescription(const QString &payee, const QString &memo)
{
    QString out(payee.size() + memo.size() + 1, Qt::Uninitialized);
    QChar *const start = out.data();
    bool blank = false;
    QChar *end = appendFolded(start, start, payee, blank);
    blank = end != start;
    end = appendFolded(end, start, memo, blank);
    out.truncate(end - start);
    return out;
}

THistoryRow HistoryRowOf(const TParsedTransaction &t, THistoryRowKind kind)
{
    THistoryRow key;
    key.Day = int(std::floor(t.Date()));
    key.Cents = qRound64(t.Amount() * 100.0);
    key.Description = kind == THistoryRowKind::Statement ? NormalizedDescription(t.RawName(), t.RawMemo())
                                                         : t.Entry().trimmed();
    return key;
}

// Identical rows share a 64-bit digest of day, amount and description (two
// different rows of one file sharing one is as good as impossible). Sorting
// the digests with their positions counts them in file order, without a hash
// of a million texts.
void CountOccurrences(QList<THistoryRow> &keys)
{
    std::vector<std::pair<quint64, qsizetype>> digests;
    digests.reserve(size_t(keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const THistoryRow &key = keys.at(i);
        digests.emplace_back(qHashMulti(0x51a7e, key.Day, key.Cents, key.Description), i);
    }
    std::sort(digests.begin(), digests.end());
    for (size_t i = 0; i < digests.size(); ++i) {
        const bool same = i > 0 && digests[i].first == digests[i - 1].first;
        keys[digests[i].second].Occurrence = same ? keys.at(digests[i - 1].second).Occurrence + 1 : 1;
    }
}

QList<THistoryRow> HistoryRowsOf(const QList<const TParsedTransaction *> &rows, THistoryRowKind kind)
{
    QList<THistoryRow> keys;
    keys.reserve(rows.size());
    for (const TParsedTransaction *t : rows)
        keys.append(HistoryRowOf(*t, kind));
    CountOccurrences(keys);
    return keys;
}
