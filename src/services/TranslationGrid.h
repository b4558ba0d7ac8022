#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class TTessalyTranslator;

// One line of the language file being translated.
struct TTranslationRow
{
    QString line;        // as loaded; written back unchanged unless edited
    QString name;        // the part before the first "=", trimmed; empty for a fixed row
    QString original;    // the text it translates
    QString translation; // the part after the first "=", trimmed
    bool editable = false; // an entry; headers, blank lines and lines without "=" are fixed
    bool edited = false;
};

// The editor's rows: one per line of targetLines, each entry beside the text
// of the first reference line with the same name (names compared ignoring
// case), else beside the first target line of that name.
QList<TTranslationRow> BuildTranslationRows(const QStringList &referenceLines, const QStringList &targetLines);

// The lines of the base and target languages as the editor fills its grid
// from them: the target's file, or the base's when the target has none or an
// empty one; the reference is the reference language's file.
struct TTranslationSource
{
    QStringList referenceLines;
    QStringList gridLines;
};
TTranslationSource LoadTranslationSource(const TTessalyTranslator &translator, const QString &referenceLanguage,
                                         const QString &baseLanguage, const QString &targetLanguage);

// The file's lines: loaded lines unchanged, edited rows as name "=" text.
QStringList TranslationFileLines(const QList<TTranslationRow> &rows);

// UTF-8 with a byte-order mark, every line ended by CR LF, replaced at once
// (QSaveFile). False with the system's reason in error when it fails.
bool WriteLanguageFile(const QString &fileName, const QStringList &lines, QString *error = nullptr);

// The two-column grid: "Original" (read-only) and "Translation" (editable
// for entries). An edit marks the row and emits edited().
class TTranslationGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn { colOriginal, colTranslation, colCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(QList<TTranslationRow> rows);
    const QList<TTranslationRow> &Rows() const { return FRows; }
    void SetColumnTitles(const QString &original, const QString &translation);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void edited();

private:
    QList<TTranslationRow> FRows;
    QString FTitles[colCount];
};
