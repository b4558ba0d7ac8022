/*
 * Reads and parses language files. ReadLanguageFileLines opens a file, refuses it when it is
 * oversized, splits its bytes into lines with SplitLanguageFileText and drops overlong lines. The
 * translator then tells headers from entries with IsSectionHeader, takes section names with
 * SectionNameOfHeader and splits entries with ParseLanguageEntry.
 */
#include "services/translator_file.h"

#include <QDebug>
#include <QFile>

using namespace Qt::StringLiterals;

const QString kDefaultSectionName = u"---default---"_s;

namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Blanks and control characters, as the files' writers pad them.
QString trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to U+0020 counts, tabs and CR included.
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace

QStringList ReadLanguageFileLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxLanguageFileSize) {
        qWarning().noquote() << "The language file" << fileName << "is not used: it is larger than"
                             << kMaxLanguageFileSize / 1024 << "KB.";
        return QStringList();
    }
    const QStringList lines = SplitLanguageFileText(file.readAll());
    QStringList used;
    used.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).size() <= kMaxLanguageLineLength)
            used << lines.at(i);
        else
            qWarning().noquote() << "Line" << i + 1 << "of the language file" << fileName
                                 << "is not used: it is longer than" << kMaxLanguageLineLength << "characters.";
    }
    return used;
}

QStringList SplitLanguageFileText(const QByteArray &bytes)
{
    // The mark is removed before decoding so it does not become part of the first line.
    const QByteArray body = bytes.startsWith(kUtf8Bom) ? bytes.sliced(kUtf8Bom.size()) : bytes;
    const QString text = QString::fromUtf8(body);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        // Example: "a" CR LF "b" CR "c" LF LF "d" gives "a", "b", "c", "", "d"; CR LF counts as
        // one break.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

bool IsSectionHeader(const QString &line)
{
    return line.contains(u'[');
}

QString SectionNameOfHeader(const QString &line)
{
    const qsizetype begin = line.indexOf(u'[') + 1;
    const qsizetype end = line.indexOf(u']');
    if (end < 0)
        return line.sliced(begin);
    // Example: "[Main]" and "[Main" both give "Main", "]x[" gives empty, and spaces inside the
    // brackets are kept.
    return end < begin ? QString() : line.sliced(begin, end - begin);
}

TLanguageEntry ParseLanguageEntry(const QString &line)
{
    // Only the first "=" splits, so the text may hold more of them, and both sides are trimmed.
    // Example: " 12 = Open = now " gives key 12 and text "Open = now"; "abc=x" gives key 0.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return TLanguageEntry();
    bool ok = false;
    const int number = trimmed(QStringView(line).first(equals)).toInt(&ok, 10);
    return {ok ? static_cast<uint16_t>(number) : uint16_t(0), trimmed(QStringView(line).sliced(equals + 1))};
}
