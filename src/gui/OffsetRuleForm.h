#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Asked after the user set a row's offset account in the review list: a rule
// for rows like it ("pattern=account[:type]") so later statements get the
// account by themselves. The pattern starts as the row's payee (or memo)
// anywhere in the text, and may be shortened.
class TfmOffsetRule : public QDialog
{
    Q_OBJECT
public:
    TfmOffsetRule(const QString &pattern, const QString &account, const QString &type, QWidget *parent = nullptr);

    QString pattern() const;
    QString account() const;
    QString type() const;

private:
    void updateSaveButton();

    QLineEdit *FPattern = nullptr;
    QLineEdit *FAccount = nullptr;
    QComboBox *FType = nullptr;
    QPushButton *FSave = nullptr;
};
