/*
 * Maps the window's settings to their TStorage keys. Read takes every key with a fallback and
 * checks the combo-box values against their item lists; Write stores the fields back. ApplyTo and
 * TakeFrom move the input options, the three mapping grids and the profile between the settings
 * and a TImportSession. Mapping rules are kept as name=value lines in storage and as TMappingGrid
 * rows in the session, and gridOf and cleanedLines convert between the two. StoreMappingRules
 * writes the two category rule lists on their own, and MarkFirstRun records the first start under
 * its own key.
 */
#include "app/WindowSettings.h"

#include "app/ImportSession.h"
#include "services/Clock.h"
#include "services/settings_helper.h"
#include "source/TextFileReader.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransactionView.h"

#include <QDate>

namespace {

// The keys, as the settings file has always spelt them.
const QString kLanguage = QStringLiteral("language");
const QString kLoadPath = QStringLiteral("loadpath");
const QString kSavePath = QStringLiteral("savepath");
const QString kPayeeMapping = QStringLiteral("payeemapping");
const QString kPayeeCategoryMapping = QStringLiteral("payeecategorymapping");
const QString kCategoryMapping = QStringLiteral("categorymapping");
const QString kPayeeMappingHeight = QStringLiteral("PayeeMapping.height");
const QString kCategoryMappingHeight = QStringLiteral("CategoryMapping.height");
const QString kNoBodyDetection = QStringLiteral("nobodydetection");
const QString kInputDateFormat = QStringLiteral("inputdateformat");
const QString kPayeeMemoDuplicate = QStringLiteral("payeememoduplicate");
const QString kEncoding = QStringLiteral("inputencoding");
const QString kEncodingBefore = QStringLiteral("encoding"); // read when nothing was stored under kEncoding
const QString kShowDates = QStringLiteral("showdates");
const QString kInstalled = QStringLiteral("installed");
const QString kOpenAfterSave = QStringLiteral("OpenAfterSave");
const QString kCurrentProfile = QStringLiteral("CurrentProfile");
const QString kFormTop = QStringLiteral("formtop");
const QString kFormLeft = QStringLiteral("formleft");
const QString kFormWidth = QStringLiteral("formwidth");
const QString kFormHeight = QStringLiteral("formheight");
const QString kMaximized = QStringLiteral("Maximized");
const QString kShownColumns = QStringLiteral("reviewcolumnsshown");
const QString kHiddenColumns = QStringLiteral("reviewcolumnshidden");

// Anything not in items, including the empty string a missing key reads as, becomes the first
// item; stored "Y-M-D" for the date order gives "M/D/Y". items must not be empty.
QString itemOrFirst(const QStringList &items, const QString &text)
{
    return items.contains(text) ? text : items.first();
}

QStringList readList(const TStorage &store, const QString &key)
{
    QStringList list;
    store.ReadStringList(key, list);
    return list;
}

TMappingGrid gridOf(const QStringList &lines)
{
    TMappingGrid grid;
    for (const QString &line : lines) {
        // Only the first '=' splits, so a value may contain '=': "a=b=c" gives ("a", "b=c"), and a
        // line with no '=' gives the whole line and an empty value.
        const qsizetype equals = line.indexOf(u'=');
        grid.Rows.append(equals < 0 ? qMakePair(line, QString()) : qMakePair(line.left(equals), line.mid(equals + 1)));
    }
    return grid;
}

QStringList cleanedLines(TMappingGrid &grid)
{
    // MappingCleanup changes the grid in place, so a caller passing a session's own grid cleans
    // that grid too.
    TImportSession::MappingCleanup(grid);
    return grid.Lines();
}

} // namespace

const QStringList &TWindowSettings::InputDateFormats()
{
    // The first item is the default that itemOrFirst falls back to, so the order matters.
    static const QStringList items = {QStringLiteral("M/D/Y"), QStringLiteral("D/M/Y"), QStringLiteral("Y/M/D")};
    return items;
}

const QStringList &TWindowSettings::ShowDatesFormats()
{
    static const QStringList items = {QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YYYY"),
                                      QStringLiteral("YYYY-MM-DD"), QStringLiteral("DD.MM.YYYY")};
    return items;
}

TWindowSettings TWindowSettings::Read(const TStorage &store)
{
    TWindowSettings s;
    s.Language = store.ReadString(kLanguage, QString());
    s.LoadPath = store.ReadString(kLoadPath, QString());
    s.SavePath = store.ReadString(kSavePath, QString());
    s.PayeeMapping = readList(store, kPayeeMapping);
    s.PayeeCategoryMapping = readList(store, kPayeeCategoryMapping);
    s.CategoryMapping = readList(store, kCategoryMapping);
    // A missing height keeps the field's initial value, 135 or 107.
    s.PayeeMappingHeight = store.ReadInteger(kPayeeMappingHeight, s.PayeeMappingHeight);
    s.CategoryMappingHeight = store.ReadInteger(kCategoryMappingHeight, s.CategoryMappingHeight);
    s.NoBodyDetection = store.ReadBoolean(kNoBodyDetection, false);
    s.InputDateFormat = itemOrFirst(InputDateFormats(), store.ReadString(kInputDateFormat, QString()));
    s.PayeeMemoDuplicate = store.ReadBoolean(kPayeeMemoDuplicate, true);
    // The current key is tried first, then the older one, then the empty string; a value not among
    // InputEncodingNames becomes its first name.
    s.Encoding = itemOrFirst(InputEncodingNames(),
                             store.ReadString(kEncoding, store.ReadString(kEncodingBefore, QString())));
    s.ShowDates = itemOrFirst(ShowDatesFormats(), store.ReadString(kShowDates, QString()));
    s.OpenAfterSave = store.ReadBoolean(kOpenAfterSave, false);
    s.CurrentProfile = store.ReadString(kCurrentProfile, QString());
    // GeometryStored needs all four keys; the values are still read below, with 0 for any key that
    // is missing.
    s.GeometryStored = store.ValueStored(kFormTop) && store.ValueStored(kFormLeft) && store.ValueStored(kFormWidth)
                       && store.ValueStored(kFormHeight);
    s.FormTop = store.ReadInteger(kFormTop, 0);
    s.FormLeft = store.ReadInteger(kFormLeft, 0);
    s.FormWidth = store.ReadInteger(kFormWidth, 0);
    s.FormHeight = store.ReadInteger(kFormHeight, 0);
    s.Maximized = store.ReadBoolean(kMaximized, false);
    s.ReviewColumns.Shown = readList(store, kShownColumns);
    s.ReviewColumns.Hidden = readList(store, kHiddenColumns);
    return s;
}

