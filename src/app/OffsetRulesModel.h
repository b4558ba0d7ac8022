#pragma once

#include "app/ImportSession.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The rules of one mapping grid as an editable table: the pattern, the
// offset account and its type, in the order they are tried. The grid keeps
// its "pattern=account[:type]" lines; rows the grid holds without an
// account (payees listed after a load, waiting for one) are not shown and
// stay behind the rules.
class TOffsetRulesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn { PatternColumn, AccountColumn, TypeColumn, ColumnCount };

    TOffsetRulesModel(TMappingGrid &grid, const QString &patternCaption, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A new empty rule at the end; its row.
    int addRule();
    void removeRules(QList<int> rows);
    // Moves a rule one place up (-1) or down (+1); its new row, or row when it
    // cannot move.
    int moveRule(int row, int step);
    // The grid changed underneath (a load listed its payees, a rule was
    // added elsewhere): shows its rules again.
    void reload();
    // The column captions follow the language.
    void setCaptions(const QString &patternCaption, const QString &accountCaption, const QString &typeCaption,
                     const QString &bySideText);

Q_SIGNALS:
    // The grid's rules changed: the rows must follow them and the rules be
    // stored.
    void rulesChanged();

private:
    struct TRule
    {
        QString Pattern;
        QString Account;
        QString Type;
    };
    void writeBack();

    TMappingGrid &FGrid;
    QList<TRule> FRules;
    QList<QPair<QString, QString>> FWaiting; // the grid's rows without an account
    QString FPatternCaption;
    QString FAccountCaption;
    QString FTypeCaption;
    QString FBySide;
};
