/*
 * Parses INI text into a preamble and sections of lines, keeping lines that are no entry verbatim
 * so toText writes them back. Hashes keyed by case-folded names give the lookups, and every edit
 * that shifts line or section positions must rebuild them. TIniFile::read chooses the encoding
 * from a byte-order mark, then from UTF-8 validity, then falls back to the ANSI page, and records
 * it in the document so write encodes the same way through a save file.
 */
#include "services/IniFile.h"

#include "services/CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
// The desktop platform also keeps INI files in UTF-16 little-endian.
constexpr char kUtf16Mark[] = "\xFF\xFE";

// The key of both indexes: spaces at the ends dropped and case folded, so "Name" and " name " find
// the same entry.
QString folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// A value is one line: line breaks inside it would start new entries.
QString oneLine(const QString &value)
{
    QString line = value;
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

} // namespace

// Rebuilt whole after lines are removed, because the stored positions of later lines shift.
void TIniDocument::TSection::reindex()
{
    entryIndex.clear();
    // Backwards, so the first entry of a name is the one found.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (!lines[i].name.isEmpty())
            entryIndex[folded(lines[i].name)] = i;
}

TIniDocument TIniDocument::parse(const QString &text)
{
    TIniDocument document;
    // Lines before any "[" line go to the preamble; each section header redirects the target to
    // that section's lines.
    QList<TLine> *target = &document.FPreamble;
    QString lines = text;
    // Every line end becomes LF, so splitting on LF alone handles CR LF, lone CR and lone LF.
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    for (QStringView raw : QStringView(lines).tokenize(u'\n')) {
        const QStringView trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            TSection section;
            // The name runs from "[" to the first "]", or to the line's end without one; "[ Main ]
            // x" gives "Main".
            section.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            document.FSections.append(section);
            // Re-pointed after each append, because appending a section may move the earlier ones
            // in memory.
            target = &document.FSections.last().lines;
            continue;
        }
        TLine line;
        const qsizetype equals = raw.indexOf(u'=');
        // A line starting with "=" or with only spaces before it has no name and is kept as text;
        // duplicate names stay as separate lines.
        if (equals > 0 && !raw.left(equals).trimmed().isEmpty()) {
            line.name = raw.left(equals).trimmed().toString();
            line.value = raw.mid(equals + 1).trimmed().toString();
        } else {
            line.text = raw.toString();
        }
        target->append(line);
    }
    // Trailing blank lines are dropped because toText puts one blank line between sections; kept,
    // they would grow with every read and write.
    for (TSection &section : document.FSections) {
        while (!section.lines.isEmpty() && section.lines.last().name.isEmpty()
               && section.lines.last().text.trimmed().isEmpty())
            section.lines.removeLast();
        section.reindex();
    }
    // With duplicate section names, the backward loop leaves the first section indexed.
    document.reindexSections();
    return document;
}

QString TIniDocument::toText() const
{
    QString text;
    auto appendLine = [&text](const TLine &line) {
        if (line.name.isEmpty())
            text += line.text + u'\n';
        else
            text += line.name + u'=' + line.value + u'\n';
    };
    for (const TLine &line : FPreamble)
        appendLine(line);
    for (const TSection &section : FSections) {
        // Compared by address, so only the first section gets no blank line before it, even when
        // names repeat.
        if (&section != &FSections.first())
            text += u'\n'; // a blank line between sections
        text += u'[' + section.name + u"]\n";
        for (const TLine &line : section.lines)
            appendLine(line);
    }
    return text;
}

void TIniDocument::reindexSections()
{
    FSectionIndex.clear();
    for (qsizetype i = FSections.size() - 1; i >= 0; --i)
        FSectionIndex[folded(FSections[i].name)] = i;
}

const TIniDocument::TSection *TIniDocument::findSection(const QString &section) const
{
    const auto it = FSectionIndex.constFind(folded(section));
    return it == FSectionIndex.constEnd() ? nullptr : &FSections[*it];
}

TIniDocument::TSection *TIniDocument::findSection(const QString &section)
{
    const auto it = FSectionIndex.constFind(folded(section));
    return it == FSectionIndex.constEnd() ? nullptr : &FSections[*it];
}

// A new section goes at the end; the returned reference lasts only until the next section is
// added.
TIniDocument::TSection &TIniDocument::sectionForWriting(const QString &section)
{
    if (TSection *found = findSection(section))
        return *found;
    TSection created;
    created.name = section;
    FSections.append(created);
    FSectionIndex.insert(folded(section), FSections.size() - 1);
    return FSections.last();
}

