#pragma once

#include "services/translator.h"

#include <QHash>
#include <QString>

#include <cstdint>

// The texts of the update dialog's language section, "TfmSelfUpdate".
enum TSelfUpdateKey : uint16_t {
    txUpdateCaption = 31001,
    txUpdateVersion = 31002, // "%s" stands for the new version
    txUpdateDetails = 31003,
    txUpdateNow = 31004,
    txUpdateLater = 31005,
    txUpToDate = 31006,
    txUpdatesNotAvailable = 31007,
    txUpdateThroughSystem = 31008, // instead of "Update Now" for a package-manager install
    txUpdateUnreachable = 31009,   // "%s" stands for the reason
};

// The section's texts as a translation pass leaves them: the built-in English
// ones, each replaced by a translation that is not empty.
class TSelfUpdateTexts : public ITranslatable
{
public:
    TSelfUpdateTexts();

    QString Text(TSelfUpdateKey key) const { return FTexts.value(key); }

    void Translate(uint16_t iKey, const QString &value) override;
    QString GetTranslateSectionName() const override;

private:
    QHash<uint16_t, QString> FTexts;
};

// One text of the section in the interface language.
QString SelfUpdateText(TSelfUpdateKey key);
