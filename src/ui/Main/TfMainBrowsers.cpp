/*
 * Ties the main window to the browsers: it builds menu entries for the installed and portable side
 * of each browser, opens bookmarks in them and shows their bookmark stores as sections of the
 * category tree. An entry carries a browser id and a side in its data, and its handler reads them
 * back when it is triggered. Launches meet in RunBookmark, which checks the program and the link
 * before it counts a visit. Store sections are recognised by comparing node pointers with the
 * browser objects' two nodes. The browser objects have to exist before the commands are wired,
 * because a missing one gets no entries.
 */
#include "ui/Main/TfMain.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSettingsEdit.h"
#include "browsers/Chrome.h"
#include "browsers/DefaultBrowser.h"
#include "browsers/Firefox.h"
#include "browsers/InternetExplorer.h"
#include "browsers/OpenableLink.h"
#include "browsers/Opera.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/VirtualTree.h"
#include "platform/Shell.h"
#include "settings/Language.h"
#include "settings/Translation.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "ui/Main/TCategoryTreeDelegate.h"
#include "ui/Main/TEditPanel.h"
#include "ui/Main/TImageLists.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

namespace {

// Which browser and side an action means. Kept in the action's data: the desktop adds
// '&' accelerators to captions, which would make a caption test wrong.
struct TBrowserChoice
{
    // Browser ids start at 1; 0 means no particular browser, as used by the "set default" action.
    int id = 0;
    bool portable = false;
};

void setChoice(QAction* action, int id, bool portable)
{
    action->setData(QVariantList{id, portable});
}

// Gives id 0 and the installed side for an action whose data is not the pair written by setChoice,
// so such an action names no browser.
TBrowserChoice choiceOf(const QAction* action)
{
    const QVariantList data = action->data().toList();
    return data.size() == 2 ? TBrowserChoice{data[0].toInt(), data[1].toBool()} : TBrowserChoice{};
}

QString actionCaption(const TBrowserParent* browser, bool portable)
{
    return portable ? browser->Browser().Name() + QStringLiteral(" PORTABLE") : browser->Browser().Name();
}

// The browser whose installed or portable node `node` is, or null.
TBrowserParent* browserOfStoreNode(const TVirtualNode* node)
{
    // Callers may pass a null node, such as the focused node when nothing has the focus.
    if (!node || !oBrowserID)
        return nullptr;
    // Ids run from 1 to Count() - 1: with a count of 5, ids 1 to 4 are tried. An id without an
    // object is skipped. The match is by pointer, so a bookmark or folder below a section node
    // does not count as the section.
    for (int id = 1; id < oBrowserID->Count(); ++id)
        if (TBrowserParent* browser = oBrowserID->GetObject(id))
            if (node == browser->InstallNode() || node == browser->PortableNode())
                return browser;
    return nullptr;
}

// Whether the store an import or export entry means is there.
bool storeOfChoiceExists(const QAction* action)
{
    // Looks up the path on each call, so the answer follows a path changed since the action was
    // created.
    const TBrowserChoice c = choiceOf(action);
    const TBrowserParent* browser = oBrowserID->GetObject(c.id);
    return browser && browser->StoreExists(oBrowserID->GetBrowserData(c.id, c.portable, bdBookmarkPath));
}

// Keeps a failing constructor from stopping the start: the global stays null and the next browser
// is still created. Code that uses these globals therefore has to test for null.
template <typename T> void createGuarded(T*& global, TVirtualTree* tree)
{
    try {
        global = new T(tree);
    } catch (...) {
        global = nullptr;
    }
}

// Deleting null is allowed, so this also serves a browser whose creation failed. Resetting the
// pointer makes later null tests hold and a second call do nothing.
template <typename T> void freeGlobal(T*& global)
{
    delete global;
    global = nullptr;
}

} // namespace

void TfMain::CreateBrowserObjects()
{
    // Has its own guard instead of createGuarded because this constructor takes no tree.
    try {
        oDefaultBrowser = new TDefaultBrowser;
    } catch (...) {
        oDefaultBrowser = nullptr;
    }
    createGuarded(oIExplorer, vPVCategory);
    createGuarded(oFirefox, vPVCategory);
    createGuarded(oOpera, vPVCategory);
    createGuarded(oChrome, vPVCategory);
}

