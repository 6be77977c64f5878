#include "ui/Main/MainWindow.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "platform/Shell.h"
#include "search/BookmarkSearch.h"
#include "settings/LanguageFile.h"
#include "settings/ProgramSettings.h"
#include "settings/ProxySettings.h"
#include "settings/Translation.h"
#include "settings/WebPageInfo.h"
#include "search/SearchHistory.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListDelegate.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListView.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/StatusActivityPanel.h"
#include "ui/Password/PasswordCommands.h"
#include "ui/PleaseWait/PleaseWaitWindow.h"
#include "ui/WebInfo/StatisticsWindow.h"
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

MainWindow* mainWindow = nullptr;

// The pictures live in a static library, whose resources are not registered by themselves.
static void InitResources()
{
    Q_INIT_RESOURCE(pinvault);
}

namespace {

// Size codes carried by the four toolbar size actions.
constexpr int kHide = 0, kSmall = 1, kMedium = 2, kLarge = 3;

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), Timer1(this)
{
    mainWindow = this;
    setObjectName(QStringLiteral("fMain"));
    ExecDialog = [](QDialog* dialog) { return dialog->exec(); };
    ExecMenu = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
    InitResources();
    FormCreate();
}

MainWindow::~MainWindow()
{
    FormDestroy();
    mainWindow = nullptr;
}

QAction* MainWindow::makeAction(const QString& name, const QString& caption, const QString& shortcut, bool built)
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
    addAction(action);
    return action;
}

void MainWindow::CreateActions()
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
            &QAction::triggered, this, &MainWindow::miExitClick);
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
        connect(a, &QAction::triggered, this, [this, a]() { actLargeToolbarExecute(a); });
    }
    Action(QStringLiteral("actLargeToolbar"))->setChecked(true);
    makeAction(QStringLiteral("aSkin"), QStringLiteral("Skin"), QString(), true);
    QAction* captions =
        makeAction(QStringLiteral("aShowToolbarCaption"), QStringLiteral("Show captions"), QString(), true);
    captions->setCheckable(true);
    connect(captions, &QAction::triggered, this, &MainWindow::aShowToolbarCaptionExecute);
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
            &QAction::triggered, this, &MainWindow::aHelpExecute);
    connect(makeAction(QStringLiteral("miWebPage"), QStringLiteral("Web page..."), QString(), true),
            &QAction::triggered, this, &MainWindow::miWebPageClick);
    connect(makeAction(QStringLiteral("actAbout"), QStringLiteral("About"), QString(), true),
            &QAction::triggered, this, &MainWindow::actAboutExecute);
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
            &QAction::triggered, this, &MainWindow::miExitClick);
    makeAction(QStringLiteral("aExportSelected"), QStringLiteral("Export selected..."));
    makeAction(QStringLiteral("aColor"), QStringLiteral("Color..."));
    makeAction(QStringLiteral("aBold"), QStringLiteral("Bold"));
    makeAction(QStringLiteral("aFavorite"), QStringLiteral("Favorites"));
}

