#include "ui/Main/MainWindow.h"
#include "ui/Main/WebInfoCommands.h"

#include "browsers/BrowserSet.h"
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
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/Main/AboutDialog.h"
#include "ui/Main/BookmarkListDelegate.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListView.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/BrowserCommands.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/ClipboardCommands.h"
#include "ui/Main/EditCommands.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/FileCommands.h"
#include "ui/Main/ImportExportCommands.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/SearchCommands.h"
#include "ui/Main/StatusActivityPanel.h"
#include "ui/Main/TagPanels.h"
#include "ui/Main/ToolbarLook.h"
#include "ui/Password/PasswordCommands.h"
#include "ui/PleaseWait/PleaseWaitWindow.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSessionManager>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>


// The pictures live in a static library, whose resources are not registered by themselves.
static void InitResources()
{
    Q_INIT_RESOURCE(pinvault);
}

namespace {


} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), activityTimer(this)
{
    setObjectName(QStringLiteral("fMain"));
    InitResources();
    FormCreate();
}

MainWindow::~MainWindow()
{
    FormDestroy();
}

void MainWindow::CreateActions()
{
    fCommands = std::make_unique<CommandActions>(this);
    connect(action(Command::Exit), &QAction::triggered, this, &MainWindow::miExitClick);
    connect(action(Command::TrayExit), &QAction::triggered, this, &MainWindow::miExitClick);
    action(Command::ShowThumbnails)->setCheckable(true);
    action(Command::ProtectFolder)->setCheckable(true);
    // Each display style is one of its group.
    for (const auto& group :
         {std::initializer_list<Command>{Command::ZoomExtraLarge, Command::ZoomLarge, Command::ZoomMedium,
                                         Command::ZoomSmall},
          {Command::LinkAllBrowsersAndText, Command::LinkChangedBrowsersAndText, Command::LinkText},
          {Command::CommentSymbolAndText, Command::CommentText},
          {Command::TagSymbolAndText, Command::TagIconsAndText, Command::TagText},
          {Command::HintDetails, Command::HintText, Command::HintDisable}}) {
        auto* actionGroup = new QActionGroup(this);
        for (const Command id : group) {
            action(id)->setCheckable(true);
            actionGroup->addAction(action(id));
        }
    }
    connect(action(Command::Help), &QAction::triggered, this, &MainWindow::aHelpExecute);
    connect(action(Command::WebPage), &QAction::triggered, this, &MainWindow::miWebPageClick);
    connect(action(Command::About), &QAction::triggered, this, &MainWindow::actAboutExecute);
    // The Toolbars menu lists "Synchronize", but no command of the window stands behind it.
    action(Command::SyncToolbarVisible)->setEnabled(false);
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
    auto add = [this](QMenu* m, std::initializer_list<Command> ids) {
        for (const Command id : ids) {
            if (id == Command::Separator)
                m->addSeparator();
            else
                m->addAction(action(id));
        }
    };
    QMenu* file = menu(nullptr, QStringLiteral("mnFile"), QStringLiteral("File"));
    add(file, {Command::NewCollection, Command::OpenCollection, Command::SaveCollectionAs, Command::Separator});
    QMenu* import = menu(file, QStringLiteral("miImport"), QStringLiteral("Import"));
    add(import, {Command::ImportHTML, Command::ImportURIExplorer, Command::ImportSQLiteFirefox, Command::ImportADROpera,
                 Command::ImportJSONChrome});
    QMenu* exportHtml = menu(file, QStringLiteral("miExportHTML"), QStringLiteral("Export HTML"));
    add(exportHtml, {Command::ExportCollection, Command::Separator}); // the browsers' sections follow
    add(file, {Command::Separator, Command::Exit});

    QMenu* edit = menu(nullptr, QStringLiteral("mnEdit"), QStringLiteral("Edit"));
    add(edit, {Command::Copy, Command::Paste, Command::Separator, Command::EditPanel, Command::Delete});

    QMenu* search = menu(nullptr, QStringLiteral("mnSearch"), QStringLiteral("Search"));
    add(search, {Command::Find, Command::Separator, Command::FindTag, Command::FindSelectedTag, Command::AllTags, Command::Separator, Command::FindDomain,
                 Command::FindSelectedDomain, Command::AllDomains, Command::Separator, Command::FindSelected, Command::GoToBookmarkPosition,
                 Command::FindDuplicates, Command::Separator, Command::SearchPortableBrowsers});

    QMenu* view = menu(nullptr, QStringLiteral("mnView"), QStringLiteral("View"));
    QMenu* toolbars = menu(view, QStringLiteral("miToolbar"), QStringLiteral("Toolbars"));
    add(toolbars, {Command::LargeToolbar, Command::MediumToolbar, Command::SmallToolbar, Command::HideToolbar, Command::Separator});
    menu(toolbars, QStringLiteral("miSkin"), QStringLiteral("Skin"));
    add(toolbars, {Command::ShowToolbarCaptions, Command::SyncToolbarVisible});
    add(view, {Command::ShowThumbnails});
    QMenu* zoom = menu(view, QStringLiteral("miZoom"), QStringLiteral("Zoom"));
    add(zoom, {Command::ZoomExtraLarge, Command::ZoomLarge, Command::ZoomMedium, Command::ZoomSmall});
    // The hint styles are kept, but their menu is not shown.
    QMenu* hint = menu(view, QStringLiteral("miHint"), QStringLiteral("Hint"));
    add(hint, {Command::HintDetails, Command::HintText, Command::HintDisable});
    hint->menuAction()->setVisible(false);
    add(menu(view, QStringLiteral("miLink"), QStringLiteral("Link")),
        {Command::LinkAllBrowsersAndText, Command::LinkChangedBrowsersAndText, Command::LinkText});
    add(menu(view, QStringLiteral("miComment"), QStringLiteral("Comment")),
        {Command::CommentSymbolAndText, Command::CommentText});
    add(menu(view, QStringLiteral("miTag"), QStringLiteral("Tag")),
        {Command::TagSymbolAndText, Command::TagIconsAndText, Command::TagText});

    QMenu* tools = menu(nullptr, QStringLiteral("mnTools"), QStringLiteral("Tools"));
    add(tools, {Command::Options, Command::Separator, Command::TagCategories, Command::TagManager, Command::Separator});
    QMenu* webInfo = menu(tools, QStringLiteral("miGetinfo"), QStringLiteral("Get web page info"));
    add(webInfo, {Command::GetScreenshot, Command::GetTitle, Command::GetDescription, Command::GetKeywords, Command::GetFavicon, Command::CheckLinks,
                  Command::Separator, Command::GetAllInfo, Command::StopAllInfo});
    add(tools,
        {Command::WebInfoStatistics, Command::Separator, Command::ClearUnusedPictures, Command::OptimizeDatabase, Command::Separator, Command::SetPassword, Command::RunFavorites});

    QMenu* help = menu(nullptr, QStringLiteral("mnHelp"), QStringLiteral("Help"));
    add(help, {Command::Help, Command::WebPage, Command::Separator, Command::About});

    // Context menu shared by the tree and the list.
    pmCategory = new QMenu(this);
    pmCategory->setObjectName(QStringLiteral("pmCategory"));
    connect(pmCategory, &QMenu::aboutToShow, this, &MainWindow::UpdateActions);
    add(pmCategory, {Command::Refresh});
    QMenu* openWith = menu(pmCategory, QStringLiteral("pmiOpenWith"), QStringLiteral("Open with"));
    openWith->setEnabled(false);
    add(pmCategory, {Command::GoToBookmarkPosition, Command::Separator});
    add(menu(pmCategory, QStringLiteral("pmiAddNew"), QStringLiteral("Add new")),
        {Command::AddBookmark, Command::AddFolder});
    add(pmCategory, {Command::ExpandAll, Command::CollapseAll, Command::Separator, Command::ProtectFolder, Command::Separator});
    add(menu(pmCategory, QStringLiteral("pmiCopytoclipboard"), QStringLiteral("Copy to clipboard")),
        {Command::NameToClipboard, Command::LinkToClipboard, Command::CommentToClipboard, Command::TagToClipboard,
         Command::LoginToClipboard, Command::PasswordToClipboard});
    add(pmCategory, {Command::Copy, Command::Paste, Command::ExportSelected, Command::Separator});
    add(menu(pmCategory, QStringLiteral("pmiGetInfo"), QStringLiteral("Get web page info")),
        {Command::GetScreenshot, Command::GetTitle, Command::GetDescription, Command::GetKeywords, Command::GetFavicon, Command::CheckLinks, Command::Separator,
         Command::GetAllInfo, Command::StopAllInfo});
    add(menu(pmCategory, QStringLiteral("pmiSetBrowser"), QStringLiteral("Set browser")), {Command::DefaultBrowser});
    add(pmCategory, {Command::Separator, Command::Color, Command::Bold, Command::Favorite, Command::Separator, Command::EditPanel, Command::Delete});
}

