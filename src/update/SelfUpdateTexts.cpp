/*
 * Fills the update dialog's texts with built-in English defaults, which a translation pass may
 * then replace key by key.
 */
#include "update/SelfUpdateTexts.h"

#include "services/TranslationKeys.h"

TSelfUpdateTexts::TSelfUpdateTexts()
{
    // The key set is fixed here, since Translate replaces only keys already present.
    for (const TTranslationText &t : kSelfUpdateTexts)
        FTexts.insert(t.Key, QString::fromUtf16(t.English.data(), qsizetype(t.English.size())));
}

void TSelfUpdateTexts::Translate(uint16_t iKey, const QString &value)
{
    // Unknown keys and empty translations keep the English text.
    if (FTexts.contains(iKey) && !value.isEmpty())
        FTexts.insert(iKey, value);
}

QString TSelfUpdateTexts::GetTranslateSectionName() const
{
    return QString::fromUtf16(kSelfUpdateSection.data(), qsizetype(kSelfUpdateSection.size()));
}

QString SelfUpdateText(TSelfUpdateKey key)
{
    // Each call builds a fresh object, translates it and calls RemoveForm on it before it is
    // destroyed.
    TSelfUpdateTexts texts;
    TTessalyTranslator &translator = Translator();
    translator.Translate(&texts);
    translator.RemoveForm(&texts);
    return texts.Text(key);
}
