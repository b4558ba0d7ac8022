/*
 * The model mirrors one mapping grid's rows as editable rules. reload splits each row's account
 * text into a name and a type, and sets rows with a blank account aside in FWaiting. Every edit,
 * removal or move then calls writeBack, which rebuilds the grid's rows from the rules followed by
 * the waiting rows and emits rulesChanged. The grid is held by reference and must outlive the
 * model. Because the model keeps its own copy of the rules, reload is needed whenever the grid
 * changes elsewhere.
 */
#include "app/OffsetRulesModel.h"

#include "app/OffsetAccounts.h"
#include "journal/QBJParser.h"

TOffsetRulesModel::TOffsetRulesModel(TMappingGrid &grid, const QString &patternCaption, QObject *parent)
    : QAbstractTableModel(parent)
    , FGrid(grid)
    , FPatternCaption(patternCaption)
    , FAccountCaption(QStringLiteral("Offset account"))
    , FTypeCaption(QStringLiteral("Type"))
{
    // The rules are read at once, so a view attached right after construction already sees them.
    reload();
}

int TOffsetRulesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(FRules.size());
}

int TOffsetRulesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TOffsetRulesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TRule &rule = FRules.at(index.row());
    switch (index.column()) {
    case PatternColumn: return rule.Pattern;
    case AccountColumn: return rule.Account;
    // Display shows FBySide for a rule without a type, while editing gets the empty type, so an
    // editor opens blank instead of holding the caption text. FBySide stays empty until
    // setCaptions sets it.
    case TypeColumn: return role == Qt::DisplayRole && rule.Type.isEmpty() ? FBySide : rule.Type;
    default: return {};
    }
}

QVariant TOffsetRulesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case PatternColumn: return FPatternCaption;
    case AccountColumn: return FAccountCaption;
    case TypeColumn: return FTypeCaption;
    default: return {};
    }
}

Qt::ItemFlags TOffsetRulesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

bool TOffsetRulesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    TRule &rule = FRules[index.row()];
    const QString text = value.toString().trimmed();
    switch (index.column()) {
    case PatternColumn:
        // "=" ends a pattern in the stored line.
        if (text.contains(u'='))
            return false;
        rule.Pattern = text;
        break;
    case AccountColumn: {
        // A type typed after a colon goes to its own column.
        const TAccountAndType account = SplitOffsetAccount(text);
        rule.Account = account.Name;
        // An account typed without a type keeps the rule's earlier type rather than clearing it.
        if (!account.Type.isEmpty())
            rule.Type = account.Type;
        break;
    }
    case TypeColumn:
        rule.Type = NormalizeAccountType(text, QString());
        break;
    default:
        return false;
    }
    // The whole row is reported, since an account edit can change the type column as well.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    writeBack();
    return true;
}

int TOffsetRulesModel::addRule()
{
    const int row = int(FRules.size());
    beginInsertRows({}, row, row);
    // No writeBack here, so the new empty rule reaches the grid only with its first edit.
    FRules.append(TRule{});
    endInsertRows();
    return row;
}

void TOffsetRulesModel::removeRules(QList<int> rows)
{
    // Removing from the highest row down keeps the lower indexes pointing at their rules, and
    // sorting first puts duplicates side by side for unique. For example, {1, 3, 1} becomes {3,
    // 1}: row 3 goes first, then row 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool removed = false;
    for (int row : rows) {
        if (row < 0 || row >= FRules.size())
            continue;
        beginRemoveRows({}, row, row);
        FRules.removeAt(row);
        endRemoveRows();
        removed = true;
    }
    // The grid is written once after all removals, and not at all when every row was out of range.
    if (removed)
        writeBack();
}

int TOffsetRulesModel::moveRule(int row, int step)
{
    const int target = row + step;
    if (row < 0 || row >= FRules.size() || target < 0 || target >= FRules.size() || step == 0)
        return row;
    // beginMoveRows wants the row before which the rule lands, counted before the move, while
    // QList::move wants its final index. Moving down therefore needs target + 1: row 2 with step
    // +1 gives destination 4, and the rule ends at row 3.
    beginMoveRows({}, row, row, {}, step > 0 ? target + 1 : target);
    FRules.move(row, target);
    endMoveRows();
    writeBack();
    return target;
}

void TOffsetRulesModel::reload()
{
    beginResetModel();
    FRules.clear();
    FWaiting.clear();
    for (const auto &line : std::as_const(FGrid.Rows)) {
        // Blank-account rows keep their order and are not shown; writeBack puts them back behind
        // the rules. Only the pattern is trimmed here.
        if (line.second.trimmed().isEmpty()) {
            FWaiting.append(line);
            continue;
        }
        const TAccountAndType account = SplitOffsetAccount(line.second);
        FRules.append({line.first.trimmed(), account.Name, account.Type});
    }
    endResetModel();
}

void TOffsetRulesModel::setCaptions(const QString &patternCaption, const QString &accountCaption,
                                    const QString &typeCaption, const QString &bySideText)
{
    FPatternCaption = patternCaption;
    FAccountCaption = accountCaption;
    FTypeCaption = typeCaption;
    FBySide = bySideText;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // Only the type column can show the by-side text, so only it is reported changed.
    if (!FRules.isEmpty())
        Q_EMIT dataChanged(index(0, TypeColumn), index(int(FRules.size()) - 1, TypeColumn));
}

// The rules in their order, then the grid's rows waiting for an account. A
// rule still without its pattern or account is kept here and in the grid
// (incomplete rows match nothing and are dropped when the settings are
// written).
void TOffsetRulesModel::writeBack()
{
    QList<QPair<QString, QString>> rows;
    rows.reserve(FRules.size() + FWaiting.size());
    for (const TRule &rule : std::as_const(FRules))
        rows.append({rule.Pattern, JoinOffsetAccount(rule.Account, rule.Type)});
    rows += FWaiting;
    FGrid.Rows = std::move(rows);
    // Emitted after the grid holds the new rows, so listeners read the updated grid.
    Q_EMIT rulesChanged();
}
