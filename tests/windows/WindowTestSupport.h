#pragma once

#include "gui/MainWindow.h"
#include "WindowTestDialogs.h"
#include "support/SharedData.h"

#include "mapping/CSVDetection.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/settings_helper.h"
#include "services/WindowTranslation.h"
#include "services/translator.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/ParsedTransactionView.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// A control of the window by its object name; fails the test when missing.
template <typename T>
T *control(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Waits until the window's running work (load, re-parse, rebuild) has
// ended and it shows the result; true when it ended in time.
inline bool waitForWork(TfmMain &window, const std::function<void()> &start)
{
    QSignalSpy finished(&window, &TfmMain::workFinished);
    start();
    return finished.count() > 0 || finished.wait(60000);
}

inline QString sharedFile(const char *relative)
{
    return SharedDataDir() + u'/' + QString::fromLatin1(relative);
}

// A small bank statement written into folder, for tests whose file is only a
// means to have rows (they run without the shared data). Its days and months
// are all 12 or less, so it reads in either date order.
inline QString smallStatementFile(const QString &folder)
{
    const QString path = folder + QStringLiteral("/statement.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("Date,Description,Amount,Balance\r\n"
               "01/02/2024,Coffee shop,-4.50,995.50\r\n"
               "01/03/2024,Salary ACME Ltd,1200.00,2195.50\r\n"
               "01/05/2024,Rent January,-800.00,1395.50\r\n"
               "02/06/2024,Grocery store,-54.20,1341.30\r\n"
               "03/07/2024,Fuel station,-40.00,1301.30\r\n");
    return path;
}

// The settings and the conversion history of a test live in folder, never
// in the user's own (a history left there would mark the next run's rows).
inline void UseTestFolders(const QString &folder)
{
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    qputenv("XDG_DATA_HOME", QString(folder + QStringLiteral("/share")).toLocal8Bit());
}

// Every test starts from a fresh process's state: the registries number
// accounts in the journal, so a conversion compared with a fresh quiet run
// must not inherit another test's accounts. The clock is fixed, the regional
// settings US-like, the interface English whatever the machine's locale (the
// window keeps it, as no language is stored).
inline void ResetWindowTestProcess(TFixedClock &clock)
{
    clock = TFixedClock();
    SetClock(&clock);
    SetRegionalSettings(TRegionalSettings::usLike());
    TDateHelper::ResetState();
    ResetSeparatorCandidates();
    SetNoBodyDetection(false);
    ResetTransactionModel();
    TParsedTransactionView::Reset();
    ResetMainWindowTexts();
    ResetTranslator();
    Translator().SetLanguage(QStringLiteral("en"));
}

// A window test's start: its own folders and settings (and no outside
// network), a fresh process state, and dialogs that answer as the test says.
inline TWindowTestDialogs *StartWindowTest(const QString &folder, TFixedClock &clock)
{
    UseTestFolders(folder);
    InitSettingsStorage(QStringLiteral("Quirlon"));
    AppStorage().WriteString(QStringLiteral("InstallationReportURL"), {});
    ResetWindowTestProcess(clock);
    auto dialogs = std::make_unique<TWindowTestDialogs>();
    TWindowTestDialogs *answering = dialogs.get();
    SetWindowDialogs(std::move(dialogs));
    return answering;
}
