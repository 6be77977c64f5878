/*
 * Builds the main window and joins its parts: the tree and list models, the collection, menus,
 * toolbars, docks and the objects that carry out the commands. FormCreate makes them in the order
 * in which they need one another, then loads the settings and the collection. From then on signals
 * of the views and command objects lead to UpdateActions, either at once or through a deferred
 * call that folds a burst of changes into one pass. Replacing the collection and closing the
 * window both wait for the web-information runs first, because these work on the same tree.
 * FormDestroy cuts the window's connections before it takes parts down.
 */
#include "ui/Main/MainWindow.h"

#include "browsers/BrowserSet.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "model/TreeHelpers.h"
#include "search/BookmarkSearch.h"
#include "settings/FormTranslations.h"
#include "settings/LanguageFile.h"
#include "settings/ProxySettings.h"
#include "settings/Translation.h"
#include "settings/WebPageInfo.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/BrowserCommands.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/CategoryTreeView.h"
#include "ui/Main/ClipboardCommands.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/EditCommands.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/FileCommands.h"
#include "ui/Main/HelpCommands.h"
#include "ui/Main/ImportExportCommands.h"
#include "ui/Main/MainMenus.h"
#include "ui/Main/OptionsCommands.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/SearchCommands.h"
#include "ui/Main/StatusPanels.h"
#include "ui/Main/TagPanels.h"
#include "ui/Main/ToolbarLook.h"
#include "ui/Main/TrayIcon.h"
#include "ui/Main/WebInfoCommands.h"
#include "ui/Main/WindowSettings.h"
#include "ui/Options/OptionsDialog.h"
#include "ui/Password/PasswordCommands.h"
#include "ui/PleaseWait/PleaseWaitWindow.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QSessionManager>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

// The pictures live in a static library, whose resources are not registered by themselves.
static void InitResources()
{
    // The macro declares an outside function and so cannot be used within a namespace, which is
    // why it sits in a free function at file scope.
    Q_INIT_RESOURCE(pinvault);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    // Has to come before FormCreate, which already loads pictures from the resources, such as the
    // window icon.
    InitResources();
    FormCreate();
}

MainWindow::~MainWindow()
{
    // Runs while the members and the child widgets still exist; Qt deletes the children only after
    // this body.
    FormDestroy();
}

void MainWindow::CreateActions()
{
    // Comes before the menus and toolbars, which take their actions from this table.
    fCommands = std::make_unique<CommandActions>(this);
    connect(action(Command::Exit), &QAction::triggered, this, &MainWindow::miExitClick);
    connect(action(Command::TrayExit), &QAction::triggered, this, &MainWindow::miExitClick);
    // No member keeps it: the window is its parent and deletes it.
    new HelpCommands(*fCommands, fModal, this);
}

// Needs the menus, because the info button borrows "miGetinfo", and also fSearch for the search
// bar.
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
    // A click on the button runs GetAllInfo, while the arrow beside it opens the menu with the
    // single steps.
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

// Runs after CreateDocks, because the centre is handed the edit dock pnEdit, and after the search,
// password and web-page-info objects, which are dereferenced here.
void MainWindow::CreateCentre()
{
    fCentre = new CollectionWidget(*fCollection, *bookmarkList, *fSearch, *fPassword, *fCommands, fModal,
                                   *fWebPageInfo, pnEdit, this);
    setCentralWidget(fCentre);
}

// This and the next accessors only pass on what the centre owns, so they may not be called before
// CreateCentre.
ViewSelection& MainWindow::Selection() const
{
    return fCentre->Selection();
}

CategoryTreePane& MainWindow::TreePane() const
{
    return fCentre->TreePane();
}

BookmarkListPanel& MainWindow::ListPanel() const
{
    return fCentre->ListPanel();
}

EditCommands& MainWindow::Edit() const
{
    return fCentre->Edit();
}