void MainWindow::CreateMenus()
{
    auto menu = [this](QMenu* parent, const QString& name, const QString& title) {
        QMenu* m = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
        m->setObjectName(name);
        fMenus.insert(name, m);
        connect(m, &QMenu::aboutToShow, this, &MainWindow::UpdateActions);
        return m;
    };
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
    Action(QStringLiteral("aSkin"))->setMenu(skin);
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
    connect(pmCategory, &QMenu::aboutToShow, this, &MainWindow::UpdateActions);
    add(pmCategory, {"aRefresh"});
    QMenu* openWith = menu(pmCategory, QStringLiteral("pmiOpenWith"), QStringLiteral("Open with"));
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

void MainWindow::CreateToolbars()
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
    tbGetInfo->setPopupMode(QToolButton::MenuButtonPopup);
    tbMain->addWidget(tbGetInfo);
    tbMain->addAction(Action(QStringLiteral("aEncode")));
    tbMain->addAction(Action(QStringLiteral("aRunFavorite")));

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

void MainWindow::CreateCentre()
{
    spCenter = new QSplitter(Qt::Horizontal, this);
    spCenter->setObjectName(QStringLiteral("spCenter"));
    categoryView = new CategoryTreeView(spCenter);
    categoryView->setObjectName(QStringLiteral("vPVCategory"));
    categoryView->setHeaderHidden(true);
    categoryView->setUniformRowHeights(true);
    categoryView->setModel(fCategoryModel);
    categoryView->setItemDelegate(new CategoryTreeDelegate(fCategoryModel, categoryView));
    categoryView->setContextMenuPolicy(Qt::CustomContextMenu);
    bookmarkViews = new QStackedWidget(spCenter);
    bookmarkViews->setObjectName(QStringLiteral("elBookmarksStack"));
    bookmarkView = new BookmarkListView(bookmarkViews);
    bookmarkView->setObjectName(QStringLiteral("elBookmarks"));
    bookmarkView->setRootIsDecorated(false);
    bookmarkView->setUniformRowHeights(true);
    bookmarkView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    bookmarkView->setSelectionBehavior(QAbstractItemView::SelectRows);
    bookmarkView->setModel(fBookmarkModel);
    bookmarkView->setItemDelegate(new BookmarkListDelegate(fBookmarkModel, bookmarkView));
    bookmarkView->setContextMenuPolicy(Qt::CustomContextMenu);
    bookmarkView->setDragEnabled(true);
    bookmarkView->setAcceptDrops(true);
    bookmarkView->setDragDropMode(QAbstractItemView::DragDrop);
    bookmarkView->setDropIndicatorShown(false); // the view draws its own insert mark
    bookmarkView->header()->setSectionsMovable(true);
    bookmarkView->header()->setSectionsClickable(true);
    bookmarkView->header()->setSortIndicatorShown(true);
    bookmarkView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    thumbnailView = new BookmarkThumbnailView(fBookmarkModel, bookmarkViews);
    thumbnailView->setObjectName(QStringLiteral("elBookmarksThumbnails"));
    thumbnailView->setSelectionBehavior(QAbstractItemView::SelectRows);
    thumbnailView->setContextMenuPolicy(Qt::CustomContextMenu);
    // One selection for both views: switching the view keeps what is selected.
    QItemSelectionModel* ownSelection = thumbnailView->selectionModel();
    thumbnailView->setSelectionModel(bookmarkView->selectionModel());
    delete ownSelection;
    bookmarkViews->addWidget(bookmarkView);
    bookmarkViews->addWidget(thumbnailView);
    spCenter->addWidget(categoryView);
    spCenter->addWidget(bookmarkViews);
    spCenter->setStretchFactor(1, 1);
    connect(spCenter, &QSplitter::splitterMoved, this,
            [this]() { fCategoryWidth = spCenter->sizes().value(0); });
    setCentralWidget(spCenter);
    for (QWidget* view : {static_cast<QWidget*>(categoryView), static_cast<QWidget*>(bookmarkView),
                          static_cast<QWidget*>(thumbnailView)})
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& pos) { pmCategory->popup(view->mapToGlobal(pos)); });
}

