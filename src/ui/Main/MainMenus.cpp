/*
 * Builds the menu bar and the shared context menu from one static table. The constructor walks the
 * rows and builds those for the menu bar and the context menu; Build then follows the submenu
 * names in their items, so a submenu row is reached only through its parent. Each menu made is
 * entered in a hash under its objectName, which is how the rest of the window finds it. The items
 * are the command table's own actions, so a command looks and behaves alike in every menu that
 * holds it.
 */
#include "ui/Main/MainMenus.h"

#include "ui/Main/CommandActions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <span>

namespace {

// An item of a menu: a command (Command::Separator for a line), or the submenu of the row
// of that name, which opens at this place.
struct MenuItem
{
    // Both constructors are implicit on purpose, so that a row of the table can mix command ids
    // and submenu names in one brace list.
    constexpr MenuItem(Command id) : Id(id) {}
    // Id keeps its default, Separator, for a submenu item. Whoever reads an item must therefore
    // test Submenu first.
    constexpr MenuItem(const char* submenu) : Submenu(submenu) {}
    Command Id = Command::Separator;
    const char* Submenu = nullptr;
};

// Tells the constructor of MainMenus what to do with a row: MenuBar and Context rows are built by
// its loop, Submenu rows are passed over there.
enum class MenuPlace
{
    MenuBar,
    Context,
    Submenu
};

// One menu: where it hangs, its objectName, its caption and its items top to bottom.
struct MenuRow
{
    MenuPlace Place;
    const char* Name;
    const char* Caption;
    // The list does not own its items. They stay alive because the table initialized with them is
    // static.
    std::initializer_list<MenuItem> Items;
};

// The span points into a static array, so it and the references taken from it stay valid after the
// call.
std::span<const MenuRow> menuTable()
{
    using enum Command;
    using enum MenuPlace;
    // The menu bar's menus follow one another in the order of their rows; a submenu opens
    // where the items of its parent name it.
    // clang-format off
    static const MenuRow rows[] = {
        {MenuBar, "mnFile", "File", {NewCollection, OpenCollection, SaveCollectionAs, Separator, "miImport",
                                     "miExportHTML", Separator, Exit}},
        {Submenu, "miImport", "Import", {ImportHTML, ImportURIExplorer, ImportSQLiteFirefox, ImportADROpera,
                                         ImportJSONChrome}},
        // The browsers' sections follow the line.
        {Submenu, "miExportHTML", "Export HTML", {ExportCollection, Separator}},
        {MenuBar, "mnEdit", "Edit", {Copy, Paste, Separator, EditPanel, Delete}},
        {MenuBar, "mnSearch", "Search", {Find, Separator, FindTag, FindSelectedTag, AllTags, Separator, FindDomain,
                                         FindSelectedDomain, AllDomains, Separator, FindSelected,
                                         GoToBookmarkPosition, FindDuplicates, Separator, SearchPortableBrowsers}},
        {MenuBar, "mnView", "View", {"miToolbar", ShowThumbnails, "miZoom", "miHint", "miLink", "miComment",
                                     "miTag"}},
        {Submenu, "miToolbar", "Toolbars", {LargeToolbar, MediumToolbar, SmallToolbar, HideToolbar, Separator,
                                            "miSkin", ShowToolbarCaptions, SyncToolbarVisible}},
        {Submenu, "miSkin", "Skin", {}},
        {Submenu, "miZoom", "Zoom", {ZoomExtraLarge, ZoomLarge, ZoomMedium, ZoomSmall}},
        {Submenu, "miHint", "Hint", {HintDetails, HintText, HintDisable}},
        {Submenu, "miLink", "Link", {LinkAllBrowsersAndText, LinkChangedBrowsersAndText, LinkText}},
        {Submenu, "miComment", "Comment", {CommentSymbolAndText, CommentText}},
        {Submenu, "miTag", "Tag", {TagSymbolAndText, TagIconsAndText, TagText}},
        {MenuBar, "mnTools", "Tools", {Options, Separator, TagCategories, TagManager, Separator, "miGetinfo",
                                       WebInfoStatistics, Separator, ClearUnusedPictures, OptimizeDatabase,
                                       Separator, SetPassword, RunFavorites}},
        {Submenu, "miGetinfo", "Get web page info", {GetScreenshot, GetTitle, GetDescription, GetKeywords,
                                                     GetFavicon, CheckLinks, Separator, GetAllInfo, StopAllInfo}},
        {MenuBar, "mnHelp", "Help", {Help, WebPage, Separator, About}},
        {Context, "pmCategory", "", {Refresh, "pmiOpenWith", GoToBookmarkPosition, Separator, "pmiAddNew",
                                     ExpandAll, CollapseAll, Separator, ProtectFolder, Separator,
                                     "pmiCopytoclipboard", Copy, Paste, ExportSelected, Separator, "pmiGetInfo",
                                     "pmiSetBrowser", Separator, Color, Bold, Favorite, Separator, EditPanel,
                                     Delete}},
        {Submenu, "pmiOpenWith", "Open with", {}},
        {Submenu, "pmiAddNew", "Add new", {AddBookmark, AddFolder}},
        {Submenu, "pmiCopytoclipboard", "Copy to clipboard", {NameToClipboard, LinkToClipboard,
                                                              CommentToClipboard, TagToClipboard,
                                                              LoginToClipboard, PasswordToClipboard}},
        {Submenu, "pmiGetInfo", "Get web page info", {GetScreenshot, GetTitle, GetDescription, GetKeywords,
                                                      GetFavicon, CheckLinks, Separator, GetAllInfo,
                                                      StopAllInfo}},
        {Submenu, "pmiSetBrowser", "Set browser", {DefaultBrowser}},
    };
    // clang-format on
    return rows;
}

// Finds a row by comparing the text, as equal literals need not share an address. `name` must be
// the name of a row, since the result is dereferenced at once; a new submenu item in the table
// therefore needs its row too.
const MenuRow& menuRow(const char* name)
{
    const std::span<const MenuRow> rows = menuTable();
    return *std::find_if(rows.begin(), rows.end(),
                         [name](const MenuRow& row) { return std::strcmp(row.Name, name) == 0; });
}

} // namespace

