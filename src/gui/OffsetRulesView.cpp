/*
 * The Rules tab: an intro label over two sections, the payee rules and the category rules, each a
 * group box holding a table over a TOffsetRulesModel bound to one of the session's mapping grids,
 * beside Add, Remove, Up and Down buttons. newSection builds a section's widgets and model, and
 * connectSection wires its buttons to model calls and forwards the model's rulesChanged as the
 * view's own. applyTexts fills every caption and is run at construction and again on each
 * translation pass; reload and closeEditors pass the call on to both sections.
 */
#include "gui/OffsetRulesView.h"

#include "app/OffsetRulesModel.h"
#include "gui/MainWindow.h"
#include "journal/JournalWords.h"
#include "services/WindowTexts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The type column is chosen from the journal's account types, or left to
// the row's side.
class TTypeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A fresh box is built for each edit, with the by-side entry first and its empty data standing
    // for no type.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cbRuleType"));
        box->addItem(WindowText(txRuleBySide), QString());
        for (const QString &word : JournalAccountTypeWords())
            box->addItem(word, word);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // A stored type not among the entries falls back to index 0, the by-side entry.
        box->setCurrentIndex(qMax(0, box->findData(index.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Writes the chosen entry's data, an empty string for the by-side entry.
        model->setData(index, static_cast<QComboBox *>(editor)->currentData().toString());
    }
};

// Only fully selected rows count; when none are, the current cell's row is used, so the buttons
// still act on a row that merely has the cursor.
QList<int> selectedRows(const QTableView *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && table->currentIndex().isValid())
        rows << table->currentIndex().row();
    return rows;
}

} // namespace

TOffsetRulesView::TOffsetRulesView(TImportSession &session, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsRules"));
    auto *layout = new QVBoxLayout(this);
    FIntro = new QLabel(this);
    FIntro->setObjectName(QStringLiteral("laRulesIntro"));
    FIntro->setWordWrap(true);
    // Its text comes from the language file.
    FIntro->setTextFormat(Qt::PlainText);
    layout->addWidget(FIntro);
    // The prefix makes each section's object names unique, e.g. gbPayeeRules, tvPayeeRules and
    // btAddPayeeRules.
    FPayee = newSection(session.PayeeCategoryMapping, QStringLiteral("PayeeRules"));
    FCategory = newSection(session.CategoryMapping, QStringLiteral("CategoryRules"));
    // Stretch factors 3 and 1 give the payee section three quarters of the spare height.
    layout->addWidget(FPayee.Box, 3);
    layout->addWidget(FCategory.Box, 1);
    connectSection(FPayee);
    connectSection(FCategory);
    // Captions are filled only after both sections exist, since applyTexts writes into their
    // widgets.
    applyTexts();
}

void TOffsetRulesView::closeEditors()
{
    // reset drops any open cell editor, so it cannot write into a grid after the view is closed.
    FPayee.Table->reset();
    FCategory.Table->reset();
}

TOffsetRulesView::TSection TOffsetRulesView::newSection(TMappingGrid &grid, const QString &prefix)
{
    TSection section;
    section.Box = new QGroupBox(this);
    section.Box->setObjectName(QStringLiteral("gb") + prefix);
    section.Model = new TOffsetRulesModel(grid, QString(), this);
    section.Table = new QTableView(section.Box);
    section.Table->setObjectName(QStringLiteral("tv") + prefix);
    section.Table->setModel(section.Model);
    section.Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // AnyKeyPressed lets typing on a selected cell start editing it directly.
    section.Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Only the type column gets the combo box; the pattern and account columns keep the default
    // line editor.
    section.Table->setItemDelegateForColumn(TOffsetRulesModel::TypeColumn, new TTypeDelegate(section.Table));
    section.Table->horizontalHeader()->setSectionResizeMode(TOffsetRulesModel::PatternColumn, QHeaderView::Stretch);
    section.Table->horizontalHeader()->setSectionResizeMode(TOffsetRulesModel::AccountColumn, QHeaderView::Stretch);
    CompactRows(section.Table);
    auto *buttons = new QVBoxLayout;
    // The lambda captures buttons and section by reference, which holds since it is only called
    // inside this function.
    auto button = [&](const QString &name) {
        auto *b = new QPushButton(section.Box);
        b->setObjectName(name + prefix);
        buttons->addWidget(b);
        return b;
    };
    section.Add = button(QStringLiteral("btAdd"));
    section.Remove = button(QStringLiteral("btRemove"));
    section.Up = button(QStringLiteral("btUp"));
    section.Down = button(QStringLiteral("btDown"));
    buttons->addStretch();
    // Passing the box makes this the box's layout: the table on the left taking the spare width,
    // the button column on the right.
    auto *row = new QHBoxLayout(section.Box);
    row->addWidget(section.Table, 1);
    row->addLayout(buttons);
    return section;
}

void TOffsetRulesView::connectSection(TSection &section)
{
    QTableView *table = section.Table;
    TOffsetRulesModel *model = section.Model;
    connect(model, &TOffsetRulesModel::rulesChanged, this, &TOffsetRulesView::rulesChanged);
    connect(section.Add, &QPushButton::clicked, this, [table, model] {
        // addRule returns the new rule's row; the cursor is put on its pattern cell and editing
        // starts there at once.
        const QModelIndex pattern = model->index(model->addRule(), TOffsetRulesModel::PatternColumn);
        table->setCurrentIndex(pattern);
        table->edit(pattern);
    });
    // Removes the selected rows, or the current row when no row is selected.
    connect(section.Remove, &QPushButton::clicked, this, [table, model] { model->removeRules(selectedRows(table)); });
    const auto move = [table, model](int step) {
        return [table, model, step] {
            const QList<int> rows = selectedRows(table);
            // Moving needs exactly one row: with two selected, or none and no current cell, the
            // click does nothing.
            if (rows.size() != 1)
                return;
            // moveRule returns where the rule ended up; selecting that row lets repeated clicks
            // keep moving the same rule.
            const int row = model->moveRule(rows.first(), step);
            table->selectRow(row);
        };
    };
    connect(section.Up, &QPushButton::clicked, this, move(-1));
    connect(section.Down, &QPushButton::clicked, this, move(+1));
}

void TOffsetRulesView::reload()
{
    FPayee.Model->reload();
    FCategory.Model->reload();
}

// Only the title and the pattern header differ between the sections; the other captions use the
// same keys in both.
void TOffsetRulesView::sectionTexts(TSection &section, int titleKey, int patternKey)
{
    section.Box->setTitle(WindowText(titleKey));
    section.Model->setCaptions(WindowText(patternKey), WindowText(txRuleAccount), WindowText(txRuleType),
                               WindowText(txRuleBySide));
    section.Add->setText(WindowText(txRuleAdd));
    section.Remove->setText(WindowText(txRuleRemove));
    section.Up->setText(WindowText(txRuleUp));
    section.Down->setText(WindowText(txRuleDown));
}

void TOffsetRulesView::applyTexts()
{
    FIntro->setText(WindowText(txRulesIntro));
    sectionTexts(FPayee, txPayeeRulesTitle, txRulePatternPayee);
    sectionTexts(FCategory, txCategoryRulesTitle, txRulePatternCategory);
}
