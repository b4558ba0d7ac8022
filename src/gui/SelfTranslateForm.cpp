/*
 * Runs the translation editor dialog and the sending of a finished language file. The constructor
 * fills the two language lists and wires their changes and the mode radio button to a reload. It
 * then loads the grid once and hands itself to the translator; PostTranslate puts the translated
 * captions on the widgets. FDirty is set by any grid edit and cleared only by a save; while it is
 * set, list changes no longer reload the grid, but Load still does. Saving writes to the
 * translator's write folder or else to a file the user picks, then offers to send it and accepts
 * the dialog. The static helpers take their message texts from currentTexts, so they work without
 * an open dialog.
 */
#include "gui/SelfTranslateForm.h"

#include "gui/MainWindow.h"
#include "gui/MainWindowDialogs.h"
#include "gui/PlainTextLabels.h"
#include "services/TranslationGrid.h"
#include "services/TranslationKeys.h"
#include "services/TranslationSubmission.h"
#include "services/app3.h"
#include "services/desktop.h"
#include "services/translator_file.h"
#include "services/translator_locales.h"

#include "ui_SelfTranslateForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace {

// Keys of this dialog's texts. builtInTexts fills FTexts from kSelfTranslateTexts, and Translate
// only replaces keys already found there.
constexpr uint16_t txCaption = 32001;
constexpr uint16_t txCreateNew = 32002;
constexpr uint16_t txEditExisting = 32003;
constexpr uint16_t txBasedOn = 32004;
constexpr uint16_t txStep3 = 32005;
constexpr uint16_t txSaveDialogTitle = 32006;
constexpr uint16_t txLoad = 32007;
constexpr uint16_t txOriginal = 32008;
constexpr uint16_t txTranslation = 32009;
constexpr uint16_t txSave = 32010;
constexpr uint16_t txSaveFailed = 32011;
constexpr uint16_t txReceivedResponse = 32012;
constexpr uint16_t txSendFailed = 32013;
constexpr uint16_t txSendQuestion = 32014;
constexpr uint16_t txDiscardQuestion = 32015;

// The service answers with a line of thanks; a longer answer is cut here.
constexpr qsizetype kShownAnswerLength = 500;

// Designed widths of the grid's columns.
constexpr int kOriginalWidth = 243;
constexpr int kTranslationWidth = 292;

// Every file names its texts after the English ones, so an existing
// translation is shown beside the English texts it translates.
const QString kReferenceLanguage = u"en"_s;
const QString kLanguageFileExtension = u".lng"_s;
const QString kLanguageFileFilter = u"*.lng"_s;

// Cuts an answer longer than kShownAnswerLength and marks the cut with an ellipsis; a
// 600-character body shows its first 500 characters plus one ellipsis.
QString shownAnswer(const QString &body)
{
    return body.size() <= kShownAnswerLength ? body : body.left(kShownAnswerLength) + u'\u2026';
}

// Maps each key of kSelfTranslateTexts to its English text, the starting point before any
// translation is applied.
QHash<uint16_t, QString> builtInTexts()
{
    QHash<uint16_t, QString> texts;
    for (const TTranslationText &t : kSelfTranslateTexts)
        texts.insert(t.Key, QString::fromUtf16(t.English.data(), qsizetype(t.English.size())));
    return texts;
}

// The name of the translation section whose lines hold this dialog's texts.
QString sectionName()
{
    return QString::fromUtf16(kSelfTranslateSection.data(), qsizetype(kSelfTranslateSection.size()));
}

// The texts in the current language, for the messages shown without the dialog.
QHash<uint16_t, QString> currentTexts()
{
    // Starts from English so that a key the current translation lacks still has a text.
    QHash<uint16_t, QString> texts = builtInTexts();
    for (const QString &line : Translator().GetTranslateStrings(sectionName())) {
        const TLanguageEntry entry = ParseLanguageEntry(line);
        // Lines whose key is not one of this dialog's are skipped, so a stray key adds no entry.
        if (texts.contains(entry.key))
            texts[entry.key] = entry.text;
    }
    return texts;
}

