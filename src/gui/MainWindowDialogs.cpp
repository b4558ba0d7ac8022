/*
 * Supplies the Qt-based default for every dialog and shell request the main window makes, kept in
 * one process-wide slot that WindowDialogs() reads and SetWindowDialogs() replaces. Message box
 * flags in the ShowMessageBox style are turned into a QMessageBox icon and buttons, and the button
 * pressed is turned back into an ID result. InstallWindowMessageBoxes hands the engine a handler
 * that reaches whatever object is in the slot at the moment of each call, so a replacement
 * installed later is still used. Calls from a worker thread are carried over to the application's
 * thread and wait there for the answer.
 */
#include "gui/MainWindowDialogs.h"

#include "gui/FirstNoticeForm.h"
#include "services/desktop.h"
#include "gui/AboutForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QUrl>

namespace {

std::unique_ptr<TWindowDialogs> &dialogsSlot()
{
    static std::unique_ptr<TWindowDialogs> dialogs = std::make_unique<TWindowDialogs>();
    return dialogs;
}

QMessageBox::Icon iconOf(uint16_t flags)
{
    // Only the masked icon bits pick the icon, so button bits set alongside them do not disturb
    // the match. Any other value gives no icon.
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QStringList TWindowDialogs::openFileNames(QWidget *parent, const QString &title, const QString &folder,
                                          const QString &fileName, const QString &filter)
{
    // With no file name the dialog starts in the folder; otherwise it starts on the name inside
    // that folder.
    const QString start = fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
    return QFileDialog::getOpenFileNames(parent, title, start, filter);
}

// A name typed without extension gets the proposal's before the dialog asks
// whether to replace a file of that name.
QString TWindowDialogs::saveFileName(QWidget *parent, const QString &title, const QString &proposal,
                                     const QString &filter)
{
    QFileDialog dialog(parent, title, QFileInfo(proposal).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix is what gives a name typed without an extension the proposal's extension.
    dialog.setDefaultSuffix(QFileInfo(proposal).suffix());
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string when no file was selected, matching the empty result of a
    // cancel.
    return dialog.selectedFiles().value(0);
}

int TWindowDialogs::messageBox(QWidget *parent, const QString &text, uint16_t flags, const QString &caption)
{
    QMessageBox box(iconOf(flags), caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText); // messages carry names and texts from files and servers
    // A yes/no box is shown only when the MB_YESNO bit is set. Every other box has one OK button
    // and always answers IDOK.
    if (flags & MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

void TWindowDialogs::shellOpen(const QString &target)
{
    // A plain path becomes a file URL, and a relative one is taken from the current directory.
    // Text that already reads as a URL stays a URL.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

void TWindowDialogs::showFirstNotice(QWidget *mainWindow)
{
    TConverterFirstNotice::Show(mainWindow);
}

void TWindowDialogs::showAbout(QWidget *parent, const QString &ProductName, const QString &ProductVersion,
                               const QString &ProductURL, int FirstYear)
{
    TfmAbout::ShowForm(ProductName, ProductVersion, ProductURL, FirstYear, parent);
}

TWindowDialogs &WindowDialogs()
{
    return *dialogsSlot();
}

void SetWindowDialogs(std::unique_ptr<TWindowDialogs> dialogs)
{
    // A null argument puts the default back, so the slot is never left empty.
    dialogsSlot() = dialogs ? std::move(dialogs) : std::make_unique<TWindowDialogs>();
}

void InstallWindowMessageBoxes(QWidget *owner)
{
    // The QPointer turns null if the owner is destroyed, so a later box then gets no parent
    // instead of a dangling one.
    QPointer<QWidget> parent(owner);
    SetMessageBoxHandler([parent](const QString &text, uint16_t flags, const QString &caption) {
        // An empty caption falls back to MessageCaption().
        const QString title = caption.isEmpty() ? MessageCaption() : caption;
        auto show = [&] { return WindowDialogs().messageBox(parent, text, flags, title); };
        // On the application's thread the box is shown directly. Posting with
        // BlockingQueuedConnection from that same thread would deadlock, which is why the check
        // comes first.
        if (QThread::currentThread() == qApp->thread())
            return show();
        int result = IDOK;
        // The worker blocks until the box has been answered on the application's thread, so the
        // reference to result stays valid while show() writes to it.
        QMetaObject::invokeMethod(qApp, [&] { result = show(); }, Qt::BlockingQueuedConnection);
        return result;
    });
}
