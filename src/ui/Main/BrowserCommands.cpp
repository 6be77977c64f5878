/*
 * Offers each browser, in an installed and a portable variant, for import, export, opening links
 * and binding to bookmarks, and handles the tree nodes that show a browser's own store. Every
 * browser entry carries its id and side as data, from which the slots find the browser again.
 * Opening ends in OpenLink, which checks program and link, starts the browser and counts the
 * visit. Check boxes, refreshing and store menus all rest on BrowserOfStoreNode to tell whose node
 * they act on. Results are reported by signals, so the owner updates its views and actions.
 */
#include "ui/Main/BrowserCommands.h"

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
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/FindPortableBrowser/PortableBrowserDialog.h"
#include "ui/ImageLists.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ImportExportCommands.h"
#include "ui/Main/ModalRunner.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

namespace {

// Which browser and side an action means. Kept in the action's data: the desktop adds
// '&' accelerators to captions, which would make a caption test wrong.
struct BrowserChoice
{
    // Browser entries use ids from 1 up. The id 0 belongs to the default-browser entry and is also
    // what an action without a stored choice gives.
    int id = 0;
    bool portable = false;
};

void setChoice(QAction* action, int id, bool portable)
{
    action->setData(QVariantList{id, portable});
}

BrowserChoice choiceOf(const QAction* action)
{
    const QVariantList data = action->data().toList();
    return data.size() == 2 ? BrowserChoice{data[0].toInt(), data[1].toBool()} : BrowserChoice{};
}

QString actionCaption(const BrowserObject* browser, bool portable)
{
    return portable ? browser->browser().Name() + QStringLiteral(" PORTABLE") : browser->browser().Name();
}

// Whether the store an import or export entry means is there.
bool storeOfChoiceExists(const BrowserSet& browsers, const QAction* action)
{
    const BrowserChoice c = choiceOf(action);
    const BrowserObject* browser = browsers.Object(c.id);
    return browser && browser->StoreExists(browser->Bookmarks().Side(c.portable).Path());
}

} // namespace

BrowserCommands::BrowserCommands(BookmarkCollection& collection, BrowserSet& browsers,
                                 const ViewSelection& selection, BookmarkList& list, CommandActions& commands,
                                 ModalRunner& modal, ImportExportCommands& importExport, const Menus& menus,
                                 QToolBar* setBrowserBar, CategoryTreeDelegate* treeDelegate, QWidget* window)
    : QObject(window), fCollection(collection), fTree(*collection.Tree()), fBrowsers(browsers),
      fSelection(selection), fList(list), fCommands(commands), fModal(modal), fImportExport(importExport),
      fTreeDelegate(treeDelegate), fWindow(window), fOpenWithMenu(menus.OpenWith)
{
    // Starts at 1 because 0 is kept for the default-browser choice; ids without a browser object
    // get no entries.
    for (int id = 1; id < BrowserRegistry::Count(); ++id)
        if (const BrowserObject* browser = fBrowsers.Object(id))
            AddBrowserActions(browser, menus, setBrowserBar);

    QAction* setDefault = fCommands[Command::DefaultBrowser];
    // With id 0, SetBrowser stores -1, which takes a bookmark's own browser away.
    setChoice(setDefault, 0, false);
    setDefault->setCheckable(true);
    connect(setDefault, &QAction::triggered, this, [this, setDefault]() { SetBrowser(setDefault); });
    connect(fCommands[Command::RunFavorites], &QAction::triggered, this, &BrowserCommands::RunFavorites);
    setBrowserBar->setEnabled(true);

    connect(fCommands[Command::Refresh], &QAction::triggered, this, [this]() {
        // Tested again at the trigger, because the action's visibility is only as recent as the
        // last call of UpdateFocusActions.
        if (TreeNode* node = fTree.FocusedNode(); IsStoreNode(node))
            RefreshStore(node);
    });
    connect(&fTree, &CategoryTree::checkStateChanged, this, &BrowserCommands::FollowCheckBox);
    WireStoreMenus();
    connect(fCommands[Command::SearchPortableBrowsers], &QAction::triggered, this,
            &BrowserCommands::SearchPortableBrowsers);
}