void MainWindow::ShowFocusedFolder()
{
    fCentre->ShowFocusedFolder();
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
    // The object name ends in "Categories" although the member ends in "Category"; a lookup by
    // name has to use the longer form.
    dpTagsCategory->setObjectName(QStringLiteral("dpTagsCategories"));
    dpTagsCategory->setWidget(new QWidget(dpTagsCategory));
    addDockWidget(Qt::RightDockWidgetArea, dpTagsCategory);
    // The tag panels open when asked for ("Tags", "All tags", "Tags categories").
    dpTags->hide();
    dpTagsCategory->hide();

    // Made here rather than with the centre, which fills it later. It and the result dock start
    // hidden at the bottom.
    pnEdit = new QDockWidget(QStringLiteral("Edit"), this);
    pnEdit->setObjectName(QStringLiteral("pnEdit"));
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
    // The menu is looked up when the signal arrives, and popup returns at once instead of waiting
    // for a choice.
    connect(fCentre, &CollectionWidget::contextMenuRequested, this, [this](const QPoint& pos) { fMenus->pmCategory->popup(pos); });
    connect(fCentre, &CollectionWidget::thumbnailWritten, this, &MainWindow::thumbnailWritten);
    connect(&ListPanel(), &BookmarkListPanel::tagsDropped, this, &MainWindow::AddDroppedTags);
    // The receiver must exist by now, so FormCreate makes the status panels before it calls
    // ConnectViews.
    connect(&ListPanel(), &BookmarkListPanel::rowsFound, fStatus, &StatusPanels::ShowFoundCount);
}

