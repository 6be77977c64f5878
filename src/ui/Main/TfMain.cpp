/*
 * Builds the main window and joins its parts: named actions come first, then the menus, toolbars,
 * views, docks, status bar and tray icon that use them, then the command groups, the collection,
 * the skin and the texts. The tree component vPVCategory and the list component elBookmarks hold
 * the state; ConnectViews mirrors the tree's focus, selection and expansion into its Qt view and
 * back, with fSyncingSelection stopping the echo of focus and selection. Focus and selection
 * changes lead to UpdateActions, which works out anew which commands may run. Closing passes
 * through closeEvent, FormCloseQuery and FormClose, and FormDestroy later frees the helpers in an
 * order that keeps what they depend on alive.
 */
#include "ui/Main/TfMain.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/VirtualTree.h"
#include "platform/Shell.h"
#include "search/BookmarkSearch.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/Proxy.h"
#include "settings/Translation.h"
#include "settings/WebPageInfo.h"
#include "search/SearchHistory.h"
#include "store/PVPB.h"
#include "ui/Main/TBookmarkListDelegate.h"
#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TBookmarkListView.h"
#include "ui/Main/TBookmarkThumbnailView.h"
#include "ui/Main/TCategoryTreeDelegate.h"
#include "ui/Main/TCategoryTreeModel.h"
#include "ui/Main/TEditPanel.h"
#include "ui/Main/TStatusActivityPanel.h"
#include "ui/Password/TPasswordCommands.h"
#include "ui/PleaseWait/TfPleaseWait.h"
#include "ui/WebInfo/TfStatisticInfo.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSessionManager>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// The one main window, for code that has no pointer of its own to it. It is set before FormCreate
// runs and cleared after FormDestroy has returned, so both can rely on it.
TfMain* fMain = nullptr;

// The pictures live in a static library, whose resources are not registered by themselves.
static void InitResources()
{
    // The macro declares a function at the place where it stands and cannot be used inside a
    // namespace, so this helper has to stay at global scope, outside the unnamed namespace below.
    Q_INIT_RESOURCE(pinvault);
}

namespace {

// Size codes carried by the four toolbar size actions.
constexpr int kHide = 0, kSmall = 1, kMedium = 2, kLarge = 3;

} // namespace

// Everything FormCreate may need is set before it is called: the global pointer, the two hooks
// that run dialogs and menus, and the resources from which the icons are loaded.
TfMain::TfMain(QWidget* parent) : QMainWindow(parent), Timer1(this)
{
    fMain = this;
    setObjectName(QStringLiteral("fMain"));
    // Dialogs and menus run through these two members, so a caller can put something else in their
    // place. They need a value before FormCreate, because opening the collection there may already
    // have to ask for a password.
    ExecDialog = [](QDialog* dialog) { return dialog->exec(); };
    ExecMenu = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
    InitResources();
    FormCreate();
}

// FormDestroy runs in the body, while the child widgets and the tree still exist. QObject deletes
// the children afterwards, when the helpers that point at them are gone.
TfMain::~TfMain()
{
    FormDestroy();
    fMain = nullptr;
}

// Makes one command, owned by the window and filed in fActions under its name, the key by which
// menus, toolbars and the command groups find it again. With `built` false the action also goes
// into fNotBuilt, and UpdateActions keeps it disabled until SetBuilt takes it out.
QAction* TfMain::makeAction(const QString& name, const QString& caption, const QString& shortcut, bool built)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // A command whose feature is not there yet stays visible but disabled.
    if (!built) {
        fNotBuilt.insert(action);
        action->setEnabled(false);
    }
    fActions.insert(name, action);
    // Adding the action to the window itself keeps its shortcut working for the whole window, even
    // when no menu or visible toolbar holds the action.
    addAction(action);
    return action;
}