BrowserCommands::~BrowserCommands()
{
    // The hook holds a pointer to this object, so it is removed here; a delegate that lives longer
    // would otherwise call into a destroyed object.
    if (fTreeDelegate)
        fTreeDelegate->HasButton = nullptr;
}

void BrowserCommands::WireStoreMenus()
{
    // The store menus of the section nodes open from their rows' "..." buttons, and from
    // the tree's context menu.
    fTreeDelegate->HasButton = [this](const TreeNode* node) { return IsStoreNode(node); };
    connect(fTreeDelegate, &CategoryTreeDelegate::buttonClicked, this,
            [this](TreeNode* node, const QPoint& globalPos) {
                QMenu menu;
                if (FillStoreMenu(node, &menu))
                    fModal.ExecMenu(&menu, globalPos);
            });
    fStoreMenu = new QMenu(QStringLiteral("Bookmark store"), fWindow);
    fStoreMenu->setObjectName(QStringLiteral("pmBrowserStore"));
    // Filled at the moment of opening, from the node focused then, while the row button above
    // fills its own menu for the row that was clicked.
    connect(fStoreMenu, &QMenu::aboutToShow, this, [this]() { FillStoreMenu(fTree.FocusedNode(), fStoreMenu); });
}

void BrowserCommands::AddBrowserActions(const BrowserObject* browser, const Menus& menus, QToolBar* setBrowserBar)
{
    // The list is empty only for the first browser, so the Import menu gets a single separator
    // ahead of all browser entries. The export and open-with menus get one after each browser's
    // pair instead.
    if (fImportActions.isEmpty())
        menus.Import->addSeparator();
    for (bool portable : {false, true}) {
        QAction* action = AddBrowserAction(browser, portable, menus.Import, BrowserCommand::Import);
        connect(action, &QAction::triggered, this, [this, action]() { ImportStore(action); });
        fImportActions << action;
    }
    for (bool portable : {false, true}) {
        QAction* action = AddBrowserAction(browser, portable, menus.ExportHtml, BrowserCommand::ExportToHtml);
        connect(action, &QAction::triggered, this, [this, action]() { ExportStore(action); });
        fExportActions << action;
    }
    menus.ExportHtml->addSeparator();
    for (bool portable : {false, true}) {
        QAction* action = AddBrowserAction(browser, portable, menus.OpenWith, BrowserCommand::OpenWith);
        connect(action, &QAction::triggered, this, [this, action]() { OpenWith(action); });
        fOpenWithActions << action;
    }
    menus.OpenWith->addSeparator();
    for (bool portable : {false, true}) {
        QAction* action = AddBrowserAction(browser, portable, menus.SetBrowser, BrowserCommand::SetBrowser);
        action->setCheckable(true);
        action->setToolTip(action->text());
        connect(action, &QAction::triggered, this, [this, action]() { SetBrowser(action); });
        // The toolbar shares the menu's action, so enabling or ticking it in UpdateActions shows
        // in both places.
        setBrowserBar->addAction(action);
        fSetBrowserActions << action;
    }
}

QAction* BrowserCommands::AddBrowserAction(const BrowserObject* browser, bool portable, QMenu* menu,
                                           BrowserCommand kind)
{
    QAction* action = fCommands.AddBrowserAction(kind, browser->ID(), portable, actionCaption(browser, portable));
    // The slots read browser and side back from this data, so an action without it would act as id
    // 0.
    setChoice(action, browser->ID(), portable);
    // The browser's picture: in the menus, and on the edit panel's set-browser buttons.
    action->setIcon(ImageLists::Icon(ImageLists::iml_browsers, browser->ID()));
    menu->addAction(action);
    return action;
}