// The order of the steps is a contract: many constructors below take references to objects made
// further up. Before moving a line, check what it dereferences.
void MainWindow::FormCreate()
{
    // Held by a plain pointer without a parent, so FormDestroy deletes it.
    oLanguage = new LanguageFile;
    categoryTree = new CategoryTree(this);
    bookmarkList = new BookmarkList(BookmarkListModel::ColumnCount, this);
    bookmarkList->SetTree(categoryTree);
    fSearch = std::make_unique<BookmarkSearch>(categoryTree);
    fCollection = std::make_unique<BookmarkCollection>(categoryTree);
    fProxy = std::make_unique<ProxySettings>(ProgramDirectory + QStringLiteral("Proxy.ini"));
    fWebPageInfo = std::make_unique<WebPageInfo>(ProgramDirectory + QStringLiteral("WebPageInfo.ini"));
    // Before the collection loads, so that its password question shows the real dialog.
    fPassword = std::make_unique<PasswordCommands>(*fCollection, this);
    fPassword->ExecDialog = [this](QDialog* dialog) { return fModal.ExecDialog(dialog); };
    // Only stores the call. The toolbar look behind ToolbarIcon is made further down, so no icon
    // may be asked for before that.
    fPassword->ImageIcon = [this](int index) { return ToolbarIcon(index); };
    categoryTree->OnExpanding = [this](TreeNode* node) { return fPassword->vPVCategoryExpanding(node); };

    CreateActions();
    // Takes its items from the actions just made, and CreateToolbars in turn takes a menu from
    // here.
    fMenus = new MainMenus(this, *fCommands);
    connect(fMenus, &MainMenus::aboutToShowMenu, this, &MainWindow::UpdateActions);
    CreateToolbars();
    fToolbarLook = new ToolbarLook(tbMain, *fCommands, Menu(QStringLiteral("miSkin")), this);
    // The password commands fetch icons from the toolbar look through ImageIcon, so their action
    // is updated again when the pictures change.
    connect(fToolbarLook, &ToolbarLook::imagesChanged, this,
            [this]() { fPassword->aEncodeUpdate(action(Command::SetPassword)); });
    CreateDocks();
    CreateCentre();
    fStatus = new StatusPanels(statusBar());
    fTray = new TrayIcon(this, *fCommands);
    ConnectViews();
    setWindowIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")));

    // Made before the options load: they lay out its columns.
    fResults = new ResultPanel(*fCollection, *fSearch, *fCommands, pnAdditional);
    pnAdditional->setWidget(fResults);
    fSettings = std::make_unique<WindowSettings>(*this, *fCommands, *fToolbarLook, *fCentre,
                                                 fResults->elvDomains->header(), tbMain,
                                                 QList<QToolBar*>{tbSearchText, tbSearchTag, tbSearchDomain});
    fSettings->Load();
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
    // The three signals arrive in the order replacing, opening, opened: the runs end while the old
    // collection is still there, the picture folders are set before loading, and the list is
    // filled once the tree is new.
    connect(fFiles, &FileCommands::replacing, this, &MainWindow::CheckIfThreadIsRun);
    connect(fFiles, &FileCommands::opening, this, [this](const QString& fileName) {
        SetCollectionFolders(fileName);
        fWebInfo->ClearUnsuccessfulList();
    });
    connect(fFiles, &FileCommands::opened, this, [this]() {
        ListPanel().ShowFolder(categoryTree->FocusedNode());
        UpdateActions();
    });
    // Needs the tree's view, which the centre made, to tell whether the tree has the keyboard.
    fImportExport = new ImportExportCommands(*fCollection, *fCommands, *fPassword, TreePane().View(), this);
    connect(fImportExport, &ImportExportCommands::imported, this, [this]() { ShowFocusedFolder(); });
    // The delegate is cast without a check at run time, so the tree view's item delegate must
    // remain a CategoryTreeDelegate. The menus and the toolbar handed over belong to other parts
    // and must exist by now.
    fBrowsing = new BrowserCommands(*fCollection, *fBrowsers, Selection(), *bookmarkList, *fCommands, fModal,
                                    *fImportExport,
                                    {.Import = Menu(QStringLiteral("miImport")),
                                     .ExportHtml = Menu(QStringLiteral("miExportHTML")),
                                     .OpenWith = Menu(QStringLiteral("pmiOpenWith")),
                                     .SetBrowser = Menu(QStringLiteral("pmiSetBrowser"))},
                                    Edit().Panel()->tbEditSetBrowser,
                                    static_cast<CategoryTreeDelegate*>(TreePane().View()->itemDelegate()), this);
    fMenus->InsertContextSubmenu(fBrowsing->StoreMenu(), 1);
    connect(fBrowsing, &BrowserCommands::listedFolderChanged, this, &MainWindow::ShowFocusedFolder);
    connect(fBrowsing, &BrowserCommands::nodeChanged, this,
            [this](TreeNode* node) { ListPanel().RefreshNode(node); });
    // The lambda calls with the default page; connected directly, the member would demand an
    // argument that the signal does not have.
    connect(fBrowsing, &BrowserCommands::optionsRequested, this, [this]() { actOptionsExecute(); });
    connect(fBrowsing, &BrowserCommands::actionsChanged, this, &MainWindow::UpdateActions);
    connect(&ListPanel(), &BookmarkListPanel::openRequested, fBrowsing,
            [this]() { fBrowsing->OpenSelected(ViewSelection::View::List); });
    fOptions = new OptionsCommands(*fBrowsers, *fProxy, *fWebPageInfo, *fCommands, fModal, this);
    connect(fOptions, &OptionsCommands::languageChanged, this, &MainWindow::TranslateWindow);
    connect(fOptions, &OptionsCommands::browsersChanged, this, [this]() {
        ListPanel().ApplyDisplayStyles();
        ShowFocusedFolder();
    });
    connect(fOptions, &OptionsCommands::portableSearchRequested, fBrowsing, &BrowserCommands::SearchPortableBrowsers);
    // Has to precede SearchCommands, which is given a reference to fWebInfo.
    WireWebInfoCommands();
    // Passes false so that a search never stops to ask for a password. Without a password object,
    // as late in FormDestroy, folders count as open.
    fSearch->SetFolderOpen([this](const TreeNode* folder) {
        return !fPassword || fPassword->FolderUnlocked(const_cast<TreeNode*>(folder), false);
    });
    fTags = new TagPanels(dpTags, tsTags, dpTagsCategory, *fCommands, *fCollection, *fSearch, fResults->elvDomains, this);
    connect(categoryTree, &CategoryTree::linksCounted, fTags, &TagPanels::RefreshWhenVisible);
    // The store has a plain callback here instead of a signal, so no connection ends it by itself.
    // fTags is read at the time of the call.
    fCollection->Store()->OnTagsChanged = [this]() { fTags->RefreshWhenVisible(); };
    connect(this, &MainWindow::closed, fTags, &TagPanels::SaveTagsCategories);
    fSearching = new SearchCommands(*fCollection, *fSearch, Selection(), *fResults, *fSearchBar, *fCommands, *fWebInfo,
                                    *fTags, TreePane(), ListPanel(), {.Tag = tbSearchTag, .Domain = tbSearchDomain},
                                    this);
    connect(fSearching, &SearchCommands::listingRequested, fCentre, &CollectionWidget::ShowFocusedFolder);
    connect(fSearching, &SearchCommands::listItemRequested, fCentre, &CollectionWidget::SelectInList);
    connect(fSearching, &SearchCommands::resultsChanged, this, &MainWindow::ScheduleUpdateActions);
    fClipboard = new ClipboardCommands(*fCollection, *bookmarkList, *fCommands, TreePane().View(),
                                       {ListPanel().View(), ListPanel().Thumbnails()}, this);
    // The link is shown first and its title fetched afterwards, so the user does not wait for the
    // network.
    connect(fClipboard, &ClipboardCommands::linkCaptured, this, [this](TreeNode* node) {
        fCentre->ShowCapturedLink(fCollection->clipboardCapture());
        fWebInfo->Runner()->FetchTitle(node);
    });
    connect(fClipboard, &ClipboardCommands::nodesPasted, this, [this]() {
        // Pasted bookmarks may match the text last searched; the Search result folder then
        // lists them too.
        fSearchBar->RepeatLastSearch();
        // Counted after the repeated search, which may change the Search result folder, and before
        // the folder is listed again.
        TotalLinks(categoryTree, fCollection->RootNode());
        ShowFocusedFolder();
    });
    // Whether "Paste" is offered follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::ScheduleUpdateActions);

    const QString collection = fCollection->BookmarkFileName();
    // The first load does not pass through FileCommands, so neither opening nor opened is sent and
    // their work is done by hand: the folders here, the list by ShowStoredFolder below. A stored
    // name whose file is gone sets the folders as for an unsaved collection.
    SetCollectionFolders(QFileInfo::exists(collection) ? collection : QString());
    QDir().mkpath(TagFolder);
    fCollection->OpenPVBookmarks(categoryTree, collection);

    // mkpath also succeeds when the folder exists, so this can run at every start.
    QDir().mkpath(SkinFolder);
    fToolbarLook->LoadSkins(SkinFolder);
    fToolbarLook->ApplyImages();

    fClipboard->LoadLinks();
    // Only now are all the toolbars there that the stored layout arranges.
    fSettings->LoadToolbarLayout();
    setWindowTitle(QStringLiteral("Pinvault ") + QStringLiteral(PINVAULT_VERSION));
    fCentre->ShowStoredFolder();
    // Comes late, so that the menus, docks, tabs and columns it gives texts to have been made.
    TranslateWindow();
    // When the user's session ends, the options are written on the system's request, without
    // relying on the normal way of closing.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { SaveOptionsAndSettings(); });
}