// Has to run before CreateMenus and CreateToolbars, which look the actions up by name. Commands
// connected here are handled by the window itself; the rest get their handlers later, from
// FormCreate and the Wire methods it calls.
void TfMain::CreateActions()
{
    // File
    makeAction(QStringLiteral("aNew"), QStringLiteral("New"));
    makeAction(QStringLiteral("aOpen"), QStringLiteral("Open..."), QStringLiteral("Ctrl+O"));
    makeAction(QStringLiteral("aSaveAs"), QStringLiteral("Save As..."));
    makeAction(QStringLiteral("aImportHTML"), QStringLiteral("HTML - Bookmarks..."));
    makeAction(QStringLiteral("aImportURIExplorer"), QStringLiteral("URL - Favorites..."));
    makeAction(QStringLiteral("aImportSQLiteFirefox"), QStringLiteral("SQLite - Firefox..."));
    makeAction(QStringLiteral("aImportADROpera"), QStringLiteral("ADR - Opera..."));
    makeAction(QStringLiteral("aImportJSONChrome"), QStringLiteral("JSON - Google Chrome..."));
    makeAction(QStringLiteral("aExportPinvault"), QStringLiteral("Pinvault..."));
    connect(makeAction(QStringLiteral("miExit"), QStringLiteral("Exit"), QString(), true),
            &QAction::triggered, this, &TfMain::miExitClick);
    // Edit
    makeAction(QStringLiteral("aCopy"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C"));
    makeAction(QStringLiteral("aPaste"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V"));
    makeAction(QStringLiteral("aEdit"), QStringLiteral("Edit..."));
    makeAction(QStringLiteral("aDelete"), QStringLiteral("Delete"));
    // Search
    makeAction(QStringLiteral("aFind"), QStringLiteral("Find"), QStringLiteral("Ctrl+F"));
    makeAction(QStringLiteral("aToolbarSearchButton"), QStringLiteral("Find"));
    makeAction(QStringLiteral("miFindSelectedTag"), QStringLiteral("Find selected tag"));
    makeAction(QStringLiteral("aAllTags"), QStringLiteral("All tags"));
    makeAction(QStringLiteral("miFindSelectedDomain"), QStringLiteral("Find selected domain"));
    makeAction(QStringLiteral("miAllDomains"), QStringLiteral("All domains"));
    makeAction(QStringLiteral("aFindSelected"), QStringLiteral("Find selected"), QStringLiteral("F3"));
    makeAction(QStringLiteral("aGoToBookmarkPos"), QStringLiteral("Go to bookmark position"),
               QStringLiteral("F4"));
    makeAction(QStringLiteral("aFindDuplicates"), QStringLiteral("Duplicates"), QStringLiteral("Ctrl+D"));
    makeAction(QStringLiteral("btSearchText"), QStringLiteral("Find text"));
    // One key may trigger one command only, so the search-bar buttons that share a key
    // with these two keep it on the action.
    makeAction(QStringLiteral("aFindTag"), QStringLiteral("Find tag"), QStringLiteral("Ctrl+Shift+T"));
    makeAction(QStringLiteral("aFindDomain"), QStringLiteral("Find domain"), QStringLiteral("Ctrl+Shift+D"));
    // View
    agToolbarSize = new QActionGroup(this);
    // The code is stored as the action's data, and ToolbarSize reads it back from whichever action
    // of the group is checked. The checked action is thus the one place where the current size is
    // kept.
    const struct
    {
        const char* name;
        const char* caption;
        int code;
    } sizes[] = {{"actLargeToolbar", "Large", kLarge},
                 {"aMediumToolbar", "Medium", kMedium},
                 {"aSmallToolbar", "Small", kSmall},
                 {"actHideToolbar", "Hide", kHide}};
    for (const auto& s : sizes) {
        QAction* a = makeAction(QString::fromLatin1(s.name), QString::fromLatin1(s.caption), QString(), true);
        a->setCheckable(true);
        a->setData(s.code);
        agToolbarSize->addAction(a);
        // `triggered` comes from a click or a shortcut and not from setChecked. The default set
        // just after this loop therefore does not call actLargeToolbarExecute, which would use
        // tbMain before CreateToolbars has made it.
        connect(a, &QAction::triggered, this, [this, a]() { actLargeToolbarExecute(a); });
    }
    Action(QStringLiteral("actLargeToolbar"))->setChecked(true);
    makeAction(QStringLiteral("aSkin"), QStringLiteral("Skin"), QString(), true);
    QAction* captions =
        makeAction(QStringLiteral("aShowToolbarCaption"), QStringLiteral("Show captions"), QString(), true);
    captions->setCheckable(true);
    connect(captions, &QAction::triggered, this, &TfMain::aShowToolbarCaptionExecute);
    makeAction(QStringLiteral("actThumbnail"), QStringLiteral("Thumbnails"), QStringLiteral("Ctrl+T"))
        ->setCheckable(true);
    makeAction(QStringLiteral("aZoomExtraLarge"), QStringLiteral("Extra large"),
               QStringLiteral("Ctrl+Shift+3"));
    makeAction(QStringLiteral("actZoomLarge"), QStringLiteral("Large"), QStringLiteral("Ctrl+Shift+2"));
    makeAction(QStringLiteral("actZoomMedium"), QStringLiteral("Medium"), QStringLiteral("Ctrl+Shift+1"));
    makeAction(QStringLiteral("actZoomSmall"), QStringLiteral("Small"), QStringLiteral("Ctrl+Shift+0"));
    makeAction(QStringLiteral("actLinkNormal"), QStringLiteral("All browsers and text"));
    makeAction(QStringLiteral("actChangedBrowser"), QStringLiteral("Changed browsers and text"));
    makeAction(QStringLiteral("actLinkText"), QStringLiteral("Text"));
    makeAction(QStringLiteral("actCommentNormal"), QStringLiteral("Symbol and text"));
    makeAction(QStringLiteral("actCommentText"), QStringLiteral("Text"));
    makeAction(QStringLiteral("actTagSymbolAndText"), QStringLiteral("Symbol and text"));
    makeAction(QStringLiteral("actIconsAndText"), QStringLiteral("Icons and text"));
    makeAction(QStringLiteral("actTagText"), QStringLiteral("Text"));
    makeAction(QStringLiteral("aHintDetails"), QStringLiteral("Details"));
    makeAction(QStringLiteral("aHintText"), QStringLiteral("Text"));
    makeAction(QStringLiteral("aHintDisable"), QStringLiteral("Disable"));
    // Each display style is one of its group.
    for (const auto& group : {QStringList{"aZoomExtraLarge", "actZoomLarge", "actZoomMedium", "actZoomSmall"},
                              QStringList{"actLinkNormal", "actChangedBrowser", "actLinkText"},
                              QStringList{"actCommentNormal", "actCommentText"},
                              QStringList{"actTagSymbolAndText", "actIconsAndText", "actTagText"},
                              QStringList{"aHintDetails", "aHintText", "aHintDisable"}}) {
        // An action group is exclusive by default, so checking one style unchecks the others of
        // its list. The lookups below are used without a null check: a name added to these lists
        // must already have been made above.
        auto* actionGroup = new QActionGroup(this);
        for (const QString& name : group) {
            Action(name)->setCheckable(true);
            actionGroup->addAction(Action(name));
        }
    }
    // Tools
    makeAction(QStringLiteral("actOptions"), QStringLiteral("Options"));
    makeAction(QStringLiteral("miTagsCategories"), QStringLiteral("Tags categories"));
    makeAction(QStringLiteral("miTagImageManager"), QStringLiteral("Tags"), QStringLiteral("F6"));
    makeAction(QStringLiteral("aGetScreenshot"), QStringLiteral("Get Screenshot"));
    makeAction(QStringLiteral("aGetTitle"), QStringLiteral("Get Title"));
    makeAction(QStringLiteral("aGetDescription"), QStringLiteral("Get Description"));
    makeAction(QStringLiteral("aGetKeywords"), QStringLiteral("Get Keywords"));
    makeAction(QStringLiteral("aGetFavicon"), QStringLiteral("Get Favicon"));
    makeAction(QStringLiteral("aCheck"), QStringLiteral("Check"));
    makeAction(QStringLiteral("actGetAll"), QStringLiteral("Get all"), QStringLiteral("Ctrl+Shift+G"));
    makeAction(QStringLiteral("actStopAll"), QStringLiteral("Stop all"));
    makeAction(QStringLiteral("aInfoStatistic"), QStringLiteral("Statistics..."));
    makeAction(QStringLiteral("miClearUnusedThbFav"), QStringLiteral("Clear unused thumbnails and favicons"));
    makeAction(QStringLiteral("miOptimizeDatabase"), QStringLiteral("Optimize database"));
    makeAction(QStringLiteral("aEncode"), QStringLiteral("Set password..."), QString(), true);
    makeAction(QStringLiteral("aRunFavorite"), QStringLiteral("Run Favorites"), QStringLiteral("Ctrl+Alt+F"));
    // Help
    connect(makeAction(QStringLiteral("aHelp"), QStringLiteral("Help"), QStringLiteral("F1"), true),
            &QAction::triggered, this, &TfMain::aHelpExecute);
    connect(makeAction(QStringLiteral("miWebPage"), QStringLiteral("Web page..."), QString(), true),
            &QAction::triggered, this, &TfMain::miWebPageClick);
    connect(makeAction(QStringLiteral("actAbout"), QStringLiteral("About"), QString(), true),
            &QAction::triggered, this, &TfMain::actAboutExecute);
    // Context menu of the tree and the list
    makeAction(QStringLiteral("aRefresh"), QStringLiteral("Refresh"), QStringLiteral("F5"));
    makeAction(QStringLiteral("pmiAddNewBookmark"), QStringLiteral("Bookmark"), QStringLiteral("Ins"));
    makeAction(QStringLiteral("pmiAddNewFolder"), QStringLiteral("Folder"), QStringLiteral("Ctrl+Ins"));
    makeAction(QStringLiteral("pmiExpandAll"), QStringLiteral("Expand all"));
    makeAction(QStringLiteral("pmiCollapseAll"), QStringLiteral("Collapse all"));
    makeAction(QStringLiteral("aFolderPass"), QStringLiteral("Protect folder"), QString(), true)
        ->setCheckable(true);
    makeAction(QStringLiteral("aNameToClipboard"), QStringLiteral("Name"));
    makeAction(QStringLiteral("aLinkToClipboard"), QStringLiteral("Link"));
    makeAction(QStringLiteral("aCommentToClipboard"), QStringLiteral("Comment"));
    makeAction(QStringLiteral("aTagToClipboard"), QStringLiteral("Tag"));
    makeAction(QStringLiteral("aLoginToClipboard"), QStringLiteral("Login"));
    makeAction(QStringLiteral("aPassToClipboard"), QStringLiteral("Password"));
    makeAction(QStringLiteral("aSetDefault"), QStringLiteral("Default"));
    // The search bar's buttons beside the Search menu's items of the same commands.
    makeAction(QStringLiteral("btFindSelectedTag"), QStringLiteral("Find selected tag"));
    makeAction(QStringLiteral("btFindSelectedDomain"), QStringLiteral("Find selected domain"));
    makeAction(QStringLiteral("btAllDomains"), QStringLiteral("All domains"));
    makeAction(QStringLiteral("aSearchPortableBrowsers"), QStringLiteral("Search in folder..."));
    makeAction(QStringLiteral("aSyncToolbarVisible"), QStringLiteral("Synchronize"));
    connect(makeAction(QStringLiteral("pmiExit"), QStringLiteral("Exit"), QString(), true),
            &QAction::triggered, this, &TfMain::miExitClick);
    makeAction(QStringLiteral("aExportSelected"), QStringLiteral("Export selected..."));
    makeAction(QStringLiteral("aColor"), QStringLiteral("Color..."));
    makeAction(QStringLiteral("aBold"), QStringLiteral("Bold"));
    makeAction(QStringLiteral("aFavorite"), QStringLiteral("Favorites"));
}

// Needs the actions to exist, and has to run before CreateToolbars, which hangs the miGetinfo menu
// on a button. The same QAction may stand in several menus, such as aGoToBookmarkPos in Search and
// in the context menu, so its text, shortcut and enabled state are shared.
void TfMain::CreateMenus()
{
    // Makes a menu below `parent`, or in the menu bar when `parent` is null, and files it in
    // fMenus for Menu(name). Action states are worked out again each time such a menu is about to
    // show, so it does not open with outdated ones.
    auto menu = [this](QMenu* parent, const QString& name, const QString& title) {
        QMenu* m = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
        m->setObjectName(name);
        fMenus.insert(name, m);
        connect(m, &QMenu::aboutToShow, this, &TfMain::UpdateActions);
        return m;
    };
    // Fills a menu from action names, with "-" standing for a separator: {"aNew", "aOpen",
    // "aSaveAs", "-"} gives three commands and a line. An unknown name ends the program through
    // qFatal, so a misspelt entry shows at the first start and not as a silently absent command.
    auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (QByteArray(n) == "-")
                m->addSeparator();
            else if (QAction* a = Action(QString::fromLatin1(n)))
                m->addAction(a);
            else
                qFatal("no action %s", n);
        }
    };
    QMenu* file = menu(nullptr, QStringLiteral("mnFile"), QStringLiteral("File"));
    add(file, {"aNew", "aOpen", "aSaveAs", "-"});
    QMenu* import = menu(file, QStringLiteral("miImport"), QStringLiteral("Import"));
    add(import, {"aImportHTML", "aImportURIExplorer", "aImportSQLiteFirefox", "aImportADROpera",
                 "aImportJSONChrome"});
    QMenu* exportHtml = menu(file, QStringLiteral("miExportHTML"), QStringLiteral("Export HTML"));
    add(exportHtml, {"aExportPinvault", "-"}); // the browsers' sections follow
    add(file, {"-", "miExit"});

    QMenu* edit = menu(nullptr, QStringLiteral("mnEdit"), QStringLiteral("Edit"));
    add(edit, {"aCopy", "aPaste", "-", "aEdit", "aDelete"});

    QMenu* search = menu(nullptr, QStringLiteral("mnSearch"), QStringLiteral("Search"));
    add(search, {"aFind", "-", "aFindTag", "miFindSelectedTag", "aAllTags", "-", "aFindDomain",
                 "miFindSelectedDomain", "miAllDomains", "-", "aFindSelected", "aGoToBookmarkPos",
                 "aFindDuplicates", "-", "aSearchPortableBrowsers"});

    QMenu* view = menu(nullptr, QStringLiteral("mnView"), QStringLiteral("View"));
    QMenu* toolbars = menu(view, QStringLiteral("miToolbar"), QStringLiteral("Toolbars"));
    add(toolbars, {"actLargeToolbar", "aMediumToolbar", "aSmallToolbar", "actHideToolbar", "-"});
    QMenu* skin = menu(toolbars, QStringLiteral("miSkin"), QStringLiteral("Skin"));
    // The action and the menu entry are two separate objects that lead to the same submenu, which
    // is why aSkinUpdate has to enable or disable both.
    Action(QStringLiteral("aSkin"))->setMenu(skin);
    // Still empty here: SkinsLoad fills the group and the menu once the skin folder is there.
    // Creating the submenu at this point fixes its place between the separator and the caption
    // switch.
    agSkins = new QActionGroup(this);
    add(toolbars, {"aShowToolbarCaption", "aSyncToolbarVisible"});
    add(view, {"actThumbnail"});
    QMenu* zoom = menu(view, QStringLiteral("miZoom"), QStringLiteral("Zoom"));
    add(zoom, {"aZoomExtraLarge", "actZoomLarge", "actZoomMedium", "actZoomSmall"});
    // The hint styles are kept, but their menu is not shown.
    QMenu* hint = menu(view, QStringLiteral("miHint"), QStringLiteral("Hint"));
    add(hint, {"aHintDetails", "aHintText", "aHintDisable"});
    hint->menuAction()->setVisible(false);
    add(menu(view, QStringLiteral("miLink"), QStringLiteral("Link")),
        {"actLinkNormal", "actChangedBrowser", "actLinkText"});
    add(menu(view, QStringLiteral("miComment"), QStringLiteral("Comment")),
        {"actCommentNormal", "actCommentText"});
    add(menu(view, QStringLiteral("miTag"), QStringLiteral("Tag")),
        {"actTagSymbolAndText", "actIconsAndText", "actTagText"});

    QMenu* tools = menu(nullptr, QStringLiteral("mnTools"), QStringLiteral("Tools"));
    add(tools, {"actOptions", "-", "miTagsCategories", "miTagImageManager", "-"});
    QMenu* webInfo = menu(tools, QStringLiteral("miGetinfo"), QStringLiteral("Get web page info"));
    add(webInfo, {"aGetScreenshot", "aGetTitle", "aGetDescription", "aGetKeywords", "aGetFavicon", "aCheck",
                  "-", "actGetAll", "actStopAll"});
    add(tools,
        {"aInfoStatistic", "-", "miClearUnusedThbFav", "miOptimizeDatabase", "-", "aEncode", "aRunFavorite"});

    QMenu* help = menu(nullptr, QStringLiteral("mnHelp"), QStringLiteral("Help"));
    add(help, {"aHelp", "miWebPage", "-", "actAbout"});

    // Context menu shared by the tree and the list.
    pmCategory = new QMenu(this);
    pmCategory->setObjectName(QStringLiteral("pmCategory"));
    // This menu is made directly and not through the helper above, so it needs its own connection
    // to refresh the action states before it opens. It is also absent from fMenus and is reached
    // through pmCategory.
    connect(pmCategory, &QMenu::aboutToShow, this, &TfMain::UpdateActions);
    add(pmCategory, {"aRefresh"});
    QMenu* openWith = menu(pmCategory, QStringLiteral("pmiOpenWith"), QStringLiteral("Open with"));
    // The submenu has no entries at this point, so it starts disabled instead of opening empty.
    openWith->setEnabled(false);
    add(pmCategory, {"aGoToBookmarkPos", "-"});
    add(menu(pmCategory, QStringLiteral("pmiAddNew"), QStringLiteral("Add new")),
        {"pmiAddNewBookmark", "pmiAddNewFolder"});
    add(pmCategory, {"pmiExpandAll", "pmiCollapseAll", "-", "aFolderPass", "-"});
    add(menu(pmCategory, QStringLiteral("pmiCopytoclipboard"), QStringLiteral("Copy to clipboard")),
        {"aNameToClipboard", "aLinkToClipboard", "aCommentToClipboard", "aTagToClipboard",
         "aLoginToClipboard", "aPassToClipboard"});
    add(pmCategory, {"aCopy", "aPaste", "aExportSelected", "-"});
    add(menu(pmCategory, QStringLiteral("pmiGetInfo"), QStringLiteral("Get web page info")),
        {"aGetScreenshot", "aGetTitle", "aGetDescription", "aGetKeywords", "aGetFavicon", "aCheck", "-",
         "actGetAll", "actStopAll"});
    add(menu(pmCategory, QStringLiteral("pmiSetBrowser"), QStringLiteral("Set browser")), {"aSetDefault"});
    add(pmCategory, {"-", "aColor", "aBold", "aFavorite", "-", "aEdit", "aDelete"});
}

// Uses actions and the miGetinfo menu, so it comes after CreateActions and CreateMenus. The main
// bar and the three search bars are separate, so each can be shown, hidden or moved by itself.
void TfMain::CreateToolbars()
{
    tbMain = addToolBar(QStringLiteral("Toolbar"));
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(true);
    tbMain->addAction(Action(QStringLiteral("aOpen")));
    tbMain->addAction(Action(QStringLiteral("aSaveAs")));
    tbMain->addAction(Action(QStringLiteral("aToolbarSearchButton")));
    tbMain->addAction(Action(QStringLiteral("aEdit")));
    tbGetInfo = new QToolButton(tbMain);
    tbGetInfo->setObjectName(QStringLiteral("tbGetInfo"));
    tbGetInfo->setDefaultAction(Action(QStringLiteral("actGetAll")));
    tbGetInfo->setMenu(Menu(QStringLiteral("miGetinfo")));
    // With this mode the button has two parts: a click on its face runs actGetAll, while the arrow
    // beside it opens the menu with the single commands.
    tbGetInfo->setPopupMode(QToolButton::MenuButtonPopup);
    tbMain->addWidget(tbGetInfo);
    tbMain->addAction(Action(QStringLiteral("aEncode")));
    tbMain->addAction(Action(QStringLiteral("aRunFavorite")));

    // The break starts a new row, so the search bars appear below the main bar and not squeezed in
    // beside it.
    addToolBarBreak();
    tbSearchText = addToolBar(QStringLiteral("Search text"));
    tbSearchText->setObjectName(QStringLiteral("tbSearchText"));
    cbSearchText = new QComboBox(tbSearchText);
    cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
    cbSearchText->setEditable(true);
    cbSearchText->setMinimumWidth(200);
    tbSearchText->addWidget(cbSearchText);
    tbSearchText->addAction(Action(QStringLiteral("btSearchText")));
    tbSearchText->addAction(Action(QStringLiteral("aFindDuplicates")));

    tbSearchTag = addToolBar(QStringLiteral("Search tag"));
    tbSearchTag->setObjectName(QStringLiteral("tbSearchTag"));
    edTagSearch = new QLineEdit(tbSearchTag);
    edTagSearch->setObjectName(QStringLiteral("edTagSearch"));
    tbSearchTag->addWidget(edTagSearch);
    tbSearchTag->addAction(Action(QStringLiteral("aFindTag")));
    tbSearchTag->addAction(Action(QStringLiteral("btFindSelectedTag")));
    tbSearchTag->addAction(Action(QStringLiteral("aAllTags")));

    tbSearchDomain = addToolBar(QStringLiteral("Search domain"));
    tbSearchDomain->setObjectName(QStringLiteral("tbSearchDomain"));
    edDomainSearch = new QLineEdit(tbSearchDomain);
    edDomainSearch->setObjectName(QStringLiteral("edDomainSearch"));
    tbSearchDomain->addWidget(edDomainSearch);
    tbSearchDomain->addAction(Action(QStringLiteral("aFindDomain")));
    tbSearchDomain->addAction(Action(QStringLiteral("btFindSelectedDomain")));
    tbSearchDomain->addAction(Action(QStringLiteral("btAllDomains")));
    for (QToolBar* bar : {tbSearchText, tbSearchTag, tbSearchDomain})
        bar->setVisible(false); // the search bar appears with Find
}

// Builds the folder tree on the left and, on the right, a stack with the list and the thumbnails
// of the same bookmarks. Both models must exist already, as FormCreate sees to.
void TfMain::CreateCentre()
{
    spCenter = new QSplitter(Qt::Horizontal, this);
    spCenter->setObjectName(QStringLiteral("spCenter"));
    vPVCategoryView = new TCategoryTreeView(spCenter);
    vPVCategoryView->setObjectName(QStringLiteral("vPVCategory"));
    vPVCategoryView->setHeaderHidden(true);
    vPVCategoryView->setUniformRowHeights(true);
    vPVCategoryView->setModel(fCategoryModel);
    // A view does not take ownership of its delegate, so the delegate gets the view as its parent
    // and is deleted together with it. The same holds for the list's delegate below.
    vPVCategoryView->setItemDelegate(new TCategoryTreeDelegate(fCategoryModel, vPVCategoryView));
    vPVCategoryView->setContextMenuPolicy(Qt::CustomContextMenu);
    elBookmarksStack = new QStackedWidget(spCenter);
    elBookmarksStack->setObjectName(QStringLiteral("elBookmarksStack"));
    elBookmarksView = new TBookmarkListView(elBookmarksStack);
    elBookmarksView->setObjectName(QStringLiteral("elBookmarks"));
    elBookmarksView->setRootIsDecorated(false);
    elBookmarksView->setUniformRowHeights(true);
    elBookmarksView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    elBookmarksView->setSelectionBehavior(QAbstractItemView::SelectRows);
    elBookmarksView->setModel(fBookmarkModel);
    elBookmarksView->setItemDelegate(new TBookmarkListDelegate(fBookmarkModel, elBookmarksView));
    elBookmarksView->setContextMenuPolicy(Qt::CustomContextMenu);
    elBookmarksView->setDragEnabled(true);
    elBookmarksView->setAcceptDrops(true);
    elBookmarksView->setDragDropMode(QAbstractItemView::DragDrop);
    elBookmarksView->setDropIndicatorShown(false); // the view draws its own insert mark
    elBookmarksView->header()->setSectionsMovable(true);
    elBookmarksView->header()->setSectionsClickable(true);
    elBookmarksView->header()->setSortIndicatorShown(true);
    // Section -1 means that no column carries the sort arrow, so the list opens without claiming
    // an order.
    elBookmarksView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    elBookmarksThumbnails = new TBookmarkThumbnailView(fBookmarkModel, elBookmarksStack);
    elBookmarksThumbnails->setObjectName(QStringLiteral("elBookmarksThumbnails"));
    elBookmarksThumbnails->setSelectionBehavior(QAbstractItemView::SelectRows);
    elBookmarksThumbnails->setContextMenuPolicy(Qt::CustomContextMenu);
    // One selection for both views: switching the view keeps what is selected.
    QItemSelectionModel* ownSelection = elBookmarksThumbnails->selectionModel();
    elBookmarksThumbnails->setSelectionModel(elBookmarksView->selectionModel());
    // setSelectionModel leaves the replaced selection model alive, so it has to be deleted here or
    // it would stay until its parent goes. Sharing one selection needs both views to show the same
    // model, here fBookmarkModel.
    delete ownSelection;
    elBookmarksStack->addWidget(elBookmarksView);
    elBookmarksStack->addWidget(elBookmarksThumbnails);
    // The order fixes the splitter's indexes: 0 is the tree and 1 the stack. The stretch factor
    // below and the sizes().value(0) that remembers the tree's width both count on it.
    spCenter->addWidget(vPVCategoryView);
    spCenter->addWidget(elBookmarksStack);
    // Extra width goes to the bookmarks when the window grows, and the tree keeps its own.
    spCenter->setStretchFactor(1, 1);
    // The signal comes when the handle is moved, not when the layout resizes the panes.
    // fCategoryWidth therefore follows the width the user chose and not a passing one from the
    // building of the window.
    connect(spCenter, &QSplitter::splitterMoved, this,
            [this]() { fCategoryWidth = spCenter->sizes().value(0); });
    setCentralWidget(spCenter);
    // The casts give the three different view classes one common type, which the loop's list
    // needs. Each connection captures its own `view`, so the position is mapped from the widget
    // that was clicked while the menu is the same for all three.
    for (QWidget* view : {static_cast<QWidget*>(vPVCategoryView), static_cast<QWidget*>(elBookmarksView),
                          static_cast<QWidget*>(elBookmarksThumbnails)})
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& pos) { pmCategory->popup(view->mapToGlobal(pos)); });
}

