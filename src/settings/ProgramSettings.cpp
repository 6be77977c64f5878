/*
 * Moves settings between an INI file and a ProgramSettings object by walking one table, kSchema,
 * whose rows tie a section and key to a member pointer, a default, a writer and a validity rule.
 * Load puts the default in a field and then replaces it with an acceptable file value; Save writes
 * the rows the main window owns, followed by the column layouts. The View menu groups are computed
 * from the loaded flags, and two methods copy some fields to and from globals. The one-key
 * functions at the end bypass the object and open the file named by ProgramOptions on each call.
 */
#include "settings/ProgramSettings.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "settings/HotKey.h"

#include <algorithm>
#include <numeric>

namespace {

// A skin is a sub-folder of the skin folder: its name must not lead anywhere else.
bool isFolderName(const QString& text)
{
    return !text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("..") &&
           !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')) && !text.contains(QChar(0));
}

// The backup rotation counts files against this number.
bool isBackupCount(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // Comparing with the number's own spelling refuses texts that toInt accepts: "05", "+5" and "
    // 5" all convert to 5 but differ from "5". Zero, negative and overflowing numbers fail the
    // earlier tests.
    return ok && n > 0 && text == QString::number(n);
}

using P = ProgramSettings;
using W = SettingWriter;

// clang-format off
const SettingKey kSchema[] = {
    {"PROGRAM", "SHOW", &P::Show, 0, W::MainWindow},
    {"PROGRAM", "LEFT", &P::Left, 100, W::MainWindow},
    {"PROGRAM", "TOP", &P::Top, 100, W::MainWindow},
    {"PROGRAM", "WIDTH", &P::Width, 650, W::MainWindow, 1},
    {"PROGRAM", "HEIGHT", &P::Height, 550, W::MainWindow, 1},
    {"PROGRAM", "MONITOR", &P::Monitor, 0, W::MainWindow},
    {"PROGRAM", "CATEGORYWIDTH", &P::CategoryWidth, 200, W::MainWindow, 0},
    {"TOOLBAR", "SHOW", &P::ToolbarShow, ToolbarLarge, W::MainWindowSizeChosen},
    {"TOOLBAR", "CAPTIONS", &P::ToolbarCaptions, false, W::MainWindow},
    {"VISIBLE", "SEARCHPANEL", &P::SearchPanel, false, W::MainWindow},
    {"VISIBLE", "THUMBNAILS", &P::Thumbnails, false, W::MainWindow},
    {"VISIBLE", "LINKNORMAL", &P::LinkNormal, true, W::MainWindow},
    {"VISIBLE", "LINKCHANGED", &P::LinkChanged, false, W::MainWindow},
    {"VISIBLE", "LINKTEXT", &P::LinkText, false, W::MainWindow},
    {"VISIBLE", "COMMENTNORMAL", &P::CommentNormal, true, W::MainWindow},
    {"VISIBLE", "TAGNORMAL", &P::TagNormal, false, W::MainWindow},
    {"VISIBLE", "TAGTEXT", &P::TagText, false, W::MainWindow},
    {"VISIBLE", "TAGICON", &P::TagIcon, true, W::MainWindow},
    {"VISIBLE", "SKIN", &P::Skin, "Pinvault", W::MainWindow, INT_MIN, INT_MAX, isFolderName},
    {"HINT", "DEAILS", &P::HintDetails, true, W::MainWindow},
    {"HINT", "TEXT", &P::HintText, false, W::MainWindow},
    {"HINT", "DISABLED", &P::HintDisabled, false, W::MainWindow},
    {"FONT", "SIZE", &P::FontSize, 8, W::MainWindow, 1, 72},
    {"OPTIONS", "MINIMIZE", &P::Minimize, false, W::OptionsDialog},
    {"OPTIONS", "BACKUP", &P::Backup, "5", W::OptionsDialog, INT_MIN, INT_MAX, isBackupCount},
    {"OPTIONS", "USEBACKUP", &P::UseBackup, false, W::MainWindow},
    {"OPTIONS", "CLOSETOTRAY", &P::CloseToTray, false, W::MainWindow},
    {"OPTIONS", "LINKSCHEMES", &P::LinkSchemes, "", W::User},
    {"HOTKEY", "GETALLINFO", &P::GetAllInfo, "Ctrl+Shift+G", W::OptionsDialog},
    {"STATISTICINFO", "LEFT", &P::StatisticLeft, 200, W::StatisticsWindow},
    {"STATISTICINFO", "TOP", &P::StatisticTop, 200, W::StatisticsWindow},
};
// clang-format on

template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};

