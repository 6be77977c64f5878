/*
 * Connects the main window to the web browsers: it builds menu entries per browser for import,
 * HTML export, opening and binding bookmarks, launches links, and manages the tree sections that
 * show browser stores. Each entry carries a browser id and an installed-or-portable flag, which
 * handlers and state updates turn back into a BrowserObject held by fBrowsers.
 * CreateBrowserObjects has to run before WireBrowserCommands, since entries are made just for
 * browsers present in the set. Launches go through RunBookmark, and store sections are recognised
 * through browserOfStoreNode.
 */
#include "ui/Main/MainWindow.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSet.h"
#include "browsers/BrowserSettingsEdit.h"
#include "browsers/DefaultBrowser.h"
#include "browsers/OpenableLink.h"
#include "browsers/StoreImport.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "platform/Shell.h"
#include "settings/LanguageFile.h"
#include "settings/Translation.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/ImportExportCommands.h"
#include "ui/Main/MainMenus.h"
#include "ui/ImageLists.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

namespace {

// Which browser and side an action means. Kept in the action's data: the desktop adds
// '&' accelerators to captions, which would make a caption test wrong.
struct BrowserChoice
{
    // Browser ids start at 1 here; 0 stands for no particular browser, which SetBrowserExecute
    // takes as "use the default".
    int id = 0;
    bool portable = false;
};

void setChoice(QAction* action, int id, bool portable)
{
    action->setData(QVariantList{id, portable});
}

// Reads the pair in the order setChoice wrote it. An action without such data gives an empty list,
// so it comes back as id 0, not portable.
BrowserChoice choiceOf(const QAction* action)
{
    const QVariantList data = action->data().toList();
    return data.size() == 2 ? BrowserChoice{data[0].toInt(), data[1].toBool()} : BrowserChoice{};
}

// A browser named "Opera" gives "Opera" for the installed side and "Opera PORTABLE" for the
// portable one. The text also names the folder of an import, so changing it changes both.
QString actionCaption(const BrowserObject* browser, bool portable)
{
    return portable ? browser->browser().Name() + QStringLiteral(" PORTABLE") : browser->browser().Name();
}

// Browser `id` of `browsers`, or null. The window has its browsers only from
// CreateBrowserObjects to FreeBrowserObjects, and updates may come before or after.
BrowserObject* objectOf(const BrowserSet* browsers, int id)
{
    return browsers ? browsers->Object(id) : nullptr;
}

// The browser whose installed or portable node `node` is, or null.
BrowserObject* browserOfStoreNode(const BrowserSet* browsers, const TreeNode* node)
{
    // Without this test a null node would match the first browser that has a null section node.
    if (!node)
        return nullptr;
    // Id 0 is left out because it names no browser, and Count() itself is past the last id.
    for (int id = 1; id < BrowserRegistry::Count(); ++id)
        if (BrowserObject* browser = objectOf(browsers, id))
            if (node == browser->InstallNode() || node == browser->PortableNode())
                return browser;
    return nullptr;
}

// Whether the store an import or export entry means is there.
bool storeOfChoiceExists(const BrowserSet* browsers, const QAction* action)
{
    // Gives false while the window has no browser set, so entries that depend on a store are
    // disabled then.
    const BrowserChoice c = choiceOf(action);
    const BrowserObject* browser = objectOf(browsers, c.id);
    return browser && browser->StoreExists(browser->Bookmarks().Side(c.portable).Path());
}

} // namespace

// The tree is handed to the set, so categoryTree must exist before this call.
void MainWindow::CreateBrowserObjects()
{
    fBrowsers = std::make_unique<BrowserSet>(categoryTree);
}

// Leaves fBrowsers null, which objectOf and the lookups built on it accept. RunBookmark,
// RunSelectedLinks and the store menus use the set directly and belong to the time before this
// call.
void MainWindow::FreeBrowserObjects()
{
    fBrowsers.reset();
}