void BrowserCommands::ImportStore(const QAction* action)
{
    // The store may have gone since the entry was last enabled. A true result also proves that the
    // browser object exists, which the lines below rely on.
    if (!storeOfChoiceExists(fBrowsers, action))
        return;
    const BrowserChoice c = choiceOf(action);
    const BrowserObject* browser = fBrowsers.Object(c.id);
    const QString path = BrowserRegistry::GetBrowserData(browser, c.portable, bdBookmarkPath);
    // The import folder is named like the entry, the documented caption.
    const QString caption = actionCaption(browser, c.portable);
    // The browser decides the format in which its store is read; Opera and Chrome share one. A
    // browser not named here imports nothing.
    if (c.id == BrowserRegistry::IExplorer())
        fImportExport.ImportStore(path, StoreFormat::UrlFolder, caption);
    else if (c.id == BrowserRegistry::Firefox())
        fImportExport.ImportStore(path, StoreFormat::FirefoxPlaces, caption);
    else if (c.id == BrowserRegistry::Opera() || c.id == BrowserRegistry::Chrome())
        fImportExport.ImportStore(path, StoreFormat::ChromiumJson, caption);
}

void BrowserCommands::ExportStore(const QAction* action)
{
    const BrowserChoice c = choiceOf(action);
    // What is exported is the section's node in the tree, not the store file itself.
    if (const BrowserObject* browser = fBrowsers.Object(c.id))
        fImportExport.ExportNode(c.portable ? browser->PortableNode() : browser->InstallNode());
}

void BrowserCommands::UpdateImportActions()
{
    for (QAction* action : fImportActions)
        action->setEnabled(storeOfChoiceExists(fBrowsers, action));
}

// Sets the enabled and ticked state of the browser entries from the disk and the focused bookmark.
// Files are looked up on each call, so a browser or store that came or went is noticed at the next
// update.
void BrowserCommands::UpdateActions()
{
    for (QAction* action : fOpenWithActions) {
        const BrowserChoice c = choiceOf(action);
        const BrowserObject* browser = fBrowsers.Object(c.id);
        action->setEnabled(browser && QFileInfo(browser->browser().Side(c.portable).Path()).isFile());
    }
    UpdateImportActions();
    // A section is exported when the store it shows is there.
    for (QAction* action : fExportActions)
        action->setEnabled(storeOfChoiceExists(fBrowsers, action));
    const TreeNode* focused = fSelection.FocusedNode();
    const BookmarkRecord* record = NodeRecord(focused);
    // Only a record with BrowserID 0 that is no folder can be given a browser.
    const bool bindable = record && record->BrowserID() == 0 && !record->Folder();
    const bool one = fSelection.SelectedCount() == 1;
    for (QAction* action : fSetBrowserActions) {
        const BrowserChoice c = choiceOf(action);
        action->setEnabled(bindable);
        // Ticked only for a single selection, since the focused bookmark does not speak for the
        // others. A record with ImageIndex 3 and no portable flag ticks only the installed entry
        // of browser 3.
        action->setChecked(bindable && one && record->ImageIndex() == c.id &&
                           record->PortableBrowser() == c.portable);
    }
    QAction* setDefault = fCommands[Command::DefaultBrowser];
    const bool list = !fSelection.TreeUsed();
    setDefault->setEnabled(list && bindable);
    // Both 0 and the -1 written by SetBrowser mean that the bookmark has no browser of its own.
    setDefault->setChecked(list && bindable && one && record->ImageIndex() <= 0);
    fStoreMenu->menuAction()->setVisible(fSelection.TreeUsed() && BrowserOfStoreNode(fTree.FocusedNode()));
}

// With neither view focused, the open-with menu is disabled. In the tree an editable folder is
// enough, because OpenWith opens the bookmarks inside it; in the list the focused item must be a
// bookmark.
void BrowserCommands::UpdateFocusActions(bool treeFocused, bool listFocused)
{
    bool openWith = false;
    if (treeFocused)
        if (const BookmarkRecord* record = NodeRecord(fTree.FocusedNode()))
            openWith = record->Editable();
    if (listFocused)
        if (const BookmarkRecord* item = fList.Item(fList.FocusedIndex()))
            openWith = !item->Folder();
    fOpenWithMenu->setEnabled(openWith);
    fCommands[Command::Refresh]->setVisible(treeFocused && IsStoreNode(fTree.FocusedNode()));
}

