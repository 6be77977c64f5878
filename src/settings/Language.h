#pragma once

#include <QString>

// The interface language. English is built in: every text the program shows is looked
// up with its English wording as the key, and the key itself is the fallback.
class TOLanguage
{
public:
    TOLanguage();
    virtual ~TOLanguage();

    // The text for `key` in the current language; `key` itself when there is none.
    QString ReadLocalizedValue(const QString& key) const;
};

// The language object of the running program; null before the main window creates it.
extern TOLanguage* oLanguage;

// Looks `key` up through oLanguage, or returns it unchanged when there is none.
QString Localized(const QString& key);