bool TWindowSettings::Write(TStorage &store) const
{
    bool ok = true;
    // Empty paths are not written, so a path stored before is kept.
    if (!LoadPath.isEmpty())
        ok &= store.WriteString(kLoadPath, LoadPath);
    if (!SavePath.isEmpty())
        ok &= store.WriteString(kSavePath, SavePath);
    ok &= store.WriteStringList(kPayeeMapping, PayeeMapping);
    ok &= store.WriteStringList(kPayeeCategoryMapping, PayeeCategoryMapping);
    ok &= store.WriteStringList(kCategoryMapping, CategoryMapping);
    ok &= store.WriteInteger(kPayeeMappingHeight, PayeeMappingHeight);
    ok &= store.WriteInteger(kCategoryMappingHeight, CategoryMappingHeight);
    ok &= store.WriteBoolean(kNoBodyDetection, NoBodyDetection);
    ok &= store.WriteString(kInputDateFormat, InputDateFormat);
    ok &= store.WriteBoolean(kPayeeMemoDuplicate, PayeeMemoDuplicate);
    // An empty encoding likewise leaves the stored one in place.
    if (!Encoding.isEmpty())
        ok &= store.WriteString(kEncoding, Encoding);
    ok &= store.WriteString(kShowDates, ShowDates);
    ok &= store.WriteBoolean(kOpenAfterSave, OpenAfterSave);
    // An empty profile removes the key, so the next Read gives an empty name; the delete's result
    // does not count toward ok.
    if (CurrentProfile.isEmpty())
        store.DeleteValue(kCurrentProfile);
    else
        ok &= store.WriteString(kCurrentProfile, CurrentProfile);
    // ok &= keeps going after a failed write, so every key is still tried and the result is false
    // if any one failed.
    ok &= store.WriteInteger(kFormTop, FormTop);
    ok &= store.WriteInteger(kFormLeft, FormLeft);
    ok &= store.WriteInteger(kFormWidth, FormWidth);
    ok &= store.WriteInteger(kFormHeight, FormHeight);
    ok &= store.WriteBoolean(kMaximized, Maximized);
    ok &= store.WriteStringList(kShownColumns, ReviewColumns.Shown);
    ok &= store.WriteStringList(kHiddenColumns, ReviewColumns.Hidden);
    return ok;
}

void TWindowSettings::ApplyTo(TImportSession &session) const
{
    session.Options.NoBodyDetection = NoBodyDetection;
    session.Options.InputDateFormat = InputDateFormat;
    session.Options.Encoding = Encoding;
    session.PayeeMapping = gridOf(PayeeMapping);
    session.PayeeCategoryMapping = gridOf(PayeeCategoryMapping);
    session.CategoryMapping = gridOf(CategoryMapping);
    // The view date format is set through a static call, so it applies to every view, not just
    // this session.
    TParsedTransactionView::SetViewDateFormat(TDateHelper::NormalizeDateFormat(ShowDates));
    // A profile that does not exist, including an empty name, falls back to entry 0.
    if (session.ProfileExists(CurrentProfile))
        session.SelectProfile(CurrentProfile);
    else
        session.SelectProfileIndex(0);
}

void TWindowSettings::TakeFrom(TImportSession &session)
{
    NoBodyDetection = session.Options.NoBodyDetection;
    InputDateFormat = session.Options.InputDateFormat;
    Encoding = session.Options.Encoding;
    // cleanedLines cleans the session's grids in place, not only the stored lines.
    PayeeMapping = cleanedLines(session.PayeeMapping);
    PayeeCategoryMapping = cleanedLines(session.PayeeCategoryMapping);
    CategoryMapping = cleanedLines(session.CategoryMapping);
    CurrentProfile = session.CurrentProfileName();
}

bool StoreMappingRules(TStorage &store, const TImportSession &session)
{
    // Copies are cleaned so the const session's grids stay as they are; the payee mapping is not
    // written here.
    TMappingGrid payeeCategory = session.PayeeCategoryMapping;
    TMappingGrid category = session.CategoryMapping;
    bool ok = store.WriteStringList(kPayeeCategoryMapping, cleanedLines(payeeCategory));
    ok &= store.WriteStringList(kCategoryMapping, cleanedLines(category));
    return ok;
}

bool MarkFirstRun(TStorage &store)
{
    if (store.ValueStored(kInstalled))
        return false;
    // Today comes from Clock(), so a fixed clock stores a fixed count; for example, 1 January 1900
    // would store 2. The write's result is not checked, and the store is flushed right away.
    store.WriteInteger(kInstalled, static_cast<int>(QDate(1899, 12, 30).daysTo(Clock().Today())));
    store.Flush();
    return true;
}
