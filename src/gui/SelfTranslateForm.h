#pragma once

#include "services/translator.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QComboBox;
class TTranslationGridModel;
namespace Ui {
class TfmSelfTranslate;
}

// The translation editor: a new translation started from an existing one, or
// an existing one edited, every text beside the text it translates; saved as
// a language file in the translator's write folder and, when the user agrees,
// sent to the maker.
class TfmSelfTranslate : public QDialog, public ITranslatable
{
    Q_OBJECT

public:
    // The language saved, or aLanguage when the dialog was closed otherwise.
    static QString ShowSelfTranslate(const QString &aLanguage, const QString &AppInternalName,
                                     const QString &AppVersion, const QString &aUrlHome);
    // Asks whether to send the file to the maker, and sends it on Yes; true
    // when it was sent and the server answered.
    static bool OfferLanguageFile(const QString &aLanguage, const QString &aFileName, const QString &AppInternalName,
                                  const QString &AppVersion, const QString &aUrlHome);
    // Posts the file to the maker and shows the answer; true when the server
    // answered.
    static bool SendLanguageFile(const QString &aLanguage, const QString &aFileName, const QString &AppInternalName,
                                 const QString &AppVersion, const QString &aUrlHome);

    explicit TfmSelfTranslate(QWidget *parent = nullptr);
    ~TfmSelfTranslate() override;

    QString BaseLanguage() const;
    QString TargetLanguage() const;
    void LoadTranslationGrid(const QString &base, const QString &target);
    bool Dirty() const { return FDirty; }

    void Translate(uint16_t iKey, const QString &value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override;

    // Closing with unsaved edits asks first.
    void reject() override;

    QString UrlHome;
    QString AppName;
    QString AppVer;

private:
    void FillExistingLanguages();
    void FillNewLanguages();
    void ShowBasedOnControls();
    void languageChanged();
    void btLoadClick();
    void btSaveClick();
    bool saveTo(const QString &fileName);
    QString text(uint16_t key) const;
    static QString GetSelectedLanguage(const QComboBox *cb);

    std::unique_ptr<Ui::TfmSelfTranslate> ui;
    TTranslationGridModel *FGrid = nullptr;
    QHash<uint16_t, QString> FTexts;
    bool FDirty = false;
};
