#pragma once

#include "journal/ConversionHistory.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class TfmForgetConversions;
}

// "Forget conversions...": which account's conversions the history
// forgets, or every account's. Cancel (the default) forgets nothing.
class TfmForgetConversions : public QDialog
{
    Q_OBJECT

public:
    explicit TfmForgetConversions(const QList<THistoryAccountSummary> &accounts, QWidget *parent = nullptr);
    ~TfmForgetConversions() override;

    // The account chosen; nullptr for all of them.
    const THistoryAccount *Chosen() const;
    // What the choice is called in the window's words.
    QString ChosenText() const;

    static QString AccountText(const THistoryAccount &account);

private:
    std::unique_ptr<Ui::TfmForgetConversions> ui;
    QList<THistoryAccountSummary> FAccounts;
};
