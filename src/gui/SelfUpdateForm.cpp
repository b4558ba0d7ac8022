/*
 * Shows an update offer and runs the download through the supplied proceed procedure.
 * btUpdateClick calls ProceedProc and waits for it to return, handing it callbacks for progress
 * and for cancel checks. While it runs, FRunning makes reject only set FCancelled, which the
 * cancel callback reports back. The result becomes Ok when the procedure returns true and Abort
 * when it returns false; it stays Cancel when the dialog closes without a run.
 */
#include "gui/SelfUpdateForm.h"

#include "gui/PlainTextLabels.h"
#include "ui_SelfUpdateForm.h"

#include <QApplication>

TOfferResult TfmSelfUpdate::ShowUpdate(const TUpdateOffer &offer, const TUpdateProceedProc &aProceedProc)
{
    TfmSelfUpdate dialog(offer, aProceedProc, QApplication::activeWindow());
    dialog.exec();
    return dialog.OfferResult();
}

TfmSelfUpdate::TfmSelfUpdate(const TUpdateOffer &offer, const TUpdateProceedProc &aProceedProc, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmSelfUpdate>()), ProceedProc(aProceedProc), FVersion(offer.version)
{
    ui->setupUi(this);
    ui->meDescription->setPlainText(offer.description);
    // The URL is HTML-escaped because it is inserted into link markup.
    ui->www->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(offer.productURL.toHtmlEscaped()));
    ui->laSystemUpdate->setVisible(!offer.canSelfUpdate);
    ui->btUpdate->setVisible(offer.canSelfUpdate);
    ui->ProgressBar1->hide();
    // With the Update button hidden, Later becomes the default button.
    if (!offer.canSelfUpdate)
        ui->btLater->setDefault(true);
    connect(ui->btUpdate, &QPushButton::clicked, this, &TfmSelfUpdate::btUpdateClick);
    connect(ui->btLater, &QPushButton::clicked, this, &TfmSelfUpdate::reject);
    ShowLabelsAsPlainText(this);
    Translator().Translate(this);
}

TfmSelfUpdate::~TfmSelfUpdate()
{
    Translator().RemoveForm(this);
}

void TfmSelfUpdate::Translate(uint16_t iKey, const QString &value)
{
    FTexts.Translate(iKey, value);
}

QString TfmSelfUpdate::GetTranslateSectionName() const
{
    return FTexts.GetTranslateSectionName();
}

void TfmSelfUpdate::PostTranslate()
{
    setWindowTitle(FTexts.Text(txUpdateCaption));
    // %s in the version text is replaced by the offered version.
    ui->laVersion->setText(FTexts.Text(txUpdateVersion).replace(QStringLiteral("%s"), FVersion));
    ui->laDescription->setText(FTexts.Text(txUpdateDetails));
    ui->btUpdate->setText(FTexts.Text(txUpdateNow));
    ui->btLater->setText(FTexts.Text(txUpdateLater));
    ui->laSystemUpdate->setText(FTexts.Text(txUpdateThroughSystem));
}

void TfmSelfUpdate::btUpdateClick()
{
    // Disabled so that no second run can start while ProceedProc runs.
    ui->btUpdate->setEnabled(false);
    FRunning = true;
    const bool started = ProceedProc([this](int position) { ProgressStatus(position); },
                                     [this] { return CheckForCancel(); }, [this] { Failure(); });
    FRunning = false;
    FResult = started ? TOfferResult::Ok : TOfferResult::Abort;
    done(started ? Accepted : Rejected);
}

void TfmSelfUpdate::ProgressStatus(int aPosition)
{
    ui->ProgressBar1->show();
    ui->ProgressBar1->setValue(aPosition);
}

bool TfmSelfUpdate::CheckForCancel() const
{
    return FCancelled;
}

void TfmSelfUpdate::Failure()
{
    FResult = TOfferResult::Abort;
}

void TfmSelfUpdate::reject()
{
    // The cancel is marked even during a run, where CheckForCancel passes it on; the dialog closes
    // here only when nothing runs, and otherwise btUpdateClick closes it once the procedure
    // returns.
    FCancelled = true;
    if (!FRunning)
        QDialog::reject();
}