MainMenus::MainMenus(QMainWindow* window, const CommandActions& commands)
    : QObject(window), fCommands(commands)
{
    // addMenu appends, so the order of the rows becomes the order in the menu bar. pmCategory gets
    // its value in this loop, from the table's single Context row.
    for (const MenuRow& row : menuTable()) {
        if (row.Place == MenuPlace::MenuBar)
            window->menuBar()->addMenu(Build(row.Name, window->menuBar()));
        else if (row.Place == MenuPlace::Context)
            pmCategory = Build(row.Name, window);
    }
    // The hint styles are kept, but their menu is not shown.
    Menu(QStringLiteral("miHint"))->menuAction()->setVisible(false);
    // Offered once the commands follow a focused bookmark.
    Menu(QStringLiteral("pmiOpenWith"))->setEnabled(false);
}

// Works recursively: building "mnView" meets the item "miToolbar" and builds it, which in turn
// meets "miSkin". The recursion ends because no row names itself or one of its parents.
QMenu* MainMenus::Build(const char* name, QWidget* parent)
{
    const MenuRow& row = menuRow(name);
    auto* menu = new QMenu(QString::fromUtf8(row.Caption), parent);
    menu->setObjectName(QString::fromLatin1(row.Name));
    // A second menu with the same name would replace the first in the hash. That is why the web
    // page info menu has two rows, "miGetinfo" for the menu bar and "pmiGetInfo" for the context
    // menu.
    fMenus.insert(menu->objectName(), menu);
    // One signal is passed on as the other for submenus as well, so opening a nested menu brings
    // the commands up to date again.
    connect(menu, &QMenu::aboutToShow, this, &MainMenus::aboutToShowMenu);
    for (const MenuItem& item : row.Items) {
        // Tested before the separator, because a submenu item also carries the id Separator.
        if (item.Submenu)
            menu->addMenu(Build(item.Submenu, menu));
        else if (item.Id == Command::Separator)
            menu->addSeparator();
        else
            menu->addAction(fCommands[item.Id]);
    }
    return menu;
}

// Called after the constructor, as it needs pmCategory. The menu must already have its objectName,
// and it stays with its owner, since insertMenu does not take it over.
void MainMenus::InsertContextSubmenu(QMenu* menu, int position)
{
    fMenus.insert(menu->objectName(), menu);
    // Position 1 puts the menu between "Refresh" and "Open with". For a position past the end
    // value() returns null, and insertMenu then appends.
    pmCategory->insertMenu(pmCategory->actions().value(position), menu);
}