void MainWindow::CreateToolbars()
{
    tbMain = addToolBar(QStringLiteral("Toolbar"));
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(true);
    tbMain->addAction(action(Command::OpenCollection));
    tbMain->addAction(action(Command::SaveCollectionAs));
    tbMain->addAction(action(Command::ToolbarFind));
    tbMain->addAction(action(Command::EditPanel));
    tbGetInfo = new QToolButton(tbMain);
    tbGetInfo->setObjectName(QStringLiteral("tbGetInfo"));
    tbGetInfo->setDefaultAction(action(Command::GetAllInfo));
    tbGetInfo->setMenu(Menu(QStringLiteral("miGetinfo")));
    tbGetInfo->setPopupMode(QToolButton::MenuButtonPopup);
    tbMain->addWidget(tbGetInfo);
    tbMain->addAction(action(Command::SetPassword));
    tbMain->addAction(action(Command::RunFavorites));

    addToolBarBreak();
    tbSearchText = addToolBar(QStringLiteral("Search text"));
    tbSearchText->setObjectName(QStringLiteral("tbSearchText"));
    fSearchBar = new SearchBar(tbSearchText, *fSearch, *fCommands, this);

    tbSearchTag = addToolBar(QStringLiteral("Search tag"));
    tbSearchTag->setObjectName(QStringLiteral("tbSearchTag"));
    tbSearchDomain = addToolBar(QStringLiteral("Search domain"));
    tbSearchDomain->setObjectName(QStringLiteral("tbSearchDomain"));
    for (QToolBar* bar : {tbSearchText, tbSearchTag, tbSearchDomain})
        bar->setVisible(false); // the search bar appears with Find
}