// Meant to run once per window: a second call would add each menu entry and connect each signal
// again. The views, the edit panel and fMenus are used straight away, so they have to be there
// already.
void MainWindow::WireBrowserCommands()
{
    for (int id = 1; id < BrowserRegistry::Count(); ++id)
        if (const BrowserObject* browser = objectOf(fBrowsers.get(), id))
            CreateBrowserActions(browser);

    QAction* setDefault = action(Command::DefaultBrowser);
    // Id 0 lets this command share SetBrowserExecute with the per-browser entries; there it
    // becomes the stored value -1.
    setChoice(setDefault, 0, false);
    setDefault->setCheckable(true);
    connect(setDefault, &QAction::triggered, this, [this, setDefault]() { SetBrowserExecute(setDefault); });
    connect(action(Command::RunFavorites), &QAction::triggered, this, &MainWindow::aRunFavoriteExecute);
    editPanel->tbEditSetBrowser->setEnabled(true);

    // The sender decides the source: the tree view opens its own selection in sorted order, any
    // other widget the selected rows of the list. The nodes are gathered before the first launch
    // because each launch edits a record and updates the views.
    OpenBookmarkSender = [this](QWidget* sender) {
        QList<TreeNode*> nodes;
        if (sender == categoryView) {
            nodes = categoryTree->GetSortedSelection();
        } else {
            for (int index : bookmarkList->SelectedIndexes())
                if (TreeNode* n = bookmarkList->Node(index))
                    nodes << n;
        }
        for (TreeNode* n : nodes)
            RunSelectedLinks(n);
    };

    // Acts on a focused browser section only; for any other focused node, or none, this handler
    // does nothing.
    connect(action(Command::Refresh), &QAction::triggered, this, [this]() {
        if (TreeNode* node = categoryTree->FocusedNode(); IsBrowserListNode(node))
            RefreshBrowserNode(node);
    });
    // ShowBrowserStore relies on this connection: when it checks a node, the store is read by the
    // slot and not by a direct call.
    connect(categoryTree, &CategoryTree::checkStateChanged, this, &MainWindow::vPVCategoryChecked);

    // The store menus of the section nodes open from their rows' "..." buttons, and from
    // the tree's context menu.
    auto* delegate = static_cast<CategoryTreeDelegate*>(categoryView->itemDelegate());
    // The button test and BrowserNodeMenu use the same lookup, so a row has a button exactly when
    // there is a menu to open. The cast above requires the view's delegate to be a
    // CategoryTreeDelegate.
    delegate->HasButton = [this](const TreeNode* node) { return IsBrowserListNode(node); };
    connect(delegate, &CategoryTreeDelegate::buttonClicked, this,
            [this](TreeNode* node, const QPoint& globalPos) {
                QMenu menu;
                // A false result means the menu was left empty, so no popup is run. The menu lives
                // on the stack and its entries are valid only until ExecMenu returns.
                if (BrowserNodeMenu(node, &menu))
                    fModal.ExecMenu(&menu, globalPos);
            });
    auto* storeMenu = new QMenu(QStringLiteral("Bookmark store"), this);
    // UpdateBrowserActions asks Menu() for this same name to show or hide the submenu, so the two
    // strings must stay equal.
    storeMenu->setObjectName(QStringLiteral("pmBrowserStore"));
    fMenus->InsertContextSubmenu(storeMenu, 1);
    // Filled at the moment of opening, for whichever node has the focus then.
    connect(storeMenu, &QMenu::aboutToShow, this,
            [this, storeMenu]() { BrowserNodeMenu(categoryTree->FocusedNode(), storeMenu); });

}