// The member's type selects the lambda, which takes the default out of the row as that same type.
// std::get throws on a mismatch, so a bool field needs false in the table, not 0.
void setDefault(ProgramSettings& s, const SettingKey& key)
{
    std::visit(Overloaded{
                   [&](int P::*m) { s.*m = std::get<int>(key.Value); },
                   [&](bool P::*m) { s.*m = std::get<bool>(key.Value); },
                   [&](QString P::*m) { s.*m = QString::fromLatin1(std::get<const char*>(key.Value)); },
               },
               key.Member);
}

void readKey(ProgramSettings& s, const SettingKey& key, const IniFile& ini)
{
    const QString section = QString::fromLatin1(key.Section);
    const QString name = QString::fromLatin1(key.Key);
    // Has to come first: the reads below pass the field's current value as their fallback, and a
    // refused value leaves the field as it is here.
    setDefault(s, key);
    std::visit(Overloaded{
                   [&](int P::*m) {
                       const int v = ini.ReadInteger(section, name, s.*m);
                       // Out-of-range numbers are dropped, not clamped: FONT/SIZE allows 1 to 72,
                       // so a stored 100 gives the default 8 and not 72.
                       if (v >= key.Min && v <= key.Max)
                           s.*m = v;
                   },
                   [&](bool P::*m) { s.*m = ini.ReadBool(section, name, s.*m); },
                   [&](QString P::*m) {
                       // A row without AcceptText takes any text. For OPTIONS/BACKUP a stored
                       // "007" is refused and the field stays "5".
                       const QString v = ini.ReadString(section, name, s.*m);
                       if (!key.AcceptText || key.AcceptText(v))
                           s.*m = v;
                   },
               },
               key.Member);
}

// The row's range and text check are not applied on the way out. A Width of 0 would be written as
// it is, and the next Load would turn it into 650.
bool writeKey(const ProgramSettings& s, const SettingKey& key, IniFile& ini)
{
    const QString section = QString::fromLatin1(key.Section);
    const QString name = QString::fromLatin1(key.Key);
    return std::visit(Overloaded{
                          [&](int P::*m) { return ini.WriteInteger(section, name, s.*m); },
                          [&](bool P::*m) { return ini.WriteBool(section, name, s.*m); },
                          [&](QString P::*m) { return ini.WriteString(section, name, s.*m); },
                      },
                      key.Member);
}

bool writtenByMainWindow(const ProgramSettings& s, const SettingKey& key)
{
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added writer. The return after the switch covers values outside the enum.
    switch (key.Writer) {
    case W::MainWindow:
        return true;
    case W::MainWindowSizeChosen:
        // With ToolbarShow at 4, for instance, the row is skipped and the file keeps the size it
        // had.
        return s.ToolbarShow >= ToolbarHidden && s.ToolbarShow <= ToolbarLarge;
    case W::OptionsDialog:
    case W::StatisticsWindow:
    case W::User:
        return false;
    }
    return false;
}

QList<ColumnLayout> defaultColumns(const ColumnListSchema& list)
{
    // For the nine bookmark columns every Pos is 8. A column with a stored Pos of 2 therefore
    // sorts ahead of those that have none.
    return QList<ColumnLayout>(list.Count(), ColumnLayout{list.Count() - 1, 200, true});
}

// The last true flag of a group, as checking each in turn would leave it.
template <class E> E lastChecked(std::initializer_list<std::pair<bool, E>> group)
{
    // Later pairs overwrite earlier ones, so the order of the list at the call is the precedence.
    // With LinkNormal and LinkText both true, the result is LinkDisplay::Text.
    E result = E::None;
    for (const auto& [checked, value] : group)
        if (checked)
            result = value;
    return result;
}

} // namespace

QString ColumnListSchema::SectionName() const
{
    return QString::fromLatin1(ControlName) + QStringLiteral("_Columns");
}