void MainWindow::CreateCentre()
{
    spCenter = new QSplitter(Qt::Horizontal, this);
    spCenter->setObjectName(QStringLiteral("spCenter"));
    fListPanel = new BookmarkListPanel(*bookmarkList, *fCollection, *fSearch, *fPassword, *fCommands, fModal,
                                       *fWebPageInfo, spCenter);
    fTreePane = new CategoryTreePane(*fCollection, *fPassword, *fListPanel, *bookmarkList, *fCommands, spCenter);
    categoryView = fTreePane->View();
    fCategoryModel = fTreePane->Model();
    bookmarkViews = fListPanel;
    bookmarkView = fListPanel->View();
    thumbnailView = fListPanel->Thumbnails();
    fBookmarkModel = fListPanel->Model();
    spCenter->addWidget(categoryView);
    spCenter->addWidget(fListPanel);
    spCenter->setStretchFactor(1, 1);
    connect(spCenter, &QSplitter::splitterMoved, this,
            [this]() { fCategoryWidth = spCenter->sizes().value(0); });
    setCentralWidget(spCenter);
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
    // The tag panels open when asked for ("Tags", "All tags", "Tags categories").
    dpTags->hide();
    dpTagsCategory->hide();

    pnEdit = new QDockWidget(QStringLiteral("Edit"), this);
    pnEdit->setObjectName(QStringLiteral("pnEdit"));
    fEdit = new EditCommands(*fCollection, *fSelection, *fCommands, fModal, pnEdit);
    editPanel = fEdit->Panel();
    addDockWidget(Qt::BottomDockWidgetArea, pnEdit);
    pnEdit->hide();
    pnAdditional = new QDockWidget(QStringLiteral("Result"), this);
    pnAdditional->setObjectName(QStringLiteral("pnAdditional"));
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
    activityTimer.setInterval(150);
    activityTimer.setProperty("tag", 0);
    connect(&activityTimer, &QTimer::timeout, this, &MainWindow::AdvanceActivityFrame);
    connect(&WebInfoRuns::Instance(), &WebInfoRuns::activityChanged, this, [this](bool active) {
        if (active) {
            activityTimer.start();
        } else {
            activityTimer.stop();
            sbActivity->SetFrame(-1);
        }
    });
}