void MainWindow::CreateDocks()
{
    dpTags = new QDockWidget(QStringLiteral("Tags"), this);
    dpTags->setObjectName(QStringLiteral("dpTags"));
    tsTags = new QTabWidget(dpTags);
    tsTags->setObjectName(QStringLiteral("tsTags"));
    for (const auto& [name, caption] :
         {std::pair{"TabSheet1", "Image manager"}, std::pair{"TabSheet2", "All tags"}}) {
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
    editPanel = new EditPanel([this](const QString& name) { return Action(name); }, pnEdit);
    pnEdit->setWidget(editPanel);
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

void MainWindow::CreateStatusBar()
{
    const int widths[4] = {400, 200, 150, 50};
    for (int i = 0; i < 4; ++i) {
        if (i == 1) {
            sbActivity = new StatusActivityPanel(statusBar());
            sbActivity->setObjectName(QStringLiteral("sbActivity"));
            sbPanels[i] = nullptr;
            statusBar()->addWidget(sbActivity);
            continue;
        }
        sbPanels[i] = new QLabel(statusBar());
        sbPanels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        sbPanels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(sbPanels[i]);
    }
    Timer1.setInterval(150);
    Timer1.setProperty("tag", 0);
    connect(&Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    connect(&WebInfoRuns::Instance(), &WebInfoRuns::activityChanged, this, [this](bool active) {
        if (active) {
            Timer1.start();
        } else {
            Timer1.stop();
            sbActivity->SetFrame(-1);
        }
    });
}

void MainWindow::CreateTray()
{
    TrayIcon1 = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    pmTray = new QMenu(this);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    pmTray->addAction(Action(QStringLiteral("pmiExit")));
    TrayIcon1->setContextMenu(pmTray);
    TrayIcon1->setToolTip(QStringLiteral("Pinvault"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            TrayIcon1Click();
    });
    TrayIcon1->show();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            ApplicationEvents1Deactivate();
    });
}

void MainWindow::ConnectViews()
{
    // Action states follow what the user points at, not only the opening of a menu, so
    // that shortcuts (Delete, Insert) work exactly when their command may run.
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::ScheduleUpdateActions);
    connect(categoryTree, &CategoryTree::selectionChanged, this, &MainWindow::ScheduleUpdateActions);
    connect(categoryTree, &CategoryTree::focusChanged, this, &MainWindow::ScheduleUpdateActions);
    connect(bookmarkList, &BookmarkList::selectionChanged, this, &MainWindow::ScheduleUpdateActions);
    connect(bookmarkList, &BookmarkList::focusChanged, this, &MainWindow::ScheduleUpdateActions);
    // The tree component holds focus and selection; the view mirrors them both ways. A
    // new current row, by click or by key, runs the selection driver.
    QItemSelectionModel* treeSelection = categoryView->selectionModel();
    const auto showTreeSelection = [this, treeSelection]() {
        QItemSelection selection;
        for (TreeNode* node : categoryTree->GetSelectedNodes())
            if (const QModelIndex index = fCategoryModel->indexFromNode(node); index.isValid())
                selection.select(index, index);
        fSyncingSelection = true;
        treeSelection->select(selection, QItemSelectionModel::ClearAndSelect);
        fSyncingSelection = false;
    };
    const auto showTreeFocus = [this, treeSelection]() {
        fSyncingSelection = true;
        treeSelection->setCurrentIndex(fCategoryModel->indexFromNode(categoryTree->FocusedNode()),
                                       QItemSelectionModel::NoUpdate);
        fSyncingSelection = false;
    };
    connect(treeSelection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (fSyncingSelection)
            return;
        fSyncingSelection = true;
        categoryTree->SetFocusedNode(fCategoryModel->nodeFromIndex(current));
        fSyncingSelection = false;
        vPVCategoryClick(categoryView);
    });
    connect(treeSelection, &QItemSelectionModel::selectionChanged, this, [this, treeSelection]() {
        if (fSyncingSelection)
            return;
        fSyncingSelection = true;
        categoryTree->ClearSelection();
        for (const QModelIndex& index : treeSelection->selectedIndexes())
            categoryTree->SetSelected(fCategoryModel->nodeFromIndex(index), true);
        fSyncingSelection = false;
    });
    // Within a reset the view still holds rows of freed nodes; modelReset shows the state.
    connect(categoryTree, &CategoryTree::selectionChanged, this, [this, showTreeSelection]() {
        if (!fSyncingSelection && !fCategoryModel->IsResetting())
            showTreeSelection();
    });
    connect(categoryTree, &CategoryTree::focusChanged, this, [this, showTreeFocus]() {
        if (!fSyncingSelection && !fCategoryModel->IsResetting())
            showTreeFocus();
    });
    connect(categoryTree, &CategoryTree::scrollRequested, this,
            [this](TreeNode* node) { categoryView->scrollTo(fCategoryModel->indexFromNode(node)); });
    // A folder the user opens passes the component's gate before the view shows a child.
    connect(categoryView, &CategoryTreeView::expandRequested, this, [this](const QModelIndex& index) {
        TreeNode* node = fCategoryModel->nodeFromIndex(index);
        categoryTree->SetExpanded(node, true);
        if (node && node->Expanded) // also when the component was open while the view was not
            categoryView->expand(index);
    });
    connect(categoryView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        TreeNode* node = fCategoryModel->nodeFromIndex(index);
        categoryTree->SetExpanded(node, true);
        if (node && !node->Expanded) // a protected folder stayed shut
            categoryView->collapse(index);
    });
    connect(categoryView, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        categoryTree->SetExpanded(fCategoryModel->nodeFromIndex(index), false);
    });
    connect(categoryTree, &CategoryTree::expandedChanged, this, [this](TreeNode* node, bool expanded) {
        categoryView->setExpanded(fCategoryModel->indexFromNode(node), expanded);
    });
    // A reset forgets the view's expansion, focus and selection; the component remembers them.
    connect(fCategoryModel, &QAbstractItemModel::modelReset, this, [this, showTreeFocus, showTreeSelection]() {
        for (TreeNode* n = categoryTree->GetFirst(); n; n = categoryTree->GetNext(n))
            if (n->Expanded && n->Visible)
                categoryView->setExpanded(fCategoryModel->indexFromNode(n), true);
        showTreeFocus();
        showTreeSelection();
    });
}