// Puts the update off until control is back in the event loop. A click that moves the keyboard,
// the focused node and the selection raises three signals but leads to one update, as the flag
// turns the second and third away.
void MainWindow::ScheduleUpdateActions()
{
    if (fActionsUpdatePending)
        return;
    fActionsUpdatePending = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the update, so that a change raised by the update itself can schedule
        // another pass.
        fActionsUpdatePending = false;
        UpdateActions();
    });
}

// Brings every command's state in line with the current focus, selection and clipboard. It calls
// the parts without checks, so it may run only after FormCreate has made them; the deferred form
// also spares callers the cost of repeated passes.
void MainWindow::UpdateActions()
{
    fCentre->UpdateActions();
    // The submenu follows AddBookmark as it stands after the centre's update, so this line has to
    // stay below that call.
    Menu(QStringLiteral("pmiAddNew"))->setEnabled(action(Command::AddBookmark)->isEnabled());
    fBrowsing->UpdateActions();
    fBrowsing->UpdateFocusActions(TreePane().HasFocus(), ListPanel().HasFocus());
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

// Returns when no web-information thread is left. The wait window appears only if runs are still
// on the books, but WaitForAll is called in either case.
void MainWindow::CheckIfThreadIsRun()
{
    const bool running = !ThreadsIsClosed();
    // The end-of-run report would only get in the way of what waits here.
    const bool showReportEnd = running && fWebPageInfo && fWebPageInfo->GetShowReportEnd();
    // Switched off for the wait and put back below under the same condition. If nothing was
    // running, the value is neither changed nor written back.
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
    // close() delivers the close event before it returns, so closeEvent sees the flag. It is
    // cleared afterwards because the user may refuse the close; the title bar's button must then
    // hide the window to the tray again.
    fExitRequested = true;
    close();
    fExitRequested = false;
}

// Has three outcomes: hide to the tray, stay open, or close for good. Options are saved only in
// the last case.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // The title bar's close button (and Alt+F4) hides the window while close-to-tray
    // is on; File > Exit and the tray's Exit always close.
    if (CLOSETOTRAY && !fExitRequested) {
        hide();
        // An ignored close event keeps Qt from closing the window, so the program goes on running
        // behind the tray icon.
        event->ignore();
        return;
    }
    // After an accepted close fClosing stays true, and a further close event is turned away
    // without asking about the collection again.
    if (fClosing || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    fClosing = true;
    fClipboard->StopCapture();
    SaveOptionsAndSettings();
    event->accept();
    // Sent last, once the settings are written; the tag panels save their categories on it.
    Q_EMIT closed();
}

void MainWindow::AddDroppedTags(const QStringList& tags, const QList<TreeNode*>& nodes)
{
    // The leading space parts the new tags from the old ones: "news" with "red" and "blue" dropped
    // on it becomes "news red blue".
    const QString added = QLatin1Char(' ') + tags.join(QLatin1Char(' '));
    // Taken before the loop, so that the test below is about the node that had the focus when the
    // tags were dropped.
    TreeNode* focused = bookmarkList->Node(bookmarkList->FocusedIndex());
    {
        // The extra braces bound the batch: it ends after the last node and before the edit panel
        // is refreshed.
        TagListBatch batch(fTags->tagListRefresh);
        for (TreeNode* node : nodes) {
            const BookmarkRecord* record = NodeRecord(node);
            // A node without a record or with one that may not be edited is passed over; the
            // remaining nodes still get their tags.
            if (!record || !record->Editable())
                continue;
            // Only a node whose new text the store accepted is drawn again.
            if (fCollection->Store()->EditStringOfBookmark(record->Tag() + added, categoryTree, BookProperties::bpTag,
                                                          node))
                fCentre->ShowChangedNode(node);
        }
    }
    // The edit panel shows the focused bookmark, so it is stale only if that one was among the
    // targets.
    if (nodes.contains(focused))
        Edit().Refresh();
}

// Returns false when the window has to stay open. It runs before anything is torn down, so a
// refusal leaves a working window.
bool MainWindow::FormCloseQuery()
{
    // No statistics window may open while the runs wind down for closing.
    if (fWebPageInfo)
        fWebPageInfo->SetCanShow(false);
    CheckIfThreadIsRun();
    // Allowed again before the question is asked, so that statistics can be shown if the user
    // decides to stay.
    if (fWebPageInfo)
        fWebPageInfo->SetCanShow(true);
    // Asked after the runs have ended, so that no run can still change the collection behind the
    // answer.
    const bool mayClose = fCollection->SaveBookmarksQuestion(categoryTree);
    // The captured links are kept whatever the answer: they are not part of the collection.
    fClipboard->SaveLinks();
    return mayClose;
}

void MainWindow::FormDestroy()
{
    // Focus moves and docks and bars hide while the widgets go; the window is no longer
    // one to be told about it.
    disconnect(qApp, nullptr, this, nullptr);
    // Removes only the connections that lead to this window. A dock's toggle action is an object
    // of its own and needs its own call.
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        disconnect(dock, nullptr, this, nullptr);
        disconnect(dock->toggleViewAction(), nullptr, this, nullptr);
    }
    for (QToolBar* bar : findChildren<QToolBar*>())
        disconnect(bar, nullptr, this, nullptr);
    // The hook calls into fPassword, which is reset below, while the tree lives on as a child of
    // the window.
    categoryTree->OnExpanding = nullptr;
    // Ends the runs and their threads before the tree and the collection go; the window
    // being destroyed hears nothing of them any more.
    fWebInfo.reset();
    // The components that act on the collection go with it.
    delete fClipboard;
    fClipboard = nullptr;
    // Deleting a child takes it off its parent's list, so the window does not delete it a second
    // time.
    delete fBrowsing;
    fBrowsing = nullptr;
    delete fImportExport;
    fImportExport = nullptr;
    // Holds a reference to the collection and therefore goes before it.
    fPassword.reset();
    fBrowsers.reset();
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

// Called once by FormCreate, when the centre, the collection and both settings objects exist.
void MainWindow::WireWebInfoCommands()
{
        fWebInfo = std::make_unique<WebInfoCommands>(categoryTree, fCollection->Store(),
                                                 WebInfoSettings{fProxy.get(), fWebPageInfo.get()}, *fCommands,
                                                 Selection(), this);
    connect(fWebInfo.get(), &WebInfoCommands::actionsChanged, this, &MainWindow::UpdateActions);
    connect(fWebInfo.get(), &WebInfoCommands::runsChanged, this, &MainWindow::ScheduleUpdateActions);
    connect(fWebInfo.get(), &WebInfoCommands::resultApplied, fCentre, &CollectionWidget::ShowUpdatedNode);
    connect(fWebInfo.get(), &WebInfoCommands::thumbnailWritten, this, &MainWindow::thumbnailWritten);
    connect(fWebInfo.get(), &WebInfoCommands::optionsRequested, this,
            [this]() { actOptionsExecute(OptionsDialog::pgWebInfo); });
    // The window's signal gathers pictures written by the runs and by the centre, so
    // ShowNewThumbnail hears of both through this one connection.
    connect(this, &MainWindow::thumbnailWritten, fCentre, &CollectionWidget::ShowNewThumbnail);
    fCollection->Store()->OnForgetNode = [this](TreeNode* node) {
        // FormDestroy resets fWebInfo while the store still exists, so a node forgotten after that
        // must find the test here.
        if (fWebInfo)
            fWebInfo->ClearUnsuccessfulNodes(node);
    };
}

// The call stands left of && each time, so a failed step does not skip the later ones. If the
// layout fails and the other two succeed, all three have run and one message appears.
void MainWindow::SaveOptionsAndSettings()
{
    bool saved = fSettings->SaveToolbarLayout();
    saved = fSettings->Save() && saved;
    saved = fCollection->WriteIni() && saved;
    if (!saved)
        Prompt()->ShowMessage(Localized(QStringLiteral("Program options not saved")));
}

QStringList MainWindow::TranslateWindow()
{
    // Handles the entries that need more than a plain property: column headers and tab captions.
    // Its result says whether the text found its place.
    const TranslationHook hook = [this](QObject* target, const Translation& entry, const QString& text) {
        if (entry.Target == TextTarget::Column) {
            // A model may refuse the header text, which counts as not placed, except for the
            // category tree's view, where the entry counts as done either way.
            if (auto* view = qobject_cast<QAbstractItemView*>(target); view && view->model())
                return view->model()->setHeaderData(entry.Index, Qt::Horizontal, text) ||
                       view == TreePane().View();
            return false;
        }
        // indexOf gives -1 for a widget that is not a page of the tag tabs, and the entry then
        // falls through to false.
        if (auto* page = qobject_cast<QWidget*>(target); page && tsTags->indexOf(page) >= 0) {
            tsTags->setTabText(tsTags->indexOf(page), text);
            return true;
        }
        return false;
    };
    // Collects the names that found no target; the aliases below take theirs off again.
    QStringList missing = ChangeLanguage(this, hook, QStringLiteral("TfMain"));
    // Menu items that share their command with a toolbar or documented action.
    const QHash<QString, Command> aliases{{QStringLiteral("miSaveAs"), Command::SaveCollectionAs},
                                          {QStringLiteral("miAbout"), Command::About}};
    for (const Translation& entry : formTranslations(QStringLiteral("TfMain"))) {
        const QString object = QString::fromLatin1(entry.Object);
        // For example, the entry "miSaveAs" sets the text of the SaveCollectionAs action, and the
        // name then no longer counts as missing. Entries for other kinds of text, such as hints,
        // are left alone.
        if (aliases.contains(object) && entry.Target == TextTarget::Caption) {
            action(aliases[object])->setText(entry.Text());
            missing.removeAll(object);
        }
    }
    return missing;
}

bool MainWindow::StartInTray() const
{
    // Has a meaning only after FormCreate has loaded the settings, so it is asked of a finished
    // window.
    return fSettings->StartInTray();
}

int MainWindow::ToolbarSize() const
{
    return fToolbarLook->CurrentSize();
}

// Also serves the password commands, which reach it through their ImageIcon hook.
QIcon MainWindow::ToolbarIcon(int index) const
{
    return fToolbarLook->Icon(index);
}