void MainWindow::CreateTray()
{
    trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")), this);
    trayIcon->setObjectName(QStringLiteral("TrayIcon1"));
    pmTray = new QMenu(this);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    pmTray->addAction(action(Command::TrayExit));
    trayIcon->setContextMenu(pmTray);
    trayIcon->setToolTip(QStringLiteral("Pinvault"));
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            ToggleFromTray();
    });
    trayIcon->show();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            NoteDeactivation();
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
    const auto popup = [this](const QPoint& pos) { pmCategory->popup(pos); };

    connect(fTreePane, &CategoryTreePane::listingRequested, this, &MainWindow::ShowFocusedFolder);
    connect(fTreePane, &CategoryTreePane::editPanelToggleRequested, fEdit, &EditCommands::Toggle);
    connect(fTreePane, &CategoryTreePane::contextMenuRequested, this, popup);
    connect(fTreePane, &CategoryTreePane::nodeAdded, this, &MainWindow::ShowAddedNode);
    connect(fTreePane, &CategoryTreePane::nodesChanged, fListPanel, &BookmarkListPanel::RefreshNodes);
    connect(fTreePane, &CategoryTreePane::editedRecordChanged, fEdit, &EditCommands::Refresh);
    connect(action(Command::Delete), &QAction::triggered, this, &MainWindow::DeleteInFocusedView);

    connect(fListPanel, &BookmarkListPanel::itemChosen, this, &MainWindow::ChooseListItem);
    connect(fListPanel, &BookmarkListPanel::editPanelToggleRequested, fEdit, &EditCommands::Toggle);
    connect(fListPanel, &BookmarkListPanel::contextMenuRequested, this, popup);
    connect(fListPanel, &BookmarkListPanel::tagsDropped, this, &MainWindow::AddDroppedTags);
    connect(fListPanel, &BookmarkListPanel::fontSizeChanged, this, &MainWindow::ApplyFontSize);
    connect(fListPanel, &BookmarkListPanel::rowsFound, this, [this](int count) {
        if (sbPanels[2])
            sbPanels[2]->setText(Localized(QStringLiteral("Found: ")) + QString::number(count));
    });
    connect(fListPanel, &BookmarkListPanel::thumbnailEdited, this, [this](const QString& link, const QString& file) {
        fEdit->ShowThumbnailOf(link);
        Q_EMIT thumbnailWritten(file);
    });

    connect(fEdit, &EditCommands::nodeChanged, this, &MainWindow::ShowChangedNode);
    // The editor's subject is the list's focused bookmark, which is what the edit panel
    // shows whenever its "..." is enabled.
    connect(fEdit, &EditCommands::thumbnailEditorRequested, this, [this]() {
        if (fSelection->ListUsed())
            fListPanel->EditThumbnail();
    });
    connect(action(Command::ClearUnusedPictures), &QAction::triggered, this, &MainWindow::ClearUnusedPictures);
}

