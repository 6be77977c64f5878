/*
 * Returns each text as its own key, whether or not a language object exists.
 */
#include "settings/Language.h"

TOLanguage* oLanguage = nullptr;

TOLanguage::TOLanguage() = default;
TOLanguage::~TOLanguage() = default;

QString TOLanguage::ReadLocalizedValue(const QString& key) const
{
    return key;
}

QString Localized(const QString& key)
{
    return oLanguage ? oLanguage->ReadLocalizedValue(key) : key;
}
