/*
 * Splits comma-separated text into records of fields with one state flag, `quoted`. Inside quotes,
 * commas and line breaks stay text and a doubled quote gives one quote. IsBlankRecord tells
 * whether all fields of a record are blank.
 */
#include "support/CsvRecords.h"

#include <algorithm>
#include <utility>

QList<QStringList> CsvRecords(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << std::exchange(field, {});
        } else if (c == u'\n' || c == u'\r') {
            // CRLF counts as one break, so "a\r\nb" gives two records with no empty one between
            // them.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            record << std::exchange(field, {});
            records << std::exchange(record, {});
        } else {
            field += c;
        }
    }
    // A last record without a closing line break is still kept, while text that ends in a break
    // adds no empty record.
    if (!field.isEmpty() || !record.isEmpty())
        records << (record << field);
    return records;
}

bool IsBlankRecord(const QStringList &record)
{
    return std::all_of(record.begin(), record.end(), [](const QString &field) { return field.trimmed().isEmpty(); });
}
