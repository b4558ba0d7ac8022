#pragma once

#include "app/OffsetAccounts.h"

#include <QAbstractTableModel>
#include <QList>

class TImportSession;

// The review list as an item model over a session's rows: check boxes in
// the first column, right-aligned amounts, sorting by value through the
// session. Cells are computed when a view asks for them, so a million rows
// cost nothing until they are shown.
//
// A load or re-parse (on any thread) changes the rows underneath: call
// beginSessionChange() on the model's thread before it starts (the model
// then shows no rows and reads nothing, so a worker thread may load) and
// endSessionChange() after it ended; the rows come back in load order
// (sort column 0 ascending).
class TReviewTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // True for a row converted before (its tooltip says when and into which file).
    static constexpr int ConvertedRole = Qt::UserRole + 1;

    explicit TReviewTableModel(TImportSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Qt::CheckStateRole on any column checks or unchecks the row; the edit
    // role on the offset account column sets the row's offset account
    // ("Name" or "Name:Type"; empty gives the row back to the rules).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The offset account column's extra roles: where its account comes from
    // (an int of TOffsetSource), for a view to mark the defaults.
    static constexpr int OffsetSourceRole = Qt::UserRole + 1;
    // Re-sorts the display order; emits layout changes so selections follow.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The selection panel and the double-click, on display rows.
    void setRowsChecked(const QList<int> &rows, bool checked);
    void changeSign(const QList<int> &rows);
    void negateRow(int row);
    // Every cell may read differently ("Show Dates:" changed, rows refilled).
    void refreshCells();
    // The column names changed (a language switch).
    void refreshHeader();

    void beginSessionChange();
    void endSessionChange();
    bool inSessionChange() const { return FChanging; }

Q_SIGNALS:
    // The user set a row's offset account (not cleared it).
    void offsetAccountSet(int row);

private:
    void rowsChanged(const QList<int> &rows);
    QVariant offsetData(int row, int role) const;

    TImportSession &FSession;
    bool FChanging = false;
    int FChangeDepth = 0; // brackets nest: only the outermost end goes live
};

// Why a row has its offset account, in the window's language ("Rule 2
// matches the payee: *ACME*").
QString OffsetOriginText(const TOffsetOrigin &origin);
