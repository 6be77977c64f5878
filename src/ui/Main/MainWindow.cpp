#include "ui/Main/MainWindow.h"
#include "ui/Main/WebInfoCommands.h"

#include "browsers/BrowserSet.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "settings/LanguageFile.h"
#include "settings/ProgramSettings.h"
#include "settings/ProxySettings.h"
#include "settings/Translation.h"
#include "settings/WebPageInfo.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListDelegate.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListView.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/ClipboardCommands.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/FileCommands.h"
#include "ui/Main/HelpCommands.h"
#include "ui/Main/ImportExportCommands.h"
#include "ui/Main/MainMenus.h"
#include "ui/Main/OptionsCommands.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/StatusPanels.h"
#include "ui/Main/ToolbarLook.h"
#include "ui/Main/TrayIcon.h"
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
#include <QLineEdit>
#include <QSessionManager>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>


// The pictures live in a static library, whose resources are not registered by themselves.
static void InitResources()
{
    Q_INIT_RESOURCE(pinvault);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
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
    new HelpCommands(*fCommands, fModal, this);
    // The Toolbars menu lists "Synchronize", but no command of the window stands behind it.
    action(Command::SyncToolbarVisible)->setEnabled(false);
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
    edTagSearch = new QLineEdit(tbSearchTag);
    edTagSearch->setObjectName(QStringLiteral("edTagSearch"));
    tbSearchTag->addWidget(edTagSearch);
    tbSearchTag->addAction(action(Command::FindTag));
    tbSearchTag->addAction(action(Command::FindSelectedTagButton));
    tbSearchTag->addAction(action(Command::AllTags));

    tbSearchDomain = addToolBar(QStringLiteral("Search domain"));
    tbSearchDomain->setObjectName(QStringLiteral("tbSearchDomain"));
    edDomainSearch = new QLineEdit(tbSearchDomain);
    edDomainSearch->setObjectName(QStringLiteral("edDomainSearch"));
    tbSearchDomain->addWidget(edDomainSearch);
    tbSearchDomain->addAction(action(Command::FindDomain));
    tbSearchDomain->addAction(action(Command::FindSelectedDomainButton));
    tbSearchDomain->addAction(action(Command::AllDomainsButton));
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
                [this, view](const QPoint& pos) { fMenus->pmCategory->popup(view->mapToGlobal(pos)); });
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
    editPanel = new EditPanel(*fCommands, pnEdit);
    pnEdit->setWidget(editPanel);
    addDockWidget(Qt::BottomDockWidgetArea, pnEdit);
    pnEdit->hide();
    pnAdditional = new QDockWidget(QStringLiteral("Result"), this);
    pnAdditional->setObjectName(QStringLiteral("pnAdditional"));
    addDockWidget(Qt::BottomDockWidgetArea, pnAdditional);
    pnAdditional->hide();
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
    categoryView->Mirror(categoryTree, fCategoryModel);
    connect(categoryView, &CategoryTreeView::currentNodeChanged, this, [this]() { ShowFocusedFolder(); });
}