void MainWindow::FormCreate()
{
    oLanguage = new LanguageFile;
    categoryTree = new CategoryTree(this);
    bookmarkList = new BookmarkList(BookmarkListModel::ColumnCount, this);
    bookmarkList->SetTree(categoryTree);
    fSelection = new ViewSelection(*categoryTree, *bookmarkList, this);
    fSearch = std::make_unique<BookmarkSearch>(categoryTree);
    fCollection = std::make_unique<BookmarkCollection>(categoryTree);
    fProxy = std::make_unique<ProxySettings>(ProgramDirectory + QStringLiteral("Proxy.ini"));
    fWebPageInfo = std::make_unique<WebPageInfo>(ProgramDirectory + QStringLiteral("WebPageInfo.ini"));
    // Before the collection loads, so that its password question shows the real dialog.
    fPassword = std::make_unique<PasswordCommands>(*fCollection, this);
    fPassword->ExecDialog = [this](QDialog* dialog) { return fModal.ExecDialog(dialog); };
    fPassword->ImageIcon = [this](int index) { return ToolbarIcon(index); };
    categoryTree->OnExpanding = [this](TreeNode* node) { return fPassword->vPVCategoryExpanding(node); };

    CreateActions();
    CreateMenus();
    CreateToolbars();
    fToolbarLook = new ToolbarLook(tbMain, *fCommands, Menu(QStringLiteral("miSkin")), this);
    connect(fToolbarLook, &ToolbarLook::imagesChanged, this,
            [this]() { fPassword->aEncodeUpdate(action(Command::SetPassword)); });
    CreateCentre();
    CreateDocks();
    CreateStatusBar();
    CreateTray();
    ConnectViews();
    setWindowIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")));

    // Made before the options load: they lay out its columns.
    fResults = new ResultPanel(*fCollection, *fSearch, *fCommands, pnAdditional);
    pnAdditional->setWidget(fResults);
    LoadOptions();
    fBrowsers = std::make_unique<BrowserSet>(categoryTree);
    connect(action(Command::SetPassword), &QAction::triggered, this, [this]() {
        fPassword->aEncodeExecute();
        UpdateActions();
    });
    connect(action(Command::ProtectFolder), &QAction::triggered, this, [this]() {
        fPassword->aFolderPassExecute();
        UpdateActions();
    });
    fFiles = new FileCommands(*fCollection, *fCommands, this);
    connect(fFiles, &FileCommands::replacing, this, &MainWindow::CheckIfThreadIsRun);
    connect(fFiles, &FileCommands::opening, this, [this](const QString& fileName) {
        SetCollectionFolders(fileName);
        fWebInfo->ClearUnsuccessfulList();
    });
    connect(fFiles, &FileCommands::opened, this, [this]() {
        fListPanel->ShowFolder(categoryTree->FocusedNode());
        UpdateActions();
    });
    fImportExport = new ImportExportCommands(*fCollection, *fCommands, *fPassword, categoryView, this);
    connect(fImportExport, &ImportExportCommands::imported, this, [this]() { ShowFocusedFolder(); });
    fBrowsing = new BrowserCommands(*fCollection, *fBrowsers, *fSelection, *bookmarkList, *fCommands, fModal,
                                    *fImportExport,
                                    {.Import = Menu(QStringLiteral("miImport")),
                                     .ExportHtml = Menu(QStringLiteral("miExportHTML")),
                                     .OpenWith = Menu(QStringLiteral("pmiOpenWith")),
                                     .SetBrowser = Menu(QStringLiteral("pmiSetBrowser")),
                                     .Context = pmCategory},
                                    editPanel->tbEditSetBrowser,
                                    static_cast<CategoryTreeDelegate*>(categoryView->itemDelegate()), this);
    fMenus.insert(fBrowsing->StoreMenu()->objectName(), fBrowsing->StoreMenu());
    connect(fBrowsing, &BrowserCommands::listedFolderChanged, this, &MainWindow::ShowFocusedFolder);
    connect(fBrowsing, &BrowserCommands::nodeChanged, this,
            qOverload<TreeNode*>(&MainWindow::UpdateNodesOfSelectedCategory));
    connect(fBrowsing, &BrowserCommands::optionsRequested, this, [this]() { actOptionsExecute(); });
    connect(fBrowsing, &BrowserCommands::actionsChanged, this, &MainWindow::UpdateActions);
    connect(fListPanel, &BookmarkListPanel::openRequested, fBrowsing,
            [this]() { fBrowsing->OpenSelected(ViewSelection::View::List); });
    WireOptionsCommands();
    WireWebInfoCommands();
    fSearch->SetFolderOpen([this](const TreeNode* folder) {
        return !fPassword || fPassword->FolderUnlocked(const_cast<TreeNode*>(folder), false);
    });
    fTags = new TagPanels(dpTags, tsTags, dpTagsCategory, *fCommands, *fCollection, *fSearch, fResults->elvDomains, this);
    connect(categoryTree, &CategoryTree::linksCounted, fTags, &TagPanels::RefreshWhenVisible);
    fCollection->Store()->OnTagsChanged = [this]() { fTags->RefreshWhenVisible(); };
    connect(this, &MainWindow::closed, fTags, &TagPanels::SaveTagsCategories);
    fSearching = new SearchCommands(*fCollection, *fSearch, *fSelection, *fResults, *fSearchBar, *fCommands, *fWebInfo,
                                    *fTags, *fTreePane, *fListPanel, {.Tag = tbSearchTag, .Domain = tbSearchDomain},
                                    this);
    connect(fSearching, &SearchCommands::listingRequested, this, &MainWindow::ShowFocusedFolder);
    connect(fSearching, &SearchCommands::listItemRequested, this, &MainWindow::SelectInList);
    connect(fSearching, &SearchCommands::resultsChanged, this, &MainWindow::ScheduleUpdateActions);
    fClipboard = new ClipboardCommands(*fCollection, *bookmarkList, *fCommands, categoryView,
                                       {bookmarkView, thumbnailView}, this);
    connect(fClipboard, &ClipboardCommands::linkCaptured, this, &MainWindow::ShowCapturedLink);
    connect(fClipboard, &ClipboardCommands::nodesPasted, this, &MainWindow::ShowPastedNodes);
    // Whether "Paste" is offered follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::ScheduleUpdateActions);

    const QString collection = fCollection->BookmarkFileName();
    SetCollectionFolders(QFileInfo::exists(collection) ? collection : QString());
    QDir().mkpath(TagFolder);
    fCollection->OpenPVBookmarks(categoryTree, collection);

    QDir().mkpath(SkinFolder);
    fToolbarLook->LoadSkins(SkinFolder);
    fToolbarLook->ApplyImages();

    fClipboard->LoadLinks();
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
    TreeNode* node = SetPathNode(categoryTree, fCollection->SelectedCategory(), false, false);
    // The nameless separator's path is "\", the path of no node at all.
    if (!node || node == fCollection->Separator())
        node = categoryTree->GetFirst();
    categoryTree->ClearSelection();
    categoryTree->SetSelected(node, true);
    categoryTree->SetFocusedNode(node);
    // The keys work on the folder at once: arrows, F2, Delete.
    categoryView->setFocus();
    ShowFocusedFolder();
}

