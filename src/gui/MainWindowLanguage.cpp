/*
 * Builds and serves the Language menu of the main window. The menu's language entries are thrown
 * away and rebuilt each time it is about to show, with the current language ticked, and choosing
 * one switches the translator and stores the code. Add/Edit opens the self-translate form and may
 * switch to the language it returns; Submit offers the current language file and is enabled only
 * while the translation comes from a file. Every handler reaches the translator through the same
 * helper, so all of them see the same storage folder.
 */
#include "gui/MainWindow.h"

#include "services/WindowTexts.h"
#include "services/app3.h"
#include "gui/SelfTranslateForm.h"
#include "services/settings_helper.h"
#include "services/translator.h"
#include "services/translator_locales.h"
#include "ui_MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

const QString kLanguageKey = u"language"_s;
const QString kUrlHomeKey = u"UrlHome"_s;

// User translations are saved into and found first in the maker folder.
TTessalyTranslator &translator()
{
    return TranslatorWithPath(CompanyStorage().StorageFolder());
}

void storeLanguage(const QString &code)
{
    // The running app's field and the stored setting under the "language" key are updated
    // together, so they never disagree after a change.
    TheApp().Language = code;
    AppStorage().WriteString(kLanguageKey, code);
}

QString urlHome()
{
    // A stored UrlHome value overrides the app's own home address, which is used only when no
    // value is stored.
    return AppStorage().ReadString(kUrlHomeKey, TheApp().UrlHome);
}

} // namespace

void TfmMain::connectLanguageMenu()
{
    // Rebuilt just before every opening, so languages added or edited since the last opening
    // appear without a restart.
    connect(ui->mnLanguage, &QMenu::aboutToShow, this, &TfmMain::rebuildLanguageMenu);
    connect(ui->acAddEditTranslation, &QAction::triggered, this, &TfmMain::addEditTranslation);
    connect(ui->acSubmitTranslation, &QAction::triggered, this, &TfmMain::submitTranslation);
    // Checked here for the first opening, and again on each rebuild and inside submitTranslation.
    ui->acSubmitTranslation->setEnabled(translator().GetTranslationType() == tlftFile);
}

void TfmMain::applyLanguageMenuTexts()
{
    ui->mnLanguage->setTitle(WindowText(txMenuLanguage));
    ui->acAddEditTranslation->setText(WindowText(txMenuAddEditTranslation));
    ui->acSubmitTranslation->setText(WindowText(txMenuSubmitTranslation));
}

// The fixed commands stay; the languages of the last opening go, and the
// ones available now follow the commands, sorted by caption.
void TfmMain::rebuildLanguageMenu()
{
    // std::exchange empties the list and hands the old actions to qDeleteAll; deleting a QAction
    // takes it off the menu, while the fixed commands, never in the list, stay.
    qDeleteAll(std::exchange(FLanguageEntries, {}));
    TTessalyTranslator &current = translator();
    // The separator goes into the list too, so the next rebuild deletes it rather than stacking a
    // second one.
    FLanguageEntries.append(ui->mnLanguage->addSeparator());
    const QList<TMyLocaleInfo> entries = LanguageMenuEntries(current);
    const QString ticked = LanguageMenuTickedCode(entries, current);
    for (const TMyLocaleInfo &info : entries) {
        QAction *entry = ui->mnLanguage->addAction(info.Caption);
        entry->setCheckable(true);
        entry->setChecked(info.CountryLanguage == ticked);
        entry->setData(info.CountryLanguage);
        const QString code = info.CountryLanguage;
        // The code is copied into the lambda by value, so the slot keeps it after the loop's info
        // is gone.
        connect(entry, &QAction::triggered, this, [this, code] { chooseLanguage(code); });
        FLanguageEntries.append(entry);
    }
    ui->acSubmitTranslation->setEnabled(current.GetTranslationType() == tlftFile);
}

void TfmMain::chooseLanguage(const QString &code)
{
    TTessalyTranslator &current = translator();
    // A code differing from the current one only in letter case counts as the same language:
    // nothing is switched or written.
    if (code.compare(current.Language(), Qt::CaseInsensitive) == 0)
        return;
    current.SetLanguage(code);
    storeLanguage(code);
}

// The saved language is set again even when it is the current one, so the
// windows show the texts just edited.
void TfmMain::addEditTranslation()
{
    TTessalyTranslator &current = translator();
    const QString language =
        TfmSelfTranslate::ShowSelfTranslate(current.Language(), TheApp().Name, TheApp().Version, urlHome());
    // An empty result means the form was closed without a language to use.
    if (language.isEmpty())
        return;
    // Compared before SetLanguage, since afterwards Language() would always equal it and nothing
    // would be stored.
    const bool changed = language.compare(current.Language(), Qt::CaseInsensitive) != 0;
    current.SetLanguage(language);
    if (changed)
        storeLanguage(language);
}

void TfmMain::submitTranslation()
{
    TTessalyTranslator &current = translator();
    // Checked again here, as the action may be triggered before the next rebuild updates its
    // enabled state.
    if (current.GetTranslationType() != tlftFile)
        return;
    TfmSelfTranslate::OfferLanguageFile(current.Language(), current.GetFileName(), TheApp().Name, TheApp().Version,
                                        urlHome());
}