// Adds eight entries for one browser: an installed and a portable one, in that order, in each of
// four menus. The lists they are appended to are what UpdateBrowserActions walks later, so an
// entry left out of its list would never have its state updated.
void MainWindow::CreateBrowserActions(const BrowserObject* browser)
{
    QMenu* import = Menu(QStringLiteral("miImport"));
    // True for the first browser only, so a single separator divides the browser entries from what
    // the import menu held before. The other menus get a separator after each browser's pair
    // instead.
    if (fImportActions.isEmpty())
        import->addSeparator();
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, import, BrowserCommand::Import);
        connect(action, &QAction::triggered, this, [this, action]() { ImportBrowsersBookmarksExecute(action); });
        fImportActions << action;
    }
    QMenu* exportHtml = Menu(QStringLiteral("miExportHTML"));
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, exportHtml, BrowserCommand::ExportToHtml);
        connect(action, &QAction::triggered, this, [this, action]() {
            // The browser is looked up at the click rather than captured, so an entry used after
            // FreeBrowserObjects finds nothing and does nothing.
            const BrowserChoice c = choiceOf(action);
            if (const BrowserObject* b = objectOf(fBrowsers.get(), c.id))
                fImportExport->ExportNode(c.portable ? b->PortableNode() : b->InstallNode());
        });
        fExportActions << action;
    }
    exportHtml->addSeparator();
    QMenu* openWith = Menu(QStringLiteral("pmiOpenWith"));
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, openWith, BrowserCommand::OpenWith);
        connect(action, &QAction::triggered, this, [this, action]() { OpenWithBrowserExecute(action); });
        fOpenWithActions << action;
    }
    openWith->addSeparator();
    QMenu* setBrowser = Menu(QStringLiteral("pmiSetBrowser"));
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, setBrowser, BrowserCommand::SetBrowser);
        action->setCheckable(true);
        action->setToolTip(action->text());
        connect(action, &QAction::triggered, this, [this, action]() { SetBrowserExecute(action); });
        // The same action object goes into the menu and onto the edit panel's button, so enabling
        // or ticking it shows in both places.
        editPanel->tbEditSetBrowser->addAction(action);
        fSetBrowserActions << action;
    }
}

QAction* MainWindow::CreateBrowserAction(const BrowserObject* browser, bool portable, QMenu* menu,
                                         BrowserCommand kind)
{
    QAction* action = fCommands->AddBrowserAction(kind, browser->ID(), portable, actionCaption(browser, portable));
    // Handlers and updates learn the browser from this data alone. Without it an entry would read
    // as id 0.
    setChoice(action, browser->ID(), portable);
    // The browser's picture: in the menus, and on the edit panel's set-browser buttons.
    action->setIcon(ImageLists::Icon(ImageLists::iml_browsers, browser->ID()));
    menu->addAction(action);
    return action;
}

void MainWindow::ImportBrowsersBookmarksExecute(const QAction* action)
{
    // The enabled state dates from the last update and the store may have gone since, so it is
    // tested again. Passing the test also proves that the browser object looked up below is not
    // null.
    if (!storeOfChoiceExists(fBrowsers.get(), action))
        return;
    const BrowserChoice c = choiceOf(action);
    const BrowserObject* browser = objectOf(fBrowsers.get(), c.id);
    const QString path = BrowserRegistry::GetBrowserData(browser, c.portable, bdBookmarkPath);
    // The import folder is named like the entry, the documented caption.
    const QString caption = actionCaption(browser, c.portable);
    // The browser decides how its store is parsed; Opera and Chrome share one JSON format. An id
    // outside this chain imports nothing.
    if (c.id == BrowserRegistry::IExplorer())
        fImportExport->ImportStore(path, StoreFormat::UrlFolder, caption);
    else if (c.id == BrowserRegistry::Firefox())
        fImportExport->ImportStore(path, StoreFormat::FirefoxPlaces, caption);
    else if (c.id == BrowserRegistry::Opera() || c.id == BrowserRegistry::Chrome())
        fImportExport->ImportStore(path, StoreFormat::ChromiumJson, caption);
}

void MainWindow::ImportBrowsersBookmarksUpdate()
{
    for (QAction* action : fImportActions)
        action->setEnabled(storeOfChoiceExists(fBrowsers.get(), action));
}