void TfMain::FreeBrowserObjects()
{
    freeGlobal(oDefaultBrowser);
    freeGlobal(oIExplorer);
    freeGlobal(oFirefox);
    freeGlobal(oOpera);
    freeGlobal(oChrome);
}

// Called after CreateBrowserObjects. The named actions and menus must already be registered, since
// the pointers returned for them are used at once without a test.
void TfMain::WireBrowserCommands()
{
    for (int id = 1; id < oBrowserID->Count(); ++id)
        if (const TBrowserParent* browser = oBrowserID->GetObject(id))
            CreateBrowserActions(browser);

    QAction* setDefault = Action(QStringLiteral("aSetDefault"));
    // Id 0 lets this action share SetBrowserExecute with the browser entries; there it is turned
    // into the stored value -1.
    setChoice(setDefault, 0, false);
    setDefault->setCheckable(true);
    connect(setDefault, &QAction::triggered, this, [this, setDefault]() { SetBrowserExecute(setDefault); });
    connect(Action(QStringLiteral("aRunFavorite")), &QAction::triggered, this, &TfMain::aRunFavoriteExecute);
    EditPanel->tbEditSetBrowser->setEnabled(true);

    // Opens the selection of whichever view sent the request. The nodes are gathered before the
    // first launch, because each launch edits the hit count and updates rows.
    OpenBookmarkSender = [this](QWidget* sender) {
        QList<TVirtualNode*> nodes;
        if (sender == vPVCategoryView) {
            nodes = vPVCategory->GetSortedSelection();
        } else {
            for (int index : elBookmarks->SelectedIndexes())
                if (TVirtualNode* n = elBookmarks->Node(index))
                    nodes << n;
        }
        // Each link goes to its own bound browser or to the default one; folders in the selection
        // are dropped by RunBookmark.
        for (TVirtualNode* n : nodes)
            RunSelectedLinks(n);
    };

    IsBrowserListNode = [](const TVirtualNode* node) { return browserOfStoreNode(node) != nullptr; };
    // The store is read before the click handler runs, so the handler works with the new
    // bookmarks. Nodes that are not store sections are ignored.
    RefreshBrowserNode = [this](TVirtualNode* node) {
        if (TBrowserParent* browser = browserOfStoreNode(node)) {
            browser->UpdateBookmarks(node);
            vPVCategoryClick(vPVCategoryView);
        }
    };
    connect(Action(QStringLiteral("aRefresh")), &QAction::triggered, this, [this]() {
        if (TVirtualNode* node = vPVCategory->FocusedNode(); RefreshBrowserNode && IsBrowserListNode(node))
            RefreshBrowserNode(node);
    });
    connect(vPVCategory, &TVirtualTree::checkStateChanged, this, &TfMain::vPVCategoryChecked);

    // The store menus of the section nodes open from their rows' "..." buttons, and from
    // the tree's context menu.
    auto* delegate = static_cast<TCategoryTreeDelegate*>(vPVCategoryView->itemDelegate());
    // The same test decides where a button is drawn and whether BrowserNodeMenu can fill a menu,
    // so a button does not lead to an empty popup.
    delegate->HasButton = IsBrowserListNode;
    connect(delegate, &TCategoryTreeDelegate::buttonClicked, this,
            [this](TVirtualNode* node, const QPoint& globalPos) {
                // A local menu owns its submenus and entries, so they and their connections go
                // away when this handler ends.
                QMenu menu;
                if (BrowserNodeMenu(node, &menu))
                    ExecMenu(&menu, globalPos);
            });
    auto* storeMenu = new QMenu(QStringLiteral("Bookmark store"), this);
    storeMenu->setObjectName(QStringLiteral("pmBrowserStore"));
    fMenus.insert(storeMenu->objectName(), storeMenu);
    // Goes in front of the second entry. With fewer than two entries value(1) is null, and
    // insertMenu then appends.
    pmCategory->insertMenu(pmCategory->actions().value(1), storeMenu);
    // This menu lives as long as the window and is refilled for the focused node each time it
    // opens. The result can be ignored, because UpdateBrowserActions hides the entry when the node
    // is not a store section.
    connect(storeMenu, &QMenu::aboutToShow, this,
            [this, storeMenu]() { BrowserNodeMenu(vPVCategory->FocusedNode(), storeMenu); });

    for (const char* name : {"aSetDefault", "aRunFavorite", "aRefresh"})
        SetBuilt(QString::fromLatin1(name));
}