// Creates the four docks and leaves them hidden. It also makes the action aDeleteDuplicates, so
// code that looks up that name has to run after this method and not just after CreateActions.
void TfMain::CreateDocks()
{
    dpTags = new QDockWidget(QStringLiteral("Tags"), this);
    dpTags->setObjectName(QStringLiteral("dpTags"));
    tsTags = new QTabWidget(dpTags);
    tsTags->setObjectName(QStringLiteral("tsTags"));
    for (const auto& [name, caption] :
         {std::pair{"TabSheet1", "Image manager"}, std::pair{"TabSheet2", "All tags"}}) {
        // The order of the pairs sets the page numbers: 0 is the image manager and 1 all tags, as
        // TagPanels expects of the tab widget. Swapping them would make its commands show the
        // wrong page.
        auto* page = new QWidget(tsTags);
        page->setObjectName(QString::fromLatin1(name));
        tsTags->addTab(page, QString::fromLatin1(caption));
    }
    dpTags->setWidget(tsTags);
    dpTags->setMinimumWidth(276);
    addDockWidget(Qt::RightDockWidgetArea, dpTags);
    dpTagsCategory = new QDockWidget(QStringLiteral("Tags categories"), this);
    dpTagsCategory->setObjectName(QStringLiteral("dpTagsCategories"));
    dpTagsCategory->setWidget(new QWidget(dpTagsCategory));
    addDockWidget(Qt::RightDockWidgetArea, dpTagsCategory);
    // The tag panels come with the tag features; until then they stay closed.
    dpTags->hide();
    dpTagsCategory->hide();

    pnEdit = new QDockWidget(QStringLiteral("Edit"), this);
    pnEdit->setObjectName(QStringLiteral("pnEdit"));
    // The panel receives a lookup function and not the actions themselves, so a name is resolved
    // when the panel asks for it.
    EditPanel = new TEditPanel([this](const QString& name) { return Action(name); }, pnEdit);
    pnEdit->setWidget(EditPanel);
    addDockWidget(Qt::BottomDockWidgetArea, pnEdit);
    pnEdit->hide();
    pnAdditional = new QDockWidget(QStringLiteral("Result"), this);
    pnAdditional->setObjectName(QStringLiteral("pnAdditional"));
    auto* resultPanel = new QWidget(pnAdditional);
    auto* layout = new QVBoxLayout(resultPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* resultBar = new QToolBar(resultPanel);
    resultBar->setObjectName(QStringLiteral("tlbDuplicates"));
    QAction* deleteDuplicates = makeAction(QStringLiteral("aDeleteDuplicates"), QStringLiteral("Delete"));
    resultBar->addAction(deleteDuplicates);
    elvDomains = new QTreeView(resultPanel);
    elvDomains->setObjectName(QStringLiteral("elvDomains"));
    elvDomains->setRootIsDecorated(false);
    // The model is a child of the view because setModel takes no ownership. Column count and
    // titles both come from DomainListColumns, so the header follows that table when it changes.
    auto* domainModel = new QStandardItemModel(0, DomainListColumns.Count(), elvDomains);
    for (int c = 0; c < DomainListColumns.Count(); ++c)
        domainModel->setHeaderData(c, Qt::Horizontal,
                                   QString::fromLatin1(DomainListColumns.Titles[size_t(c)]));
    elvDomains->setModel(domainModel);
    layout->addWidget(resultBar);
    layout->addWidget(elvDomains);
    pnAdditional->setWidget(resultPanel);
    addDockWidget(Qt::BottomDockWidgetArea, pnAdditional);
    pnAdditional->hide();
}

// Lays out four fields, of which number 1 is the activity display and the others plain labels. It
// also connects the animation to the web-info runs.
void TfMain::CreateStatusBar()
{
    const int widths[4] = {400, 200, 150, 50};
    for (int i = 0; i < 4; ++i) {
        if (i == 1) {
            sbActivity = new TStatusActivityPanel(statusBar());
            sbActivity->setObjectName(QStringLiteral("sbActivity"));
            // sbPanels[1] stays null because this place belongs to sbActivity. Code that writes to
            // the panels by index must leave out 1.
            sbPanels[i] = nullptr;
            statusBar()->addWidget(sbActivity);
            continue;
        }
        sbPanels[i] = new QLabel(statusBar());
        sbPanels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        sbPanels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(sbPanels[i]);
    }
    // Timer1Timer shows eight frames, so at 150 ms each a full turn takes 1.2 seconds.
    Timer1.setInterval(150);
    Timer1.setProperty("tag", 0);
    connect(&Timer1, &QTimer::timeout, this, &TfMain::Timer1Timer);
    connect(&TWebInfoRuns::Instance(), &TWebInfoRuns::activityChanged, this, [this](bool active) {
        if (active) {
            Timer1.start();
        } else {
            Timer1.stop();
            // Timer1Timer yields frames 0 to 7, so -1 cannot be mistaken for one of them; it marks
            // that nothing is running.
            sbActivity->SetFrame(-1);
        }
    });
}

// Sets up the tray icon with its menu, and the watch on the application's activation that
// TrayIcon1Click depends on.
void TfMain::CreateTray()
{
    TrayIcon1 = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    pmTray = new QMenu(this);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    pmTray->addAction(Action(QStringLiteral("pmiExit")));
    TrayIcon1->setContextMenu(pmTray);
    TrayIcon1->setToolTip(QStringLiteral("Pinvault"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the plain click. Other reasons are ignored here, since Qt opens the context
        // menu by itself once setContextMenu has been called.
        if (reason == QSystemTrayIcon::Trigger)
            TrayIcon1Click();
    });
    TrayIcon1->show();
    // Any state other than active counts as a deactivation. The moment is recorded because a click
    // on the tray icon may itself take the activation away before the click is reported.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            ApplicationEvents1Deactivate();
    });
}

