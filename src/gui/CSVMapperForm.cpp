/*
 * Lets the user say which source column feeds each transaction field of a TCSVConfig. The
 * constructor takes the column names from the CSV, builds one label and drop-down per entry of
 * kMapperFields, and parses up to kPreviewRows rows into TMapperPreviewModel for the preview
 * table. Each choice runs fieldChosen, which clears conflicting amount boxes, updates which memo
 * rows show and relabels the preview headers from chosenConfig. DoCSVMapping runs the dialog
 * modally and, only when it is accepted, copies chosenConfig and the trimmed profile name back to
 * the caller.
 */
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
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The field area's designed width.
constexpr int kFieldAreaMinWidth = 249;

// One editable field. It holds member pointers into TColumnNames (its caption) and TCSVConfig (the
// column name it stores), so the one table drives the labels, the boxes and reading the config
// back.
struct TMapperField
{
    QString TColumnNames::*caption;
    QString TCSVConfig::*member;
    const char16_t *boxName; // "cb" and the member's name, so tests and hints find the list
    int number = 0;          // the memo columns after the first are numbered in their captions
};

// The fields the dialog edits, in the order it lists them, each labelled with
// its column name. Layout values are not offered and survive saving
// unchanged. The single signed amount and the debit and credit columns
// exclude each other: choosing one clears the other kind.
const TMapperField kMapperFields[] = {
    {&TColumnNames::Date, &TCSVConfig::DateField, u"cbDateField"},
    {&TColumnNames::EntryNumber, &TCSVConfig::EntryField, u"cbEntryField"},
    {&TColumnNames::IsAdjustment, &TCSVConfig::AdjustmentField, u"cbAdjustmentField"},
    {&TColumnNames::AccountName, &TCSVConfig::AccountField, u"cbAccountField"},
    {&TColumnNames::AccountNumber, &TCSVConfig::AccountIDField, u"cbAccountIDField"},
    {&TColumnNames::AccountType, &TCSVConfig::AccountTypeField, u"cbAccountTypeField"},
    // Set, it makes the account above the debit account of two-account rows.
    {&TColumnNames::CreditAccount, &TCSVConfig::CreditAccountField, u"cbCreditAccountField"},
    {&TColumnNames::Amount, &TCSVConfig::AmountField, u"cbAmountField"},
    {&TColumnNames::Debit, &TCSVConfig::AmountOutField, u"cbAmountOutField"},
    {&TColumnNames::Credit, &TCSVConfig::AmountInField, u"cbAmountInField"},
    {&TColumnNames::Memo, &TCSVConfig::MemoField, u"cbMemoField"},
    {&TColumnNames::Memo, &TCSVConfig::Memo2Field, u"cbMemo2Field", 2},
    {&TColumnNames::Memo, &TCSVConfig::Memo3Field, u"cbMemo3Field", 3},
    {&TColumnNames::Memo, &TCSVConfig::Memo4Field, u"cbMemo4Field", 4},
    {&TColumnNames::Memo, &TCSVConfig::Memo5Field, u"cbMemo5Field", 5},
    {&TColumnNames::Memo, &TCSVConfig::Memo6Field, u"cbMemo6Field", 6},
    {&TColumnNames::Memo, &TCSVConfig::Memo7Field, u"cbMemo7Field", 7},
    {&TColumnNames::Memo, &TCSVConfig::Memo8Field, u"cbMemo8Field", 8},
    {&TColumnNames::Name, &TCSVConfig::NameField, u"cbNameField"},
    {&TColumnNames::NameType, &TCSVConfig::NameTypeField, u"cbNameTypeField"},
    {&TColumnNames::Billable, &TCSVConfig::BillableField, u"cbBillableField"},
    {&TColumnNames::ParentAccountName, &TCSVConfig::ParentAccountNameField, u"cbParentAccountNameField"},
    {&TColumnNames::ParentAccountNumber, &TCSVConfig::ParentAccountIDField, u"cbParentAccountIDField"},
    {&TColumnNames::Class, &TCSVConfig::ClassField, u"cbClassField"},
    {&TColumnNames::ParentClass, &TCSVConfig::ParentClassField, u"cbParentClassField"},
};

// Reads the caption from the current ColumnNames(). Numbered memo fields get their number
// appended: a caption "Memo" with number 3 gives "Memo 3".
QString captionOf(const TMapperField &field)
{
    const QString caption = ColumnNames().*field.caption;
    return field.number == 0 ? caption : caption + u' ' + QString::number(field.number);
}

// Compares member pointers, not the strings they point to.
bool isMember(const TMapperField &field, std::initializer_list<QString TCSVConfig::*> members)
{
    return std::find(members.begin(), members.end(), field.member) != members.end();
}

} // namespace

