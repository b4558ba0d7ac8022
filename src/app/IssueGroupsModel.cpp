/*
 * Shows the session's issue groups as a flat list model: each item displays its headline and its
 * advice on two lines, and its tooltip gives a longer list of places. The items are read live from
 * the session's IssueGroups. While FChanging is set, rowCount reports zero and group returns null;
 * beginSessionChange and endSessionChange each reset the model around that flag. refreshTexts
 * re-emits the data of all items when only the window texts change.
 */
#include "app/IssueGroupsModel.h"

#include "app/ImportSession.h"
#include "services/WindowTexts.h"

namespace {

// Rows and entries past these are counted, not listed: a line stays readable.
constexpr int kListedParts = 6;
// The tooltip may list ten times as many parts as the item line.
constexpr int kToolTipParts = 60;

struct TAdviceText
{
    TIssueAdvice advice;
    int key;
};

// Searched in a line; an advice without an entry here gets an empty advice line.
constexpr TAdviceText kAdviceTexts[] = {
    {TIssueAdvice::TypeStatementAccount, txAdviceStatementAccount},
    {TIssueAdvice::ChooseStatementType, txAdviceStatementType},
    {TIssueAdvice::ChoosePayeeNames, txAdvicePayeeNames},
    {TIssueAdvice::ChooseAccountType, txAdviceAccountType},
    {TIssueAdvice::MapAccountColumn, txAdviceAccountColumn},
    {TIssueAdvice::FixNameTypeInFile, txAdviceNameTypeInFile},
    {TIssueAdvice::CheckDateOrder, txAdviceDateOrder},
    {TIssueAdvice::OneDatePerEntry, txAdviceOneDate},
    {TIssueAdvice::BalanceEntries, txAdviceBalance},
    {TIssueAdvice::DateToBook, txAdviceUndated},
    {TIssueAdvice::SeeRows, txAdviceSeeRows},
    {TIssueAdvice::SeeSource, txAdviceSeeSource},
};

QString placesText(const TIssueGroup &group, int maxParts)
{
    const QString more = WindowText(txIssueMore);
    // Entries come before rows, so unbalanced groups list their entries. Singular or plural
    // follows the number of entries, or for rows the number of rows rather than of ranges.
    if (!group.Entries.isEmpty())
        return WindowText(group.Entries.size() == 1 ? txIssueEntry : txIssueEntries)
            .arg(EntryListText(group.Entries, maxParts, more));
    if (group.Rows.isEmpty())
        return {};
    return WindowText(group.RowCount() == 1 ? txIssueRow : txIssueRows)
        .arg(RowRangesText(group.Rows, maxParts, more));
}

} // namespace

QString IssueGroupHeadline(const TIssueGroup &group)
{
    QString line = IssueSeverityPrefix(group.Severity) + group.Text;
    // The count is shown only when the message occurred more than once.
    if (group.Count > 1)
        line += QStringLiteral(" (") + QString::number(group.Count) + u')';
    const QString places = placesText(group, kListedParts);
    if (!places.isEmpty())
        line += QStringLiteral(": ") + places;
    return line;
}

QString IssueGroupAdvice(const TIssueGroup &group)
{
    for (const TAdviceText &text : kAdviceTexts)
        if (text.advice == group.Advice)
            return WindowText(text.key);
    return {};
}

TIssueGroupsModel::TIssueGroupsModel(const TImportSession &session, QObject *parent)
    : QAbstractListModel(parent), FSession(session)
{
}

int TIssueGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || FChanging ? 0 : static_cast<int>(FSession.IssueGroups().size());
}

const TIssueGroup *TIssueGroupsModel::group(int row) const
{
    if (FChanging || row < 0 || row >= FSession.IssueGroups().size())
        return nullptr;
    return &FSession.IssueGroups().at(row);
}

QVariant TIssueGroupsModel::data(const QModelIndex &index, int role) const
{
    const TIssueGroup *shown = index.isValid() ? group(index.row()) : nullptr;
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString(IssueGroupHeadline(*shown) + u'\n' + IssueGroupAdvice(*shown));
    case Qt::ToolTipRole:
        return placesText(*shown, kToolTipParts);
    default:
        return {};
    }
}

void TIssueGroupsModel::beginSessionChange()
{
    if (FChanging)
        return;
    // The reset happens with the flag set, so views drop all items before the session changes
    // under them. A second begin is ignored: these brackets do not nest.
    beginResetModel();
    FChanging = true;
    endResetModel();
}

void TIssueGroupsModel::endSessionChange()
{
    if (!FChanging)
        return;
    beginResetModel();
    FChanging = false;
    endResetModel();
}

void TIssueGroupsModel::refreshTexts()
{
    // This does nothing when the list is empty or during a change, since rowCount is then 0.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}
