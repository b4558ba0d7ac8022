#pragma once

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
// instead of "Update Now".
class TfmSelfUpdate : public QDialog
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

private:
    void btUpdateClick();

    std::unique_ptr<Ui::TfmSelfUpdate> ui;
    TUpdateProceedProc ProceedProc;
    TOfferResult FResult = TOfferResult::Cancel;
    bool FRunning = false;
    bool FCancelled = false;
};
