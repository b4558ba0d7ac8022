#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QWidget;

// Everything the main window asks the user or the desktop through a modal
// dialog or the shell. The window holds one; tests install their own, which
// answers at once and records what was asked, so no test waits on a dialog.
class TWindowDialogs
{
public:
    virtual ~TWindowDialogs() = default;

    // Empty when cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &fileName, const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &proposal,
                                 const QString &filter);
    // Flags and result as ShowMessageBox.
    virtual int messageBox(QWidget *parent, const QString &text, uint16_t flags, const QString &caption);
    virtual void shellOpen(const QString &target);
    // The first-run notice, modal over the main window.
    virtual void showFirstNotice(QWidget *mainWindow);
    // The About box (TfmAbout::ShowForm), modal over parent.
    virtual void showAbout(QWidget *parent, const QString &ProductName, const QString &ProductVersion,
                           const QString &ProductURL, int FirstYear);
};

// The dialogs every window uses; replaced by tests.
TWindowDialogs &WindowDialogs();
void SetWindowDialogs(std::unique_ptr<TWindowDialogs> dialogs);

// Routes the engine's ShowMessageBox to WindowDialogs(), on the window's
// thread even when a worker thread asks.
void InstallWindowMessageBoxes(QWidget *owner);