// Refills a combo box with each locale's caption, keeping its language code as item data, and
// leaves nothing selected; the blocker keeps the clear and refill from emitting
// currentIndexChanged.
void fillList(QComboBox *cb, const QList<TMyLocaleInfo> &entries)
{
    const QSignalBlocker quiet(cb);
    cb->clear();
    for (const TMyLocaleInfo &info : entries)
        cb->addItem(info.Caption, info.CountryLanguage);
    cb->setCurrentIndex(-1);
}

// Selects the item whose data equals code; when no item has it, the selection is left alone and
// false is returned.
bool selectLanguage(QComboBox *cb, const QString &code)
{
    const int index = cb->findData(code);
    if (index >= 0)
        cb->setCurrentIndex(index);
    return index >= 0;
}

} // namespace

QString TfmSelfTranslate::ShowSelfTranslate(const QString &aLanguage, const QString &AppInternalName,
                                            const QString &AppVersion, const QString &aUrlHome)
{
    // Parented to the active window so the modal dialog sits over it.
    TfmSelfTranslate dialog(QApplication::activeWindow());
    dialog.UrlHome = aUrlHome;
    dialog.AppName = AppInternalName;
    dialog.AppVer = AppVersion;
    // When the active translation differs from the user's default language, the dialog opens on
    // editing that existing translation.
    if (Translator().Language() != Translator().GetDefaultLanguage())
        dialog.ui->rbEditExistingTranslation->setChecked(true);
    // Only an accepted dialog, which only a successful save produces, changes the returned
    // language.
    return dialog.exec() == QDialog::Accepted ? dialog.TargetLanguage() : aLanguage;
}

bool TfmSelfTranslate::OfferLanguageFile(const QString &aLanguage, const QString &aFileName,
                                         const QString &AppInternalName, const QString &AppVersion,
                                         const QString &aUrlHome)
{
    // Asked in the current language because no dialog need be open; any answer but Yes sends
    // nothing and returns false.
    const QString question = currentTexts()[txSendQuestion];
    if (WindowDialogs().messageBox(QApplication::activeWindow(), question, MB_YESNO | MB_ICONQUESTION,
                                   MessageCaption()) != IDYES)
        return false;
    return SendLanguageFile(aLanguage, aFileName, AppInternalName, AppVersion, aUrlHome);
}

bool TfmSelfTranslate::SendLanguageFile(const QString &aLanguage, const QString &aFileName,
                                        const QString &AppInternalName, const QString &AppVersion,
                                        const QString &aUrlHome)
{
    // SubmitLanguageFile returns only with its response, so the wait cursor spans the whole
    // request and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TWebResponse response = SubmitLanguageFile(aLanguage, aFileName, AppInternalName, AppVersion, aUrlHome);
    QApplication::restoreOverrideCursor();
    const QHash<uint16_t, QString> texts = currentTexts();
    QWidget *parent = QApplication::activeWindow();
    if (response.ok) {
        // A success shows the server's answer, shortened by shownAnswer.
        WindowDialogs().messageBox(parent, texts[txReceivedResponse] + u'\n' + shownAnswer(response.body), MB_ICONINFORMATION,
                                   MessageCaption());
        return true;
    }
    // The hash is const, so the text is copied before %s is replaced by the support address.
    WindowDialogs().messageBox(parent, QString(texts[txSendFailed]).replace(u"%s"_s, TheApp().SupportEmail),
                               MB_ICONINFORMATION, MessageCaption());
    return false;
}

