#pragma once

#include "services/translator.h"
#include "update/SelfUpdateTexts.h"
#include "update/self_updater.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfmSelfUpdate;
}

// The update offer: the new version, its description and the download page.
// "Update Now" runs the download with a progress bar while the window stays
// responsive; "Later" closes it or stops a running download. A copy the
// package manager installed gets a text saying to update through the system
// instead of "Update Now". Its texts follow the interface language.
class TfmSelfUpdate : public QDialog, public ITranslatable
{
    Q_OBJECT

public:
    // Shows the dialog modally over the active window (a TShowUpdateProc).
    static TOfferResult ShowUpdate(const TUpdateOffer &offer, const TUpdateProceedProc &aProceedProc);

    TfmSelfUpdate(const TUpdateOffer &offer, const TUpdateProceedProc &aProceedProc, QWidget *parent = nullptr);
    ~TfmSelfUpdate() override;

    void ProgressStatus(int aPosition);
    bool CheckForCancel() const;
    void Failure();
    TOfferResult OfferResult() const { return FResult; }

    // The close box during a download stops it, as "Later" does.
    void reject() override;

    void Translate(uint16_t iKey, const QString &value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override;

private:
    void btUpdateClick();

    std::unique_ptr<Ui::TfmSelfUpdate> ui;
    TUpdateProceedProc ProceedProc;
    QString FVersion;
    TSelfUpdateTexts FTexts;
    TOfferResult FResult = TOfferResult::Cancel;
    bool FRunning = false;
    bool FCancelled = false;
};