// Opens one bookmark and counts the visit. An id of 0 or less takes the default browser, any other
// id the given side of that browser. Folders and nodes without a record are passed over silently,
// so callers may hand in mixed lists.
void BrowserCommands::OpenLink(TreeNode* node, qint16 browserId, bool portable)
{
    BookmarkRecord* record = NodeRecord(node);
    if (!record || record->Folder())
        return;
    QString executable;
    // No value means that the link is refused, which is different from an empty argument list.
    std::optional<QStringList> arguments;
    const DefaultBrowser* defaultBrowser = fBrowsers.Default();
    if (browserId <= 0) {
        executable = defaultBrowser ? defaultBrowser->browser().Installed().Path() : QString();
        arguments = defaultBrowser ? defaultBrowser->LaunchArguments(record->Link()) : std::nullopt;
    } else {
        executable = fBrowsers.GetBrowserPathByIndex(browserId, portable);
        arguments = BrowserArguments(browserId, executable, record->Link(),
                                     fBrowsers.GetParameterByIndex(browserId, portable));
    }
    // Checked before the arguments: without a default browser both are missing, and the user
    // should then hear about the browser, not about the link.
    if (executable.isEmpty() || !QFileInfo(executable).isFile()) {
        ShowMessage(Localized(BrowserNotFoundKey()));
        // So that the user can set the browser paths.
        Q_EMIT optionsRequested();
        return;
    }
    if (!arguments) {
        ShowMessage(Localized(QStringLiteral("Only links of these schemes are opened:")) + QLatin1Char(' ') +
                    OpenableSchemes().join(QStringLiteral(", ")) + QStringLiteral("\n") + record->Link());
        return;
    }
    Shell::StartProgram(executable, *arguments);
    // Reached only after both checks, so a refused link or a missing program leaves the count as
    // it was.
    fCollection.Store()->EditIntegerOfBookmark(record->Hits() + 1, &fTree, BookProperties::bpHits, node);
    Q_EMIT nodeChanged(node);
}

// A bookmark with ImageIndex 2 and the portable flag opens in the portable side of browser 2. One
// with -1 goes to the default browser, on the side that browser prefers. If there is no default,
// id 0 leads OpenLink to its browser-not-found message and the options request.
void BrowserCommands::OpenWithOwnBrowser(TreeNode* node)
{
    const BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return;
    if (record->ImageIndex() > 0)
        OpenLink(node, record->ImageIndex(), record->PortableBrowser());
    else if (const DefaultBrowser* defaultBrowser = fBrowsers.Default())
        OpenLink(node, defaultBrowser->ID(), defaultBrowser->UsePortable());
    else
        OpenLink(node, 0, false);
}

void BrowserCommands::OpenSelected(ViewSelection::View view)
{
    for (TreeNode* n : fSelection.SelectedNodesOf(view))
        OpenWithOwnBrowser(n);
}

void BrowserCommands::OpenWith(const QAction* action)
{
    const BrowserChoice c = choiceOf(action);
    QList<TreeNode*> nodes;
    // From the list the selected items are opened, from the tree the direct children of the
    // focused folder. Subfolders among them are skipped by OpenLink, so nothing deeper is opened.
    if (!fSelection.TreeUsed())
        nodes = fSelection.SelectedNodesOf(ViewSelection::View::List);
    else if (const TreeNode* folder = fTree.FocusedNode())
        for (TreeNode* child : folder->ChildList())
            nodes << child;
    for (TreeNode* n : nodes)
        OpenLink(n, qint16(c.id), c.portable);
}