// The result has list.Count() entries whatever the file holds, and an entry's index is the
// designed column, not its display place.
QList<ColumnLayout> LoadListColumns(const IniFile& ini, const ColumnListSchema& list)
{
    const QString section = list.SectionName();
    QList<ColumnLayout> columns = defaultColumns(list);
    for (int n = 0; n < list.Count(); ++n) {
        const QString prefix = QStringLiteral("Column_%1_").arg(n);
        ColumnLayout& c = columns[n];
        // Taken without a range check; negative, repeated or very large places still work because
        // ColumnDisplayOrder just compares them.
        c.Pos = ini.ReadInteger(section, prefix + QStringLiteral("Pos"), c.Pos);
        const int width = ini.ReadInteger(section, prefix + QStringLiteral("Width"), c.Width);
        // A negative width keeps the default 200, while 0 is accepted.
        if (width >= 0)
            c.Width = width;
        c.Visible = ini.ReadBool(section, prefix + QStringLiteral("VISIBLE"), c.Visible);
    }
    return columns;
}

bool SaveListColumns(IniFile& ini, const ColumnListSchema& list, const QList<ColumnLayout>& columns)
{
    const QString section = list.SectionName();
    // Runs over the entries passed in, not list.Count(), so a shorter list leaves the remaining
    // columns' keys in the file untouched. The first failed write ends the loop, and what was
    // written before it stays.
    for (int n = 0; n < columns.size(); ++n) {
        const QString prefix = QStringLiteral("Column_%1_").arg(n);
        if (!ini.WriteInteger(section, prefix + QStringLiteral("Pos"), columns[n].Pos) ||
            !ini.WriteBool(section, prefix + QStringLiteral("VISIBLE"), columns[n].Visible) ||
            !ini.WriteInteger(section, prefix + QStringLiteral("Width"), columns[n].Width))
            return false;
    }
    return true;
}

// Sorts column indexes instead of the layouts themselves. Places 2, 0, 2 give the order 1, 0, 2:
// column 1 comes first, then columns 0 and 2, which tie.
QList<int> ColumnDisplayOrder(const QList<ColumnLayout>& columns)
{
    QList<int> order(columns.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable, or columns with equal places could swap.
    std::stable_sort(order.begin(), order.end(),
                     [&columns](int a, int b) { return columns[a].Pos < columns[b].Pos; });
    return order;
}

// Goes by the type held in Value, not by the member. Booleans become "1" or "0".
QString SettingKey::DefaultText() const
{
    return std::visit(Overloaded{
                          [](int v) { return QString::number(v); },
                          [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); },
                          [](const char* v) { return QString::fromLatin1(v); },
                      },
                      Value);
}

std::span<const SettingKey> ProgramSettingsSchema()
{
    return kSchema;
}