void MainWindow::FormCreate()
{
    categoryTree = new CategoryTree(this);
    bookmarkList = new BookmarkList(BookmarkListModel::ColumnCount, this);
    bookmarkList->SetTree(categoryTree);
    fCategoryModel = new CategoryTreeModel(categoryTree, this);
    fBookmarkModel = new BookmarkListModel(bookmarkList, this);
    CreateActions();
    CreateMenus();
    CreateToolbars();
    CreateCentre();
    CreateDocks();
    CreateStatusBar();
    CreateTray();
    ConnectViews();
    setWindowIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")));

    oLanguage = new LanguageFile;
    oPinvault = new BookmarkCollection(categoryTree);
    LoadOptions();
    CreateBrowserObjects();
    // Before the collection loads, so that its password question shows the real dialog.
    fPassword = std::make_unique<PasswordCommands>(
        categoryTree, [this]() { return CollectionDatabase(); }, this);
    fPassword->ExecDialog = [this](QDialog* dialog) { return ExecDialog(dialog); };
    fPassword->ImageIcon = [this](int index) { return ToolbarIcon(index); };
    categoryTree->OnExpanding = [this](TreeNode* node) { return fPassword->vPVCategoryExpanding(node); };
    connect(Action(QStringLiteral("aEncode")), &QAction::triggered, this, [this]() {
        fPassword->aEncodeExecute();
        UpdateActions();
    });
    connect(Action(QStringLiteral("aFolderPass")), &QAction::triggered, this, [this]() {
        fPassword->aFolderPassExecute();
        UpdateActions();
    });
    fSearch = std::make_unique<BookmarkSearch>(categoryTree);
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
    SetCollectionFolders(QFileInfo::exists(collection) ? collection : QString());
    QDir().mkpath(TagFolder);
    oPinvault->OpenPVBookmarks(categoryTree, collection);

    QDir().mkpath(SkinFolder);
    SkinsLoad(SkinFolder);
    ApplyToolbarImages();

    CreateProxy();
    CreateWebPageInfo();
    LoadClipboardLinks();
    LoadToolbarsLayout();
    setWindowTitle(QStringLiteral("Pinvault ") + QStringLiteral(PINVAULT_VERSION));
    SelectStoredCategory();
    TranslateWindow();
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { SessionEnding(); });
}

