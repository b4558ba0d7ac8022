// The main window's offset accounts: the review list's "Offset account"
// column (shown, edited with completion, a rule offered after an edit) and
// the Rules tab.
#include "app/ReviewRows.h"
#include "app/ReviewTableModel.h"
#include "gui/ConvertedRowDelegate.h"
#include "gui/MainWindow.h"
#include "gui/OffsetRuleForm.h"
#include "gui/OffsetRulesView.h"
#include "services/WindowTexts.h"
#include "services/settings_helper.h"
#include "ui_MainWindow.h"

#include <QCompleter>
#include <QLineEdit>

namespace {

// Typed with completion from the accounts the session knows; an account no
// rule or choice gave (the default) is drawn in italics; rows converted
// before are marked here as in the rest of the row.
class TOffsetAccountDelegate : public TConvertedRowDelegate
{
public:
    TOffsetAccountDelegate(const TImportSession &session, QObject *parent)
        : TConvertedRowDelegate(parent), FSession(session)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("edOffsetAccountCell"));
        auto *completer = new QCompleter(FSession.KnownOffsetAccounts(), editor);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        editor->setCompleter(completer);
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        TConvertedRowDelegate::initStyleOption(option, index);
        if (index.data(TReviewTableModel::OffsetSourceRole).toInt() == int(TOffsetSource::Default))
            option->font.setItalic(true);
    }

private:
    const TImportSession &FSession;
};

// The row's payee, else its memo, anywhere in the text.
QString rulePatternFor(const TParsedTransaction &t)
{
    const QString text = (t.Payee().isEmpty() ? t.Memo() : t.Payee()).trimmed();
    return text.isEmpty() ? QString() : u'*' + text + u'*';
}

} // namespace

void TfmMain::connectOffsetAccounts()
{
    FRulesView = new TOffsetRulesView(FSession, ui->pcMain);
    ui->pcMain->addTab(FRulesView, QString());
    ui->lvImport->setItemDelegateForColumn(ReviewOffsetColumn(), new TOffsetAccountDelegate(FSession, ui->lvImport));
    // Only the offset account column is editable; a double-click on it edits
    // instead of reversing the amount.
    ui->lvImport->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::SelectedClicked);
    // Offered once the edit has ended, not from inside it.
    connect(FReviewModel, &TReviewTableModel::offsetAccountSet, this, &TfmMain::offerOffsetRule,
            Qt::QueuedConnection);
    connect(FRulesView, &TOffsetRulesView::rulesChanged, this, &TfmMain::offsetRulesChanged);
    // The worker reads the rules during a load.
    connect(&FRunner, &TLoadRunner::aboutToStart, FRulesView, [this] { FRulesView->setEnabled(false); });
    connect(this, &TfmMain::workFinished, FRulesView, [this] {
        FRulesView->reload();
        FRulesView->setEnabled(true);
    });
    // The defaults of the column follow the offset boxes.
    const auto refresh = [this] {
        if (!busy())
            FReviewModel->refreshCells();
    };
    connect(ui->edOffsetAccount, &QLineEdit::editingFinished, this, refresh);
    connect(ui->cbOffsetType, &QComboBox::currentIndexChanged, this, refresh);
    applyOffsetTexts();
}

void TfmMain::applyOffsetTexts()
{
    if (!FRulesView)
        return; // the first translation comes before the controls are connected
    ui->pcMain->setTabText(ui->pcMain->indexOf(FRulesView), WindowText(txRulesTab));
    FRulesView->applyTexts();
}

void TfmMain::offerOffsetRule(int row)
{
    if (busy() || row < 0 || row >= FSession.ReviewRows().size())
        return;
    const TParsedTransaction &t = *std::as_const(FSession).ReviewRows().at(row).Transaction;
    const TAccountAndType account = FSession.OffsetAccountOf(row);
    const QString pattern = rulePatternFor(t);
    if (pattern.isEmpty() || account.Name.isEmpty())
        return;
    TfmOffsetRule offer(pattern, account.Name, account.Type, this);
    if (offer.exec() != QDialog::Accepted)
        return;
    FSession.AddOffsetRule(offer.pattern(), offer.account(), offer.type());
    FRulesView->reload();
    FReviewModel->refreshCells();
    StoreMappingRules(AppStorage(), FSession);
}

void TfmMain::offsetRulesChanged()
{
    if (busy())
        return;
    FSession.RepopulateItems();
    FReviewModel->refreshCells();
    StoreMappingRules(AppStorage(), FSession);
}

// Open cell editors would write into the session as the window goes.
void TfmMain::closeOffsetEditors()
{
    ui->lvImport->reset();
    if (FRulesView)
        FRulesView->closeEditors();
}
