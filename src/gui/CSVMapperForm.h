#pragma once

#include "mapping/CSVConfig.h"
#include "services/translator.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QComboBox;
class TMapperPreviewModel;
class QLabel;
namespace Ui {
class TfmCSVMapper;
}

// The column mapper: one drop-down per field saying which source column feeds
// it, beside a preview of the source as parsed with the mapping it opened with.
// Its texts and field labels are the main window's (the column names), so it
// reads the main window's section of the language files.
class TfmCSVMapper : public QDialog, public ITranslatable
{
    Q_OBJECT

public:
    // Shows the dialog modally over parent. On "Save" writes the chosen
    // columns into CSVConfig and the trimmed name into profilename and returns
    // true; on "Cancel" changes nothing and returns false.
    static bool DoCSVMapping(const QStringList &CSV, TCSVConfig &CSVConfig, QString &profilename,
                             QWidget *parent = nullptr);

    TfmCSVMapper(const QStringList &CSV, const TCSVConfig &CSVConfig, const QString &profilename,
                 QWidget *parent = nullptr);
    ~TfmCSVMapper() override;

    // The mapping with the dialog's choices applied to the one it opened with.
    TCSVConfig chosenConfig() const;
    QString profileName() const;

    // The preview shows at most this many rows: enough to judge a mapping,
    // and a million-row source still opens the dialog at once.
    static constexpr int kPreviewRows = 1000;

    void Translate(uint16_t iKey, const QString &value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override;

private:
    void buildFieldRows(const QStringList &columnNames);
    void buildPreview(const QStringList &CSV);
    void updateSaveButton();
    void fieldChosen(qsizetype index);
    void showMemoRows();
    void updatePreviewFields();

    std::unique_ptr<Ui::TfmCSVMapper> ui;
    TCSVConfig FConfig;
    QList<QComboBox *> FFieldBoxes; // in the order of the field table
    QList<QLabel *> FFieldLabels;
    TMapperPreviewModel *FPreview = nullptr; // owned by the dialog
};