void MainWindow::UpdateBrowserActions()
{
    if (!fCollection)
        return;
    // Opening needs the program, not the bookmark store, so these entries depend on the executable
    // of their own side. An empty path is not a file and disables the entry.
    for (QAction* action : fOpenWithActions) {
        const BrowserChoice c = choiceOf(action);
        const BrowserObject* browser = objectOf(fBrowsers.get(), c.id);
        action->setEnabled(browser && QFileInfo(browser->browser().Side(c.portable).Path()).isFile());
    }
    ImportBrowsersBookmarksUpdate();
    // A section is exported when the store it shows is there.
    for (QAction* action : fExportActions)
        action->setEnabled(storeOfChoiceExists(fBrowsers.get(), action));
    const TreeNode* focused = fSelection->FocusedNode();
    const BookmarkRecord* record = NodeRecord(focused);
    // Only a link, not a folder, whose record has BrowserID 0 can be given a browser. The record
    // test comes first because the focused node may be null or have no record.
    const bool bindable = record && record->BrowserID() == 0 && !record->Folder();
    const bool one = fSelection->SelectedCount() == 1;
    for (QAction* action : fSetBrowserActions) {
        const BrowserChoice c = choiceOf(action);
        action->setEnabled(bindable);
        // Ticks are worked out from the record, because Qt flips a checkable action by itself on a
        // click. With one item selected whose image index is 3 and portable flag true, only the
        // portable entry of browser 3 is ticked; with two selected, none is. setChecked does not
        // emit triggered, so this never writes back to the record.
        action->setChecked(bindable && one && record->ImageIndex() == c.id &&
                           record->PortableBrowser() == c.portable);
    }
    QAction* setDefault = action(Command::DefaultBrowser);
    const bool list = !fSelection->TreeUsed();
    setDefault->setEnabled(list && bindable);
    // Zero and below both mean "no browser of its own", which includes the -1 that
    // SetBrowserExecute stores.
    setDefault->setChecked(list && bindable && one && record->ImageIndex() <= 0);
    // Updates may come before the browser commands are wired.
    if (QMenu* storeMenu = Menu(QStringLiteral("pmBrowserStore")))
        storeMenu->menuAction()->setVisible(fSelection->TreeUsed() &&
                                            browserOfStoreNode(fBrowsers.get(), categoryTree->FocusedNode()));
}

// Works out program and arguments first, then checks them, and only then starts the browser and
// counts the visit. Folders and nodes without a record are passed over silently, so callers may
// hand in mixed lists.
void MainWindow::RunBookmark(TreeNode* node, qint16 BrowserIndex, bool BrowserPortable)
{
    BookmarkRecord* record = NodeRecord(node);
    if (!record || record->Folder())
        return;
    QString executable;
    std::optional<QStringList> arguments;
    const DefaultBrowser* defaultBrowser = fBrowsers->Default();
    // Index 0 or below takes the installed side of the default browser and ignores
    // BrowserPortable. With no default browser the path stays empty, which the check below
    // reports.
    if (BrowserIndex <= 0) {
        executable = defaultBrowser ? defaultBrowser->browser().Installed().Path() : QString();
        arguments = defaultBrowser ? defaultBrowser->LaunchArguments(record->Link()) : std::nullopt;
    } else {
        executable = fBrowsers->GetBrowserPathByIndex(BrowserIndex, BrowserPortable);
        arguments = BrowserArguments(BrowserIndex, executable, record->Link(),
                                     fBrowsers->GetParameterByIndex(BrowserIndex, BrowserPortable));
    }
    // Checked before the arguments: without a default browser both are missing, and the user
    // should hear about the browser, not about the link's scheme.
    if (executable.isEmpty() || !QFileInfo(executable).isFile()) {
        ShowMessage(Localized(BrowserNotFoundKey()));
        // So that the user can set the browser paths.
        actOptionsExecute();
        return;
    }
    if (!arguments) {
        ShowMessage(Localized(QStringLiteral("Only links of these schemes are opened:")) + QLatin1Char(' ') +
                    OpenableSchemes().join(QStringLiteral(", ")) + QStringLiteral("\n") + record->Link());
        return;
    }
    Shell::StartProgram(executable, *arguments);
    // Reached only after both checks have passed, so a refused link keeps its count; a record with
    // 4 hits is stored with 5.
    fCollection->Store()->EditIntegerOfBookmark(record->Hits() + 1, categoryTree, BookProperties::bpHits, node);
    UpdateNodesOfSelectedCategory(node);
}

// Picks the browser in three steps: the bookmark's own, then the default browser on the side it is
// set to use, then index 0. The last case has no browser to start, so RunBookmark shows its
// message and opens the options.
void MainWindow::RunSelectedLinks(TreeNode* node)
{
    const BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return;
    if (record->ImageIndex() > 0)
        RunBookmark(node, record->ImageIndex(), record->PortableBrowser());
    else if (const DefaultBrowser* defaultBrowser = fBrowsers->Default())
        RunBookmark(node, defaultBrowser->ID(), defaultBrowser->UsePortable());
    else
        RunBookmark(node, 0, false);
}