// The parsed rows of the preview: few enough to hold as texts.
class TMapperPreviewModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The source's header cells, stored by the header callback of ParseTransactions; its size sets
    // the column count.
    QStringList Header;
    QStringList Fields; // per column: the captions of the fields it feeds
    // The cells of each parsed data row; a row may be shorter than Header.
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
        // A row with fewer cells than the header shows an empty cell instead of reading past its
        // end.
        return index.column() < row.size() ? row.at(index.column()) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Row headers count from 1.
        if (orientation == Qt::Vertical)
            return section + 1;
        if (section >= Header.size())
            return QString();
        const QString fields = Fields.value(section);
        // A column that feeds fields shows as header, arrow and captions, e.g. "Amt → Amount,
        // Memo".
        return fields.isEmpty() ? Header.at(section) : Header.at(section) + QStringLiteral(" \u2192 ") + fields;
    }
    void setFields(const QStringList &fields)
    {
        Fields = fields;
        // Tells the view that every horizontal section changed; qMax keeps the last index at 0
        // when Header is empty.
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(0, int(Header.size()) - 1));
    }
};


TfmCSVMapper::TfmCSVMapper(const QStringList &CSV, const TCSVConfig &CSVConfig, const QString &profilename,
                           QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmCSVMapper>()), FConfig(CSVConfig)
{
    // The wait cursor covers building the column names and parsing the preview, and is restored at
    // the end of the constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->setupUi(this);
    QStringList columnNames;
    // The column names must exist before the field rows are built, because every box lists them.
    BuildColumnNames(CSV, columnNames, FConfig);
    buildFieldRows(columnNames);
    buildPreview(CSV);
    ShowLabelsAsPlainText(this);
    // Translation comes after the rows and the preview exist, because PostTranslate relabels
    // FFieldLabels, FFieldBoxes and the preview headers.
    Translator().Translate(this);
    ui->spMapper->setSizes({320, 580});
    connect(ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->edProfile, &QLineEdit::textChanged, this, &TfmCSVMapper::updateSaveButton);
    // Never taller than the screen's work area; the fields scroll instead.
    setMaximumHeight(screen()->availableGeometry().height());
    // setText emits nothing when the text does not change, such as an empty name, so
    // updateSaveButton runs once more by hand.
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
    // Only item 0, "Do not use", is translated; the other items are the source's column names.
    for (qsizetype i = 0; i < FFieldBoxes.size(); ++i) {
        FFieldLabels.at(i)->setText(captionOf(kMapperFields[i]));
        FFieldBoxes.at(i)->setItemText(0, WindowText(txMapperDoNotUse));
    }
    updatePreviewFields();
    // Longer labels widen the field area rather than hide the lists' right end.
    const int fieldsWidth = ui->paFields->minimumSizeHint().width() +
                            ui->ScrollBox1->verticalScrollBar()->sizeHint().width() + 2 * ui->ScrollBox1->frameWidth();
    // kFieldAreaMinWidth is the floor. The computed width (the fields' hint plus a vertical scroll
    // bar plus both frame borders) applies only when it is larger.
    ui->ScrollBox1->setMinimumWidth(qMax(kFieldAreaMinWidth, fieldsWidth));
    updateSaveButton();
}

void TfmCSVMapper::buildFieldRows(const QStringList &columnNames)
{
    // Every box lists the same items: "Do not use" at index 0, then the columns, so the column at
    // position k has index k+1. A stored name at position 2 selects index 3, and a missing one
    // gives indexOf's -1 and so index 0.
    const QStringList items = QStringList{WindowText(txMapperDoNotUse)} + columnNames;
    for (size_t i = 0; i < std::size(kMapperFields); ++i) {
        const TMapperField &field = kMapperFields[i];
        auto *box = new QComboBox(ui->paFields);
        box->setObjectName(QString::fromUtf16(field.boxName));
        box->addItems(items);
        // Long column names must not widen the field area past its splitter.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        // At least 8 items, or as many as fit in half the work area at the box's own height: a
        // 1000-pixel area and a 25-pixel box give 20. The inner qMax guards against a zero height.
        box->setMaxVisibleItems(qMax(8, screen()->availableGeometry().height() / 2 / qMax(1, box->sizeHint().height())));
        // A name not among the columns (or none) selects "Do not use".
        box->setCurrentIndex(int(columnNames.indexOf(FConfig.*field.member)) + 1);
        auto *label = new QLabel(captionOf(field), ui->paFields);
        label->setBuddy(box);
        ui->loFields->addRow(label, box);
        FFieldBoxes << box;
        FFieldLabels << label;
    }
    // Connected only after every box has its first index, so setting those indices did not run
    // fieldChosen.
    for (qsizetype i = 0; i < FFieldBoxes.size(); ++i)
        connect(FFieldBoxes.at(i), &QComboBox::currentIndexChanged, this, [this, i] { fieldChosen(i); });
    // Hides from the start the memo rows after the first unused one.
    showMemoRows();
}

