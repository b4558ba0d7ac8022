#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The text of an INI file: sections in square brackets, then one entry per
// line as name "=" value; the name ends at the first "=". Section and entry
// names are compared without regard to case. Lines that are no entry
// (comments, anything else) are kept as they stand. Lines end at CR LF, lone
// CR or lone LF.
class TIniDocument
{
public:
    // How the file's bytes were read, so a write keeps them that way.
    enum class TEncoding { Utf8, Utf8WithMark, Utf16WithMark, Ansi };

    static TIniDocument parse(const QString &text);
    QString toText() const;
    TEncoding encoding() const { return FEncoding; }
    void setEncoding(TEncoding encoding) { FEncoding = encoding; }

    std::optional<QString> value(const QString &section, const QString &name) const;
    void setValue(const QString &section, const QString &name, const QString &value);
    void removeValue(const QString &section, const QString &name);
    bool hasEntries(const QString &section) const;
    void eraseSection(const QString &section);
    // The entries of a section in file order, as (name, value) pairs.
    QList<std::pair<QString, QString>> entries(const QString &section) const;

private:
    struct TLine
    {
        QString text;  // the line as read, for lines that are no entry
        QString name;  // empty for lines that are no entry
        QString value;
    };
    struct TSection
    {
        QString name;
        QList<TLine> lines;
        QHash<QString, qsizetype> entryIndex; // folded name -> first line with it

        void reindex();
    };

    QList<TLine> FPreamble; // lines before the first section
    QList<TSection> FSections;
    QHash<QString, qsizetype> FSectionIndex; // folded name -> section
    TEncoding FEncoding = TEncoding::Utf8;

    const TSection *findSection(const QString &section) const;
    TSection *findSection(const QString &section);
    TSection &sectionForWriting(const QString &section);
    void reindexSections();
};

// One INI file on disk, read and written whole: every read sees the file as it
// is now, every write replaces it atomically. A file that is not valid UTF-8
// was written in the regional 8-bit code page and is read and written back in
// it, unless a value needs characters that page lacks: then it becomes UTF-8.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName) : FFileName(fileName) {}

    QString fileName() const { return FFileName; }
    // The file's content; empty when it is missing or unreadable.
    TIniDocument read() const;
    // False when the file cannot be written; the old file then stays whole.
    bool write(const TIniDocument &document) const;

private:
    QString FFileName;
};
