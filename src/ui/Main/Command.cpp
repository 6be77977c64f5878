/*
 * Holds one fixed table that gives each Command a name, a visible text and a keyboard shortcut,
 * the last empty where there is none. Rows are found by position: the numeric value of a Command
 * is the index of its row. Two compile-time checks, one for the number of rows and one for their
 * order, keep that true, so CommandRowOf needs no search. The visible text does not identify a
 * command, as "Find" stands in the rows of both Find and ToolbarFind. BrowserCommand values are
 * outside the table and have their own lookup.
 */
#include "ui/Main/Command.h"

#include <QtGlobal>

namespace {

// clang-format off
constexpr CommandRow kCommands[] = {
    {Command::NewCollection, "aNew", "New", ""},
    {Command::OpenCollection, "aOpen", "Open...", "Ctrl+O"},
    {Command::SaveCollectionAs, "aSaveAs", "Save As...", ""},
    {Command::ImportHTML, "aImportHTML", "HTML - Bookmarks...", ""},
    {Command::ImportURIExplorer, "aImportURIExplorer", "URL - Favorites...", ""},
    {Command::ImportSQLiteFirefox, "aImportSQLiteFirefox", "SQLite - Firefox...", ""},
    {Command::ImportADROpera, "aImportADROpera", "ADR - Opera...", ""},
    {Command::ImportJSONChrome, "aImportJSONChrome", "JSON - Google Chrome...", ""},
    {Command::ExportCollection, "aExportPinvault", "Pinvault...", ""},
    {Command::Exit, "miExit", "Exit", ""},
    {Command::Copy, "aCopy", "Copy", "Ctrl+C"},
    {Command::Paste, "aPaste", "Paste", "Ctrl+V"},
    {Command::EditPanel, "aEdit", "Edit...", ""},
    {Command::Delete, "aDelete", "Delete", ""},
    {Command::Find, "aFind", "Find", "Ctrl+F"},
    {Command::ToolbarFind, "aToolbarSearchButton", "Find", ""},
    {Command::FindSelectedTag, "miFindSelectedTag", "Find selected tag", ""},
    {Command::AllTags, "aAllTags", "All tags", ""},
    {Command::FindSelectedDomain, "miFindSelectedDomain", "Find selected domain", ""},
    {Command::AllDomains, "miAllDomains", "All domains", ""},
    {Command::FindSelected, "aFindSelected", "Find selected", "F3"},
    {Command::GoToBookmarkPosition, "aGoToBookmarkPos", "Go to bookmark position", "F4"},
    {Command::FindDuplicates, "aFindDuplicates", "Duplicates", "Ctrl+D"},
    {Command::FindText, "btSearchText", "Find text", ""},
    {Command::FindTag, "aFindTag", "Find tag", "Ctrl+Shift+T"},
    {Command::FindDomain, "aFindDomain", "Find domain", "Ctrl+Shift+D"},
    {Command::LargeToolbar, "actLargeToolbar", "Large", ""},
    {Command::MediumToolbar, "aMediumToolbar", "Medium", ""},
    {Command::SmallToolbar, "aSmallToolbar", "Small", ""},
    {Command::HideToolbar, "actHideToolbar", "Hide", ""},
    {Command::Skin, "aSkin", "Skin", ""},
    {Command::ShowToolbarCaptions, "aShowToolbarCaption", "Show captions", ""},
    {Command::ShowThumbnails, "actThumbnail", "Thumbnails", "Ctrl+T"},
    {Command::ZoomExtraLarge, "aZoomExtraLarge", "Extra large", "Ctrl+Shift+3"},
    {Command::ZoomLarge, "actZoomLarge", "Large", "Ctrl+Shift+2"},
    {Command::ZoomMedium, "actZoomMedium", "Medium", "Ctrl+Shift+1"},
    {Command::ZoomSmall, "actZoomSmall", "Small", "Ctrl+Shift+0"},
    {Command::LinkAllBrowsersAndText, "actLinkNormal", "All browsers and text", ""},
    {Command::LinkChangedBrowsersAndText, "actChangedBrowser", "Changed browsers and text", ""},
    {Command::LinkText, "actLinkText", "Text", ""},
    {Command::CommentSymbolAndText, "actCommentNormal", "Symbol and text", ""},
    {Command::CommentText, "actCommentText", "Text", ""},
    {Command::TagSymbolAndText, "actTagSymbolAndText", "Symbol and text", ""},
    {Command::TagIconsAndText, "actIconsAndText", "Icons and text", ""},
    {Command::TagText, "actTagText", "Text", ""},
    {Command::HintDetails, "aHintDetails", "Details", ""},
    {Command::HintText, "aHintText", "Text", ""},
    {Command::HintDisable, "aHintDisable", "Disable", ""},
    {Command::Options, "actOptions", "Options", ""},
    {Command::TagCategories, "miTagsCategories", "Tags categories", ""},
    {Command::TagManager, "miTagImageManager", "Tags", "F6"},
    {Command::GetScreenshot, "aGetScreenshot", "Get Screenshot", ""},
    {Command::GetTitle, "aGetTitle", "Get Title", ""},
    {Command::GetDescription, "aGetDescription", "Get Description", ""},
    {Command::GetKeywords, "aGetKeywords", "Get Keywords", ""},
    {Command::GetFavicon, "aGetFavicon", "Get Favicon", ""},
    {Command::CheckLinks, "aCheck", "Check", ""},
    {Command::GetAllInfo, "actGetAll", "Get all", "Ctrl+Shift+G"},
    {Command::StopAllInfo, "actStopAll", "Stop all", ""},
    {Command::WebInfoStatistics, "aInfoStatistic", "Statistics...", ""},
    {Command::ClearUnusedPictures, "miClearUnusedThbFav", "Clear unused thumbnails and favicons", ""},
    {Command::OptimizeDatabase, "miOptimizeDatabase", "Optimize database", ""},
    {Command::SetPassword, "aEncode", "Set password...", ""},
    {Command::RunFavorites, "aRunFavorite", "Run Favorites", "Ctrl+Alt+F"},
    {Command::Help, "aHelp", "Help", "F1"},
    {Command::WebPage, "miWebPage", "Web page...", ""},
    {Command::About, "actAbout", "About", ""},
    {Command::Refresh, "aRefresh", "Refresh", "F5"},
    {Command::AddBookmark, "pmiAddNewBookmark", "Bookmark", "Ins"},
    {Command::AddFolder, "pmiAddNewFolder", "Folder", "Ctrl+Ins"},
    {Command::ExpandAll, "pmiExpandAll", "Expand all", ""},
    {Command::CollapseAll, "pmiCollapseAll", "Collapse all", ""},
    {Command::ProtectFolder, "aFolderPass", "Protect folder", ""},
    {Command::NameToClipboard, "aNameToClipboard", "Name", ""},
    {Command::LinkToClipboard, "aLinkToClipboard", "Link", ""},
    {Command::CommentToClipboard, "aCommentToClipboard", "Comment", ""},
    {Command::TagToClipboard, "aTagToClipboard", "Tag", ""},
    {Command::LoginToClipboard, "aLoginToClipboard", "Login", ""},
    {Command::PasswordToClipboard, "aPassToClipboard", "Password", ""},
    {Command::DefaultBrowser, "aSetDefault", "Default", ""},
    {Command::FindSelectedTagButton, "btFindSelectedTag", "Find selected tag", ""},
    {Command::FindSelectedDomainButton, "btFindSelectedDomain", "Find selected domain", ""},
    {Command::AllDomainsButton, "btAllDomains", "All domains", ""},
    {Command::SearchPortableBrowsers, "aSearchPortableBrowsers", "Search in folder...", ""},
    {Command::SyncToolbarVisible, "aSyncToolbarVisible", "Synchronize", ""},
    {Command::TrayExit, "pmiExit", "Exit", ""},
    {Command::ExportSelected, "aExportSelected", "Export selected...", ""},
    {Command::Color, "aColor", "Color...", ""},
    {Command::Bold, "aBold", "Bold", ""},
    {Command::Favorite, "aFavorite", "Favorites", ""},
    {Command::DeleteDuplicates, "aDeleteDuplicates", "Delete", ""},
    {Command::CheckCopies, "aCheckCopies", "Check copies", ""},
    {Command::AddImageTag, "btAddImageTag", "Add image", ""},
    {Command::DeleteImageTag, "btDeleteImageTag", "Delete", ""},
    {Command::AddTagCategory, "btAddTagCategory", "Add category", ""},
    {Command::AddTag, "btAddTag", "Add tag", ""},
    {Command::DeleteTagCategory, "btDeleteTagCategory", "Delete", ""},
};
// clang-format on

static_assert(std::size(kCommands) == std::size_t(Command::Count));

// Compares the Id of row i with the Command whose value is i. OpenCollection stands in the second
// row, so it must have the value 1; if its row changed places with that of SaveCollectionAs, the
// comparison at i = 1 would fail and the result would be false. Being constexpr, the function can
// run inside the static_assert below, at no cost when the program runs.
constexpr bool InCommandOrder()
{
    // The loop sees only rows that exist: a row missing at the very end would leave the others in
    // order and go unnoticed here. The comparison with Command::Count above covers that case.
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (kCommands[i].Id != Command(i))
            return false;
    return true;
}
// Stops the build when a row is moved or inserted without the same change in the enumeration.
// Together with the count check it means that each value from 0 up to, but not including,
// Command::Count has its own row at that index.
static_assert(InCommandOrder(), "the rows follow the order of Command");

} // namespace

// The span points into the constant table itself, with no copy made. The table lives as long as
// the program, so the caller may keep the span.
std::span<const CommandRow> CommandTable()
{
    return kCommands;
}

// Returns a reference into the table, which stays valid for the whole run. The id must be a real
// command: Command::Count as an index would lie one past the last row.
const CommandRow& CommandRowOf(Command id)
{
    Q_ASSERT(id < Command::Count);
    return kCommands[int(id)];
}

// Browser commands have no row in the table, so their names are chosen here. Each result is a
// string literal, which the caller must not free.
const char* BrowserCommandName(BrowserCommand kind)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // here when BrowserCommand grows.
    switch (kind) {
    case BrowserCommand::Import:
        return "aImportBrowsers";
    case BrowserCommand::ExportToHtml:
        return "aExportToHtml";
    case BrowserCommand::OpenWith:
        return "aOpenWith";
    case BrowserCommand::SetBrowser:
        return "aSetBrowser";
    }
    // Reached only by a value that matches none of the cases; the result is then an empty string
    // and not null.
    return "";
}
