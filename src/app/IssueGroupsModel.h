#pragma once

#include <QAbstractListModel>

class TImportSession;
struct TIssueGroup;

// The Issues tab: one item per group of the session's issues, its message
// with count and rows on the first line and what to do on the second.
// Bracket loads on other threads with beginSessionChange / endSessionChange.
class TIssueGroupsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TIssueGroupsModel(const TImportSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The group an item shows; null outside the list or during a change.
    const TIssueGroup *group(int row) const;

    void beginSessionChange();
    void endSessionChange();
    // The texts changed language; the groups are the same.
    void refreshTexts();

private:
    const TImportSession &FSession;
    bool FChanging = false;
};

// The first line of an item: "Critical - Account Name is missing (9): rows 1–9".
QString IssueGroupHeadline(const TIssueGroup &group);
// The second line: what fixes the group, in the interface language.
QString IssueGroupAdvice(const TIssueGroup &group);
