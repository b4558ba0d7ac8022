/*
 * Shows the first-run notice as a modal dialog over the main window, sized to 70% of its width and
 * 80% of its height, or 300 by 200 pixels without one. Its texts come from the main window's
 * language section: PostTranslate fills in the notice built by NoticeText and the two buttons'
 * captions. OK accepts the dialog, and the guide button opens the app's manual address through the
 * window's dialogs.
 */
#include "gui/FirstNoticeForm.h"

#include "gui/MainWindowDialogs.h"
#include "services/Clock.h"
#include "services/WindowTexts.h"
#include "services/WindowTranslation.h"
#include "services/app3.h"
#include "ui_FirstNoticeForm.h"

#include <QLocale>
#include <QPushButton>

namespace {

const QString kSampleFileURL = QStringLiteral("https://www.tallyworks.com/downloads/qbj-sample.csv");

} // namespace

TConverterFirstNotice::TConverterFirstNotice(QWidget *mainWindow)
    : QDialog(mainWindow), ui(std::make_unique<Ui::TConverterFirstNotice>())
{
    ui->setupUi(this);
    setWindowTitle(TheApp().Caption());
    Translator().Translate(this);
    if (mainWindow)
        resize(mainWindow->width() * 7 / 10, mainWindow->height() * 8 / 10);
    else
        resize(300, 200);
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btOpenGuide, &QPushButton::clicked, this, &TConverterFirstNotice::OpenGuideClick);
}

TConverterFirstNotice::~TConverterFirstNotice()
{
    Translator().RemoveForm(this);
}

void TConverterFirstNotice::Translate(uint16_t iKey, const QString &value)
{
    ApplyMainWindowText(iKey, value);
}

QString TConverterFirstNotice::GetTranslateSectionName() const
{
    return MainWindowSectionName();
}

void TConverterFirstNotice::PostTranslate()
{
    ui->laNotice->setText(NoticeText());
    ui->btOk->setText(WindowText(txNoticeOk));
    ui->btOpenGuide->setText(WindowText(txNoticeOpenGuide));
}

void TConverterFirstNotice::Show(QWidget *mainWindow)
{
    TConverterFirstNotice notice(mainWindow);
    notice.exec();
}

// Seven lines; the texts come from the language, the list marks, line breaks
// and the link are the notice's own.
QString TConverterFirstNotice::NoticeText()
{
    const QDate today = Clock().Today();
    // Today's date as the year, the locale's short month name and the day padded to two digits, so
    // the 5th shows as 05; it fills the check-dates line.
    const QString date = QString::number(today.year()) + u'-' + QLocale().monthName(today.month(), QLocale::ShortFormat) +
                         u'-' + QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'));
    // The language texts are escaped because the label renders HTML. The link and the line breaks
    // are added after escaping, so they stay markup.
    const auto text = [](int key) { return WindowText(key).toHtmlEscaped(); };
    const QString sampleLink =
        QStringLiteral("<a href=\"") + kSampleFileURL + QStringLiteral("\">") + text(txNoticeSampleFile) + QStringLiteral("</a>");
    const QStringList lines = {
        text(txNoticeImportant),
        QStringLiteral("<br>") + text(txNoticeConverting),
        QStringLiteral("- ") + text(txNoticeCheckDates).arg(date),
        QStringLiteral("- ") + text(txNoticeIssues).arg(sampleLink),
        QStringLiteral("- ") + text(txNoticeReviewMapping),
        QStringLiteral("<br>") + text(txNoticeBeforeConverting),
        QStringLiteral("- ") + text(txNoticeBackup),
    };
    // Lines that begin with <br> leave an empty line before the two headings.
    return lines.join(QStringLiteral("<br>"));
}

void TConverterFirstNotice::OpenGuideClick()
{
    WindowDialogs().shellOpen(TheApp().ManualURL);
}