void BrowserCommands::SetBrowser(const QAction* action)
{
    const BrowserChoice c = choiceOf(action);
    // Choosing the portable side of browser 4 stores 4 and true; the default entry stores -1 and
    // false.
    const qint16 value = c.id == 0 ? -1 : qint16(c.id);
    for (int index : fList.SelectedIndexes()) {
        TreeNode* node = fList.Node(index);
        if (!node || !NodeRecord(node))
            continue;
        fCollection.Store()->EditIntegerOfBookmark(value, &fTree, BookProperties::bpImageIndex, node);
        fCollection.Store()->EditBooleanOfBookmark(c.portable, &fTree, BookProperties::bpPortableBrowser, node);
        // Each item from its own node: the focused item is not the only one selected.
        Q_EMIT nodeChanged(node);
    }
    // Qt has already flipped the tick of the clicked entry by now. This signal, sent once after
    // all items, lets the owner have the ticks set from the records again.
    Q_EMIT actionsChanged();
}

void BrowserCommands::RunFavorites()
{
    // Collected first: counting a visit must not change the walk.
    QList<TreeNode*> favorites;
    for (TreeNode* n = fTree.GetFirst(); n; n = fTree.GetNext(n))
        if (const BookmarkRecord* record = NodeRecord(n); record && record->Favorite())
            favorites << n;
    // The record is looked up anew for each node, as OpenLink edits the bookmark and emits
    // nodeChanged between the rounds.
    for (TreeNode* n : favorites)
        OpenLink(n, NodeRecord(n)->ImageIndex(), NodeRecord(n)->PortableBrowser());
}

BrowserObject* BrowserCommands::BrowserOfStoreNode(const TreeNode* node) const
{
    // Needed for more than speed: a null node would otherwise match any browser whose section node
    // is null.
    if (!node)
        return nullptr;
    for (int id = 1; id < BrowserRegistry::Count(); ++id)
        if (BrowserObject* browser = fBrowsers.Object(id))
            if (node == browser->InstallNode() || node == browser->PortableNode())
                return browser;
    return nullptr;
}

bool BrowserCommands::IsStoreNode(const TreeNode* node) const
{
    return BrowserOfStoreNode(node) != nullptr;
}

// Stores the new check state as the browser's use flag for that side, then updates the section.
// The flag comes first so that the update already finds the new setting; unchecking takes the same
// path. Nodes that show no store are ignored.
void BrowserCommands::FollowCheckBox(TreeNode* node)
{
    BrowserObject* browser = BrowserOfStoreNode(node);
    if (!browser)
        return;
    const bool checked = node->fCheckState == TreeNode::csCheckedNormal;
    if (node == browser->PortableNode())
        browser->SetUsePortable(checked);
    else
        browser->SetUseInstalled(checked);
    browser->UpdateBookmarks(node);
}

void BrowserCommands::RefreshStore(TreeNode* node)
{
    if (BrowserObject* browser = BrowserOfStoreNode(node)) {
        // The store is read before the signal, so that a listener lists the new content.
        browser->UpdateBookmarks(node);
        Q_EMIT listedFolderChanged();
    }
}

bool BrowserCommands::FillStoreMenu(TreeNode* node, QMenu* menu)
{
    // Rebuilt on every popup: paths and candidates change while the program runs.
    menu->clear();
    BrowserObject* browser = BrowserOfStoreNode(node);
    // The menu is already empty at this point, and the row button takes false as a reason not to
    // open it.
    if (!browser)
        return false;
    // BrowserOfStoreNode matches only a browser's two section nodes, so a node that is not the
    // installed one is the portable one.
    if (node == browser->InstallNode())
        FillInstalledMenu(menu, browser);
    else
        FillPortableMenu(menu, browser);
    return true;
}