void MainWindow::SessionEnding()
{
    SaveOptionsAndSettings();
}

void MainWindow::SelectStoredCategory()
{
    TreeNode* node = SetPathNode(categoryTree, oPinvault->SelectedCategory(), false, false);
    // The nameless separator's path is "\", the path of no node at all.
    if (!node || node == oPinvault->Separator())
        node = categoryTree->GetFirst();
    categoryTree->ClearSelection();
    categoryTree->SetSelected(node, true);
    categoryTree->SetFocusedNode(node);
    // The keys work on the folder at once: arrows, F2, Delete.
    categoryView->setFocus();
    vPVCategoryClick(categoryView);
}

void MainWindow::FormActivate() {}

void MainWindow::SetBuilt(const QString& name)
{
    if (QAction* action = Action(name)) {
        fNotBuilt.remove(action);
        action->setEnabled(true);
    }
}

void MainWindow::ScheduleUpdateActions()
{
    if (fActionsUpdatePending)
        return;
    fActionsUpdatePending = true;
    QTimer::singleShot(0, this, [this]() {
        fActionsUpdatePending = false;
        UpdateActions();
    });
}

void MainWindow::UpdateActions()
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
    for (const QAction* action : fNotBuilt)
        const_cast<QAction*>(action)->setEnabled(false);
    aSkinUpdate();
    if (fPassword) {
        fPassword->aEncodeUpdate(Action(QStringLiteral("aEncode")));
        fPassword->aFolderPassUpdate(Action(QStringLiteral("aFolderPass")),
                                     NodeRecord(categoryTree->FocusedNode()));
    }
}

bool MainWindow::ReservedNode(const TreeNode* node) const
{
    return oPinvault && (oPinvault->IsEmptyNodes(node) || oPinvault->IsSpecialNodes(node));
}

bool MainWindow::InCollection(const TreeNode* node) const
{
    const TreeNode* root = oPinvault ? oPinvault->RootNode() : nullptr;
    return root && node && (node == root || categoryTree->HasAsParent(node, root));
}

bool MainWindow::ListFocused() const
{
    const QWidget* focused = focusWidget();
    return focused && (focused == bookmarkView || focused == thumbnailView);
}

int MainWindow::SelCountNodes() const
{
    if (LastUsedTree == categoryView)
        return categoryTree->SelectedCount();
    if (LastUsedTree == bookmarkView)
        return int(bookmarkList->SelectedIndexes().size());
    return 0;
}

SQLiteDatabase* MainWindow::CollectionDatabase() const
{
    return oPinvault ? oPinvault->Base() : nullptr;
}

QIcon MainWindow::ToolbarIcon(int index) const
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

int MainWindow::ToolbarSize() const
{
    const QAction* checked = agToolbarSize->checkedAction();
    return checked ? checked->data().toInt() : kLarge;
}