TfmSelfTranslate::TfmSelfTranslate(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmSelfTranslate>()), FTexts(builtInTexts())
{
    ui->setupUi(this);
    // Owned by the dialog through its parent.
    FGrid = new TTranslationGridModel(this);
    ui->listTranslation->setModel(FGrid);
    ui->listTranslation->verticalHeader()->hide();
    CompactRows(ui->listTranslation);
    ui->listTranslation->horizontalHeader()->setStretchLastSection(true);
    // Both text columns get fixed starting widths; the last section stretches with the window.
    ui->listTranslation->horizontalHeader()->resizeSection(TTranslationGridModel::colOriginal, kOriginalWidth);
    ui->listTranslation->horizontalHeader()->resizeSection(TTranslationGridModel::colTranslation, kTranslationWidth);

    // The lists are filled before the connects, so their first selection triggers no load; the
    // single btLoadClick below does it.
    FillExistingLanguages();
    FillNewLanguages();
    connect(ui->cbLanguageLocale, &QComboBox::currentIndexChanged, this, &TfmSelfTranslate::languageChanged);
    connect(ui->cbExistingLanguageLocale, &QComboBox::currentIndexChanged, this, &TfmSelfTranslate::languageChanged);
    // Switching mode shows or hides the new-language controls and reloads, because both the target
    // list and the reference language depend on the mode.
    connect(ui->rbCreateNewTranslation, &QRadioButton::toggled, this, [this] {
        ShowBasedOnControls();
        languageChanged();
    });
    connect(ui->btLoad, &QPushButton::clicked, this, &TfmSelfTranslate::btLoadClick);
    connect(ui->btSave, &QPushButton::clicked, this, &TfmSelfTranslate::btSaveClick);
    // Any edit marks the dialog dirty, which stops list changes from reloading and makes closing
    // ask first.
    connect(FGrid, &TTranslationGridModel::edited, this, [this] { FDirty = true; });
    btLoadClick();
    // Runs before Translate, so the translated texts land in labels already set to plain text.
    ShowLabelsAsPlainText(this);
    // Paired with RemoveForm in the destructor.
    Translator().Translate(this);
}

TfmSelfTranslate::~TfmSelfTranslate()
{
    Translator().RemoveForm(this);
}

// The current language, else English: without a translation ("default")
// there is still a base to start from.
void TfmSelfTranslate::FillExistingLanguages()
{
    fillList(ui->cbExistingLanguageLocale, LanguageListEntries(Translator(), true));
    const QSignalBlocker quiet(ui->cbExistingLanguageLocale);
    // Selected under the blocker, so no reload fires here.
    if (!selectLanguage(ui->cbExistingLanguageLocale, Translator().Language()))
        selectLanguage(ui->cbExistingLanguageLocale, kReferenceLanguage);
}

// The user's own language-country pair, else at least its language.
void TfmSelfTranslate::FillNewLanguages()
{
    fillList(ui->cbLanguageLocale, LanguageListEntries(Translator(), false));
    const QSignalBlocker quiet(ui->cbLanguageLocale);
    // For a code such as de-AT that is not listed, the part before the first dash, de, is tried.
    const QString own = Translator().GetDefaultLanguage();
    if (!selectLanguage(ui->cbLanguageLocale, own))
        selectLanguage(ui->cbLanguageLocale, own.section(u'-', 0, 0));
}

// The label and cbLanguageLocale matter only in create mode, the only mode in which TargetLanguage
// reads that list.
void TfmSelfTranslate::ShowBasedOnControls()
{
    const bool creating = ui->rbCreateNewTranslation->isChecked();
    ui->laBasedOn->setVisible(creating);
    ui->cbLanguageLocale->setVisible(creating);
}

QString TfmSelfTranslate::GetSelectedLanguage(const QComboBox *cb)
{
    // An empty string when nothing is selected; an empty target disables Save.
    return cb->currentIndex() < 0 ? QString() : cb->currentData().toString();
}

QString TfmSelfTranslate::BaseLanguage() const
{
    // The base comes from the existing-languages list in both modes.
    return GetSelectedLanguage(ui->cbExistingLanguageLocale);
}

QString TfmSelfTranslate::TargetLanguage() const
{
    // In edit mode the target is the edited language itself, so the save goes to that language's
    // file.
    return GetSelectedLanguage(ui->rbCreateNewTranslation->isChecked() ? ui->cbLanguageLocale
                                                                       : ui->cbExistingLanguageLocale);
}

void TfmSelfTranslate::languageChanged()
{
    // Once rows are edited, picking another language keeps them instead of loading over them.
    if (!FDirty)
        btLoadClick();
}

