/*
 * Turns language-file lines into rows for a two-column translation editor and writes the rows back
 * as a language file. BuildTranslationRows parses reference and target lines with rowOf and gives
 * each target entry an original text looked up by case-folded name. LoadTranslationSource chooses
 * which files supply those lines. TTranslationGridModel holds the rows, lets only an entry's
 * Translation cell be edited, and marks each changed row. TranslationFileLines then rebuilds the
 * marked rows and passes every other line through as loaded, and WriteLanguageFile encodes the
 * lines as UTF-8 with CR LF endings.
 */
#include "services/TranslationGrid.h"

#include "services/translator.h"
#include "services/translator_file.h"

#include <QHash>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Splits at the first '=', so "a=b=c" gets name "a" and translation "b=c". Lines without '=' and
// section headers become fixed rows that show their whole text as the original.
TTranslationRow rowOf(const QString &line)
{
    TTranslationRow row;
    row.line = line;
    const qsizetype equals = line.indexOf(u'=');
    // A "[" makes the translator read the line as a header, "=" or not.
    if (equals < 0 || IsSectionHeader(line)) {
        row.original = line;
        return row;
    }
    row.name = line.first(equals).trimmed();
    row.translation = line.sliced(equals + 1).trimmed();
    row.editable = true;
    return row;
}

// The first non-empty value of each name, by case-folded name.
QHash<QString, QString> firstValues(const QList<TTranslationRow> &rows)
{
    QHash<QString, QString> values;
    for (const TTranslationRow &row : rows) {
        if (!row.editable || row.translation.isEmpty())
            continue;
        // Names are case-folded, so "Key" and "key" share one entry. The first non-empty value
        // wins, and later duplicates are ignored.
        const QString name = row.name.toCaseFolded();
        if (!values.contains(name))
            values.insert(name, row.translation);
    }
    return values;
}

// A text is one line of the file, and a "[" would turn that line into a
// section header when the file is read back.
QString fileSafeText(QString text)
{
    // "a[1]\nb" becomes "a(1) b". Trimming also drops the blanks that a leading or trailing line
    // break turned into.
    text.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'[', u'(').replace(u']', u')');
    return text.trimmed();
}

QList<TTranslationRow> rowsOf(const QStringList &lines)
{
    QList<TTranslationRow> rows;
    rows.reserve(lines.size());
    for (const QString &line : lines)
        rows.append(rowOf(line));
    return rows;
}

} // namespace

QList<TTranslationRow> BuildTranslationRows(const QStringList &referenceLines, const QStringList &targetLines)
{
    const QHash<QString, QString> reference = firstValues(rowsOf(referenceLines));
    QList<TTranslationRow> rows = rowsOf(targetLines);
    const QHash<QString, QString> own = firstValues(rows);
    for (TTranslationRow &row : rows) {
        if (!row.editable)
            continue;
        const QString name = row.name.toCaseFolded();
        // An entry with no non-empty reference value of that name falls back to the first
        // non-empty value among the target's own rows. With neither, the default-constructed
        // QString leaves its original empty.
        row.original = reference.value(name, own.value(name));
    }
    return rows;
}

TTranslationSource LoadTranslationSource(const TTessalyTranslator &translator, const QString &referenceLanguage,
                                         const QString &baseLanguage, const QString &targetLanguage)
{
    TTranslationSource source;
    // Each file is read only when its language is named and available; otherwise its lines stay
    // empty.
    if (!referenceLanguage.isEmpty() && translator.IsTranslationAvailable(referenceLanguage))
        translator.GetLanguageFile(referenceLanguage, source.referenceLines);
    if (!targetLanguage.isEmpty() && translator.IsTranslationAvailable(targetLanguage))
        translator.GetLanguageFile(targetLanguage, source.gridLines);
    // The base language fills the grid whenever the target gave no lines, whether it was unnamed,
    // unavailable or empty.
    if (source.gridLines.isEmpty() && !baseLanguage.isEmpty() && translator.IsTranslationAvailable(baseLanguage))
        translator.GetLanguageFile(baseLanguage, source.gridLines);
    return source;
}

QStringList TranslationFileLines(const QList<TTranslationRow> &rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const TTranslationRow &row : rows)
        lines.append(row.edited ? row.name + u'=' + row.translation : row.line);
    return lines;
}

bool WriteLanguageFile(const QString &fileName, const QStringList &lines, QString *error)
{
    // The byte-order mark comes first, then each line followed by CR LF, the last line included.
    QByteArray bytes = kUtf8Bom;
    for (const QString &line : lines)
        bytes += line.toUtf8() + kLineEnd;
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit therefore leaves any existing file as it was.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

void TTranslationGridModel::SetRows(QList<TTranslationRow> rows)
{
    // A full reset, since the row count and every cell may change.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

void TTranslationGridModel::SetColumnTitles(const QString &original, const QString &translation)
{
    FTitles[colOriginal] = original;
    FTitles[colTranslation] = translation;
    // headerData reads the titles back from FTitles; the signal covers both sections.
    Q_EMIT headerDataChanged(Qt::Horizontal, colOriginal, colTranslation);
}

int TTranslationGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TTranslationGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : colCount;
}

QVariant TTranslationGridModel::data(const QModelIndex &index, int role) const
{
    // Long texts are cut at the column's edge; the tooltip shows them whole.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole))
        return {};
    const TTranslationRow &row = FRows[index.row()];
    // Display, edit and tooltip roles get the same text. The Original column shows original, and
    // any other column shows translation.
    return index.column() == colOriginal ? row.original : row.translation;
}

bool TTranslationGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checking flags means only the Translation cell of an entry row accepts an edit.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The text is made file-safe before the comparison. An edit that equals the current
    // translation once cleaned, such as the same text with a trailing space, returns false and
    // leaves the row unmarked.
    const QString text = fileSafeText(value.toString());
    TTranslationRow &row = FRows[index.row()];
    if (text == row.translation)
        return false;
    row.translation = text;
    // The mark makes TranslationFileLines rebuild the row. It stays set even if a later edit
    // restores the loaded text.
    row.edited = true;
    Q_EMIT dataChanged(index, index);
    Q_EMIT edited();
    return true;
}

Qt::ItemFlags TTranslationGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == colTranslation && FRows[index.row()].editable)
        return shown | Qt::ItemIsEditable;
    return shown;
}

QVariant TTranslationGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= colCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return FTitles[section];
}