// Adds eight actions for one browser: an installed and a portable one in each of four menus. The
// handlers capture the action and not the browser, and the lists filled here are what
// UpdateBrowserActions walks later.
void TfMain::CreateBrowserActions(const TBrowserParent* browser)
{
    QMenu* import = Menu(QStringLiteral("miImport"));
    // Only the first browser finds the list empty, so a single separator divides the browser
    // entries from what the menu held before.
    if (fImportActions.isEmpty())
        import->addSeparator();
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, import, QStringLiteral("aImportBrowsers"));
        connect(action, &QAction::triggered, this, [this, action]() { ImportBrowsersBookmarksExecute(action); });
        fImportActions << action;
    }
    QMenu* exportHtml = Menu(QStringLiteral("miExportHTML"));
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, exportHtml, QStringLiteral("aExportToHtml"));
        // The section node is fetched at the time of the click, and nothing is exported if the
        // browser object is gone by then.
        connect(action, &QAction::triggered, this, [this, action]() {
            const TBrowserChoice c = choiceOf(action);
            if (const TBrowserParent* b = oBrowserID->GetObject(c.id))
                aExportToHtml(c.portable ? b->PortableNode() : b->InstallNode());
        });
        fExportActions << action;
    }
    exportHtml->addSeparator();
    QMenu* openWith = Menu(QStringLiteral("pmiOpenWith"));
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, openWith, QStringLiteral("aOpenWith"));
        connect(action, &QAction::triggered, this, [this, action]() { OpenWithBrowserExecute(action); });
        fOpenWithActions << action;
    }
    openWith->addSeparator();
    QMenu* setBrowser = Menu(QStringLiteral("pmiSetBrowser"));
    for (bool portable : {false, true}) {
        QAction* action = CreateBrowserAction(browser, portable, setBrowser, QStringLiteral("aSetBrowser"));
        action->setCheckable(true);
        action->setToolTip(action->text());
        connect(action, &QAction::triggered, this, [this, action]() { SetBrowserExecute(action); });
        // The edit panel's button shares the very same action, so its enabled and checked states
        // follow the menu without extra code.
        EditPanel->tbEditSetBrowser->addAction(action);
        fSetBrowserActions << action;
    }
}

QAction* TfMain::CreateBrowserAction(const TBrowserParent* browser, bool portable, QMenu* menu,
                                     const QString& kind)
{
    auto* action = new QAction(actionCaption(browser, portable), this);
    // Named for Action(): kind, id and "P" for the portable side, such as "aOpenWith2P".
    action->setObjectName(kind + QString::number(browser->ID()) +
                          (portable ? QStringLiteral("P") : QString()));
    setChoice(action, browser->ID(), portable);
    // The browser's picture: in the menus, and on the edit panel's set-browser buttons.
    action->setIcon(TImageLists::Icon(TImageLists::iml_browsers, browser->ID()));
    menu->addAction(action);
    // Registration under the object name makes the action reachable through Action(); the name
    // must stay unique across kind, id and side.
    fActions.insert(action->objectName(), action);
    return action;
}

void TfMain::ImportBrowsersBookmarksExecute(const QAction* action)
{
    // Tested again at the click, since the store may have vanished after the entry was enabled. It
    // also guarantees that the browser pointer below is not null.
    if (!storeOfChoiceExists(action))
        return;
    const TBrowserChoice c = choiceOf(action);
    const TBrowserParent* browser = oBrowserID->GetObject(c.id);
    const QString path = oBrowserID->GetBrowserData(c.id, c.portable, bdBookmarkPath);
    // The import folder is named like the entry, the documented caption.
    const QString caption = actionCaption(browser, c.portable);
    // Each browser has its own importer; an id that matches none of these imports nothing.
    if (c.id == oBrowserID->IExplorer())
        ImportFromIE(path, caption);
    else if (c.id == oBrowserID->Firefox())
        ImportFromFirefox(path, caption);
    else if (c.id == oBrowserID->Opera())
        ImportFromOpera(path, caption);
    else if (c.id == oBrowserID->Chrome())
        ImportFromChrome(path, caption);
}

// Uses the same test as ImportBrowsersBookmarksExecute, so an entry is enabled under the condition
// in which it would act.
void TfMain::ImportBrowsersBookmarksUpdate()
{
    for (QAction* action : fImportActions)
        action->setEnabled(storeOfChoiceExists(action));
}

