#include "gui/CSVMapperForm.h"

#include "gui/MainWindow.h"
#include "gui/PlainTextLabels.h"
#include "services/WindowTexts.h"
#include "services/WindowTranslation.h"
#include "transactions/ColumnNames.h"
#include "transactions/TransactionParser.h"
#include "ui_CSVMapperForm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace {

// The field area's designed width.
constexpr int kFieldAreaMinWidth = 249;

struct TMapperField
{
    QString TColumnNames::*caption;
    QString TCSVConfig::*member;
};

// The fields the dialog edits, in the order it lists them, each labelled with
// its column name. Layout values and the single amount column are not offered
// and survive saving unchanged.
const TMapperField kMapperFields[] = {
    {&TColumnNames::Date, &TCSVConfig::DateField},
    {&TColumnNames::EntryNumber, &TCSVConfig::EntryField},
    {&TColumnNames::IsAdjustment, &TCSVConfig::AdjustmentField},
    {&TColumnNames::AccountName, &TCSVConfig::AccountField},
    {&TColumnNames::AccountNumber, &TCSVConfig::AccountIDField},
    {&TColumnNames::AccountType, &TCSVConfig::AccountTypeField},
    // Set, it makes the account above the debit account of two-account rows.
    {&TColumnNames::CreditAccount, &TCSVConfig::CreditAccountField},
    {&TColumnNames::Debit, &TCSVConfig::AmountOutField},
    {&TColumnNames::Credit, &TCSVConfig::AmountInField},
    {&TColumnNames::Memo, &TCSVConfig::MemoField},
    {&TColumnNames::Name, &TCSVConfig::NameField},
    {&TColumnNames::NameType, &TCSVConfig::NameTypeField},
    {&TColumnNames::Billable, &TCSVConfig::BillableField},
    {&TColumnNames::ParentAccountName, &TCSVConfig::ParentAccountNameField},
    {&TColumnNames::ParentAccountNumber, &TCSVConfig::ParentAccountIDField},
    {&TColumnNames::Class, &TCSVConfig::ClassField},
    {&TColumnNames::ParentClass, &TCSVConfig::ParentClassField},
};

// Object names of the field lists, so tests and hints find them: "cb" and the
// member's name.
const char16_t *const kFieldBoxNames[] = {
    u"cbDateField",      u"cbEntryField",        u"cbAdjustmentField", u"cbAccountField",
    u"cbAccountIDField", u"cbAccountTypeField",  u"cbCreditAccountField", u"cbAmountOutField",  u"cbAmountInField",
    u"cbMemoField",      u"cbNameField",         u"cbNameTypeField",   u"cbBillableField",
    u"cbParentAccountNameField", u"cbParentAccountIDField", u"cbClassField", u"cbParentClassField",
};
static_assert(std::size(kFieldBoxNames) == std::size(kMapperFields));

// The parsed rows of the preview: few enough to hold as texts.
class TPreviewModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    QStringList Header;
    QList<QStringList> Rows;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(Rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(Header.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const QStringList &row = Rows.at(index.row());
        return index.column() < row.size() ? row.at(index.column()) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        return section < Header.size() ? Header.at(section) : QString();
    }
};

} // namespace

TfmCSVMapper::TfmCSVMapper(const QStringList &CSV, const TCSVConfig &CSVConfig, const QString &profilename,
                           QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmCSVMapper>()), FConfig(CSVConfig)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->setupUi(this);
    QStringList columnNames;
    BuildColumnNames(CSV, columnNames, FConfig);
    buildFieldRows(columnNames);
    buildPreview(CSV);
    ShowLabelsAsPlainText(this);
    Translator().Translate(this);
    ui->spMapper->setSizes({320, 580});
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->edProfile, &QLineEdit::textChanged, this, &TfmCSVMapper::updateSaveButton);
    // Never taller than the screen's work area; the fields scroll instead.
    setMaximumHeight(screen()->availableGeometry().height());
    ui->edProfile->setText(profilename);
    updateSaveButton();
    QApplication::restoreOverrideCursor();
}

TfmCSVMapper::~TfmCSVMapper()
{
    Translator().RemoveForm(this);
}

