#pragma once

#include <QString>
#include <QStringList>

// An INI file read and written the way the program's settings files always were:
// section and key names match regardless of letter case, nothing is cached (every read
// opens the file, every write reaches the disk at once) and a missing key yields the
// caller's default. A write goes to a temporary file that then replaces the original,
// so a program that dies mid-write never leaves a truncated file behind.
class IniFile
{
public:
    explicit IniFile(const QString& fileName);

    const QString& FileName() const { return fFileName; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal text, or hexadecimal after "0x"/"$"; anything else yields `def`.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // An integer value other than 0 is true; a value that is no integer yields `def`.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Each returns false when the file could not be written.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const; // key names
    QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

    // Parses an integer the way ReadInteger does; `ok` tells whether the text was one.
    static int ParseInteger(const QString& text, bool* ok);

private:
    QString fFileName;
};
