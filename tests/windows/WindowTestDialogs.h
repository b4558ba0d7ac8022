#pragma once

#include "gui/MainWindowDialogs.h"

#include <QStringList>

// Answers the window's dialogs at once and records what was asked: file
// names come from queues the test fills, message boxes are answered OK.
class TWindowTestDialogs : public TWindowDialogs
{
public:
    QStringList openAnswers;   // one answer per Browse: files joined by '\n'
    QStringList saveAnswers;   // one answer per Convert
    QStringList messages;      // every message box's text, in order
    QStringList opened;        // every shell open
    int firstNotices = 0;
    QStringList abouts;        // every About box: name|version|address|first year
    QString lastSaveProposal;
    QString lastOpenFolder;   // the folder the last Browse opened in
    QList<int> answers;        // one per message box, IDOK when none is left

    QStringList openFileNames(QWidget *, const QString &, const QString &folder, const QString &,
                              const QString &) override
    {
        lastOpenFolder = folder;
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst().split(u'\n');
    }
    QString saveFileName(QWidget *, const QString &, const QString &proposal, const QString &) override
    {
        lastSaveProposal = proposal;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    int messageBox(QWidget *, const QString &text, uint16_t, const QString &) override
    {
        messages << text;
        return answers.isEmpty() ? 1 : answers.takeFirst();
    }
    void shellOpen(const QString &target) override { opened << target; }
    void showFirstNotice(QWidget *) override { ++firstNotices; }
    void showAbout(QWidget *, const QString &ProductName, const QString &ProductVersion, const QString &ProductURL,
                   int FirstYear) override
    {
        abouts << QStringLiteral("%1|%2|%3|%4").arg(ProductName, ProductVersion, ProductURL).arg(FirstYear);
    }
};