void TfMain::UpdateBrowserActions()
{
    // Without oPinvault the actions keep the state they had.
    if (!oPinvault)
        return;
    // These entries depend only on the program file being present, not on what is selected.
    for (QAction* action : fOpenWithActions) {
        const TBrowserChoice c = choiceOf(action);
        action->setEnabled(QFileInfo(oBrowserID->GetBrowserPathByIndex(c.id, c.portable)).isFile());
    }
    ImportBrowsersBookmarksUpdate();
    // A section is exported when the store it shows is there.
    for (QAction* action : fExportActions)
        action->setEnabled(storeOfChoiceExists(action));
    const TVirtualNode* focused = FocusedNodeOf(LastUsedTree);
    const TMBookmarks* record = NodeRecord(focused);
    // A browser can be bound only to a link whose BrowserID is 0, not to a folder. The null test
    // comes first and also protects the later uses of record, which all stand behind bindable.
    const bool bindable = record && record->BrowserID() == 0 && !record->Folder();
    const bool one = SelCountNodes() == 1;
    for (QAction* action : fSetBrowserActions) {
        const TBrowserChoice c = choiceOf(action);
        action->setEnabled(bindable);
        // ImageIndex doubles as the id of the bound browser. A record with ImageIndex 2 and the
        // portable flag set checks just the portable entry of browser 2. With several nodes
        // selected nothing is checked, as their bindings may differ.
        action->setChecked(bindable && one && record->ImageIndex() == c.id &&
                           record->PortableBrowser() == c.portable);
    }
    QAction* setDefault = Action(QStringLiteral("aSetDefault"));
    const bool list = LastUsedTree != vPVCategoryView;
    setDefault->setEnabled(list && bindable);
    // Zero or less means that no browser is bound, so the link follows the default browser.
    setDefault->setChecked(list && bindable && one && record->ImageIndex() <= 0);
    // Updates may come before the browser commands are wired.
    if (QMenu* storeMenu = Menu(QStringLiteral("pmBrowserStore")))
        storeMenu->menuAction()->setVisible(LastUsedTree == vPVCategoryView &&
                                            browserOfStoreNode(vPVCategory->FocusedNode()));
}

// Opens one link in the given browser, or in the default browser for an index of 0 or less.
// Folders and nodes without a record are ignored, which lets callers pass mixed selections.
// Program and arguments are worked out first, then both are checked, and only then is the program
// started and the visit counted.
void TfMain::RunBookmark(TVirtualNode* node, qint16 BrowserIndex, bool BrowserPortable)
{
    TMBookmarks* record = NodeRecord(node);
    if (!record || record->Folder())
        return;
    QString executable;
    // No value means that the link must not be opened; an empty list would be a valid set of
    // arguments.
    std::optional<QStringList> arguments;
    if (BrowserIndex <= 0) {
        // Without a default browser object the path stays empty, and the user gets the "not found"
        // message below.
        executable = oDefaultBrowser ? oDefaultBrowser->Browser().Installed().Path() : QString();
        arguments = oDefaultBrowser ? oDefaultBrowser->LaunchArguments(record->Link()) : std::nullopt;
    } else {
        executable = oBrowserID->GetBrowserPathByIndex(BrowserIndex, BrowserPortable);
        arguments = BrowserArguments(BrowserIndex, executable, record->Link(),
                                     oBrowserID->GetParameterByIndex(BrowserIndex, BrowserPortable));
    }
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
    TShell::StartProgram(executable, *arguments);
    // Reached only after both checks, so a refused link or a missing program leaves the count
    // alone. A link with 4 hits is stored with 5, and the row is updated afterwards to show it.
    oPinvault->Store()->EditIntegerOfBookmark(record->Hits() + 1, vPVCategory, TBookProperties::bpHits, node);
    UpdateNodesOfSelectedCategory(node);
}

void TfMain::RunSelectedLinks(TVirtualNode* node)
{
    const TMBookmarks* record = NodeRecord(node);
    if (!record)
        return;
    // A bound browser wins over the default. ImageIndex 3 opens browser 3 on the side kept in the
    // record; ImageIndex -1 falls through to the default browser's id and side.
    if (record->ImageIndex() > 0)
        RunBookmark(node, record->ImageIndex(), record->PortableBrowser());
    else if (oDefaultBrowser)
        RunBookmark(node, oDefaultBrowser->ID(), oDefaultBrowser->UsePortable());
    else
        RunBookmark(node, 0, false);
}

