#include "support/CorpusCells.h"

#include "services/CodePage.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QString decode(const QByteArray &bytes, const QString &encoding)
{
    if (encoding == u"cp1252")
        return DecodeCodePage(bytes, 1252);
    if (encoding == u"cp1257")
        return DecodeCodePage(bytes, 1257);
    if (encoding.startsWith(u"gb18030")) {
        QStringDecoder gb18030("GB18030");
        return gb18030(bytes);
    }
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList splitCells(const QString &line, QChar separator)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
                cell.append(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            cells.append(cell.trimmed());
            cell.clear();
        } else {
            cell.append(c);
        }
    }
    cells.append(cell.trimmed());
    return cells;
}

// A 1-based index or a header text.
qsizetype columnIndex(const QJsonValue &column, const QStringList &header)
{
    if (column.isDouble())
        return column.toInt() - 1;
    return header.indexOf(column.toString());
}

void collect(const QStringList &rows, QChar separator, qsizetype column, QStringList &into)
{
    if (column < 0)
        return;
    for (const QString &row : rows) {
        const QStringList cells = splitCells(row, separator);
        if (column < cells.size() && !cells.at(column).isEmpty())
            into.append(cells.at(column));
    }
}

} // namespace

QList<TCorpusColumn> ReadCorpusColumns()
{
    QFile manifestFile(SharedPath(QStringLiteral("corpus/manifest.json")));
    if (!manifestFile.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray entries = QJsonDocument::fromJson(manifestFile.readAll()).array();
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QList<TCorpusColumn> columns;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString separatorText = entry.value(u"separator").toString();
        if (separatorText.size() != 1)
            continue; // workbooks
        QFile file(SharedPath(u"corpus/"_qs + entry.value(u"file").toString()));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = decode(file.readAll(), entry.value(u"encoding").toString()).split(lineBreak);
        const QChar separator = separatorText.at(0);
        const int headerLine = entry.value(u"header_line").toInt();
        const int firstData = entry.value(u"first_data_line").toInt();
        const int rowCount = entry.value(u"expected_rows").toInt();
        const QStringList header = headerLine > 0 && headerLine <= lines.size()
                                       ? splitCells(lines.at(headerLine - 1), separator)
                                       : QStringList();
        const QStringList rows = lines.mid(firstData - 1, rowCount);
        TCorpusColumn column;
        column.file = entry.value(u"file").toString();
        column.dateOrder = entry.value(u"date_order").toString();
        collect(rows, separator, columnIndex(entry.value(u"date_column"), header), column.dates);
        const QJsonObject amount = entry.value(u"amount").toObject();
        const QJsonArray amountColumns = amount.value(u"columns").toArray();
        const bool withTypeFlag = amount.value(u"kind").toString() == u"amount_with_type";
        for (qsizetype i = 0; i < amountColumns.size() && !(withTypeFlag && i > 0); ++i)
            collect(rows, separator, columnIndex(amountColumns.at(i), header), column.amounts);
        columns.append(column);
    }
    return columns;
}
