// The Help menu: the online help, the update check and the About box.
#include "gui/MainWindow.h"
#include "gui/MainWindowDialogs.h"
#include "services/app3.h"
#include "gui/SelfUpdateForm.h"
#include "update/self_updater.h"
#include "ui_MainWindow.h"

namespace {

// The product name and first year are fixed here and handed to the About box.
const QString kProductName = QStringLiteral("Quirlon");
constexpr int kFirstYear = 2008;

} // namespace

void TfmMain::connectHelpMenu()
{
    // Each Help action goes through WindowDialogs(), so a test's dialogs answer in place of the
    // shell and the About box.
    connect(ui->acOnlineHelp, &QAction::triggered, this, [] { WindowDialogs().shellOpen(TheApp().ManualURL); });
    connect(ui->acCheckForUpdates, &QAction::triggered, this, [] { RunUpdateCheck(false, &TfmSelfUpdate::ShowUpdate); });
    connect(ui->acAbout, &QAction::triggered, this, [this] {
        WindowDialogs().showAbout(this, kProductName, TheApp().Version, TheApp().ProductURL, kFirstYear);
    });
}