void MainWindow::FormCreate()
{
    categoryTree = new CategoryTree(this);
    bookmarkList = new BookmarkList(BookmarkListModel::ColumnCount, this);
    bookmarkList->SetTree(categoryTree);
    fSelection = new ViewSelection(*categoryTree, *bookmarkList, this);
    // Find selected starts over with every click in a view.
    connect(fSelection, &ViewSelection::used, this, [this]() { fRepeatFindSelected = false; });
    fSearch = std::make_unique<BookmarkSearch>(categoryTree);
    fCategoryModel = new CategoryTreeModel(categoryTree, this);
    fBookmarkModel = new BookmarkListModel(bookmarkList, this);
    CreateActions();
    fMenus = new MainMenus(this, *fCommands);
    connect(fMenus, &MainMenus::aboutToShowMenu, this, &MainWindow::UpdateActions);
    CreateToolbars();
    fToolbarLook = new ToolbarLook(tbMain, *fCommands, Menu(QStringLiteral("miSkin")), this);
    connect(fToolbarLook, &ToolbarLook::imagesChanged, this, [this]() {
        if (fPassword)
            fPassword->aEncodeUpdate(action(Command::SetPassword));
    });
    CreateCentre();
    CreateDocks();
    fStatus = new StatusPanels(statusBar());
    fTray = new TrayIcon(this, *fCommands);
    ConnectViews();
    setWindowIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")));

    oLanguage = new LanguageFile;
    fCollection = std::make_unique<BookmarkCollection>(categoryTree);
    fProxy = std::make_unique<ProxySettings>(ProgramDirectory + QStringLiteral("Proxy.ini"));
    fWebPageInfo = std::make_unique<WebPageInfo>(ProgramDirectory + QStringLiteral("WebPageInfo.ini"));
    // Made before the options load: they lay out its columns.
    fResults = new ResultPanel(*fCollection, *fSearch, *fCommands, pnAdditional);
    pnAdditional->setWidget(fResults);
    fCategoryModel->SetCollection(fCollection.get());
    LoadOptions();
    CreateBrowserObjects();
    // Before the collection loads, so that its password question shows the real dialog.
    fPassword = std::make_unique<PasswordCommands>(*fCollection, this);
    fPassword->ExecDialog = [this](QDialog* dialog) { return fModal.ExecDialog(dialog); };
    fPassword->ImageIcon = [this](int index) { return ToolbarIcon(index); };
    categoryTree->OnExpanding = [this](TreeNode* node) { return fPassword->vPVCategoryExpanding(node); };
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
        LoadCategoryBookmarks(categoryTree->FocusedNode());
        UpdateActions();
    });
    WireTreeCommands();
    WireListCommands();
    WireEditCommands();
    WireBrowserCommands();
    fImportExport = new ImportExportCommands(*fCollection, *fCommands, *fPassword, categoryView, this);
    connect(fImportExport, &ImportExportCommands::imported, this, [this]() { ShowFocusedFolder(); });
    WirePortableCommands();
    fOptions = new OptionsCommands(*fBrowsers, *fProxy, *fWebPageInfo, *fCommands, fModal, this);
    connect(fOptions, &OptionsCommands::languageChanged, this, &MainWindow::TranslateWindow);
    connect(fOptions, &OptionsCommands::browsersChanged, this, [this]() {
        RepaintVT();
        ShowFocusedFolder();
    });
    connect(fOptions, &OptionsCommands::portableSearchRequested, this,
            &MainWindow::aSearchPortableBrowsersExecute);
    WireWebInfoCommands();
    WireSearchCommands();
    WireTagCommands();
    WireThumbnailCommands();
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
    UpdateTreeActions();
    UpdateListActions();
    UpdateEditActions();
    UpdateBrowserActions();
    UpdateSearchActions();
    UpdateTagActions();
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

bool MainWindow::ReservedNode(const TreeNode* node) const
{
    return fCollection && (fCollection->IsEmptyNodes(node) || fCollection->IsSpecialNodes(node));
}

bool MainWindow::InCollection(const TreeNode* node) const
{
    const TreeNode* root = fCollection ? fCollection->RootNode() : nullptr;
    return root && node && (node == root || categoryTree->HasAsParent(node, root));
}

bool MainWindow::ListFocused() const
{
    const QWidget* focused = focusWidget();
    return focused && (focused == bookmarkView || focused == thumbnailView);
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

void MainWindow::miExitClick()
{
    fExitRequested = true;
    close();
    fExitRequested = false;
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
    delete fImportExport;
    fImportExport = nullptr;
    fPassword.reset();
    FreeBrowserObjects();
    fCollection.reset();
    delete oLanguage;
    oLanguage = nullptr;
}

QMenu* MainWindow::Menu(const QString& name) const
{
    return fMenus->Menu(name);
}

void MainWindow::actOptionsExecute(int page)
{
    fOptions->ShowOptions(page);
}

int MainWindow::ToolbarSize() const
{
    return fToolbarLook->CurrentSize();
}

QIcon MainWindow::ToolbarIcon(int index) const
{
    return fToolbarLook->Icon(index);
}
