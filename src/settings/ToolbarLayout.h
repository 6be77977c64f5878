#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The toolbar layout of the main window as the window reports and applies it.
struct ToolbarState
{
    QString Name; // object name of the toolbar
    bool Visible = true;
    QString Dock;      // "top", "bottom", "left", "right" or "floating"
    int Row = 0;       // line of the dock, counted from the window's edge
    int Index = 0;     // place in that line, from its start
    QStringList Items; // object names of the items in order; "-" is a separator

    bool operator==(const ToolbarState&) const = default;
};

struct ToolbarLayout
{
    QList<ToolbarState> Toolbars;
    // Object name of an action and its shortcut (QKeySequence portable text); only the
    // shortcuts the user gave differ from the designed ones need to be here.
    QList<QPair<QString, QString>> Shortcuts;

    bool operator==(const ToolbarLayout&) const = default;
};

// ProgramDirectory + "Options.ini".
QString ToolbarLayoutFileName();

// Deletes the file (a failure to delete is ignored) and writes the layout anew, so that no
// toolbar the window no longer has survives in it. Names that would break the file (empty,
// with line breaks, "=" in a key, blanks around) are left out. False when the file could
// not be written.
bool SaveToolbarLayout(const QString& fileName, const ToolbarLayout& layout);

// The layout in the file; nullopt when there is no file. Entries that cannot be read are
// skipped, so a damaged file still gives what it holds of value.
std::optional<ToolbarLayout> LoadToolbarLayout(const QString& fileName);
