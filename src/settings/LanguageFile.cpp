/*
 * Translates interface texts through an in-memory table filled from one INI file per language. The
 * constructor takes the remembered name from the collection's INI file and loads its table,
 * lookups use that table alone, and the destructor stores the name again. ProgramDirectory must be
 * set before the object is built and must end in a slash, because file names are appended to it
 * directly.
 */
#include "settings/LanguageFile.h"

#include "common/Globals.h"
#include "common/INI.h"

#include <QDirIterator>
#include <QFileInfo>

LanguageFile* oLanguage = nullptr;

namespace {

const QString kProgramSection = QStringLiteral("PROGRAM");
const QString kLanguageKey = QStringLiteral("Language");

QString collectionIniFile()
{
    return ProgramDirectory + QStringLiteral("Pinvault.ini");
}

} // namespace

LanguageFile::LanguageFile()
{
    SetLanguage(IniFile(collectionIniFile()).ReadString(kProgramSection, kLanguageKey, EnglishLanguage()));
}

LanguageFile::~LanguageFile()
{
    // The program folder may be read-only; the language is then simply not remembered.
    IniFile(collectionIniFile()).WriteString(kProgramSection, kLanguageKey, fLanguage);
}

void LanguageFile::SetLanguage(const QString& value)
{
    // Set before loading and kept whatever the load returns, so a missing file leaves the name in
    // place while lookups give back their keys.
    fLanguage = value;
    LoadLanguageFile(value);
}

bool LanguageFile::LoadLanguageFile(const QString& language)
{
    // Cleared ahead of the checks, so a failed load leaves no texts of the previous language.
    fTexts.clear();
    fHasFile = false;
    const QString fileName = LanguageFileName(language);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    // Read once: a lookup must not parse the file again.
    for (const auto& [key, value] : IniFile(fileName).ReadSectionValues(language)) {
        // ReadLocalizedValue must fold its key the same way, or nothing would match.
        const QString folded = key.toCaseFolded();
        if (!fTexts.contains(folded)) // the first entry of a key counts, as in a lookup
            fTexts.insert(folded, value);
    }
    fHasFile = true;
    return true;
}

QString LanguageFile::ReadLocalizedValue(const QString& key) const
{
    if (fTexts.isEmpty())
        return key;
    const auto it = fTexts.constFind(key.toCaseFolded());
    return it == fTexts.constEnd() ? key : it.value();
}

QString Localized(const QString& key)
{
    return oLanguage ? oLanguage->ReadLocalizedValue(key) : key;
}

QString LanguageFolder()
{
    return ProgramDirectory + QStringLiteral("language/");
}

QString LanguageFileName(const QString& language)
{
    if (language.isEmpty() || language == QLatin1String(".") || language == QLatin1String("..") ||
        language.contains(QLatin1Char('/')) || language.contains(QLatin1Char('\\')) ||
        language.contains(QChar(0)))
        return QString();
    return LanguageFolder() + language + QStringLiteral(".lng");
}

void FindLanguages(QStringList& list)
{
    QDirIterator it(LanguageFolder(), {QStringLiteral("*.lng")}, QDir::Files, QDirIterator::Subdirectories);
    // Strips just the last suffix: "pt.BR.lng" gives "pt.BR".
    while (it.hasNext())
        list << it.nextFileInfo().completeBaseName();
}

QStringList AvailableLanguages()
{
    QStringList found;
    FindLanguages(found);
    found.sort(Qt::CaseInsensitive);
    found.removeDuplicates();
    // An "English.lng" in the folder would otherwise list the built-in name twice.
    found.removeAll(EnglishLanguage());
    return QStringList{EnglishLanguage()} + found;
}