// An empty optional means no such section or entry, unlike an entry with an empty value.
std::optional<QString> TIniDocument::value(const QString &section, const QString &name) const
{
    const TSection *found = findSection(section);
    if (!found)
        return std::nullopt;
    const auto it = found->entryIndex.constFind(folded(name));
    if (it == found->entryIndex.constEnd())
        return std::nullopt;
    return found->lines[*it].value;
}

// Only the first entry of the name changes; later duplicates keep their values. Spaces at a
// value's ends are written, but parse trims them on the next read.
void TIniDocument::setValue(const QString &section, const QString &name, const QString &value)
{
    TSection &target = sectionForWriting(section);
    const auto it = target.entryIndex.constFind(folded(name));
    if (it != target.entryIndex.constEnd()) {
        target.lines[*it].value = oneLine(value);
        return;
    }
    // The name is trimmed as parse would trim it, so the entry reads back under the same text.
    target.lines.append(TLine{QString(), name.trimmed(), oneLine(value)});
    target.entryIndex.insert(folded(name), target.lines.size() - 1);
}

// Unlike setValue, this removes every entry of the name, and reindexes only when one went.
void TIniDocument::removeValue(const QString &section, const QString &name)
{
    TSection *found = findSection(section);
    if (!found)
        return;
    const QString key = folded(name);
    const auto before = found->lines.size();
    found->lines.removeIf([&key](const TLine &line) {
        return !line.name.isEmpty() && folded(line.name) == key;
    });
    if (found->lines.size() != before)
        found->reindex();
}

// A section holding only comments or blank lines counts as having no entries.
bool TIniDocument::hasEntries(const QString &section) const
{
    const TSection *found = findSection(section);
    return found && !found->entryIndex.isEmpty();
}

void TIniDocument::eraseSection(const QString &section)
{
    const QString key = folded(section);
    const auto before = FSections.size();
    // Every section of that name goes, duplicates included.
    FSections.removeIf([&key](const TSection &s) { return folded(s.name) == key; });
    if (FSections.size() != before)
        reindexSections();
}

QList<std::pair<QString, QString>> TIniDocument::entries(const QString &section) const
{
    QList<std::pair<QString, QString>> result;
    if (const TSection *found = findSection(section))
        for (const TLine &line : found->lines)
            if (!line.name.isEmpty())
                result.append({line.name, line.value});
    return result;
}

namespace {

TIniDocument parsedAs(const QString &text, TIniDocument::TEncoding encoding)
{
    TIniDocument document = TIniDocument::parse(text);
    document.setEncoding(encoding);
    return document;
}

} // namespace

TIniDocument TIniFile::read() const
{
    QFile file(FFileName);
    // A missing or unreadable file gives an empty document with the UTF-8 default.
    if (!file.open(QIODevice::ReadOnly))
        return TIniDocument();
    const QByteArray bytes = file.readAll();
    // Marks are checked before UTF-8 validity; a file of ASCII bytes alone passes as UTF-8 and is
    // written back as UTF-8.
    if (bytes.startsWith(kUtf8Mark))
        return parsedAs(QString::fromUtf8(bytes.mid(qstrlen(kUtf8Mark))), TIniDocument::TEncoding::Utf8WithMark);
    if (bytes.startsWith(kUtf16Mark)) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return parsedAs(decoder.decode(bytes.mid(qstrlen(kUtf16Mark))), TIniDocument::TEncoding::Utf16WithMark);
    }
    if (bytes.isValidUtf8())
        return parsedAs(QString::fromUtf8(bytes), TIniDocument::TEncoding::Utf8);
    // Bytes that are not UTF-8 come from the platform's 8-bit INI functions.
    return parsedAs(DecodeAnsi(bytes), TIniDocument::TEncoding::Ansi);
}

namespace {

QByteArray encoded(const TIniDocument &document)
{
    const QString text = document.toText();
    switch (document.encoding()) {
    case TIniDocument::TEncoding::Ansi: {
        const QByteArray ansi = EncodeAnsi(text);
        // EncodeAnsi turns characters the page lacks into "?", so the decoded text differs and the
        // document is written as UTF-8 instead; the next read then finds valid UTF-8 and keeps it.
        if (DecodeAnsi(ansi) == text)
            return ansi;
        return text.toUtf8(); // a value the code page cannot hold
    }
    case TIniDocument::TEncoding::Utf8WithMark:
        return kUtf8Mark + text.toUtf8();
    case TIniDocument::TEncoding::Utf16WithMark: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return kUtf16Mark + QByteArray(encoder.encode(text));
    }
    case TIniDocument::TEncoding::Utf8:
        break;
    }
    return text.toUtf8();
}

} // namespace

bool TIniFile::write(const TIniDocument &document) const
{
    // The bytes go to a temporary file that commit puts in place of the old one.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encoded(document);
    if (file.write(bytes) != bytes.size()) {
        // A short write discards the temporary file, leaving the old file untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