void TfMain::OpenWithBrowserExecute(const QAction* action)
{
    const TBrowserChoice c = choiceOf(action);
    QList<TVirtualNode*> nodes;
    // From the category tree the direct children of the focused folder are opened. Subfolders
    // among them are skipped by RunBookmark, so the walk does not go deeper.
    if (LastUsedTree == vPVCategoryView) {
        if (const TVirtualNode* folder = vPVCategory->FocusedNode())
            for (TVirtualNode* child : folder->ChildList())
                nodes << child;
    } else {
        for (int index : elBookmarks->SelectedIndexes())
            if (TVirtualNode* n = elBookmarks->Node(index))
                nodes << n;
    }
    for (TVirtualNode* n : nodes)
        RunBookmark(n, qint16(c.id), c.portable);
}

// Binds the links selected in the bookmark list to the action's browser and side, or removes the
// binding for id 0.
void TfMain::SetBrowserExecute(const QAction* action)
{
    const TBrowserChoice c = choiceOf(action);
    // The stored value for "no browser" is -1: id 0 becomes -1, while id 2 stays 2.
    const qint16 value = c.id == 0 ? -1 : qint16(c.id);
    for (int index : elBookmarks->SelectedIndexes()) {
        TVirtualNode* node = elBookmarks->Node(index);
        if (!node || !NodeRecord(node))
            continue;
        // Index and side form one binding and are written together; a changed index with the old
        // side would launch the wrong copy of the browser.
        oPinvault->Store()->EditIntegerOfBookmark(value, vPVCategory, TBookProperties::bpImageIndex, node);
        oPinvault->Store()->EditBooleanOfBookmark(c.portable, vPVCategory, TBookProperties::bpPortableBrowser,
                                                  node);
        // Each item from its own node: the focused item is not the only one selected.
        UpdateNodesOfSelectedCategory(node);
    }
    // Qt has toggled only the clicked entry, so the check marks must be worked out again from the
    // changed records.
    UpdateActions();
}

void TfMain::aRunFavoriteExecute()
{
    // Collected first: counting a visit must not change the walk.
    QList<TVirtualNode*> favorites;
    for (TVirtualNode* n = vPVCategory->GetFirst(); n; n = vPVCategory->GetNext(n))
        if (const TMBookmarks* record = NodeRecord(n); record && record->Favorite())
            favorites << n;
    // The stored index is passed as it is: a favorite without a bound browser has 0 or less and
    // takes RunBookmark's default branch.
    for (TVirtualNode* n : favorites)
        RunBookmark(n, NodeRecord(n)->ImageIndex(), NodeRecord(n)->PortableBrowser());
}

// Runs for a check change on any tree node, whether by the user or through ShowBrowserStore, and
// acts only on store sections.
void TfMain::vPVCategoryChecked(TVirtualNode* node)
{
    TBrowserParent* browser = browserOfStoreNode(node);
    if (!browser)
        return;
    const bool checked = node->fCheckState == TVirtualNode::csCheckedNormal;
    if (node == browser->PortableNode())
        browser->SetUsePortable(checked);
    else
        browser->SetUseInstalled(checked);
    // Comes after the flag is set, so the store is read with the new choice. This happens on
    // unchecking too.
    browser->UpdateBookmarks(node);
}

// Fills the given menu for a store section and returns true; for another node or null it leaves
// the menu empty and returns false.
bool TfMain::BrowserNodeMenu(TVirtualNode* node, QMenu* menu)
{
    // Rebuilt on every popup: paths and candidates change while the program runs.
    menu->clear();
    TBrowserParent* browser = browserOfStoreNode(node);
    if (!browser)
        return false;
    if (node == browser->InstallNode())
        FillInstalledMenu(menu, browser);
    else
        FillPortableMenu(menu, browser);
    return true;
}

