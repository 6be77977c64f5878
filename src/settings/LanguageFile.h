#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The interface language. English is built in: every text the program shows is looked
// up with its English wording as the key, and the key itself is the fallback. Another
// language comes from ProgramDirectory + "language/<name>.lng", an INI file whose section
// named like the language maps English texts to translations (names match regardless of
// letter case; UTF-16LE with a byte-order mark, UTF-8, or Windows-1252). The file is read
// once when the language is set; lookups then go to memory. Main thread only.
class LanguageFile
{
public:
    // Takes the language stored in "Pinvault.ini" (PROGRAM/Language, "English" when none).
    LanguageFile();
    // Writes the current language back to "Pinvault.ini", also when it has no file.
    virtual ~LanguageFile();

    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;

    const QString& name() const { return fLanguage; }
    // Makes `value` the current language and loads its file.
    void SetLanguage(const QString& value);
    // Forgets the loaded texts, then loads the file of `language` when there is one
    // (only directly in the language folder). True when a file was loaded.
    bool LoadLanguageFile(const QString& language);
    // True while a language file is loaded.
    bool HasLanguageFile() const { return fHasFile; }

    // The text for `key` in the current language: the file's value (an empty value
    // gives an empty text), or `key` itself when the file has no such key or there is
    // no file.
    QString ReadLocalizedValue(const QString& key) const;

private:
    QString fLanguage;
    bool fHasFile = false;
    QHash<QString, QString> fTexts; // case-folded English text -> translation
};

// The language object of the running program; null before the main window creates it.
extern LanguageFile* oLanguage;

// Looks `key` up through oLanguage, or returns it unchanged when there is none.
QString Localized(const QString& key);

// The name of the built-in language.
inline QString EnglishLanguage()
{
    return QStringLiteral("English");
}
// ProgramDirectory + "language/".
QString LanguageFolder();
// The file of `language`, or an empty text when the name cannot be a plain file name
// (empty, a path, "." or ".."), so that a stored name never leads out of the folder.
QString LanguageFileName(const QString& language);
// Adds the names (without ".lng") of the language files in the language folder and its
// sub-folders; nothing when the folder is missing.
void FindLanguages(QStringList& list);
// "English" first, then the names FindLanguages finds, sorted, each once.
QStringList AvailableLanguages();
