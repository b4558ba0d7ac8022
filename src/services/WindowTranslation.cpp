/*
 * Routes entries of the main window's section of the language files into two process-wide tables:
 * the keyed window texts and the column names of the review list and the mapper.
 * ApplyMainWindowText tries the window-text table first, then looks the key up in kColumnNameKeys.
 * Callers apply a pass's entries one by one and then call MainWindowTextsApplied so the header is
 * rebuilt from the final names. ResetMainWindowTexts restores both tables and rebuilds the header
 * in the same order.
 */
#include "services/WindowTranslation.h"

#include "services/TranslationKeys.h"
#include "services/WindowTexts.h"
#include "transactions/ColumnNames.h"
#include "transactions/ParsedTransactionView.h"

#include <algorithm>

namespace {

// Pairs a language-file key with a pointer to the TColumnNames member it fills, so one loop can
// set or restore any column name by key.
struct TColumnNameKey
{
    uint16_t key;
    // Used on MutableColumnNames() to write the live name, or on a default-constructed
    // TColumnNames to read the built-in one.
    QString TColumnNames::*name;
};

// The language files number the column names the review list and the mapper
// show; each key holds the text of one column name.
const TColumnNameKey kColumnNameKeys[] = {
    {10017, &TColumnNames::RowNumber},
    {10018, &TColumnNames::AccountType},
    {10019, &TColumnNames::AccountName},
    {10020, &TColumnNames::AccountNumber},
    {10021, &TColumnNames::Date},
    {10022, &TColumnNames::Name},
    {10023, &TColumnNames::Memo},
    {10052, &TColumnNames::ParentAccountName},
    {10053, &TColumnNames::ParentAccountNumber},
    {10062, &TColumnNames::EntryNumber},
    {10064, &TColumnNames::IsAdjustment},
    {10067, &TColumnNames::Billable},
    {10068, &TColumnNames::Debit},
    {10069, &TColumnNames::Credit},
    {10070, &TColumnNames::Amount},
    {10071, &TColumnNames::Withdrawal},
    {10072, &TColumnNames::Deposit},
    {10073, &TColumnNames::Balance},
    {10074, &TColumnNames::Currency},
    {10075, &TColumnNames::CheckNumber},
    {10076, &TColumnNames::Reference},
    {10077, &TColumnNames::Category},
    {10078, &TColumnNames::Class},
    {10079, &TColumnNames::ParentClass},
    {10080, &TColumnNames::NameType},
    {10081, &TColumnNames::Tags},
    {10082, &TColumnNames::Cleared},
    {10424, &TColumnNames::SettleDate},
    {10425, &TColumnNames::TradeDate},
    {10426, &TColumnNames::Initiated},
    {10427, &TColumnNames::SecurityName},
    {10428, &TColumnNames::Price},
    {10429, &TColumnNames::Quantity},
    {10430, &TColumnNames::Commission},
    {10431, &TColumnNames::Rate},
    {19049, &TColumnNames::CreditAccount},
    {19501, &TColumnNames::OffsetAccount},
};

} // namespace

QString MainWindowSectionName()
{
    // Built from the data and an explicit length, so the stored UTF-16 units need no terminating
    // zero.
    return QString::fromUtf16(kMainWindowSection.data(), qsizetype(kMainWindowSection.size()));
}

void ApplyMainWindowText(uint16_t iKey, const QString &value)
{
    // A key found among the window texts never reaches the column table, even if both tables
    // listed it.
    if (HasWindowText(iKey)) {
        ReplaceWindowText(iKey, value);
        return;
    }
    for (const TColumnNameKey &column : kColumnNameKeys) {
        if (column.key == iKey) {
            // An empty value copies the member of a freshly constructed TColumnNames, so key 10021
            // with "" puts the default Date name back.
            MutableColumnNames().*column.name = value.isEmpty() ? TColumnNames().*column.name : value;
            return;
        }
    }
}

void MainWindowTextsApplied()
{
    // Runs after the whole pass because the header reads the column names as they stand at that
    // moment.
    TParsedTransactionView::RebuildHeader();
    TParsedTransactionView::SetViewYesNo(WindowText(txYes), WindowText(txNo));
}

QList<uint16_t> MainWindowTextKeys()
{
    QList<uint16_t> keys;
    // Window-text keys arrive as int and are narrowed to the uint16_t that ApplyMainWindowText
    // takes.
    for (const int key : WindowTextKeys())
        keys.append(uint16_t(key));
    for (const TColumnNameKey &column : kColumnNameKeys)
        keys.append(column.key);
    // Sorting merges the two tables into one key order; duplicates are not removed.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void ResetMainWindowTexts()
{
    ResetWindowTexts();
    ResetColumnNames();
    // Rebuilding last lets the header show the names restored just above.
    MainWindowTextsApplied();
}
