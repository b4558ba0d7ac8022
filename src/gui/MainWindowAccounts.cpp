#include "gui/MainWindow.h"

#include "app/LinesListModel.h"
#include "gui/PlainTextLabels.h"
#include "app/IssueGroupsModel.h"
#include "journal/JournalWords.h"
#include "services/WindowTexts.h"
#include "transactions/AccountTypeWords.h"
#include "transactions/ParsedTransaction.h"
#include "ui_MainWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The type box shows ten rows at a time, as the other drop-downs do.
constexpr int kTypeBoxRows = 10;
// Many accounts scroll inside this height instead of stretching the column.
constexpr int kAccountsAreaHeight = 180;

// An empty first item: no choice made, the profile's or the reader's holds.
void fillTypeBox(QComboBox *box)
{
    box->addItem(WindowText(txChoiceDefault), QString());
    for (const QString &word : JournalAccountTypeWords())
        box->addItem(word, word);
    box->setMaxVisibleItems(kTypeBoxRows);
}

QString chosen(const QComboBox *box)
{
    return box->currentData().toString();
}

// A value the box does not offer leaves it at its first item, no choice.
void choose(QComboBox *box, const QString &value)
{
    box->setCurrentIndex(qMax(0, value.isEmpty() ? 0 : box->findData(value)));
}

} // namespace

void TfmMain::fillAccountBoxes()
{
    fillTypeBox(ui->cbStatementType);
    fillTypeBox(ui->cbOffsetType);
    ui->cbNameType->addItem(WindowText(txChoiceDefault), QString());
    for (const char16_t *word : {u"Vendor", u"Customer", u"Employee", u"Other"})
        ui->cbNameType->addItem(QString::fromUtf16(word), QString::fromUtf16(word));
    ui->cbNameType->addItem(WindowText(txNameTypeNone), QStringLiteral("none"));
    ui->saMappedAccounts->hide();
}

// The journal's account and name type words stay as the journal spells them.
void TfmMain::applyAccountTexts()
{
    ui->gbAccounts->setTitle(WindowText(txMapAccounts));
    ui->laStatementAccount->setText(WindowText(txStatementAccount));
    ui->laStatementNumber->setText(WindowText(txStatementNumber));
    ui->laStatementType->setText(WindowText(txStatementType));
    ui->laOffsetAccount->setText(WindowText(txOffsetAccount));
    ui->laOffsetType->setText(WindowText(txOffsetType));
    ui->laNameType->setText(WindowText(txNameType));
    ui->edOffsetAccount->setPlaceholderText(WindowText(txOffsetDefault));
    ui->edStatementAccount->setPlaceholderText(WindowText(txStatementAccountPlaceholder));
    ui->laStatementPrompt->setText(WindowText(txStatementAccountPrompt));
    ui->cbNameType->setItemText(0, WindowText(txChoiceDefault));
    ui->cbNameType->setItemText(ui->cbNameType->count() - 1, WindowText(txNameTypeNone));
    for (QComboBox *box : ui->gbAccounts->findChildren<QComboBox *>()) {
        if (box == ui->cbNameType || box->isEditable())
            continue;
        box->setItemText(0, WindowText(txChoiceDefault));
    }
    for (QGroupBox *box : ui->paMappedAccounts->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
        auto *form = qobject_cast<QFormLayout *>(box->layout());
        if (!form || form->rowCount() < 2)
            continue;
        if (auto *label = qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget()))
            label->setText(WindowText(txAccountNameLabel));
        if (auto *label = qobject_cast<QLabel *>(form->itemAt(1, QFormLayout::LabelRole)->widget()))
            label->setText(WindowText(txAccountTypeLabel));
    }
}

void TfmMain::connectAccountBoxes()
{
    for (QLineEdit *edit : {ui->edStatementAccount, ui->edStatementNumber, ui->edOffsetAccount})
        connect(edit, &QLineEdit::editingFinished, this, &TfmMain::statementChoicesChanged);
    for (QComboBox *box : {ui->cbStatementType, ui->cbOffsetType, ui->cbNameType})
        connect(box, &QComboBox::currentIndexChanged, this, &TfmMain::statementChoicesChanged);
}

TStatementChoices TfmMain::boxChoices() const
{
    TStatementChoices choices;
    choices.AccountName = ui->edStatementAccount->text().trimmed();
    choices.AccountNumber = ui->edStatementNumber->text().trimmed();
    choices.AccountType = chosen(ui->cbStatementType);
    choices.OffsetAccountName = ui->edOffsetAccount->text().trimmed();
    choices.OffsetAccountType = chosen(ui->cbOffsetType);
    choices.NameType = chosen(ui->cbNameType);
    return choices;
}

