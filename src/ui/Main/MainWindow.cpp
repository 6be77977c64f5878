#include "ui/Main/MainWindow.h"
#include "ui/Main/WebInfoCommands.h"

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
#include "ui/Main/AboutDialog.h"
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

void MainWindow::CreateActions()
{
    fCommands = std::make_unique<CommandActions>(this);
    connect(action(Command::Exit), &QAction::triggered, this, &MainWindow::miExitClick);
    connect(action(Command::TrayExit), &QAction::triggered, this, &MainWindow::miExitClick);
    agToolbarSize = new QActionGroup(this);
    const struct
    {
        Command id;
        int code;
    } sizes[] = {{Command::LargeToolbar, kLarge},
                 {Command::MediumToolbar, kMedium},
                 {Command::SmallToolbar, kSmall},
                 {Command::HideToolbar, kHide}};
    for (const auto& s : sizes) {
        QAction* a = action(s.id);
        a->setCheckable(true);
        a->setData(s.code);
        agToolbarSize->addAction(a);
        connect(a, &QAction::triggered, this, [this, a]() { actLargeToolbarExecute(a); });
    }
    action(Command::LargeToolbar)->setChecked(true);
    action(Command::ShowToolbarCaptions)->setCheckable(true);
    connect(action(Command::ShowToolbarCaptions), &QAction::triggered, this,
            &MainWindow::aShowToolbarCaptionExecute);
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
    QMenu* skin = menu(toolbars, QStringLiteral("miSkin"), QStringLiteral("Skin"));
    action(Command::Skin)->setMenu(skin);
    agSkins = new QActionGroup(this);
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
    cbSearchText = new QComboBox(tbSearchText);
    cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
    cbSearchText->setEditable(true);
    cbSearchText->setMinimumWidth(200);
    tbSearchText->addWidget(cbSearchText);
    tbSearchText->addAction(action(Command::FindText));
    tbSearchText->addAction(action(Command::FindDuplicates));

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
    editPanel = new EditPanel(*fCommands, pnEdit);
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
    QAction* deleteDuplicates = action(Command::DeleteDuplicates);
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
    pmTray->addAction(action(Command::TrayExit));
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
    connect(action(Command::SetPassword), &QAction::triggered, this, [this]() {
        fPassword->aEncodeExecute();
        UpdateActions();
    });
    connect(action(Command::ProtectFolder), &QAction::triggered, this, [this]() {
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
    fWebInfo->UpdateActions();
    aSkinUpdate();
    if (fPassword) {
        fPassword->aEncodeUpdate(action(Command::SetPassword));
        fPassword->aFolderPassUpdate(action(Command::ProtectFolder),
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
    // The picture list's places; the fourth and fifth have no action of their own.
    const std::optional<Command> actions[] = {Command::OpenCollection, Command::SaveCollectionAs,
                                              Command::ToolbarFind,    std::nullopt,
                                              std::nullopt,            Command::EditPanel,
                                              Command::GetAllInfo,     Command::RunFavorites};
    for (int i = 0; i < int(std::size(actions)); ++i)
        if (actions[i])
            action(*actions[i])->setIcon(ToolbarIcon(fImageIndexes.value(i, i)));
    action(Command::Find)->setIcon(action(Command::ToolbarFind)->icon());
    // The password action shows the lock while a password is set.
    if (fPassword)
        fPassword->aEncodeUpdate(action(Command::SetPassword));
    else
        action(Command::SetPassword)->setIcon(ToolbarIcon(UnlockImage));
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
    const bool captions = action(Command::ShowToolbarCaptions)->isChecked();
    tbMain->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void MainWindow::aSkinUpdate()
{
    const int size = ToolbarSize();
    const bool enabled = size != kSmall && size != kHide;
    action(Command::Skin)->setEnabled(enabled);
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
    if (action(Command::LargeToolbar)->isChecked())
        LoadToolbarBitmap(SkinName, QStringLiteral("75x75"));
    else if (action(Command::MediumToolbar)->isChecked())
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
    if (fWebInfo)
        fWebInfo->Runner()->WaitForAll();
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
    AboutDialog about(this);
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
    // Ends the runs and their threads before the tree and the collection go; the window
    // being destroyed hears nothing of them any more.
    fWebInfo.reset();
    fPassword.reset();
    FreeBrowserObjects();
    FreeWebPageInfo();
    FreeProxy();
    delete oPinvault;
    oPinvault = nullptr;
    delete oLanguage;
    oLanguage = nullptr;
}