void MainWindow::ApplyToolbarImages()
{
    const int size = ToolbarSize();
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

void MainWindow::actLargeToolbarExecute(QAction* sizeAction)
{
    sizeAction->setChecked(true);
    tbMain->setVisible(true);
    const int code = sizeAction->data().toInt();
    switch (code) {
    case kHide:
        tbMain->setVisible(false);
        break;
    case kSmall:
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

void MainWindow::aShowToolbarCaptionExecute()
{
    const bool captions = Action(QStringLiteral("aShowToolbarCaption"))->isChecked();
    tbMain->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void MainWindow::aSkinUpdate()
{
    const int size = ToolbarSize();
    const bool enabled = size != kSmall && size != kHide;
    Action(QStringLiteral("aSkin"))->setEnabled(enabled);
    Menu(QStringLiteral("miSkin"))->setEnabled(enabled);
}

void MainWindow::SkinsLoad(const QString& folder)
{
    QMenu* skinMenu = Menu(QStringLiteral("miSkin"));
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
        auto* item = new QAction(*it, agSkins);
        item->setCheckable(true);
        item->setObjectName(QStringLiteral("miSkin_") + *it);
        skinMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item]() { SkinChange(item); });
        if (*it == SkinName)
            current = item;
    }
    if (current)
        SkinChange(current);
}

void MainWindow::SkinChange(QAction* item)
{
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
    const QList<int>& chosen = ToolbarSize() == kMedium ? normal48 : normal75;
    fImageIndexes.clear();
    for (int i = 0; i < ToolbarImages::Names().size(); ++i)
        fImageIndexes << (chosen.value(i, -1) >= 0 ? chosen[i] : i);
    LockImage = fImageIndexes.value(ToolbarImages::iLock);
    UnlockImage = fImageIndexes.value(ToolbarImages::iUnlock);
    ApplyToolbarImages();
}

void MainWindow::LoadToolbarBitmap(const QString& skin, const QString& size)
{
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
    tbMain->setAutoFillBackground(true);
}

void MainWindow::Timer1Timer()
{
    const int tag = (Timer1.property("tag").toInt() + 1) % 8;
    Timer1.setProperty("tag", tag);
    sbActivity->SetFrame(tag);
}

void MainWindow::CheckIfThreadIsRun()
{
    const bool running = !ThreadsIsClosed();
    // The end-of-run report would only get in the way of what waits here.
    const bool showReportEnd = running && GetWebPageInfo && GetWebPageInfo->GetShowReportEnd();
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
    return IniFile(ProgramOptions).ReadString(QStringLiteral("LINKS"), key, def);
}

} // namespace

void MainWindow::aHelpExecute()
{
    const QString help = ProgramDirectory + QStringLiteral("Help/index.html");
    if (QFileInfo(help).isFile())
        Shell::OpenDocument(help);
    else
        Shell::OpenDocument(
            pageSetting(QStringLiteral("SUPPORT"), QStringLiteral("https://pinvault.example/support")));
}

void MainWindow::miWebPageClick()
{
    Shell::OpenDocument(
        pageSetting(QStringLiteral("HOMEPAGE"), QStringLiteral("https://pinvault.example/")));
}

void MainWindow::actAboutExecute()
{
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
    ChangeLanguage(&about, {}, QStringLiteral("TfAbout"));
    ExecDialog(&about);
}

void MainWindow::miExitClick()
{
    fExitRequested = true;
    close();
    fExitRequested = false;
}

void MainWindow::TrayIcon1Click()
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

void MainWindow::ApplicationEvents1Deactivate()
{
    FToTray = isVisible();
    fDeactivated.start();
    // Only a click that follows the deactivation at once belongs to it.
    QTimer::singleShot(500, this, [this]() { FToTray = false; });
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!fShownOnce) {
        fShownOnce = true;
        ApplyCategoryWidth();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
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

bool MainWindow::FormCloseQuery()
{
    // No statistics window may open while the runs wind down for closing.
    if (GetWebPageInfo)
        GetWebPageInfo->SetCanShow(false);
    CheckIfThreadIsRun();
    if (GetWebPageInfo)
        GetWebPageInfo->SetCanShow(true);
    const bool mayClose = oPinvault->SaveBookmarksQuestion(categoryTree);
    // The captured links are kept whatever the answer: they are not part of the collection.
    SaveClipboardLinks();
    return mayClose;
}

void MainWindow::FormClose()
{
    SaveOptionsAndSettings();
}

void MainWindow::FormDestroy()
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
    categoryTree->OnExpanding = nullptr;
    FreeWebInfoRunner();
    fPassword.reset();
    FreeBrowserObjects();
    FreeWebPageInfo();
    FreeProxy();
    delete oPinvault;
    oPinvault = nullptr;
    delete oLanguage;
    oLanguage = nullptr;
}
