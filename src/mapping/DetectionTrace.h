#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TCSVConfig;

// Why detection mapped each column the way it did ("quirlon --detect
// --explain"). Detection writes to one only when it is given one, so a
// normal load records nothing and pays nothing.
class TDetectionTrace
{
public:
    using TField = QString TCSVConfig::*;

    void Clear();
    // Nothing recorded: no detection ran (a profile gave the mapping).
    bool IsEmpty() const { return FNotes.isEmpty() && FFields.isEmpty(); }
    // A line about the layout: the separator, the header row.
    void Note(const QString &text);
    // field takes column, for the reason why; a later choice replaces it.
    void Chose(TField field, const QString &column, const QString &why);
    // column was a candidate for field and lost, for the reason why.
    void PassedOver(TField field, const QString &column, const QString &why);

    // The notes, then one block per field that conf maps or that lost a
    // candidate, in the order of the mapping's fields.
    QString Text(const TCSVConfig &conf) const;

private:
    struct TFieldNotes
    {
        TField Field = nullptr;
        QString Column;
        QString Why;
        QStringList Lost;
    };
    TFieldNotes &notesOf(TField field);
    const TFieldNotes *findNotes(TField field) const;

    QStringList FNotes;
    QList<TFieldNotes> FFields;
};