void MainWindow::OpenWithBrowserExecute(const QAction* action)
{
    const BrowserChoice c = choiceOf(action);
    QList<TreeNode*> nodes;
    // With the tree in use, the focused folder's children are opened. Subfolders among them are
    // skipped by RunBookmark, so their contents stay closed.
    if (fSelection->TreeUsed()) {
        if (const TreeNode* folder = categoryTree->FocusedNode())
            for (TreeNode* child : folder->ChildList())
                nodes << child;
    } else {
        for (int index : bookmarkList->SelectedIndexes())
            if (TreeNode* n = bookmarkList->Node(index))
                nodes << n;
    }
    for (TreeNode* n : nodes)
        RunBookmark(n, qint16(c.id), c.portable);
}

void MainWindow::SetBrowserExecute(const QAction* action)
{
    const BrowserChoice c = choiceOf(action);
    // The portable entry of browser 2 stores index 2 with the flag true; the default command
    // stores -1 with the flag false. RunSelectedLinks then treats -1 as having no browser of its
    // own.
    const qint16 value = c.id == 0 ? -1 : qint16(c.id);
    for (int index : bookmarkList->SelectedIndexes()) {
        TreeNode* node = bookmarkList->Node(index);
        if (!node || !NodeRecord(node))
            continue;
        fCollection->Store()->EditIntegerOfBookmark(value, categoryTree, BookProperties::bpImageIndex, node);
        fCollection->Store()->EditBooleanOfBookmark(c.portable, categoryTree, BookProperties::bpPortableBrowser,
                                                  node);
        // Each item from its own node: the focused item is not the only one selected.
        UpdateNodesOfSelectedCategory(node);
    }
    UpdateActions();
}

void MainWindow::aRunFavoriteExecute()
{
    // Collected first: counting a visit must not change the walk.
    QList<TreeNode*> favorites;
    for (TreeNode* n = categoryTree->GetFirst(); n; n = categoryTree->GetNext(n))
        if (const BookmarkRecord* record = NodeRecord(n); record && record->Favorite())
            favorites << n;
    // The record was found non-null while collecting. A favourite without its own browser passes 0
    // or less here and so gets the default browser's installed side.
    for (TreeNode* n : favorites)
        RunBookmark(n, NodeRecord(n)->ImageIndex(), NodeRecord(n)->PortableBrowser());
}

// Runs after the check state has changed and copies it into the browser's flag for that side, then
// updates the section. Nodes that are not browser sections are ignored.
void MainWindow::vPVCategoryChecked(TreeNode* node)
{
    BrowserObject* browser = browserOfStoreNode(fBrowsers.get(), node);
    if (!browser)
        return;
    const bool checked = node->fCheckState == TreeNode::csCheckedNormal;
    if (node == browser->PortableNode())
        browser->SetUsePortable(checked);
    else
        browser->SetUseInstalled(checked);
    browser->UpdateBookmarks(node);
}

// Fills `menu` for a browser section and returns true; for any other node, null included, it
// returns false with the menu emptied.
bool MainWindow::BrowserNodeMenu(TreeNode* node, QMenu* menu)
{
    // Rebuilt on every popup: paths and candidates change while the program runs.
    menu->clear();
    BrowserObject* browser = browserOfStoreNode(fBrowsers.get(), node);
    if (!browser)
        return false;
    // The lookup matches only a browser's two section nodes, so a node that is not the installed
    // one must be the portable one.
    if (node == browser->InstallNode())
        FillInstalledMenu(menu, browser);
    else
        FillPortableMenu(menu, browser);
    return true;
}