// Has to follow CreateCentre. Qt calls slots in the order of their connection, so the view's own
// answer to a model reset, connected by setModel, runs before the handler at the end of this
// method that opens the rows again.
void TfMain::ConnectViews()
{
    // Action states follow what the user points at, not only the opening of a menu, so
    // that shortcuts (Delete, Insert) work exactly when their command may run.
    connect(qApp, &QApplication::focusChanged, this, &TfMain::ScheduleUpdateActions);
    connect(vPVCategory, &TVirtualTree::selectionChanged, this, &TfMain::ScheduleUpdateActions);
    connect(vPVCategory, &TVirtualTree::focusChanged, this, &TfMain::ScheduleUpdateActions);
    connect(elBookmarks, &TBookmarkList::selectionChanged, this, &TfMain::ScheduleUpdateActions);
    connect(elBookmarks, &TBookmarkList::focusChanged, this, &TfMain::ScheduleUpdateActions);
    // The tree component holds focus and selection; the view mirrors them both ways. A
    // new current row, by click or by key, runs the selection driver.
    QItemSelectionModel* treeSelection = vPVCategoryView->selectionModel();
    // Copies the component's selection into the view in one step. Nodes that have no valid index
    // in the model are left out. While the flag is set, the view's own selectionChanged handler
    // returns at once and does not write the same selection back.
    const auto showTreeSelection = [this, treeSelection]() {
        QItemSelection selection;
        for (TVirtualNode* node : vPVCategory->GetSelectedNodes())
            if (const QModelIndex index = fCategoryModel->indexFromNode(node); index.isValid())
                selection.select(index, index);
        fSyncingSelection = true;
        treeSelection->select(selection, QItemSelectionModel::ClearAndSelect);
        fSyncingSelection = false;
    };
    // NoUpdate moves the current row and leaves the selection as it is, because showTreeSelection
    // mirrors that separately. The flag keeps currentChanged from taking this for a user's move
    // and running the click handler.
    const auto showTreeFocus = [this, treeSelection]() {
        fSyncingSelection = true;
        treeSelection->setCurrentIndex(fCategoryModel->indexFromNode(vPVCategory->FocusedNode()),
                                       QItemSelectionModel::NoUpdate);
        fSyncingSelection = false;
    };
    connect(treeSelection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (fSyncingSelection)
            return;
        fSyncingSelection = true;
        vPVCategory->SetFocusedNode(fCategoryModel->nodeFromIndex(current));
        fSyncingSelection = false;
        // The flag is already down here, so whatever the click handler changes in the component's
        // focus or selection is mirrored into the view as usual.
        vPVCategoryClick(vPVCategoryView);
    });
    connect(treeSelection, &QItemSelectionModel::selectionChanged, this, [this, treeSelection]() {
        if (fSyncingSelection)
            return;
        // Without the flag, a selectionChanged caused by ClearSelection would carry the empty
        // selection back into the view before the loop has read the selected rows from it.
        fSyncingSelection = true;
        vPVCategory->ClearSelection();
        for (const QModelIndex& index : treeSelection->selectedIndexes())
            vPVCategory->SetSelected(fCategoryModel->nodeFromIndex(index), true);
        fSyncingSelection = false;
    });
    // Within a reset the view still holds rows of freed nodes; modelReset shows the state.
    connect(vPVCategory, &TVirtualTree::selectionChanged, this, [this, showTreeSelection]() {
        if (!fSyncingSelection && !fCategoryModel->IsResetting())
            showTreeSelection();
    });
    connect(vPVCategory, &TVirtualTree::focusChanged, this, [this, showTreeFocus]() {
        if (!fSyncingSelection && !fCategoryModel->IsResetting())
            showTreeFocus();
    });
    connect(vPVCategory, &TVirtualTree::scrollRequested, this,
            [this](TVirtualNode* node) { vPVCategoryView->scrollTo(fCategoryModel->indexFromNode(node)); });
    // A folder the user opens passes the component's gate before the view shows a child.
    connect(vPVCategoryView, &TCategoryTreeView::expandRequested, this, [this](const QModelIndex& index) {
        TVirtualNode* node = fCategoryModel->nodeFromIndex(index);
        // SetExpanded goes through OnExpanding, where the password commands may refuse to open a
        // folder. The node is therefore asked afterwards whether it really is open, and the view
        // follows that answer.
        vPVCategory->SetExpanded(node, true);
        if (node && node->Expanded) // also when the component was open while the view was not
            vPVCategoryView->expand(index);
    });
    // Covers a row that the view has opened already. The component is asked afterwards, and the
    // row is shut again when the node did not open.
    connect(vPVCategoryView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        TVirtualNode* node = fCategoryModel->nodeFromIndex(index);
        vPVCategory->SetExpanded(node, true);
        if (node && !node->Expanded) // a protected folder stayed shut
            vPVCategoryView->collapse(index);
    });
    connect(vPVCategoryView, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        vPVCategory->SetExpanded(fCategoryModel->nodeFromIndex(index), false);
    });
    // The calls back and forth come to an end because QTreeView emits `expanded` and `collapsed`
    // just when a row's state really changes. An index that is not valid is ignored by the view.
    connect(vPVCategory, &TVirtualTree::expandedChanged, this, [this](TVirtualNode* node, bool expanded) {
        vPVCategoryView->setExpanded(fCategoryModel->indexFromNode(node), expanded);
    });
    // A reset forgets the view's expansion, focus and selection; the component remembers them.
    connect(fCategoryModel, &QAbstractItemModel::modelReset, this, [this, showTreeFocus, showTreeSelection]() {
        // Walks the nodes of the component and opens the rows of those that are both expanded and
        // visible. The component is the source here; the view has lost its own record in the
        // reset.
        for (TVirtualNode* n = vPVCategory->GetFirst(); n; n = vPVCategory->GetNext(n))
            if (n->Expanded && n->Visible)
                vPVCategoryView->setExpanded(fCategoryModel->indexFromNode(n), true);
        showTreeFocus();
        showTreeSelection();
    });
}

