#pragma once

#include <QList>
#include <QString>

#include <climits>
#include <span>
#include <variant>

class IniFile;

// The layout of one column of a list view as "settings.ini" keeps it.
struct ColumnLayout
{
    int Pos = 0;     // display position
    int Width = 200; // pixels
    bool Visible = true;

    bool operator==(const ColumnLayout&) const = default;
};

// A list view whose column layout is stored, and its columns in designed order.
struct ColumnListSchema
{
    const char* ControlName;             // section is ControlName + "_Columns"
    std::span<const char* const> Titles; // English titles, looked up for display

    QString SectionName() const;
    int Count() const { return static_cast<int>(Titles.size()); }
};

inline constexpr const char* BookmarkColumnTitles[] = {"Name",  "Link",     "Comment",    "Tag",        "Check",
                                                      "Added", "Modified", "Last visit", "Visit count"};
inline constexpr const char* DomainColumnTitles[] = {"Name", "Link", "Comment", "Tag", "Check result"};

// The bookmark list (elBookmarks), nine columns, and the domain list (elvDomains), five.
inline constexpr ColumnListSchema BookmarkListColumns{"elBookmarks", BookmarkColumnTitles};
inline constexpr ColumnListSchema DomainListColumns{"elvDomains", DomainColumnTitles};

// One column layout section. Every column is read (Pos defaults to the last place,
// Width to 200, Visible to true) and written Pos, VISIBLE, Width in column order.
QList<ColumnLayout> LoadListColumns(const IniFile& ini, const ColumnListSchema& list);
bool SaveListColumns(IniFile& ini, const ColumnListSchema& list, const QList<ColumnLayout>& columns);
inline QList<ColumnLayout> LoadEasyListViewColumns(const IniFile& ini)
{
    return LoadListColumns(ini, BookmarkListColumns);
}
inline QList<ColumnLayout> LoadEasyListViewColumns2(const IniFile& ini)
{
    return LoadListColumns(ini, DomainListColumns);
}

// The columns (designed indexes) from the first display place to the last. Columns are
// ordered by their Pos; equal places keep the designed order, so a layout without a
// saved section (every Pos the last place) gives the designed order.
QList<int> ColumnDisplayOrder(const QList<ColumnLayout>& columns);

// The radio-style groups of the View menu. Checking an action unchecks the others of its
// group, so of the keys read in order the last true one wins; None when none is true.
enum class LinkDisplay
{
    None,
    AllBrowsersAndText,
    ChangedBrowsersAndText,
    Text
};
enum class TagDisplay
{
    None,
    SymbolAndText,
    Text,
    IconsAndText
};
enum class HintMode
{
    None,
    Details,
    Text,
    Disabled
};

// The window state codes of PROGRAM/SHOW and the toolbar size codes of TOOLBAR/SHOW.
constexpr int ShowNormal = 0, ShowMinimized = 1, ShowMaximized = 2;
constexpr int ToolbarHidden = 0, ToolbarSmall = 1, ToolbarMedium = 2, ToolbarLarge = 3;

// The values of "settings.ini", with the defaults of a first start. Load and Save only
// move values between the file and this object; the main window applies them.
struct ProgramSettings
{
    // PROGRAM
    int Show; // ShowNormal, ShowMinimized or ShowMaximized
    int Left, Top, Width, Height;
    int Monitor;       // number of the monitor that showed the window
    int CategoryWidth; // category tree pane, pixels
    // TOOLBAR
    int ToolbarShow; // ToolbarHidden..ToolbarLarge; any other value: no size action checked
    bool ToolbarCaptions;
    // VISIBLE
    bool SearchPanel;
    bool Thumbnails;
    bool LinkNormal, LinkChanged, LinkText;
    bool CommentNormal; // "Symbol and text"; false: "Text"
    bool TagNormal, TagText, TagIcon;
    QString Skin;
    // HINT
    bool HintDetails, HintText, HintDisabled;
    // FONT
    int FontSize; // 8, 10, 12 or 14 check a zoom action; other sizes check none
    // OPTIONS
    bool Minimize;  // start hidden in the tray
    QString Backup; // most backup files kept
    bool UseBackup;
    bool CloseToTray;
    QString LinkSchemes; // schemes of links handed to browsers beyond the built-in ones (OpenableLink.h)
    // HOTKEY
    QString GetAllInfo; // hot-key text of "Get all"
    // STATISTICINFO
    int StatisticLeft, StatisticTop;
    // elBookmarks_Columns, elvDomains_Columns
    QList<ColumnLayout> BookmarkColumns;
    QList<ColumnLayout> DomainColumns;