void MainWindow::FormActivate() {}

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
    const bool listFocused = fListPanel->HasFocus();
    fTreePane->UpdateActions(listFocused);
    Menu(QStringLiteral("pmiAddNew"))->setEnabled(action(Command::AddBookmark)->isEnabled());
    fEdit->UpdateActions();
    fBrowsing->UpdateActions();
    fBrowsing->UpdateFocusActions(fTreePane->HasFocus(), listFocused);
    fSearching->UpdateActions();
    fClipboard->UpdateActions();
    fImportExport->UpdateActions(); // follows the keyboard and the tree's selection, as the others do
    fWebInfo->UpdateActions();
    fToolbarLook->UpdateSkinActions();
    if (fPassword) {
        fPassword->aEncodeUpdate(action(Command::SetPassword));
        fPassword->aFolderPassUpdate(action(Command::ProtectFolder),
                                     NodeRecord(categoryTree->FocusedNode()));
    }
}

void MainWindow::AdvanceActivityFrame()
{
    const int tag = (activityTimer.property("tag").toInt() + 1) % 8;
    activityTimer.setProperty("tag", tag);
    sbActivity->SetFrame(tag);
}

void MainWindow::CheckIfThreadIsRun()
{
    const bool running = !ThreadsIsClosed();
    // The end-of-run report would only get in the way of what waits here.
    const bool showReportEnd = running && fWebPageInfo && fWebPageInfo->GetShowReportEnd();
    if (running && fWebPageInfo)
        fWebPageInfo->SetShowReportEnd(false);
    if (running)
        PleaseWaitForm(1, true, this);
    // A run's last threads may still be ending after it has left the book-keeping; none
    // may outlive the collection they work on.
    if (fWebInfo)
        fWebInfo->Runner()->WaitForAll();
    if (running && fWebPageInfo)
        fWebPageInfo->SetShowReportEnd(showReportEnd);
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
    AboutDialog about(this);
    fModal.ExecDialog(&about);
}

void MainWindow::miExitClick()
{
    fExitRequested = true;
    close();
    fExitRequested = false;
}

void MainWindow::ToggleFromTray()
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
    const bool wasActive = isVisible() && (isActiveWindow() || fToTray);
    if (wasActive) {
        fToTray = false;
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
}

void MainWindow::NoteDeactivation()
{
    fToTray = isVisible();
    fDeactivated.start();
    // Only a click that follows the deactivation at once belongs to it.
    QTimer::singleShot(500, this, [this]() { fToTray = false; });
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
    fClipboard->StopCapture();
    FormClose();
    event->accept();
    Q_EMIT closed();
}

bool MainWindow::FormCloseQuery()
{
    // No statistics window may open while the runs wind down for closing.
    if (fWebPageInfo)
        fWebPageInfo->SetCanShow(false);
    CheckIfThreadIsRun();
    if (fWebPageInfo)
        fWebPageInfo->SetCanShow(true);
    const bool mayClose = fCollection->SaveBookmarksQuestion(categoryTree);
    // The captured links are kept whatever the answer: they are not part of the collection.
    fClipboard->SaveLinks();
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
    // Ends the runs and their threads before the tree and the collection go; the window
    // being destroyed hears nothing of them any more.
    fWebInfo.reset();
    // The components that act on the collection go with it.
    delete fClipboard;
    fClipboard = nullptr;
    delete fBrowsing;
    fBrowsing = nullptr;
    delete fImportExport;
    fImportExport = nullptr;
    fPassword.reset();
    fBrowsers.reset();
    fCollection.reset();
    delete oLanguage;
    oLanguage = nullptr;
}

int MainWindow::ToolbarSize() const
{
    return fToolbarLook->CurrentSize();
}

QIcon MainWindow::ToolbarIcon(int index) const
{
    return fToolbarLook->Icon(index);
}
