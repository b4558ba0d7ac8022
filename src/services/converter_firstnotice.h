#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TConverterFirstNotice;
}

// The advice for a first conversion, shown once after the first start.
class TConverterFirstNotice : public QDialog
{
    Q_OBJECT

public:
    explicit TConverterFirstNotice(QWidget *mainWindow);
    ~TConverterFirstNotice() override;

    // Builds the notice over mainWindow (may be null) and shows it modally.
    static void Show(QWidget *mainWindow);
    // The notice's text: seven lines of simple HTML.
    static QString NoticeText();

private:
    void OpenGuideClick();

    std::unique_ptr<Ui::TConverterFirstNotice> ui;
};
