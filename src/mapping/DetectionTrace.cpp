/*
 * Collects free notes and, per mapping field, the chosen column with its reason and the candidates
 * that lost, then renders them as text. Chose and PassedOver both go through notesOf, which
 * creates a field's entry on first use. Text reads through findNotes, which never creates one, and
 * orders the blocks by ColumnFieldMembers, not by when each field was first touched.
 */
#include "mapping/DetectionTrace.h"

#include "mapping/CSVConfig.h"

namespace {

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

void TDetectionTrace::Clear()
{
    FNotes.clear();
    FFields.clear();
}

void TDetectionTrace::Note(const QString &text)
{
    FNotes.append(text);
}

void TDetectionTrace::Chose(TField field, const QString &column, const QString &why)
{
    TFieldNotes &notes = notesOf(field);
    notes.Column = column;
    notes.Why = why;
}

void TDetectionTrace::PassedOver(TField field, const QString &column, const QString &why)
{
    notesOf(field).Lost.append(quoted(column) + QStringLiteral(": ") + why);
}

TDetectionTrace::TFieldNotes &TDetectionTrace::notesOf(TField field)
{
    for (TFieldNotes &notes : FFields)
        if (notes.Field == field)
            return notes;
    // Because an entry is only made when no match is found, FFields holds each field at most once.
    FFields.append(TFieldNotes{field, {}, {}, {}});
    return FFields.last();
}

const TDetectionTrace::TFieldNotes *TDetectionTrace::findNotes(TField field) const
{
    for (const TFieldNotes &notes : FFields)
        if (notes.Field == field)
            return &notes;
    return nullptr;
}

QString TDetectionTrace::Text(const TCSVConfig &conf) const
{
    QString text;
    for (const QString &note : FNotes)
        text += note + u'\n';
    for (TField field : ColumnFieldMembers()) {
        const TFieldNotes *notes = findNotes(field);
        const QString &column = conf.*field;
        if (column.isEmpty() && (!notes || notes->Lost.isEmpty()))
            continue;
        // The recorded reason is printed only when it belongs to the column conf maps now,
        // compared case-insensitively. A column set after the choice, or without one, is printed
        // bare.
        text += ProfileKeyOf(field);
        if (column.isEmpty())
            text += QStringLiteral(": no column");
        else if (notes && notes->Column.compare(column, Qt::CaseInsensitive) == 0)
            text += QStringLiteral(" = ") + quoted(column) + QStringLiteral(": ") + notes->Why;
        else
            text += QStringLiteral(" = ") + quoted(column);
        text += u'\n';
        if (notes)
            for (const QString &lost : notes->Lost)
                text += QStringLiteral("  passed over ") + lost + u'\n';
    }
    return text;
}
