#pragma once

#include "gui/MainWindow.h"
#include "WindowTestDialogs.h"
#include "support/SharedData.h"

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