void MainWindow::FillInstalledMenu(QMenu* menu, BrowserObject* browser)
{
    QMenu* stores = menu->addMenu(Localized(QStringLiteral("Bookmarks")));
    QAction* store = stores->addAction(browser->Bookmarks().Installed().Path());
    store->setCheckable(true);
    store->setChecked(browser->UseInstalled());
    connect(store, &QAction::triggered, this, [this, browser]() {
        browser->SetUseInstalled(true);
        ShowBrowserStore(browser, false);
    });
    connect(menu->addAction(Localized(QStringLiteral("Change")) + QStringLiteral("...")), &QAction::triggered,
            this, [this, browser]() {
                const QString store = browser->Bookmarks().Installed().Path();
                // The list is shown again only when the edit reports a change.
                if (EditBookmarkPath(*fBrowsers, browser->ID(), false, store))
                    ShowFocusedFolder();
            });
    menu->addSeparator();
    menu->addMenu(Localized(QStringLiteral("Browsers")))->addAction(browser->browser().Installed().Path());
    connect(menu->addAction(Localized(QStringLiteral("Change")) + QStringLiteral("...")), &QAction::triggered,
            this, [this, browser]() {
                EditBrowserPath(*fBrowsers, browser->ID(), false, browser->browser().Installed().Path());
            });
}

void MainWindow::FillPortableMenu(QMenu* menu, BrowserObject* browser)
{
    // Both lists show the last candidate first.
    QMenu* stores = menu->addMenu(Localized(QStringLiteral("Bookmarks")));
    for (const QString& path : browser->Bookmarks().Portable().BookmarksList()) {
        // Candidates that are no longer on disk are left out at each popup.
        if (!browser->StoreExists(path))
            continue;
        auto* item = new QAction(path, stores);
        item->setCheckable(true);
        item->setChecked(path == browser->Bookmarks().Portable().Path());
        item->setData(path);
        // Inserting before the current first entry reverses the order: A, B, C is shown as C, B,
        // A. For the first item value(0) is null, and Qt then appends.
        stores->insertAction(stores->actions().value(0), item);
        connect(item, &QAction::triggered, this, [this, browser, item]() {
            // The list is emptied before the path changes, so it keeps no rows of the former store
            // while the new one is read. ShowBrowserStore fills it again at the end.
            bookmarkList->Clear();
            browser->Bookmarks().Portable().SetPath(item->data().toString());
            browser->SetUsePortable(true);
            ShowBrowserStore(browser, true);
        });
    }
    QMenu* executables = menu->addMenu(Localized(QStringLiteral("Browsers")));
    for (const QString& path : browser->browser().Portable().BrowsersList()) {
        if (!QFileInfo(path).isFile())
            continue;
        auto* item = new QAction(path, executables);
        item->setCheckable(true);
        item->setChecked(path == browser->browser().Portable().Path());
        item->setData(path);
        executables->insertAction(executables->actions().value(0), item);
        connect(item, &QAction::triggered, this, [browser, item]() {
            const QString chosen = item->data().toString();
            // The file may have vanished while the menu was open; the old path is kept then.
            if (QFileInfo(chosen).isFile())
                browser->browser().Portable().SetPath(chosen);
        });
    }
    AddPortableSearchItem(menu);
}

void MainWindow::ShowBrowserStore(BrowserObject* browser, bool portable)
{
    TreeNode* node = portable ? browser->PortableNode() : browser->InstallNode();
    // Checking the node reads the store again (vPVCategoryChecked); an already checked
    // node is read here.
    if (node->fCheckState == TreeNode::csCheckedNormal)
        browser->UpdateBookmarks(node);
    else
        categoryTree->SetCheckState(node, TreeNode::csCheckedNormal);
    // Done after the store was read, so that the section has its current children to expand. The
    // selection is cleared first to leave this node as the only one, and the focus is set before
    // ShowFocusedFolder, which lists the focused node.
    categoryTree->SetExpanded(node, true);
    categoryTree->ClearSelection();
    categoryTree->SetSelected(node, true);
    categoryTree->SetFocusedNode(node);
    ShowFocusedFolder();
}

bool MainWindow::IsBrowserListNode(const TreeNode* node) const
{
    return browserOfStoreNode(fBrowsers.get(), node) != nullptr;
}

// Reads the section again and then relists it, since the list would otherwise still show the
// earlier state. Does nothing for a node that is not a browser section.
void MainWindow::RefreshBrowserNode(TreeNode* node)
{
    if (BrowserObject* browser = browserOfStoreNode(fBrowsers.get(), node)) {
        browser->UpdateBookmarks(node);
        ShowFocusedFolder();
    }
}