void TfmMain::statementChoicesChanged()
{
    const TStatementChoices choices = boxChoices();
    if (choices == FSession.StatementChoices)
        return;
    FSession.StatementChoices = choices;
    recheckIssues();
    showStatementState();
}

void TfmMain::showProfileChoices()
{
    // Only a profile that says something new fills the boxes: a re-parse
    // with the same profile keeps what the user changed since.
    const TStatementChoices profile = StatementChoicesFromConfig(FSession.conf());
    if (profile == FProfileChoices)
        return;
    FProfileChoices = profile;
    showChoicesInBoxes(MergeStatementChoices(profile, boxChoices()));
    statementChoicesChanged();
}

void TfmMain::showChoicesInBoxes(const TStatementChoices &shown)
{
    bool known = false;
    const QString nameType = StatementNameTypeWord(shown.NameType, known);
    const QSignalBlocker blockType(ui->cbStatementType);
    const QSignalBlocker blockOffsetType(ui->cbOffsetType);
    const QSignalBlocker blockNameType(ui->cbNameType);
    ui->edStatementAccount->setText(shown.AccountName);
    ui->edStatementNumber->setText(shown.AccountNumber);
    ui->edOffsetAccount->setText(shown.OffsetAccountName);
    choose(ui->cbStatementType, StatementAccountTypeWord(shown.AccountType));
    choose(ui->cbOffsetType, StatementAccountTypeWord(shown.OffsetAccountType));
    const bool none = known && nameType.isEmpty() && !shown.NameType.trimmed().isEmpty();
    choose(ui->cbNameType, none ? QStringLiteral("none") : nameType);
}

void TfmMain::recheckIssues()
{
    // Loads check on their worker; between loads the session is the
    // window's alone and a check is one pass over the checked rows.
    if (FRunner.busy() || FSession.transactions().isEmpty())
        return;
    FIssuesModel->beginSessionChange();
    FSession.CheckForIssues();
    FIssuesModel->endSessionChange();
    applyTexts();
}

void TfmMain::showMappedAccounts()
{
    // Rebuilt after every work: a load frees the accounts the boxes change.
    const QList<TParsedAccount *> &accounts = FSession.mappedAccounts();
    qDeleteAll(ui->paMappedAccounts->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly));
    for (int index = 0; index < accounts.size(); ++index)
        ui->loMappedAccounts->addWidget(newAccountBox(accounts[index], index));
    // The scroll area is as tall as its boxes, up to its limit.
    // Boxes added to a shown window stay hidden, and out of the size, until shown.
    for (QGroupBox *box : ui->paMappedAccounts->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
        box->show();
    ui->loMappedAccounts->activate();
    ui->saMappedAccounts->setFixedHeight(qMin(ui->loMappedAccounts->sizeHint().height(), kAccountsAreaHeight));
    ui->saMappedAccounts->setVisible(!accounts.isEmpty());
}

QGroupBox *TfmMain::newAccountBox(TParsedAccount *account, int index)
{
    // Rows without any account share one; its label is a word of the interface.
    const QString label = account->AccountLabel();
    auto *box = new QGroupBox(label == DefaultAccountLabel() ? WindowText(txDefaultAccount) : label,
                              ui->paMappedAccounts);
    box->setObjectName(QStringLiteral("gbAccount%1").arg(index));
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto *number = new QComboBox(box);
    number->setObjectName(QStringLiteral("cbAccountNumber%1").arg(index));
    number->setEditable(true);
    number->addItems(FSession.memorizedAccounts);
    number->setCurrentText(account->TargetAccountID().isEmpty() ? account->AccountID() : account->TargetAccountID());
    auto *type = new QComboBox(box);
    type->setObjectName(QStringLiteral("cbAccountType%1").arg(index));
    fillTypeBox(type);
    choose(type, account->TargetAccountRawType());
    form->addRow(WindowText(txAccountNameLabel), number);
    form->addRow(WindowText(txAccountTypeLabel), type);
    ShowLabelsAsPlainText(box);

    const QString rawType = TParsedAccount::GetAccountRawType(account->AccountType());
    connect(number, &QComboBox::currentTextChanged, this, [this, account, index, rawType](const QString &text) {
        account->SetTargetAccountID(text.trimmed());
        FSession.memorizedAccountMapping.insert(u'A' + rawType + QString::number(index), text.trimmed());
    });
    connect(number->lineEdit(), &QLineEdit::editingFinished, this, &TfmMain::recheckIssues);
    connect(type, &QComboBox::currentIndexChanged, this, [this, account, index, type] {
        account->SetTargetAccountRawType(chosen(type));
        FSession.memorizedAccountMapping.insert(u'T' + QString::number(index), type->currentText());
        recheckIssues();
    });
    return box;
}
