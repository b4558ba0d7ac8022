#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfmAbout;
}

// The About box: the program icon, the product's name and version, the
// maker's notice and a link to the product page.
class TfmAbout : public QDialog
{
    Q_OBJECT

public:
    TfmAbout(const QString &ProductName, const QString &ProductVersion, const QString &ProductURL, int FirstYear,
             QWidget *parent = nullptr);
    ~TfmAbout() override;

    // Shows the box modally over parent (the active window when null).
    static void ShowForm(const QString &ProductName, const QString &ProductVersion, const QString &ProductURL,
                         int FirstYear, QWidget *parent = nullptr);
    static QString GetCopyright(int FirstYear);

private:
    void linkClicked();

    std::unique_ptr<Ui::TfmAbout> ui;
    QString FLink;
};