// The order of the steps matters. Components come before the models that wrap them, models before
// the views, actions before everything that shows them, and the command groups before the
// collection is opened. A new step belongs after whatever it looks up.
void TfMain::FormCreate()
{
    vPVCategory = new TVirtualTree(this);
    elBookmarks = new TBookmarkList(TBookmarkListModel::ColumnCount, this);
    elBookmarks->SetTree(vPVCategory);
    fCategoryModel = new TCategoryTreeModel(vPVCategory, this);
    fBookmarkModel = new TBookmarkListModel(elBookmarks, this);
    CreateActions();
    CreateMenus();
    CreateToolbars();
    CreateCentre();
    CreateDocks();
    CreateStatusBar();
    CreateTray();
    ConnectViews();
    setWindowIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")));

    oLanguage = new TOLanguage;
    // oLanguage and oPinvault are plain global pointers owned by this window. FormDestroy deletes
    // them and sets them to null, and helpers such as CollectionDatabase test oPinvault for that.
    oPinvault = new TPinvault(vPVCategory);
    LoadOptions();
    CreateBrowserObjects();
    // Before the collection loads, so that its password question shows the real dialog.
    fPassword = std::make_unique<TPasswordCommands>(
        vPVCategory, [this]() { return CollectionDatabase(); }, this);
    // The lambda reads the member ExecDialog when a dialog is about to run, so replacing that
    // member later also reaches the password dialogs. Copying the function here would freeze the
    // present one.
    fPassword->ExecDialog = [this](QDialog* dialog) { return ExecDialog(dialog); };
    fPassword->ImageIcon = [this](int index) { return ToolbarIcon(index); };
    // The hook uses fPassword, so it is set after that object exists, and FormDestroy clears it
    // before the object is freed.
    vPVCategory->OnExpanding = [this](TVirtualNode* node) { return fPassword->vPVCategoryExpanding(node); };
    connect(Action(QStringLiteral("aEncode")), &QAction::triggered, this, [this]() {
        // The command may change whether a password is set, so the states are worked out at once
        // afterwards, including the lock picture on the action.
        fPassword->aEncodeExecute();
        UpdateActions();
    });
    connect(Action(QStringLiteral("aFolderPass")), &QAction::triggered, this, [this]() {
        fPassword->aFolderPassExecute();
        UpdateActions();
    });
    fSearch = std::make_unique<TBookmarkSearch>(vPVCategory);
    WireFileCommands();
    WireTreeCommands();
    WireListCommands();
    WireEditCommands();
    WireBrowserCommands();
    WireHTMLCommands();
    WireImportCommands();
    WirePortableCommands();
    WireOptionsCommands();
    WireWebInfoCommands();
    WireScreenshotCommands();
    WireSearchCommands();
    WireTagCommands();
    WireThumbnailCommands();
    WireClipboardCommands();

    const QString collection = oPinvault->BookmarkFileName();
    // When the collection file does not exist yet, the folders are set up for an empty name, while
    // OpenPVBookmarks below is still given the full path.
    SetCollectionFolders(QFileInfo::exists(collection) ? collection : QString());
    QDir().mkpath(TagFolder);
    oPinvault->OpenPVBookmarks(vPVCategory, collection);

    // mkpath succeeds when the folder is already there, so this is harmless at each start;
    // SkinsLoad then finds a folder to list, even if an empty one.
    QDir().mkpath(SkinFolder);
    SkinsLoad(SkinFolder);
    // SkinsLoad applies pictures just when the folder of the current skin is found. This call
    // gives the toolbar its icons in the other case, from the built-in lists.
    ApplyToolbarImages();

    CreateProxy();
    CreateWebPageInfo();
    LoadClipboardLinks();
    LoadToolbarsLayout();
    setWindowTitle(QStringLiteral("Pinvault ") + QStringLiteral(PINVAULT_VERSION));
    // Needs the collection to be open, since the stored path is looked up among its nodes.
    SelectStoredCategory();
    TranslateWindow();
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { SessionEnding(); });
}

