#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

class TImportSession;

// A read-only list of text lines that may hold millions of entries: the
// Raw View. The lines stay where they are (read through
// the source function); the model only answers for the rows shown. Bracket
// loads on other threads with beginSessionChange / endSessionChange.
class TLinesListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using TLinesSource = std::function<const QStringList &()>;
    explicit TLinesListModel(TLinesSource lines, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void beginSessionChange();
    void endSessionChange();

private:
    TLinesSource FLines;
    bool FChanging = false;
    int FChangeDepth = 0; // brackets nest: only the outermost end goes live
};

// The Raw View's source lines.
TLinesListModel *NewRawLinesModel(const TImportSession &session, QObject *parent = nullptr);
