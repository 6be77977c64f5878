/*
 * Holds the translatable phrases of six dialogs as constant tables and hands each out as a span.
 * An entry pairs a name with its English phrase; column and node entries also carry an index,
 * since several of them share one name. The tables are private to this unit, so the functions at
 * the end are the way in. AllFormTranslations calls them and files each list under a form name,
 * which is how ChangeLanguage finds it. Nothing is translated here.
 */
#include "settings/DialogTranslations.h"

#include "settings/TranslationEntries.h"

using namespace TranslationEntries;

namespace {

// clang-format off
constexpr Translation kOptions[] = {
    FormCaption("Options"),
    Caption("gbGeneral", "General"),
    Caption("cbAutoStart", "Start Pinvault when Windows starts"),
    Caption("cbMinimizeOnStart", "Hide Pinvault to the system tray at startup"),
    Caption("cbMinimizeToTrayWhenClose", "Minimize Pinvault to the system tray when closed"),
    Caption("gbLanguage", "Language"),
    Caption("gbRelativePath", "Relative path"),
    Caption("rbAbsolutePath", "Absolute path"),
    Caption("rbRelativePath", "Relative path"),
    Caption("lb1Level", "The program, program bookmarks and the portable browsers should have a common parent "
                        "folder. You can simply copy the parent folder to any place and all the paths will be saved."),
    Caption("gbBackup", "Backup"),
    Caption("cbEnableBackup", "Enable backup"),
    Caption("lbMaxBackupFiles", "Maximum of backup files", ":"),
    Caption("cbFirefoxBackup", "Backup Firefox bookmarks"),
    Caption("cbOperaBackup", "Backup Opera bookmarks"),
    Caption("cbChromeBackup", "Backup Chrome bookmarks"),
    Column("vBrowser", 0, "Default browser"),
    Column("vBrowser", 1, "Parameter"),
    Column("vBrowser", 2, "Browser path"),
    Column("vBrowser", 3, "Bookmarks path"),
    Caption("btFindPortableBrowsers", "Find portable browsers and bookmarks automatically"),
    Caption("gbGetAllCommands", "Web-info functions"),
    Caption("cbThumbnail", "Get Screenshot"),
    Caption("cbTitle", "Get Title"),
    Caption("cbDescription", "Get Description"),
    Caption("cbKeywords", "Get Keywords"),
    Caption("cbFavicon", "Get Favicon"),
    Caption("cbCheck", "Check"),
    Caption("lbGetAllHotkey", "HotKey"),
    Caption("gbStatisticWindow", "Statistic window"),
    Caption("cbStartInfoStatistic", "Show when start getting webpage info"),
    Caption("cbEndInfoStatistic", "Show end result"),
    Caption("gbProxy", "Proxy"),
    Caption("cbUseProxy", "Use proxy"),
    Caption("lbProxyHost", "Host", ":"),
    Caption("lbProxyPort", "Port", ":"),
    Caption("lbProxyUser", "User", ":"),
    Caption("lbProxyPass", "Password", ":"),
    Caption("btImportIEProxy", "Import proxy from Internet Explorer"),
    Node("tvOption", 0, "General"),
    Node("tvOption", 1, "Backup"),
    Node("tvOption", 2, "Browsers"),
    Node("tvOption", 3, "Web-info"),
    Node("tvOption", 4, "Proxy"),
};

// Entries are told apart by their first argument, not by their phrase: the six "Stop" entries
// carry six different names. The ":" and "..." stand in an argument of their own, which leaves the
// phrase itself without punctuation.
constexpr Translation kStatisticInfo[] = {
    FormCaption("Webpage statistics"),
    Caption("lbScreenshot", "Screenshots", ":"),
    Caption("lbTitles", "Titles", ":"),
    Caption("lbDescription", "Descriptions", ":"),
    Caption("lbKeywords", "Keywords", ":"),
    Caption("lbFavicons", "Favicons", ":"),
    Caption("lbChecked", "Checked", ":"),
    Caption("lbTotal", "Total links", ":"),
    Caption("lbSelected", "Selected"),
    Caption("lbUnsuccesfull", "Unsuccessful"),
    Caption("lbOptions", "Options", "..."),
    Caption("btClose", "Close"),
    Caption("aStopScreenshot", "Stop"),
    Caption("aStopTitles", "Stop"),
    Caption("aStopFavicon", "Stop"),
    Caption("aStopCheck", "Stop"),
    Caption("aStopKeywords", "Stop"),
    Caption("aStopDescription", "Stop"),
};

// Names such as "Label1" are keys like the others, however generic they look, and must not be
// tidied up here alone.
constexpr Translation kEditThumbnail[] = {
    FormCaption("Edit thumbnail"),
    Caption("gbOriginal", "Web page screenshot"),
    Caption("gbResult", "Result"),
    Caption("btSaveResult", "Save result"),
    Caption("Label1", "Scale"),
};

// The phrases are data that a reader of the table receives literally, so a change of wording here
// also changes the phrase handed on for translation.
constexpr Translation kFindPortableBrowser[] = {
    FormCaption("Portable browsers options"),
    Caption("gbChooseBrowser", "Select browser to view a found paths"),
    Caption("gbBrowserPath", "Browser path"),
    Caption("gbBookmarkPath", "Bookmarks path"),
    Caption("Button1", "Find"),
};

// "Old password", "Enter password" and "Confirm password" are separate entries, each with its own
// ":".
constexpr Translation kPassword[] = {
    FormCaption("Encoding bookmarks"),
    Caption("lbOldPass", "Old password", ":"),
    Caption("lbEnterPass", "Enter password", ":"),
    Caption("lbConfirmPass", "Confirm password", ":"),
    Caption("btnCancel", "Cancel"),
};

// The version entry holds just the word and its colon; the number itself is not part of the table.
constexpr Translation kAbout[] = {
    FormCaption("About"),
    Caption("lb_version", "version", ":"),
};
// clang-format on

} // namespace

// A new table needs a function like this one and a row in AllFormTranslations; without the row, a
// lookup by form name does not find it.
std::span<const Translation> OptionsTranslations()
{
    // The array turns into a span of its address and length, so an entry added to the table is
    // included without a count to update. The table has static storage, so the span stays valid
    // for the whole run and nothing is copied.
    return kOptions;
}
std::span<const Translation> StatisticInfoTranslations()
{
    return kStatisticInfo;
}
std::span<const Translation> EditThumbnailTranslations()
{
    return kEditThumbnail;
}
std::span<const Translation> FindPortableBrowserTranslations()
{
    return kFindPortableBrowser;
}
std::span<const Translation> PasswordTranslations()
{
    return kPassword;
}
std::span<const Translation> AboutTranslations()
{
    // This span has two elements, the form's caption and the version entry.
    return kAbout;
}