    // Every value at its default, the column layouts as a missing section reads.
    ProgramSettings();

    bool operator==(const ProgramSettings&) const = default;

    // Reads every key; a missing key or a value of the wrong form gives the default.
    void Load(const IniFile& ini);
    // Writes what the main window's save writes, in the file's documented order, and the
    // column layouts. MINIMIZE, BACKUP and GETALLINFO (the options dialog's) and the
    // statistics window's place are left as the file holds them; TOOLBAR/SHOW is left too
    // while no size is chosen. False when a write did not reach the disk.
    bool Save(IniFile& ini) const;

    LinkDisplay linkDisplay() const;
    void SetLinkDisplay(LinkDisplay display);
    TagDisplay tagDisplay() const;
    void SetTagDisplay(TagDisplay display);
    HintMode hintMode() const;
    void SetHintMode(HintMode mode);

    // The shortcut value of "Get all" (HotKey.h); 0 when the text names no key.
    int GetAllShortcut() const;

    // The globals of common/Globals.h that hold settings (FONT_SIZE, UseBackup, MaxBackup,
    // CLOSETOTRAY, SkinName) from these values, and back.
    void ApplyToGlobals() const;
    void TakeFromGlobals();
};

// Who writes a key of "settings.ini".
enum class SettingWriter
{
    MainWindow,           // every save of the main window
    MainWindowSizeChosen, // likewise, only while the value is one of the four toolbar sizes
    OptionsDialog,        // only the options dialog; a main-window save keeps the file's value
    StatisticsWindow,     // only the statistics window, on close
    User,                 // only the user, by hand: no window offers it and no save writes it
};

enum class SettingType
{
    Integer,
    Boolean,
    String
};

// One key of "settings.ini": where it is, its default, the field that holds it and the
// rule for values of the wrong form (an integer outside [Min, Max], a text the check
// refuses: the default is taken).
struct SettingKey
{
    using Field =
        std::variant<int ProgramSettings::*, bool ProgramSettings::*, QString ProgramSettings::*>;
    using Default = std::variant<int, bool, const char*>;

    const char* Section;
    const char* Key;
    Field Member;
    Default Value;
    SettingWriter Writer;
    int Min = INT_MIN;
    int Max = INT_MAX;
    bool (*AcceptText)(const QString& text) = nullptr;

    SettingType Type() const { return static_cast<SettingType>(Member.index()); }
    QString DefaultText() const; // the default as the file would hold it
};

// Every key of "settings.ini" but the column layouts, in the order of the file.
std::span<const SettingKey> ProgramSettingsSchema();
// The key of that table, found regardless of letter case; null when unknown.
const SettingKey* FindSettingKey(const QString& section, const QString& key);

// One-key access to "settings.ini" (ProgramOptions): each opens the file, reads or writes
// one key and closes it again. Values of the wrong form give `def`. The writers return
// false when the file could not be written.
int LoadOneOptionInt(const QString& section, const QString& name, int def);
QString LoadOneOptionString(const QString& section, const QString& name, const QString& def);
bool LoadOneOptionBool(const QString& section, const QString& name, bool def);
bool WriteOneOptionInt(const QString& section, const QString& name, int value);
bool WriteOneOptionString(const QString& section, const QString& name, const QString& value);
bool WriteOneOptionBool(const QString& section, const QString& name, bool value);