void TfMain::SessionEnding()
{
    // The end of the desktop session may stop the program without an ordinary close, so the
    // options are written here as FormClose would write them. No question about the collection is
    // asked on this path.
    SaveOptionsAndSetings();
}

// Goes back to the folder recorded by the collection, or to the first node of the tree when that
// path leads nowhere. Focus and selection are set on the component, and ConnectViews carries them
// over to the view.
void TfMain::SelectStoredCategory()
{
    TVirtualNode* node = SetPathNode(vPVCategory, oPinvault->SelectedCategory(), false, false);
    // The nameless separator's path is "\", the path of no node at all.
    if (!node || node == oPinvault->Separator())
        node = vPVCategory->GetFirst();
    vPVCategory->ClearSelection();
    vPVCategory->SetSelected(node, true);
    vPVCategory->SetFocusedNode(node);
    // The keys work on the folder at once: arrows, F2, Delete.
    vPVCategoryView->setFocus();
    // Has to be called by hand: the focus set above reaches the view while fSyncingSelection is
    // on, so the currentChanged handler returns before it would run the click.
    vPVCategoryClick(vPVCategoryView);
}

void TfMain::FormActivate() {}

// Marks a command as working. Enabling the action alone would not last, because the next
// UpdateActions disables whatever is still in fNotBuilt. An unknown name is ignored.
void TfMain::SetBuilt(const QString& name)
{
    if (QAction* action = Action(name)) {
        fNotBuilt.remove(action);
        action->setEnabled(true);
    }
}

// Merges a burst of signals into one update. A click that moves the focus, the focused node and
// the selection asks three times, but the zero timer runs UpdateActions once, after the current
// event has been handled and the state has settled.
void TfMain::ScheduleUpdateActions()
{
    if (fActionsUpdatePending)
        return;
    fActionsUpdatePending = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the update and not after it, so that a change made during UpdateActions
        // can still ask for another pass.
        fActionsUpdatePending = false;
        UpdateActions();
    });
}

// Lets each command group decide on its own actions and then applies the rules that overrule them.
// It runs from the timer, before menus open and directly after some commands, so it must not rely
// on what started it.
void TfMain::UpdateActions()
{
    UpdateTreeActions();
    UpdateListActions();
    UpdateEditActions();
    UpdateBrowserActions();
    UpdateSearchActions();
    UpdateTagActions();
    UpdateClipboardActions();
    aExportSelectedUpdate(); // follows the keyboard and the tree's selection, as the others do
    UpdateWebInfoActions();
    // Comes after the group updates, since one of them may have enabled a command that is not
    // built yet. The set holds pointers to const, but the actions are the window's own objects and
    // may be changed.
    for (const QAction* action : fNotBuilt)
        const_cast<QAction*>(action)->setEnabled(false);
    aSkinUpdate();
    // The window's signals are connected before the password commands are made in FormCreate, so
    // an update has to be able to do without them.
    if (fPassword) {
        fPassword->aEncodeUpdate(Action(QStringLiteral("aEncode")));
        fPassword->aFolderPassUpdate(Action(QStringLiteral("aFolderPass")),
                                     NodeRecord(vPVCategory->FocusedNode()));
    }
}

// True for nodes the collection keeps for itself, its empty and its special ones. With no
// collection object the answer is false.
bool TfMain::ReservedNode(const TVirtualNode* node) const
{
    return oPinvault && (oPinvault->IsEmptyNodes(node) || oPinvault->IsSpecialNodes(node));
}

// True for the collection's root itself and for whatever lies below it at any depth; false for a
// null node or when there is no root.
bool TfMain::InCollection(const TVirtualNode* node) const
{
    const TVirtualNode* root = oPinvault ? oPinvault->RootNode() : nullptr;
    return root && node && (node == root || vPVCategory->HasAsParent(node, root));
}

bool TfMain::ListFocused() const
{
    // For a window this is the child that has the focus or will get it back on activation, so the
    // answer holds while another program is in front. An editor opened inside a view is a
    // different widget and does not count as the list.
    const QWidget* focused = focusWidget();
    return focused && (focused == elBookmarksView || focused == elBookmarksThumbnails);
}

// Counts the selection of the view noted in LastUsedTree, not of the one that has the keyboard
// focus. The result is 0 while neither of the two is noted there.
int TfMain::SelCountNodes() const
{
    if (LastUsedTree == vPVCategoryView)
        return vPVCategory->SelectedCount();
    if (LastUsedTree == elBookmarksView)
        return int(elBookmarks->SelectedIndexes().size());
    return 0;
}