// The installed side has one store and one program path, so each list holds a single entry, unlike
// the candidate lists of the portable side.
void TfMain::FillInstalledMenu(QMenu* menu, TBrowserParent* browser)
{
    QMenu* stores = menu->addMenu(Localized(QStringLiteral("Bookmarks")));
    QAction* store = stores->addAction(browser->Bookmarks().Installed().Path());
    store->setCheckable(true);
    store->setChecked(browser->UseInstalled());
    connect(store, &QAction::triggered, this, [this, browser]() {
        // Set explicitly rather than taken from the entry's check mark: clicking the checked entry
        // would toggle it off, yet the store should still be shown.
        browser->SetUseInstalled(true);
        ShowBrowserStore(browser, false);
    });
    connect(menu->addAction(Localized(QStringLiteral("Change")) + QStringLiteral("...")), &QAction::triggered,
            this, [this, browser]() {
                // The section is shown again only if the path was really changed. The program path
                // below needs no such step, as it does not alter the bookmarks.
                if (EditBookmarkPath(browser->ID(), false, browser->Bookmarks().Installed().Path()))
                    vPVCategoryClick(vPVCategoryView);
            });
    menu->addSeparator();
    menu->addMenu(Localized(QStringLiteral("Browsers")))->addAction(browser->Browser().Installed().Path());
    connect(menu->addAction(Localized(QStringLiteral("Change")) + QStringLiteral("...")), &QAction::triggered,
            this, [browser]() { EditBrowserPath(browser->ID(), false, browser->Browser().Installed().Path()); });
}

void TfMain::FillPortableMenu(QMenu* menu, TBrowserParent* browser)
{
    // Both lists show the last candidate first.
    QMenu* stores = menu->addMenu(Localized(QStringLiteral("Bookmarks")));
    for (const QString& path : browser->Bookmarks().Portable().BookmarksList()) {
        // Candidates whose store no longer exists are left out of the menu.
        if (!browser->StoreExists(path))
            continue;
        auto* item = new QAction(path, stores);
        item->setCheckable(true);
        item->setChecked(path == browser->Bookmarks().Portable().Path());
        item->setData(path);
        // Inserting before the current first entry reverses the order: candidates A, B, C appear
        // as C, B, A. For the first item value(0) is null and insertAction appends. The menu does
        // not take ownership here, so the item is given the menu as its parent.
        stores->insertAction(stores->actions().value(0), item);
        connect(item, &QAction::triggered, this, [this, browser, item]() {
            // The list is emptied before the path changes, so it does not keep rows of the
            // previous store. Path and flag are set before ShowBrowserStore, which reads the
            // store.
            elBookmarks->Clear();
            browser->Bookmarks().Portable().SetPath(item->data().toString());
            browser->SetUsePortable(true);
            ShowBrowserStore(browser, true);
        });
    }
    QMenu* executables = menu->addMenu(Localized(QStringLiteral("Browsers")));
    for (const QString& path : browser->Browser().Portable().BrowsersList()) {
        if (!QFileInfo(path).isFile())
            continue;
        auto* item = new QAction(path, executables);
        item->setCheckable(true);
        item->setChecked(path == browser->Browser().Portable().Path());
        item->setData(path);
        executables->insertAction(executables->actions().value(0), item);
        connect(item, &QAction::triggered, this, [browser, item]() {
            const QString chosen = item->data().toString();
            // The file may have disappeared while the menu was open; the former path is then kept.
            if (QFileInfo(chosen).isFile())
                browser->Browser().Portable().SetPath(chosen);
        });
    }
    AddPortableSearchItem(menu);
}

// Brings one side of a browser into view after its path or flag was set. The steps go from reading
// the store to showing it.
void TfMain::ShowBrowserStore(TBrowserParent* browser, bool portable)
{
    TVirtualNode* node = portable ? browser->PortableNode() : browser->InstallNode();
    // Checking the node reads the store again (vPVCategoryChecked); an already checked
    // node is read here.
    if (node->fCheckState == TVirtualNode::csCheckedNormal)
        browser->UpdateBookmarks(node);
    else
        vPVCategory->SetCheckState(node, TVirtualNode::csCheckedNormal);
    // Expanding follows the reading, when the section has its current children.
    vPVCategory->SetExpanded(node, true);
    // Dropping the old selection leaves the section as the only selected node. The click handler
    // comes last so that it finds the section selected and focused.
    vPVCategory->ClearSelection();
    vPVCategory->SetSelected(node, true);
    vPVCategory->SetFocusedNode(node);
    vPVCategoryClick(vPVCategoryView);
}