// The pointer leads into the static table, so it stays valid and must not be deleted. Column
// layout keys are not in the table and give null.
const SettingKey* FindSettingKey(const QString& section, const QString& key)
{
    for (const SettingKey& k : kSchema)
        if (section.compare(QLatin1String(k.Section), Qt::CaseInsensitive) == 0 &&
            key.compare(QLatin1String(k.Key), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

ProgramSettings::ProgramSettings()
{
    // The int and bool fields have no initializers of their own, so this loop gives them their
    // first value. A new field without a row in kSchema would stay indeterminate.
    for (const SettingKey& key : kSchema)
        setDefault(*this, key);
    BookmarkColumns = defaultColumns(BookmarkListColumns);
    DomainColumns = defaultColumns(DomainListColumns);
}

// No earlier value survives a call, since readKey starts from the default and the column lists are
// replaced whole.
void ProgramSettings::Load(const IniFile& ini)
{
    for (const SettingKey& key : kSchema)
        readKey(*this, key, ini);
    BookmarkColumns = LoadListColumns(ini, BookmarkListColumns);
    DomainColumns = LoadListColumns(ini, DomainListColumns);
}

bool ProgramSettings::Save(IniFile& ini) const
{
    // Stops at the first failed write: rows already written stay written, and the column layouts
    // are not attempted.
    for (const SettingKey& key : kSchema)
        if (writtenByMainWindow(*this, key) && !writeKey(*this, key, ini))
            return false;
    return SaveListColumns(ini, BookmarkListColumns, BookmarkColumns) &&
           SaveListColumns(ini, DomainListColumns, DomainColumns);
}

LinkDisplay ProgramSettings::linkDisplay() const
{
    return lastChecked<LinkDisplay>({{LinkNormal, LinkDisplay::AllBrowsersAndText},
                                      {LinkChanged, LinkDisplay::ChangedBrowsersAndText},
                                      {LinkText, LinkDisplay::Text}});
}

// At most one flag ends up true, and None clears all three, so linkDisplay gives back what was set
// here.
void ProgramSettings::SetLinkDisplay(LinkDisplay display)
{
    LinkNormal = display == LinkDisplay::AllBrowsersAndText;
    LinkChanged = display == LinkDisplay::ChangedBrowsersAndText;
    LinkText = display == LinkDisplay::Text;
}

// TagIcon is true by default and comes last. A file that sets TAGTEXT to true but has no TAGICON
// key therefore still gives IconsAndText; SetTagDisplay avoids this by setting all three flags.
TagDisplay ProgramSettings::tagDisplay() const
{
    return lastChecked<TagDisplay>({{TagNormal, TagDisplay::SymbolAndText},
                                     {TagText, TagDisplay::Text},
                                     {TagIcon, TagDisplay::IconsAndText}});
}

void ProgramSettings::SetTagDisplay(TagDisplay display)
{
    TagNormal = display == TagDisplay::SymbolAndText;
    TagText = display == TagDisplay::Text;
    TagIcon = display == TagDisplay::IconsAndText;
}

// HintDetails defaults to true, yet a file that only turns DISABLED on gives Disabled, because
// that pair is later in the list.
HintMode ProgramSettings::hintMode() const
{
    return lastChecked<HintMode>({{HintDetails, HintMode::Details},
                                   {HintText, HintMode::Text},
                                   {HintDisabled, HintMode::Disabled}});
}

void ProgramSettings::SetHintMode(HintMode mode)
{
    HintDetails = mode == HintMode::Details;
    HintText = mode == HintMode::Text;
    HintDisabled = mode == HintMode::Disabled;
}

int ProgramSettings::GetAllShortcut() const
{
    // Parsed on each call, as Load accepts any text for this key. The default "Ctrl+Shift+G" gives
    // 0x4000 + 0x2000 + 0x47 = 0x6047.
    return TextToHotKey(GetAllInfo);
}

void ProgramSettings::ApplyToGlobals() const
{
    // Load keeps FontSize within 1 to 72, so a loaded value fits the narrower type.
    FONT_SIZE = static_cast<qint16>(FontSize);
    ::UseBackup = UseBackup;
    MaxBackup = Backup;
    CLOSETOTRAY = CloseToTray;
    SkinName = Skin;
}

// Save reads the fields alone, so changes made in the globals reach the file only if this runs
// first.
void ProgramSettings::TakeFromGlobals()
{
    FontSize = FONT_SIZE;
    // The :: is needed: inside the method the plain name means the member, and the line would
    // assign the field to itself.
    UseBackup = ::UseBackup;
    Backup = MaxBackup;
    CloseToTray = CLOSETOTRAY;
    Skin = SkinName;
}

// The schema's limits do not apply here: a stored FONT/SIZE of 100 comes back as 100, where Load
// would give 8.
int LoadOneOptionInt(const QString& section, const QString& name, int def)
{
    return IniFile(ProgramOptions).ReadInteger(section, name, def);
}

QString LoadOneOptionString(const QString& section, const QString& name, const QString& def)
{
    return IniFile(ProgramOptions).ReadString(section, name, def);
}

bool LoadOneOptionBool(const QString& section, const QString& name, bool def)
{
    return IniFile(ProgramOptions).ReadBool(section, name, def);
}

// Changes the file but no ProgramSettings object. A later Save from an object holding an older
// value overwrites a key the main window owns, such as FONT/SIZE, while STATISTICINFO/LEFT is left
// alone.
bool WriteOneOptionInt(const QString& section, const QString& name, int value)
{
    return IniFile(ProgramOptions).WriteInteger(section, name, value);
}

bool WriteOneOptionString(const QString& section, const QString& name, const QString& value)
{
    return IniFile(ProgramOptions).WriteString(section, name, value);
}

bool WriteOneOptionBool(const QString& section, const QString& name, bool value)
{
    return IniFile(ProgramOptions).WriteBool(section, name, value);
}