// The single amount and the two money columns exclude each other; the memo
// offers one more column once its last one is chosen; the preview follows.
void TfmCSVMapper::fieldChosen(qsizetype index)
{
    const TMapperField &field = kMapperFields[index];
    // Only a real column can conflict; choosing "Do not use" clears nothing.
    if (FFieldBoxes.at(index)->currentIndex() > 0) {
        const bool amount = field.member == &TCSVConfig::AmountField;
        for (qsizetype i = 0; i < FFieldBoxes.size(); ++i) {
            const TMapperField &other = kMapperFields[i];
            // Choosing the single amount clears both the debit and the credit box. Choosing debit
            // or credit clears only the amount box, so debit and credit can be used together.
            const bool clears = amount ? isMember(other, {&TCSVConfig::AmountOutField, &TCSVConfig::AmountInField})
                                       : isMember(field, {&TCSVConfig::AmountOutField, &TCSVConfig::AmountInField})
                                             && other.member == &TCSVConfig::AmountField;
            if (clears) {
                // The blocker keeps the reset from running fieldChosen for the cleared box; the
                // memo rows and preview update below cover it.
                const QSignalBlocker block(FFieldBoxes.at(i));
                FFieldBoxes.at(i)->setCurrentIndex(0);
            }
        }
    }
    showMemoRows();
    updatePreviewFields();
}

void TfmCSVMapper::showMemoRows()
{
    // A numbered memo row shows when it or the memo before it is chosen, and the first memo row
    // always shows. With Memo and Memo 2 chosen, rows up to Memo 3 show and Memo 4 to 8 hide. A
    // chosen row never hides.
    bool previousChosen = true;
    for (qsizetype i = 0; i < FFieldBoxes.size(); ++i) {
        const TMapperField &field = kMapperFields[i];
        // Only the memo entries use the Memo caption pointer, so this skips every other field.
        if (field.caption != &TColumnNames::Memo)
            continue;
        const bool chosen = FFieldBoxes.at(i)->currentIndex() > 0;
        ui->loFields->setRowVisible(FFieldBoxes.at(i), field.number == 0 || chosen || previousChosen);
        previousChosen = chosen;
    }
}

void TfmCSVMapper::updatePreviewFields()
{
    // Nothing to label before buildPreview has created the model.
    if (!FPreview)
        return;
    // The headers follow the boxes' current choices, while the rows stay parsed with the mapping
    // the dialog opened with.
    const TCSVConfig config = chosenConfig();
    QStringList fields(FPreview->Header.size());
    for (const TMapperField &field : kMapperFields) {
        const QString &column = config.*field.member;
        // Header cells match the chosen column names case-insensitively. One column can feed
        // several fields, and their captions join with commas in table order.
        for (qsizetype c = 0; c < FPreview->Header.size(); ++c)
            if (!column.isEmpty() && FPreview->Header.at(c).compare(column, Qt::CaseInsensitive) == 0)
                fields[c] += (fields[c].isEmpty() ? QString() : QStringLiteral(", ")) + captionOf(field);
    }
    FPreview->setFields(fields);
    ui->CSVView->resizeColumnsToContents();
}

void TfmCSVMapper::buildPreview(const QStringList &CSV)
{
    // The dialog parents the model, so FPreview lives as long as the dialog.
    auto *model = new TMapperPreviewModel(this);
    FPreview = model;
    // Takes only enough lines for kPreviewRows rows past StartLine plus the header, and a negative
    // StartLine counts as 0. StartLine 3 takes the first 1004 lines.
    QStringList lines = CSV.mid(0, kPreviewRows + qMax(0, FConfig.StartLine) + 1);
    ParseTransactions(
        lines, FConfig, nullptr, QString(),
        [model](int, const QStringList &, const QString &, const TCSVConfig &, const QStringList &cells) {
            // The row callback keeps the cells of the first kPreviewRows rows and drops the rest.
            if (model->Rows.size() < kPreviewRows)
                model->Rows << cells;
        },
        [model](const QStringList &header) { model->Header = header; }, nullptr);
    ui->CSVView->setModel(model);
    // Equal fixed row heights keep the preview table cheap to lay out.
    CompactRows(ui->CSVView);
    updatePreviewFields();
}

void TfmCSVMapper::updateSaveButton()
{
    const QString name = ui->edProfile->text().trimmed();
    // Saving needs a name that is neither blank nor the placeholder text itself.
    ui->btOk->setEnabled(!name.isEmpty() && name != ui->edProfile->placeholderText());
}

TCSVConfig TfmCSVMapper::chosenConfig() const
{
    TCSVConfig config = FConfig;
    for (qsizetype i = 0; i < FFieldBoxes.size(); ++i) {
        const QComboBox *box = FFieldBoxes.at(i);
        // A box with no current item (-1) leaves the opened value as it was.
        if (box->currentIndex() < 0)
            continue;
        // Index 0 stores an empty name, which marks the field unused. Fields outside the table
        // keep FConfig's values.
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
    // Cancel or closing the window leaves CSVConfig and profilename untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CSVConfig = dialog.chosenConfig();
    profilename = dialog.profileName();
    return true;
}
