#pragma once

#include <span>

// Every fixed command of the main window. A component asks CommandActions for the action
// of its commands by these identifiers; the design names live only in the table.
enum class Command : int {
    NewCollection,
    OpenCollection,
    SaveCollectionAs,
    ImportHTML,
    ImportURIExplorer,
    ImportSQLiteFirefox,
    ImportADROpera,
    ImportJSONChrome,
    ExportCollection,
    Exit,
    Copy,
    Paste,
    EditPanel,
    Delete,
    Find,
    ToolbarFind,
    FindSelectedTag,
    AllTags,
    FindSelectedDomain,
    AllDomains,
    FindSelected,
    GoToBookmarkPosition,
    FindDuplicates,
    FindText,
    FindTag,
    FindDomain,
    LargeToolbar,
    MediumToolbar,
    SmallToolbar,
    HideToolbar,
    Skin,
    ShowToolbarCaptions,
    ShowThumbnails,
    ZoomExtraLarge,
    ZoomLarge,
    ZoomMedium,
    ZoomSmall,
    LinkAllBrowsersAndText,
    LinkChangedBrowsersAndText,
    LinkText,
    CommentSymbolAndText,
    CommentText,
    TagSymbolAndText,
    TagIconsAndText,
    TagText,
    HintDetails,
    HintText,
    HintDisable,
    Options,
    TagCategories,
    TagManager,
    GetScreenshot,
    GetTitle,
    GetDescription,
    GetKeywords,
    GetFavicon,
    CheckLinks,
    GetAllInfo,
    StopAllInfo,
    WebInfoStatistics,
    ClearUnusedPictures,
    OptimizeDatabase,
    SetPassword,
    RunFavorites,
    Help,
    WebPage,
    About,
    Refresh,
    AddBookmark,
    AddFolder,
    ExpandAll,
    CollapseAll,
    ProtectFolder,
    NameToClipboard,
    LinkToClipboard,
    CommentToClipboard,
    TagToClipboard,
    LoginToClipboard,
    PasswordToClipboard,
    DefaultBrowser,
    FindSelectedTagButton,
    FindSelectedDomainButton,
    AllDomainsButton,
    SearchPortableBrowsers,
    SyncToolbarVisible,
    TrayExit,
    ExportSelected,
    Color,
    Bold,
    Favorite,
    DeleteDuplicates,
    CheckCopies,
    AddImageTag,
    DeleteImageTag,
    AddTagCategory,
    AddTag,
    DeleteTagCategory,
    Count,
    // Stands for a separator in the command lists that build menus and toolbars.
    Separator = Count
};

// One row of the command table: the identifier, the design name (the action's objectName,
// which translation lists, "Options.ini" and the language files key on), the English
// caption (the caption key of the translation lists) and the default shortcut.
struct CommandRow
{
    Command Id;
    const char* ObjectName;
    const char* Caption;
    const char* Shortcut;
};

// The rows in the order of Command.
std::span<const CommandRow> CommandTable();
const CommandRow& CommandRowOf(Command id);

// The commands made once per browser and side ("Import", "Export HTML", "Open with", "Set
// browser"). Their actions are named by the design name of the kind, the browser's id and
// "P" for the portable side, such as "aOpenWith2P".
enum class BrowserCommand : int { Import, ExportToHtml, OpenWith, SetBrowser };

const char* BrowserCommandName(BrowserCommand kind);
