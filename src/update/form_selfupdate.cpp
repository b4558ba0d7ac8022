/*
 * Builds the modal dialog that offers an update and reports how it ended as a TOfferResult.
 * ShowUpdate constructs the dialog, runs exec() and then reads FResult. The constructor fills each
 * label through text() and shows either the update button or the package-manager message,
 * depending on canSelfUpdate. Clicking update calls the proceed callback with three lambdas bound
 * to this dialog, so progress, cancel polling and failure all come back into its members. reject
 * does not close the dialog while FRunning is set; it only records the cancel for CheckForCancel.
 */
#include "update/form_selfupdate.h"

#include "services/TranslationKeys.h"
#include "services/WindowTexts.h"
#include "update/InstallKind.h"

#include "ui_form_selfupdate.h"

#include <QApplication>

namespace {

constexpr int txUpdateCaption = 31001;
constexpr int txUpdateVersion = 31002;
constexpr int txUpdateDetails = 31003;
constexpr int txUpdateNow = 31004;
constexpr int txUpdateLater = 31005;

// The window's replaced text, else the dialog's own built-in one.
QString text(int key)
{
    const QString replaced = WindowText(key);
    if (!replaced.isEmpty())
        return replaced;
    // Linear search of the built-in table; a key found in neither source gives an empty string, so
    // its label stays blank.
    for (const TTranslationText &t : kSelfUpdateTexts)
        if (t.Key == key)
            return QString::fromUtf16(t.English.data(), qsizetype(t.English.size()));
    return {};
}

} // namespace

TOfferResult TfmSelfUpdate::ShowUpdate(const TUpdateOffer &offer, const TUpdateProceedProc &aProceedProc)
{
    TfmSelfUpdate dialog(offer, aProceedProc, QApplication::activeWindow());
    dialog.exec();
    return dialog.OfferResult();
}

TfmSelfUpdate::TfmSelfUpdate(const TUpdateOffer &offer, const TUpdateProceedProc &aProceedProc, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmSelfUpdate>()), ProceedProc(aProceedProc)
{
    ui->setupUi(this);
    setWindowTitle(text(txUpdateCaption));
    // Every "%s" in the template is replaced, e.g. "Version %s" with offer.version "2.1" gives
    // "Version 2.1".
    ui->laVersion->setText(text(txUpdateVersion).replace(QStringLiteral("%s"), offer.version));
    ui->laDescription->setText(text(txUpdateDetails));
    ui->meDescription->setPlainText(offer.description);
    // The URL is escaped once and used both as the href and as the visible text, so quotes or & in
    // it cannot break the anchor markup.
    ui->www->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(offer.productURL.toHtmlEscaped()));
    ui->btUpdate->setText(text(txUpdateNow));
    ui->btLater->setText(text(txUpdateLater));
    ui->laSystemUpdate->setText(WindowMessage(kPackageManagerUpdateMessage));
    // The label and the update button always have opposite visibility.
    ui->laSystemUpdate->setVisible(!offer.canSelfUpdate);
    ui->btUpdate->setVisible(offer.canSelfUpdate);
    ui->ProgressBar1->hide();
    if (!offer.canSelfUpdate)
        ui->btLater->setDefault(true);
    connect(ui->btUpdate, &QPushButton::clicked, this, &TfmSelfUpdate::btUpdateClick);
    // Goes to the overridden reject, so "Later" during a download only requests a cancel.
    connect(ui->btLater, &QPushButton::clicked, this, &TfmSelfUpdate::reject);
}

TfmSelfUpdate::~TfmSelfUpdate() = default;

void TfmSelfUpdate::btUpdateClick()
{
    ui->btUpdate->setEnabled(false);
    // Set before the call, so a reject arriving during ProceedProc sets FCancelled instead of
    // closing the dialog.
    FRunning = true;
    const bool started = ProceedProc([this](int position) { ProgressStatus(position); },
                                     [this] { return CheckForCancel(); }, [this] { Failure(); });
    FRunning = false;
    // Overwrites any Abort that Failure recorded during the call, so a started update still ends
    // as Ok.
    FResult = started ? TOfferResult::Ok : TOfferResult::Abort;
    done(started ? Accepted : Rejected);
}

void TfmSelfUpdate::ProgressStatus(int aPosition)
{
    // The bar stays hidden until the first progress report.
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
    // Set even when idle, where the dialog closes at once and FResult keeps its initial Cancel.
    FCancelled = true;
    if (!FRunning)
        QDialog::reject();
}
