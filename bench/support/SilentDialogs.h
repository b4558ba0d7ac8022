#pragma once

#include "gui/MainWindowDialogs.h"

#include <QStringList>

// Answers no dialog: a window benchmark has nobody to press a button.
class TSilentDialogs : public TWindowDialogs
{
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    int messageBox(QWidget *, const QString &, uint16_t, const QString &) override { return 1; }
    void showFirstNotice(QWidget *) override {}
};
