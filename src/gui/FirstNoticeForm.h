#pragma once

#include "services/translator.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TConverterFirstNotice;
}

// The advice for a first conversion, shown once after the first start. Its
// texts are numbered among the main window's, so it reads the main window's
// section of the language files.
class TConverterFirstNotice : public QDialog, public ITranslatable
{
    Q_OBJECT

public:
    explicit TConverterFirstNotice(QWidget *mainWindow);
    ~TConverterFirstNotice() override;

    // Builds the notice over mainWindow (may be null) and shows it modally.
    static void Show(QWidget *mainWindow);
    // The notice's text in the current language: seven lines of simple HTML.
    static QString NoticeText();

    void Translate(uint16_t iKey, const QString &value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override;

private:
    void OpenGuideClick();

    std::unique_ptr<Ui::TConverterFirstNotice> ui;
};