void BrowserCommands::FillInstalledMenu(QMenu* menu, BrowserObject* browser)
{
    QMenu* stores = menu->addMenu(Localized(QStringLiteral("Bookmarks")));
    QAction* store = stores->addAction(browser->Bookmarks().Installed().Path());
    store->setCheckable(true);
    store->setChecked(browser->UseInstalled());
    connect(store, &QAction::triggered, this, [this, browser]() {
        // Clicking the ticked entry does not turn the store off: the flag is set to true again and
        // ShowStore reads the store anew.
        browser->SetUseInstalled(true);
        ShowStore(browser, false);
    });
    connect(menu->addAction(Localized(QStringLiteral("Change")) + QStringLiteral("...")), &QAction::triggered,
            this, [this, browser]() {
                const QString store = browser->Bookmarks().Installed().Path();
                // A false result changes nothing in the list, so no new listing is asked for.
                if (EditBookmarkPath(fBrowsers, browser->ID(), false, store))
                    Q_EMIT listedFolderChanged();
            });
    menu->addSeparator();
    menu->addMenu(Localized(QStringLiteral("Browsers")))->addAction(browser->browser().Installed().Path());
    connect(menu->addAction(Localized(QStringLiteral("Change")) + QStringLiteral("...")), &QAction::triggered,
            this, [this, browser]() {
                // Nothing is listed again here, because another program path does not alter the
                // bookmarks shown.
                EditBrowserPath(fBrowsers, browser->ID(), false, browser->browser().Installed().Path());
            });
}

void BrowserCommands::FillPortableMenu(QMenu* menu, BrowserObject* browser)
{
    // Both lists show the last candidate first.
    QMenu* stores = menu->addMenu(Localized(QStringLiteral("Bookmarks")));
    for (const QString& path : browser->Bookmarks().Portable().BookmarksList()) {
        // Candidates that are no longer on disk are left out, so the submenu can end up empty.
        if (!browser->StoreExists(path))
            continue;
        auto* item = new QAction(path, stores);
        item->setCheckable(true);
        item->setChecked(path == browser->Bookmarks().Portable().Path());
        // The path is read back from the data, not from the caption, which may have gained an
        // accelerator mark.
        item->setData(path);
        // Inserting before the first entry reverses the order: candidates A, B, C appear as C, B,
        // A. For the first one value(0) is null, and insertAction then appends.
        stores->insertAction(stores->actions().value(0), item);
        connect(item, &QAction::triggered, this, [this, browser, item]() {
            // The list's items refer to tree nodes, so it is emptied before this section changes
            // to another store. Path and use flag must both be set before ShowStore, which reads
            // the store and then asks for a new listing.
            fList.Clear();
            browser->Bookmarks().Portable().SetPath(item->data().toString());
            browser->SetUsePortable(true);
            ShowStore(browser, true);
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
            // The file was there when the menu was built but may have gone since; the old path is
            // then kept.
            if (QFileInfo(chosen).isFile())
                browser->browser().Portable().SetPath(chosen);
        });
    }
    AddPortableSearchItem(menu);
}

void BrowserCommands::AddPortableSearchItem(QMenu* menu)
{
    menu->addSeparator();
    // The shared command action is reused, so the connection made in the constructor serves this
    // menu too.
    menu->addAction(fCommands[Command::SearchPortableBrowsers]);
}

// Brings a browser's section up to date and makes it the tree's only selected and focused node.
// Callers set the path and the use flag first.
void BrowserCommands::ShowStore(BrowserObject* browser, bool portable)
{
    TreeNode* node = portable ? browser->PortableNode() : browser->InstallNode();
    // Checking the node reads the store again (FollowCheckBox); an already checked node is
    // read here.
    if (node->fCheckState == TreeNode::csCheckedNormal)
        browser->UpdateBookmarks(node);
    else
        fTree.SetCheckState(node, TreeNode::csCheckedNormal);
    fTree.SetExpanded(node, true);
    // Cleared before the node is selected, or earlier selections would stay beside it. The signal
    // follows last, once the focus is in place for whoever lists the folder.
    fTree.ClearSelection();
    fTree.SetSelected(node, true);
    fTree.SetFocusedNode(node);
    Q_EMIT listedFolderChanged();
}

void BrowserCommands::SearchPortableBrowsers()
{
    {
        // The inner block destroys the dialog before the signal goes out. The signal is sent
        // however the dialog was closed.
        PortableBrowserDialog dialog(fBrowsers, fWindow);
        fModal.ExecDialog(&dialog);
    }
    Q_EMIT listedFolderChanged();
}
