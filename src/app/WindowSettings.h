#pragma once

#include "app/ReviewColumns.h"

#include <QString>
#include <QStringList>

class TImportSession;
class TStorage;

// The main window's settings keys in one place: read at the window's
// creation (and by the quiet run, which writes nothing back), written at the
// window's close. Values not found, or not among a box's items, fall back to
// the defaults below.
struct TWindowSettings
{
    QString Language;                    // "language"; empty: keep the current one
    QString LoadPath;                    // "loadpath"
    QString SavePath;                    // "savepath"
    QStringList PayeeMapping;            // "payeemapping": name=value lines
    QStringList PayeeCategoryMapping;    // "payeecategorymapping"
    QStringList CategoryMapping;         // "categorymapping"
    int PayeeMappingHeight = 135;        // "PayeeMapping.height"
    int CategoryMappingHeight = 107;     // "CategoryMapping.height"
    bool NoBodyDetection = false;        // "nobodydetection": "Parse as is"
    QString InputDateFormat;             // "inputdateformat": an item of InputDateFormats()
    bool PayeeMemoDuplicate = true;      // "payeememoduplicate"
    QString Encoding;                    // "inputencoding" (an older "encoding" is read when it is missing)
    QString ShowDates;                   // "showdates": an item of ShowDatesFormats()
    bool OpenAfterSave = false;          // "OpenAfterSave"
    QString CurrentProfile;              // "CurrentProfile"; empty: entry 0 ("[auto]")
    bool GeometryStored = false;         // all four of "formtop", "formleft", "formwidth", "formheight"
    int FormTop = 0, FormLeft = 0, FormWidth = 0, FormHeight = 0;
    bool Maximized = false;              // "Maximized": the window reopens maximised
    TReviewColumnChoices ReviewColumns;  // "reviewcolumnsshown", "reviewcolumnshidden": the header menu's choices

    static const QStringList &InputDateFormats(); // "M/D/Y", "D/M/Y", "Y/M/D"
    static const QStringList &ShowDatesFormats(); // "MM/DD/YYYY", "DD/MM/YYYY", "YYYY-MM-DD", "DD.MM.YYYY"

    static TWindowSettings Read(const TStorage &store);
    // Writes the keys marked "written at close", in the table's order;
    // "language" and "installed" are not among them. False when the store
    // could not write (its LastError says why).
    bool Write(TStorage &store) const;

    // Into a session: the input options, the three mapping grids, the view
    // date format, and the profile selection (the stored profile when its
    // file exists and it is listed, else entry 0). The session's profiles
    // folder must be set and its list filled first.
    void ApplyTo(TImportSession &session) const;
    // From a session before a close: options, grids (incomplete rows
    // removed) and the selected profile.
    void TakeFrom(TImportSession &session);
};

// The payee-to-category and category rules, written at once (the window
// changes them while it is open, and the quiet run reads them): the complete
// rules only. False when the store could not write.
bool StoreMappingRules(TStorage &store, const TImportSession &session);

// First run: when "installed" is missing, writes today's day count (days
// since 30 December 1899) and returns true.
bool MarkFirstRun(TStorage &store);