void TfmSelfTranslate::btLoadClick()
{
    LoadTranslationGrid(BaseLanguage(), TargetLanguage());
    // Save needs a target language to name the file.
    ui->btSave->setEnabled(!TargetLanguage().isEmpty());
}

// Loading keeps the edit mark as it was: "Load" over edited rows replaces
// them, and the mark keeps the lists from replacing them again.
void TfmSelfTranslate::LoadTranslationGrid(const QString &base, const QString &target)
{
    const bool dirty = FDirty;
    // The reference column shows the base translation when creating and the English texts when
    // editing.
    const QString reference = ui->rbCreateNewTranslation->isChecked() ? base : kReferenceLanguage;
    const TTranslationSource source = LoadTranslationSource(Translator(), reference, base, target);
    FGrid->SetRows(BuildTranslationRows(source.referenceLines, source.gridLines));
    // Blank lines are kept for the file, not shown.
    for (int row = 0; row < FGrid->rowCount(); ++row)
        ui->listTranslation->setRowHidden(row, FGrid->Rows()[row].line.trimmed().isEmpty());
    FDirty = dirty;
}

void TfmSelfTranslate::btSaveClick()
{
    // First tries folder plus target plus .lng, such as fr.lng in the write folder; with no rows,
    // no folder or a failed write, the user is asked for a name until a write succeeds or the file
    // dialog is cancelled.
    const QString folder = Translator().GetPathToWrite();
    QString file = folder + TargetLanguage() + kLanguageFileExtension;
    bool saved = FGrid->rowCount() > 0 && !folder.isEmpty() && saveTo(file);
    while (!saved) {
        file = WindowDialogs().saveFileName(this, text(txSaveDialogTitle), file, kLanguageFileFilter);
        if (file.isEmpty())
            return;
        saved = saveTo(file);
    }
    FDirty = false;
    // The send offer runs only for a file that exists after the write; its answer does not change
    // closing.
    if (QFileInfo::exists(file))
        OfferLanguageFile(TargetLanguage(), file, AppName, AppVer, UrlHome);
    // Accepting makes ShowSelfTranslate return the target language.
    accept();
}

bool TfmSelfTranslate::saveTo(const QString &fileName)
{
    QString error;
    // On failure shows the file name with the writer's error and returns false, so btSaveClick
    // asks for another name.
    if (WriteLanguageFile(fileName, TranslationFileLines(FGrid->Rows()), &error))
        return true;
    WindowDialogs().messageBox(this, text(txSaveFailed) + u"\n\n"_s + fileName + u": "_s + error, MB_ICONERROR,
                               MessageCaption());
    return false;
}

void TfmSelfTranslate::reject()
{
    // Only unsaved edits prompt; any answer but Yes keeps the dialog open.
    if (FDirty &&
        WindowDialogs().messageBox(this, text(txDiscardQuestion), MB_YESNO | MB_ICONQUESTION, MessageCaption()) != IDYES)
        return;
    QDialog::reject();
}

QString TfmSelfTranslate::text(uint16_t key) const
{
    // An unknown key gives an empty string.
    return FTexts.value(key);
}

void TfmSelfTranslate::Translate(uint16_t iKey, const QString &value)
{
    // Only keys this dialog knows are taken; other lines of the section are ignored.
    if (FTexts.contains(iKey))
        FTexts[iKey] = value;
}

QString TfmSelfTranslate::GetTranslateSectionName() const
{
    return sectionName();
}

void TfmSelfTranslate::PostTranslate()
{
    // Puts each translated text onto its widget and sets the grid's column titles.
    setWindowTitle(text(txCaption));
    ui->rbCreateNewTranslation->setText(text(txCreateNew));
    ui->rbEditExistingTranslation->setText(text(txEditExisting));
    ui->laBasedOn->setText(text(txBasedOn));
    ui->laStep3->setText(text(txStep3));
    ui->btLoad->setText(text(txLoad));
    ui->btSave->setText(text(txSave));
    FGrid->SetColumnTitles(text(txOriginal), text(txTranslation));
}
