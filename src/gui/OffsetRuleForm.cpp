/*
 * A modal dialog that offers to save an offset rule after a review-list edit: a pattern box, an
 * account box and a type box whose first entry leaves the type to the row's side. The caller fills
 * the three from the edited row, runs exec(), and on acceptance reads pattern(), account() and
 * type(), which return the trimmed texts and the chosen type's data. updateSaveButton runs on
 * every change of the pattern or account text, so Save is only enabled while the two make a usable
 * rule.
 */
#include "gui/OffsetRuleForm.h"

#include "journal/JournalWords.h"
#include "services/WindowTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmOffsetRule::TfmOffsetRule(const QString &pattern, const QString &account, const QString &type, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmOffsetRule"));
    setWindowTitle(WindowText(txRuleOfferCaption));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(WindowText(txRuleOfferText), this);
    text->setWordWrap(true);
    // Plain text, so a translated text containing markup is shown as typed.
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto *form = new QFormLayout;
    FPattern = new QLineEdit(pattern, this);
    FPattern->setObjectName(QStringLiteral("edRulePattern"));
    FPattern->setMinimumWidth(360);
    form->addRow(WindowText(txRulePatternPayee) + u':', FPattern);
    FAccount = new QLineEdit(account, this);
    FAccount->setObjectName(QStringLiteral("edRuleAccount"));
    form->addRow(WindowText(txOffsetAccount), FAccount);
    FType = new QComboBox(this);
    FType->setObjectName(QStringLiteral("cbRuleType"));
    // The first entry carries an empty string as data, meaning no type; each journal type word
    // carries itself as data.
    FType->addItem(WindowText(txRuleBySide), QString());
    for (const QString &word : JournalAccountTypeWords())
        FType->addItem(word, word);
    // findData gives -1 for a type not in the list; qMax turns that into 0, the by-side entry.
    FType->setCurrentIndex(qMax(0, FType->findData(type)));
    form->addRow(WindowText(txOffsetType), FType);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    FSave = buttons->addButton(WindowText(txRuleOfferSave), QDialogButtonBox::AcceptRole);
    FSave->setObjectName(QStringLiteral("btSaveRule"));
    FSave->setDefault(true);
    QPushButton *notNow = buttons->addButton(WindowText(txRuleOfferNotNow), QDialogButtonBox::RejectRole);
    notNow->setObjectName(QStringLiteral("btNotNow"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FPattern, &QLineEdit::textChanged, this, &TfmOffsetRule::updateSaveButton);
    connect(FAccount, &QLineEdit::textChanged, this, &TfmOffsetRule::updateSaveButton);
    // Run once at the start, so Save reflects the pattern and account the dialog opened with.
    updateSaveButton();
}

QString TfmOffsetRule::pattern() const
{
    return FPattern->text().trimmed();
}

QString TfmOffsetRule::account() const
{
    return FAccount->text().trimmed();
}

QString TfmOffsetRule::type() const
{
    // Empty when the by-side entry is chosen.
    return FType->currentData().toString();
}

// A pattern of stars alone would catch every row; "=" would end it early.
void TfmOffsetRule::updateSaveButton()
{
    // With the stars removed "**" leaves nothing and disables Save, "*shop*" leaves "shop" and
    // enables it, and "a=b" is refused for its "=".
    QString key = pattern();
    key.remove(u'*');
    FSave->setEnabled(!key.trimmed().isEmpty() && !pattern().contains(u'=') && !account().isEmpty());
}