void TfmCSVMapper::Translate(uint16_t iKey, const QString &value)
{
    ApplyMainWindowText(iKey, value);
}

QString TfmCSVMapper::GetTranslateSectionName() const
{
    return MainWindowSectionName();
}

void TfmCSVMapper::PostTranslate()
{
    setWindowTitle(WindowText(txMapperCaption));
    ui->btOk->setText(WindowText(txMapperSave));
    ui->btCancel->setText(WindowText(txCancel));
    ui->edProfile->setPlaceholderText(WindowText(txMapperProfilePlaceholder));
    for (qsizetype i = 0; i < FFieldBoxes.size(); ++i) {
        FFieldLabels.at(i)->setText(ColumnNames().*kMapperFields[i].caption);
        FFieldBoxes.at(i)->setItemText(0, WindowText(txMapperDoNotUse));
    }
    // Longer labels widen the field area rather than hide the lists' right end.
    const int fieldsWidth = ui->paFields->minimumSizeHint().width() +
                            ui->ScrollBox1->verticalScrollBar()->sizeHint().width() + 2 * ui->ScrollBox1->frameWidth();
    ui->ScrollBox1->setMinimumWidth(qMax(kFieldAreaMinWidth, fieldsWidth));
    updateSaveButton();
}

void TfmCSVMapper::buildFieldRows(const QStringList &columnNames)
{
    const QStringList items = QStringList{WindowText(txMapperDoNotUse)} + columnNames;
    for (size_t i = 0; i < std::size(kMapperFields); ++i) {
        const TMapperField &field = kMapperFields[i];
        auto *box = new QComboBox(ui->paFields);
        box->setObjectName(QString::fromUtf16(kFieldBoxNames[i]));
        box->addItems(items);
        // Long column names must not widen the field area past its splitter.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        box->setMaxVisibleItems(qMax(8, screen()->availableGeometry().height() / 2 / qMax(1, box->sizeHint().height())));
        // A name not among the columns (or none) selects "Do not use".
        box->setCurrentIndex(int(columnNames.indexOf(FConfig.*field.member)) + 1);
        auto *label = new QLabel(ColumnNames().*field.caption, ui->paFields);
        label->setBuddy(box);
        ui->loFields->addRow(label, box);
        FFieldBoxes << box;
        FFieldLabels << label;
    }
}

void TfmCSVMapper::buildPreview(const QStringList &CSV)
{
    auto *model = new TPreviewModel(this);
    QStringList lines = CSV.mid(0, kPreviewRows + qMax(0, FConfig.StartLine) + 1);
    ParseTransactions(
        lines, FConfig, nullptr, QString(),
        [model](int, const QStringList &, const QString &, const TCSVConfig &, const QStringList &cells) {
            if (model->Rows.size() < kPreviewRows)
                model->Rows << cells;
        },
        [model](const QStringList &header) { model->Header = header; }, nullptr);
    ui->CSVView->setModel(model);
    CompactRows(ui->CSVView);
    ui->CSVView->resizeColumnsToContents();
}

void TfmCSVMapper::updateSaveButton()
{
    const QString name = ui->edProfile->text().trimmed();
    ui->btOk->setEnabled(!name.isEmpty() && name != ui->edProfile->placeholderText());
}

TCSVConfig TfmCSVMapper::chosenConfig() const
{
    TCSVConfig config = FConfig;
    for (qsizetype i = 0; i < FFieldBoxes.size(); ++i) {
        const QComboBox *box = FFieldBoxes.at(i);
        if (box->currentIndex() < 0)
            continue;
        config.*kMapperFields[i].member = box->currentIndex() == 0 ? QString() : box->currentText();
    }
    return config;
}

QString TfmCSVMapper::profileName() const
{
    return ui->edProfile->text().trimmed();
}

bool TfmCSVMapper::DoCSVMapping(const QStringList &CSV, TCSVConfig &CSVConfig, QString &profilename,
                                QWidget *parent)
{
    TfmCSVMapper dialog(CSV, CSVConfig, profilename, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CSVConfig = dialog.chosenConfig();
    profilename = dialog.profileName();
    return true;
}
