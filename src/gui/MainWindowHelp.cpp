// The Help menu: the online help, the update check and the About box.
#include "app/main_window.h"
#include "app/main_window_dialogs.h"
#include "services/app3.h"
#include "update/form_selfupdate.h"
#include "update/self_updater.h"
#include "ui_main_window.h"

namespace {

const QString kProductName = QStringLiteral("Quirlon");
constexpr int kFirstYear = 2008;

} // namespace

void TfmMain::connectHelpMenu()
{
    connect(ui->acOnlineHelp, &QAction::triggered, this, [] { WindowDialogs().shellOpen(TheApp().ManualURL); });
    connect(ui->acCheckForUpdates, &QAction::triggered, this, [] { RunUpdateCheck(false, &TfmSelfUpdate::ShowUpdate); });
    connect(ui->acAbout, &QAction::triggered, this, [this] {
        WindowDialogs().showAbout(this, kProductName, TheApp().Version, TheApp().ProductURL, kFirstYear);
    });
}
