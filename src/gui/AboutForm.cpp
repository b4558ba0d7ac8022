#include "gui/AboutForm.h"

#include "gui/MainWindowDialogs.h"
#include "gui/PlainTextLabels.h"
#include "services/WindowTexts.h"
#include "services/desktop.h"
#include "ui_AboutForm.h"

#include <QApplication>
#include <QIcon>
#include <QPushButton>

namespace {

constexpr int kIconSize = 64;

// The menu's caption without its accelerator.
QString plainCaption(int key)
{
    // Removes every '&', so a caption written as "&About" shows as "About" in the title bar.
    return WindowText(key).remove(u'&');
}

} // namespace

TfmAbout::TfmAbout(const QString &ProductName, const QString &ProductVersion, const QString &ProductURL,
                   int FirstYear, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmAbout>()), FLink(AboutLinkURL(ProductURL, ProductName, ProductVersion))
{
    ui->setupUi(this);
    ShowLabelsAsPlainText(this);
    setWindowTitle(plainCaption(txMenuAbout));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->imIcon->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
    ui->laProduct->setText(ProductName);
    QFont bold = ui->laProduct->font();
    bold.setBold(true);
    ui->laProduct->setFont(bold);
    ui->laVersion->setText(WindowText(txAboutVersion).arg(ProductVersion));
    ui->laCopyright->setText(GetCopyright(FirstYear));
    // The link opens through the window's dialogs, so the address carries its tags.
    ui->laURL->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(FLink.toHtmlEscaped(), ProductURL.toHtmlEscaped()));
    ui->btOk->setText(WindowText(txNoticeOk));
    connect(ui->laURL, &QLabel::linkActivated, this, &TfmAbout::linkClicked);
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    // With SetFixedSize the dialog always takes its layout's size hint and cannot be resized; the
    // Windows hint above also drops the resize frame there.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TfmAbout::~TfmAbout() = default;

void TfmAbout::ShowForm(const QString &ProductName, const QString &ProductVersion, const QString &ProductURL,
                        int FirstYear, QWidget *parent)
{
    // The dialog lives on the stack: exec blocks until it closes, and the dialog is destroyed on
    // return.
    TfmAbout dialog(ProductName, ProductVersion, ProductURL, FirstYear,
                    parent ? parent : QApplication::activeWindow());
    dialog.exec();
}

QString TfmAbout::GetCopyright(int FirstYear)
{
    return CopyrightNotice(FirstYear);
}

void TfmAbout::linkClicked()
{
    WindowDialogs().shellOpen(FLink);
}
