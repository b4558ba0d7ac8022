#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class TImportSession;

// The Source tab's Table View: one column per column name of the last
// parse, one row per source row it read. A row's cells are cut from its
// source line when a view asks for them (the last row is kept), so the
// model holds no copy of the source. Bracket loads on other threads with
// beginSessionChange / endSessionChange as for TReviewTableModel.
class TSourceTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TSourceTableModel(TImportSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void beginSessionChange();
    void endSessionChange();

private:
    const QStringList &cellsOf(int row) const;

    TImportSession &FSession;
    bool FChanging = false;
    int FChangeDepth = 0; // brackets nest: only the outermost end goes live
    mutable int FCachedRow = -1;
    mutable QStringList FCachedCells;
};