// Null when there is no collection object, so callers have to test the result. The password
// commands get this as a function and ask anew each time, instead of keeping a pointer.
TSQLiteDatabase* TfMain::CollectionDatabase() const
{
    return oPinvault ? oPinvault->Base() : nullptr;
}

// Builds the icon for picture `index` in the current size. Small uses the 16-pixel list and medium
// the 48-pixel one; large and hidden both fall to the 75-pixel one. An index that the list does
// not have gives an empty picture.
QIcon TfMain::ToolbarIcon(int index) const
{
    const int size = ToolbarSize();
    const auto& list = size == kSmall ? Images.il16 : size == kMedium ? Images.il48 : Images.il75;
    const auto& disabled = size == kSmall    ? Images.il16
                           : size == kMedium ? Images.il48Disabled
                                             : Images.il75Disabled;
    QIcon icon(list.images.value(index));
    // The small size has no separate disabled pictures.
    if (size != kSmall)
        icon.addPixmap(disabled.images.value(index), QIcon::Disabled);
    return icon;
}

int TfMain::ToolbarSize() const
{
    const QAction* checked = agToolbarSize->checkedAction();
    // With nothing checked the size counts as large, the same default that CreateActions sets.
    return checked ? checked->data().toInt() : kLarge;
}

// Gives the toolbar actions their pictures again after a change of size or skin. It reads the
// checked size action and fImageIndexes, so both have to be up to date before the call.
void TfMain::ApplyToolbarImages()
{
    const int size = ToolbarSize();
    // The position in this list is the picture's number, so the empty strings hold places 3 and 4
    // and must stay. While no skin is loaded fImageIndexes is empty and each number stands for
    // itself: aEdit at place 5 takes picture 5.
    const QStringList actions{QStringLiteral("aOpen"),
                              QStringLiteral("aSaveAs"),
                              QStringLiteral("aToolbarSearchButton"),
                              QString(),
                              QString(),
                              QStringLiteral("aEdit"),
                              QStringLiteral("actGetAll"),
                              QStringLiteral("aRunFavorite")};
    for (int i = 0; i < actions.size(); ++i)
        if (!actions[i].isEmpty())
            Action(actions[i])->setIcon(ToolbarIcon(fImageIndexes.value(i, i)));
    Action(QStringLiteral("aFind"))->setIcon(Action(QStringLiteral("aToolbarSearchButton"))->icon());
    // The password action shows the lock while a password is set.
    if (fPassword)
        fPassword->aEncodeUpdate(Action(QStringLiteral("aEncode")));
    else
        Action(QStringLiteral("aEncode"))->setIcon(ToolbarIcon(UnlockImage));
    const int side = size == kSmall ? 16 : size == kMedium ? 48 : 75;
    tbMain->setIconSize(QSize(side, side));
}

// Serves all four size actions. The bar is shown first and hidden again for the hide code, so each
// change away from hidden brings it back without a case of its own.
void TfMain::actLargeToolbarExecute(QAction* sizeAction)
{
    // A click has checked the action already, but a direct call has not. ToolbarSize reads the
    // checked action, so this must come before ApplyToolbarImages.
    sizeAction->setChecked(true);
    tbMain->setVisible(true);
    const int code = sizeAction->data().toInt();
    switch (code) {
    case kHide:
        tbMain->setVisible(false);
        break;
    case kSmall:
        // No skin background is loaded for the small size, so one left over from a larger size is
        // removed here.
        tbMain->setAutoFillBackground(false);
        tbMain->setPalette(QPalette());
        break;
    case kMedium:
        LoadToolbarBitmap(SkinName, QStringLiteral("48x48"));
        break;
    case kLarge:
        LoadToolbarBitmap(SkinName, QStringLiteral("75x75"));
        break;
    }
    ApplyToolbarImages();
    aSkinUpdate();
}

void TfMain::aShowToolbarCaptionExecute()
{
    // A checkable action changes its state before it emits `triggered`, so this already reads the
    // new choice.
    const bool captions = Action(QStringLiteral("aShowToolbarCaption"))->isChecked();
    tbMain->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void TfMain::aSkinUpdate()
{
    const int size = ToolbarSize();
    // SkinChange loads pictures for the 48 and 75 sizes alone, so choosing a skin would change
    // nothing to be seen while the bar is small or hidden.
    const bool enabled = size != kSmall && size != kHide;
    Action(QStringLiteral("aSkin"))->setEnabled(enabled);
    Menu(QStringLiteral("miSkin"))->setEnabled(enabled);
}

// Fills the skin menu with one entry for each subfolder of `folder`, taking the folder's name as
// the skin's name. It may be called again, because the old entries are removed first.
void TfMain::SkinsLoad(const QString& folder)
{
    QMenu* skinMenu = Menu(QStringLiteral("miSkin"));
    // actions() returns a list of its own, so entries can be taken out of the group while the loop
    // runs. Deleting an action also removes it from the menu.
    for (QAction* old : agSkins->actions()) {
        agSkins->removeAction(old);
        delete old;
    }
    QStringList skins = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    skins.removeIf(
        [](const QString& name) { return name == QStringLiteral("__history") || name.startsWith('.'); });
    QAction* current = nullptr;
    // Added from the last listed to the first, as the menu always showed them.
    for (auto it = skins.crbegin(); it != skins.crend(); ++it) {
        // An action whose parent is an action group joins that group by itself. This makes the
        // skins exclusive and lets the next call find them through agSkins->actions().
        auto* item = new QAction(*it, agSkins);
        item->setCheckable(true);
        item->setObjectName(QStringLiteral("miSkin_") + *it);
        skinMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item]() { SkinChange(item); });
        if (*it == SkinName)
            current = item;
    }
    // Done after the loop, when the menu is complete. If no folder has the name in SkinName, no
    // skin is loaded and the pictures stay as they are.
    if (current)
        SkinChange(current);
}

// Makes the skin of `item` the current one: its background for the size in use, its pictures for
// both large sizes, and the table that says which picture each toolbar place shows.
void TfMain::SkinChange(QAction* item)
{
    // The name is read from the menu text, where '&' marks an access key. It has to go, because
    // the name is used as a folder name below.
    SkinName = item->text().remove('&');
    item->setChecked(true);
    Images.LoadDefaults();
    if (Action(QStringLiteral("actLargeToolbar"))->isChecked())
        LoadToolbarBitmap(SkinName, QStringLiteral("75x75"));
    else if (Action(QStringLiteral("aMediumToolbar"))->isChecked())
        LoadToolbarBitmap(SkinName, QStringLiteral("48x48"));
    // Each list starts from the built-in pictures, so a skin lacking a size or a picture
    // keeps the default one instead of showing a wrong image.
    const QList<int> normal48 =
        Images.ImportIcons(Images.il48, SkinFolder, SkinName, QString(), QStringLiteral("48x48"));
    Images.ImportIcons(Images.il48Disabled, SkinFolder, SkinName, QStringLiteral("_disabled"),
                       QStringLiteral("48x48"));
    const QList<int> normal75 =
        Images.ImportIcons(Images.il75, SkinFolder, SkinName, QString(), QStringLiteral("75x75"));
    Images.ImportIcons(Images.il75Disabled, SkinFolder, SkinName, QStringLiteral("_disabled"),
                       QStringLiteral("75x75"));
    // Medium takes the positions found for the 48-pixel pictures; every other size takes those of
    // the 75-pixel ones.
    const QList<int>& chosen = ToolbarSize() == kMedium ? normal48 : normal75;
    fImageIndexes.clear();
    // A negative or absent position means that the skin lacks this picture, and the place's own
    // number is used instead, which leads to the built-in one. If chosen starts with 8, -1, 9, the
    // table starts with 8, 1, 9.
    for (int i = 0; i < TToolbarImages::Names().size(); ++i)
        fImageIndexes << (chosen.value(i, -1) >= 0 ? chosen[i] : i);
    // Set before ApplyToolbarImages, so that the password action is drawn with the new skin's lock
    // pictures and not with the numbers of the previous skin.
    LockImage = fImageIndexes.value(TToolbarImages::iLock);
    UnlockImage = fImageIndexes.value(TToolbarImages::iUnlock);
    ApplyToolbarImages();
}

