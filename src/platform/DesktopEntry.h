#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// One group of a freedesktop.org desktop entry file (.desktop), and the quoting rules of
// its Exec key. Keys are case-sensitive there, values carry their own escapes and Exec
// has a quoting level of its own, which is why IniFile is not used for these files.
// Other programs' key files of the same shape (Firefox's profiles.ini and application.ini)
// are read through it too, so the platform layer needs no INI code of the layers above.
class DesktopEntry
{
public:
    // Reads `group` of `fileName`; an unreadable file or a missing group gives an empty entry.
    explicit DesktopEntry(const QString& fileName, const QString& group = QStringLiteral("Desktop Entry"));

    bool IsEmpty() const { return fValues.isEmpty(); }
    // The value with its escapes (\s \n \t \r \\) resolved; empty when the key is missing.
    QString Value(const QString& key) const { return fValues.value(key); }
    bool BoolValue(const QString& key, bool def) const;
    // The value as a whole number; `def` when the key is missing or not a number.
    int IntValue(const QString& key, int def) const;

    // The names of the groups of `fileName`, in file order; empty for an unreadable file.
    static QStringList Groups(const QString& fileName);

    // Escapes a text for a string value (the reverse of what Value resolves).
    static QString EscapeValue(const QString& text);
    static QString UnescapeValue(const QString& raw);

    // Exec value (escapes already resolved) for a program and its arguments: every
    // argument quoted, '%' doubled, so that nothing in a path is taken as a field code.
    static QString BuildExec(const QStringList& arguments);
    // Splits an Exec value into program and arguments; field codes (%u, %F, ...) are
    // dropped and "%%" becomes "%". Nothing for an unterminated quote or an empty command.
    static std::optional<QStringList> SplitExec(const QString& exec);

private:
    QMap<QString, QString> fValues;
};
