#pragma once

#include "app/ImportSession.h"

#include <QWidget>

class QLabel;
class QGroupBox;
class QPushButton;
class QTableView;
class TOffsetRulesModel;

// The rules that give statement rows their offset account, as a tab of the
// main window: the payee-or-memo rules and the category rules of the
// session's two grids, each added, edited, ordered and removed in place.
class TOffsetRulesView : public QWidget
{
    Q_OBJECT
public:
    TOffsetRulesView(TImportSession &session, QWidget *parent = nullptr);

    // Closes open cell editors without writing them (the session is going).
    void closeEditors();

    // The grids changed outside the view (a rule saved from the review list,
    // a load).
    void reload();
    void applyTexts();

Q_SIGNALS:
    // The rules changed: the review rows follow them, the settings keep them.
    void rulesChanged();

private:
    struct TSection
    {
        QGroupBox *Box = nullptr;
        QTableView *Table = nullptr;
        TOffsetRulesModel *Model = nullptr;
        QPushButton *Add = nullptr, *Remove = nullptr, *Up = nullptr, *Down = nullptr;
    };
    TSection newSection(TMappingGrid &grid, const QString &prefix);
    void connectSection(TSection &section);
    void sectionTexts(TSection &section, int titleKey, int patternKey);

    QLabel *FIntro = nullptr;
    TSection FPayee;
    TSection FCategory;
};
