// The main window as a translated window: the starting language and every
// pass of the translator over the window's texts.
#include "app/IssueGroupsModel.h"
#include "app/ReviewTableModel.h"
#include "gui/MainWindow.h"
#include "services/WindowTexts.h"
#include "services/WindowTranslation.h"
#include "ui_MainWindow.h"

#include <QHeaderView>
#include <QTableView>

namespace {

const QString kAppName = QStringLiteral("Quirlon");

// Columns sized for the last language's headers grow to fit the new ones.
void widenColumnsToHeaders(QTableView *table)
{
    QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, qMax(header->sectionSize(column), header->sectionSizeHint(column)));
}

} // namespace

// The translator starts with the installer's language or the user's locale;
// a language stored earlier wins, whether or not it has a file.
void TfmMain::startTranslation(const QString &storedLanguage)
{
    SetTranslatorAppName(kAppName);
    TTessalyTranslator &translator = Translator();
    if (!storedLanguage.isEmpty() && storedLanguage != translator.Language())
        translator.SetLanguage(storedLanguage);
}

void TfmMain::Translate(uint16_t iKey, const QString &value)
{
    if (busy())
        FPendingTexts.append({iKey, value});
    else
        ApplyMainWindowText(iKey, value);
}

QString TfmMain::GetTranslateSectionName() const
{
    return MainWindowSectionName();
}

void TfmMain::PostTranslate()
{
    if (busy()) {
        FTranslationPending = true;
        return;
    }
    MainWindowTextsApplied();
    applyTexts();
    applyAccountTexts();
    applyOffsetTexts();
    updateProfileBox();
    FReviewModel->refreshHeader();
    widenColumnsToHeaders(ui->lvImport);
    SetHint(FHintName);
    updateRowCount();
    showStatementState();
    FIssuesModel->refreshTexts();
}

void TfmMain::applyPendingTranslation()
{
    if (!std::exchange(FTranslationPending, false))
        return;
    for (const auto &[key, value] : std::exchange(FPendingTexts, {}))
        ApplyMainWindowText(key, value);
    PostTranslate();
}
