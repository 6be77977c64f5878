/*
 * Saves the toolbar layout and the shortcuts as INI text and reads them back. Saving drops the
 * entries the format cannot carry, builds the whole text in a Writer and puts it into the file in
 * one go. Loading goes through IniFile and looks each section up by the same numbered names,
 * taking a default or skipping an entry where a value is missing. Both directions depend on the
 * same key names and on numbering from 1.
 */
#include "settings/ToolbarLayout.h"

#include "common/Globals.h"
#include "common/INI.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

// "Options.ini" is an INI file of this form, written in UTF-8:
//
//   [Layout]
//   Version=1
//   Toolbars=<count>
//   [Toolbar<i>]            one section per toolbar, i from 1, in the window's order
//   Name=<object name>
//   Visible=1|0
//   Dock=top|bottom|left|right|floating
//   Row=<line>
//   Index=<place in the line>
//   Items=<count>
//   Item<j>=<object name of the j-th item or "-">, j from 1
//   [Shortcuts]
//   <action object name>=<shortcut text>
//
// Sections and keys match regardless of letter case, as in every settings file.

namespace {

const QString kLayout = QStringLiteral("Layout");
const QString kShortcuts = QStringLiteral("Shortcuts");

// Accepts text that fits on one line and has no blanks at its ends and no pair of enclosing double
// quotes. A single quote mark alone passes because of the size test, and so does empty text, so
// callers that need a name test for that themselves.
bool isWritableValue(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && text == text.trimmed() &&
           !(text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')));
}

bool isWritableKey(const QString& text)
{
    // An equals sign would end the key too early, and a leading "[" or ";" would make the line
    // look like a section header or a comment.
    return !text.isEmpty() && isWritableValue(text) && !text.contains(QLatin1Char('=')) &&
           !text.startsWith(QLatin1Char('[')) && !text.startsWith(QLatin1Char(';'));
}

QString toolbarSection(int i)
{
    return QStringLiteral("Toolbar%1").arg(i);
}

// Collects the file's text in memory. It escapes nothing, so names and values have to pass
// isWritableValue or isWritableKey before they come here.
class Writer
{
public:
    void section(const QString& name) { fText += QLatin1Char('[') + name + QStringLiteral("]\r\n"); }
    void value(const QString& key, const QString& value)
    {
        fText += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    // The parameter hides the method of the same name, so the call to the text overload needs
    // "this".
    void value(const QString& key, int value) { this->value(key, QString::number(value)); }
    QByteArray bytes() const { return fText.toUtf8(); }

private:
    QString fText;
};

// Values of one section by folded key name.
class SectionValues
{
public:
    SectionValues(const IniFile& ini, const QString& section)
    {
        // The section is read once and then served from the hash. If a key occurs twice, also in
        // different letter case, the first one counts.
        for (const auto& [key, value] : ini.ReadSectionValues(section))
            if (!fValues.contains(key.toCaseFolded()))
                fValues.insert(key.toCaseFolded(), value);
    }
    bool contains(const QString& key) const { return fValues.contains(key.toCaseFolded()); }
    QString text(const QString& key) const { return fValues.value(key.toCaseFolded()); }
    int integer(const QString& key, int def) const
    {
        bool ok = false;
        // A missing key gives empty text. Whatever ParseInteger does not accept is replaced by the
        // caller's default.
        const int v = IniFile::ParseInteger(text(key), &ok);
        return ok ? v : def;
    }

private:
    QHash<QString, QString> fValues;
};

} // namespace

QString ToolbarLayoutFileName()
{
    return ProgramDirectory + QStringLiteral("Options.ini");
}

bool SaveToolbarLayout(const QString& fileName, const ToolbarLayout& layout)
{
    QFile::remove(fileName);

    // The usable toolbars are gathered before anything is written, so that the count and the
    // section numbers match. If the second of three is left out, the file says Toolbars=2 and the
    // third becomes [Toolbar2].
    QList<const ToolbarState*> toolbars;
    for (const ToolbarState& t : layout.Toolbars)
        if (isWritableValue(t.Name) && !t.Name.isEmpty() && isWritableValue(t.Dock))
            toolbars << &t;

    Writer w;
    w.section(kLayout);
    w.value(QStringLiteral("Version"), 1);
    w.value(QStringLiteral("Toolbars"), static_cast<int>(toolbars.size()));
    for (int i = 0; i < toolbars.size(); ++i) {
        const ToolbarState& t = *toolbars[i];
        w.section(toolbarSection(i + 1));
        w.value(QStringLiteral("Name"), t.Name);
        w.value(QStringLiteral("Visible"), t.Visible ? 1 : 0);
        w.value(QStringLiteral("Dock"), t.Dock);
        w.value(QStringLiteral("Row"), t.Row);
        w.value(QStringLiteral("Index"), t.Index);
        // Items are filtered before counting for the same reason: Item numbers run without gaps up
        // to the value of Items.
        QStringList items;
        for (const QString& item : t.Items)
            if (!item.isEmpty() && isWritableValue(item))
                items << item;
        w.value(QStringLiteral("Items"), static_cast<int>(items.size()));
        for (int j = 0; j < items.size(); ++j)
            w.value(QStringLiteral("Item%1").arg(j + 1), items[j]);
    }
    w.section(kShortcuts);
    for (const auto& [action, shortcut] : layout.Shortcuts)
        if (isWritableKey(action) && isWritableValue(shortcut))
            w.value(action, shortcut);

    // QSaveFile writes to a temporary file that takes the final name in commit. An error in write
    // is remembered and makes commit return false, so the result of write needs no test of its
    // own.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(w.bytes());
    return f.commit();
}

std::optional<ToolbarLayout> LoadToolbarLayout(const QString& fileName)
{
    if (!QFile::exists(fileName))
        return std::nullopt;
    const IniFile ini(fileName);
    ToolbarLayout layout;
    const int count = SectionValues(ini, kLayout).integer(QStringLiteral("Toolbars"), 0);
    // The second limit keeps a damaged, huge count from looping for long. A count that is too high
    // does no harm, since a section that does not exist has no Name and is skipped.
    for (int i = 1; i <= count && i <= 1000; ++i) {
        const SectionValues s(ini, toolbarSection(i));
        ToolbarState t;
        t.Name = s.text(QStringLiteral("Name"));
        if (t.Name.isEmpty())
            continue;
        t.Visible = s.integer(QStringLiteral("Visible"), 1) != 0;
        t.Dock = s.text(QStringLiteral("Dock"));
        t.Row = s.integer(QStringLiteral("Row"), 0);
        t.Index = s.integer(QStringLiteral("Index"), 0);
        const int items = s.integer(QStringLiteral("Items"), 0);
        for (int j = 1; j <= items && j <= 10000; ++j) {
            const QString item = s.text(QStringLiteral("Item%1").arg(j));
            // A gap in the numbering is closed: with Item2 missing, Item3 follows directly on
            // Item1.
            if (!item.isEmpty())
                t.Items << item;
        }
        layout.Toolbars << t;
    }
    // Shortcuts have no count; each pair of the section is taken in the order and spelling in
    // which IniFile returns it.
    for (const auto& [action, shortcut] : ini.ReadSectionValues(kShortcuts))
        layout.Shortcuts.append({action, shortcut});
    return layout;
}