// Puts the skin's picture behind the main toolbar, read from <skin>/<size>/toolbar.bmp below
// SkinFolder. SkinFolder has to end with a slash, since the path is put together by plain joining.
void TfMain::LoadToolbarBitmap(const QString& skin, const QString& size)
{
    // The old background is cleared before any check, so each early return leaves a plain bar and
    // not the picture of the skin before.
    tbMain->setAutoFillBackground(false);
    tbMain->setPalette(QPalette());
    const QString file = SkinFolder + skin + '/' + size + '/' + QStringLiteral("toolbar.bmp");
    if (!QFileInfo(file).isFile())
        return;
    const QPixmap background(file);
    if (background.isNull())
        return; // a picture that cannot be loaded leaves the plain band
    QPalette palette = tbMain->palette();
    palette.setBrush(QPalette::Window, QBrush(background));
    tbMain->setPalette(palette);
    // The window brush is painted for a child widget just when this is on; the palette alone would
    // not show the picture.
    tbMain->setAutoFillBackground(true);
}

void TfMain::Timer1Timer()
{
    // Runs through 0 to 7 and from 7 back to 0. The number stays in the property while the timer
    // is stopped, so a later run goes on from the frame after the last one.
    const int tag = (Timer1.property("tag").toInt() + 1) % 8;
    Timer1.setProperty("tag", tag);
    sbActivity->SetFrame(tag);
}

// Returns when the web-info threads have ended, with a please-wait window while runs are still on
// the books. Callers use it before they touch or close the collection these threads work on.
void TfMain::CheckIfThreadIsRun()
{
    const bool running = !ThreadsIsClosed();
    // The end-of-run report would only get in the way of what waits here.
    const bool showReportEnd = running && GetWebPageInfo && GetWebPageInfo->GetShowReportEnd();
    // Switched off for the time of waiting and put back at the end, so the user's setting survives
    // when the window stays open after all.
    if (running && GetWebPageInfo)
        GetWebPageInfo->SetShowReportEnd(false);
    if (running)
        PleaseWaitForm(1, true, this);
    // A run's last threads may still be ending after it has left the book-keeping; none
    // may outlive the collection they work on.
    if (fWebInfoRunner)
        fWebInfoRunner->WaitForAll();
    if (running && GetWebPageInfo)
        GetWebPageInfo->SetShowReportEnd(showReportEnd);
}

namespace {

// The product's pages are settings, so that a copy can point at its own.
QString pageSetting(const QString& key, const QString& def)
{
    // The file is read at each call, so a changed address counts from the next click on. `def` is
    // returned when the key is not there.
    return TIniFile(ProgramOptions).ReadString(QStringLiteral("LINKS"), key, def);
}

} // namespace

// Prefers the help installed beside the program, which also works without a connection, and goes
// to the support page when that file does not exist.
void TfMain::aHelpExecute()
{
    const QString help = ProgramDirectory + QStringLiteral("Help/index.html");
    if (QFileInfo(help).isFile())
        TShell::OpenDocument(help);
    else
        TShell::OpenDocument(
            pageSetting(QStringLiteral("SUPPORT"), QStringLiteral("https://pinvault.example/support")));
}

void TfMain::miWebPageClick()
{
    TShell::OpenDocument(
        pageSetting(QStringLiteral("HOMEPAGE"), QStringLiteral("https://pinvault.example/")));
}

void TfMain::actAboutExecute()
{
    // The dialog lives on the stack and owns its labels and buttons, so they all go when this
    // method returns. ExecDialog therefore must not return before the dialog is finished with.
    QDialog about(this);
    about.setObjectName(QStringLiteral("fAbout"));
    about.setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(&about);
    auto* icon = new QLabel(&about);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/pinvault.svg")).pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Pinvault"), &about);
    name->setObjectName(QStringLiteral("lbProgramName"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    auto* versionRow = new QHBoxLayout;
    auto* versionCaption = new QLabel(QStringLiteral("version:"), &about);
    versionCaption->setObjectName(QStringLiteral("lb_version"));
    auto* version = new QLabel(QStringLiteral(PINVAULT_VERSION), &about);
    version->setObjectName(QStringLiteral("lbVersionNumber"));
    versionRow->addStretch();
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(version);
    versionRow->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addLayout(versionRow);
    layout->addWidget(buttons);
    // Comes after the labels and the button box have been made, so that they are there to be
    // translated.
    ChangeLanguage(&about, {}, QStringLiteral("TfAbout"));
    ExecDialog(&about);
}

// close() delivers its event before it returns, so the flag covers this one request. It is taken
// back because the user may refuse to close, and the title bar's button must then hide the window
// to the tray again.
void TfMain::miExitClick()
{
    fExitRequested = true;
    close();
    fExitRequested = false;
}

// A minimized window is restored, one that was active is hidden, and any other is shown and
// brought to the front.
void TfMain::TrayIcon1Click()
{
    if (isMinimized()) {
        showNormal();
        show();
        raise();
        activateWindow();
        return;
    }
    // A click on the tray icon takes the activation away first; a window that had it
    // until then goes to the tray.
    const bool wasActive = isVisible() && (isActiveWindow() || FToTray);
    if (wasActive) {
        FToTray = false;
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
}

void TfMain::ApplicationEvents1Deactivate()
{
    // Noted for TrayIcon1Click. Half a second later the mark is dropped, so a click on the icon 2
    // seconds after switching to another program brings the window to the front and does not hide
    // it.
    FToTray = isVisible();
    fDeactivated.start();
    // Only a click that follows the deactivation at once belongs to it.
    QTimer::singleShot(500, this, [this]() { FToTray = false; });
}

void TfMain::changeEvent(QEvent* event)
{
    // This event comes when activation is gained and when it is lost, so the second test keeps
    // just the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

void TfMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The stored tree width is applied at the first showing, when the splitter has its real size.
    // Later showings, such as the return from the tray, must not undo a width the user has set
    // since.
    if (!fShownOnce) {
        fShownOnce = true;
        ApplyCategoryWidth();
    }
}

// Either hides the window, refuses the close or carries it out. The options are saved and closed()
// is sent once the query has agreed, and after that fClosing turns a second close request away.
void TfMain::closeEvent(QCloseEvent* event)
{
    // The title bar's close button (and Alt+F4) hides the window while close-to-tray
    // is on; File > Exit and the tray's Exit always close.
    if (CLOSETOTRAY && !fExitRequested) {
        hide();
        event->ignore();
        return;
    }
    if (fClosing || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    fClosing = true;
    FormClose();
    event->accept();
    Q_EMIT closed();
}

// Ends the running web-info work and then asks about saving, in that order, so that the question
// concerns a tree no thread is changing any more. False means that the window stays open.
bool TfMain::FormCloseQuery()
{
    // No statistics window may open while the runs wind down for closing.
    if (GetWebPageInfo)
        GetWebPageInfo->SetCanShow(false);
    CheckIfThreadIsRun();
    // Put back before the question, because the window may go on being used after it.
    if (GetWebPageInfo)
        GetWebPageInfo->SetCanShow(true);
    const bool mayClose = oPinvault->SaveBookmarksQuestins(vPVCategory);
    // The captured links are kept whatever the answer: they are not part of the collection.
    SaveClipboardLinks();
    return mayClose;
}

void TfMain::FormClose()
{
    SaveOptionsAndSetings();
}

// Frees what FormCreate made outside the widget tree. The window's child objects, among them
// vPVCategory, are still alive here, so helpers that point at the tree can let go of it properly.
void TfMain::FormDestroy()
{
    // Focus moves and docks and bars hide while the widgets go; the window is no longer
    // one to be told about it.
    disconnect(qApp, nullptr, this, nullptr);
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        disconnect(dock, nullptr, this, nullptr);
        disconnect(dock->toggleViewAction(), nullptr, this, nullptr);
    }
    for (QToolBar* bar : findChildren<QToolBar*>())
        disconnect(bar, nullptr, this, nullptr);
    // The hook calls into fPassword, which is freed two lines below; a node expanded after that
    // would otherwise reach a deleted object.
    vPVCategory->OnExpanding = nullptr;
    // The runner goes first, while the collection and the web-info objects its work uses still
    // exist. Below, the web-page info is freed before the proxy, the reverse of their creation in
    // FormCreate.
    FreeWebInfoRunner();
    fPassword.reset();
    FreeBrowserObjects();
    FreeWebPageInfo();
    FreeProxy();
    delete oPinvault;
    // Set to null at once, so that ReservedNode, InCollection and CollectionDatabase answer
    // "nothing there" to a late call instead of using a deleted collection.
    oPinvault = nullptr;
    delete oLanguage;
    oLanguage = nullptr;
}
