/*
 * Shows the advice for a first conversion in a modal dialog. Show builds the dialog on the stack
 * and runs it until closed. The constructor sets the title and notice text, runs a translation
 * pass, sizes the dialog from the main window and wires both buttons. Translate passes each entry
 * to the main window's shared tables, so entries reaching this dialog change texts for every
 * window, and PostTranslate then reads the button captions from them. The notice text itself is
 * built in English.
 */
#include "services/converter_firstnotice.h"

#include "app/main_window_dialogs.h"
#include "services/Clock.h"
#include "services/WindowTexts.h"
#include "services/WindowTranslation.h"
#include "services/app3.h"
#include "ui_converter_firstnotice.h"

#include <QLocale>
#include <QPushButton>

namespace {

// The notice links its sample-file line to this address.
const QString kSampleFileURL = QStringLiteral("https://www.tallyworks.com/downloads/qbj-sample.csv");

} // namespace

TConverterFirstNotice::TConverterFirstNotice(QWidget *mainWindow)
    : QDialog(mainWindow), ui(std::make_unique<Ui::TConverterFirstNotice>())
{
    ui->setupUi(this);
    setWindowTitle(TheApp().Caption());
    ui->laNotice->setText(NoticeText());
    // Runs after the notice text is set; only the button captions come from the pass, so the
    // notice stays as built.
    Translator().Translate(this);
    // A 1000 by 700 main window gives 700 by 560; integer division drops any fraction.
    if (mainWindow)
        resize(mainWindow->width() * 7 / 10, mainWindow->height() * 8 / 10);
    else
        resize(300, 200);
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btOpenGuide, &QPushButton::clicked, this, &TConverterFirstNotice::OpenGuideClick);
}

TConverterFirstNotice::~TConverterFirstNotice()
{
    // Pairs with the Translate call made in the constructor, done while the dialog is still whole.
    Translator().RemoveForm(this);
}

void TConverterFirstNotice::Translate(uint16_t iKey, const QString &value)
{
    // Forwarding here keeps this dialog's pass and the main window's writing to the same tables.
    ApplyMainWindowText(iKey, value);
}

QString TConverterFirstNotice::GetTranslateSectionName() const
{
    // Naming the main window's section makes this dialog receive that section's keys, including
    // its own button captions.
    return MainWindowSectionName();
}

void TConverterFirstNotice::PostTranslate()
{
    ui->btOk->setText(WindowText(txNoticeOk));
    ui->btOpenGuide->setText(WindowText(txNoticeOpenGuide));
}

void TConverterFirstNotice::Show(QWidget *mainWindow)
{
    // exec blocks until a button or the close box ends it; the dialog is destroyed on return.
    TConverterFirstNotice notice(mainWindow);
    notice.exec();
}

QString TConverterFirstNotice::NoticeText()
{
    const QDate today = Clock().Today();
    // Year, the current locale's short month name and a zero-padded day, so day 5 shows as "05".
    const QString date = QString::number(today.year()) + u'-' + QLocale().monthName(today.month(), QLocale::ShortFormat) +
                         u'-' + QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'));
    const QStringList lines = {
        QStringLiteral("IMPORTANT! Please read below."),
        QStringLiteral("<br>When converting CSV or Excel files:"),
        QStringLiteral("- Check dates - inside the converter dates are always YYYY-MMM-DD like ") + date +
            QStringLiteral(", set expected date format if needed"),
        QStringLiteral("- Look for any reported issues on the Issues tab and fix them. Use the <a href=\"") +
            kSampleFileURL + QStringLiteral("\">sample CSV file</a> as example."),
        QStringLiteral("- Transactions tab shows data after parsing, click the Review Mapping button to reassign columns"),
        QStringLiteral("<br>Before converting, make sure to set the following:"),
        QStringLiteral("- Backup your Quickbooks company file before importing"),
    };
    // Lines starting with "<br>" gain a blank line before them, setting the two headings apart.
    return lines.join(QStringLiteral("<br>"));
}

void TConverterFirstNotice::OpenGuideClick()
{
    WindowDialogs().shellOpen(TheApp().ManualURL);
}
