#pragma once

#include "ui/Main/Command.h"
#include "ui/Main/ViewSelection.h"

#include <QList>
#include <QObject>
#include <QPointer>

class BookmarkCollection;
class BookmarkList;
class BrowserObject;
class BrowserSet;
class CategoryTree;
class CategoryTreeDelegate;
class CommandActions;
class ImportExportCommands;
class QAction;
class QMenu;
class QToolBar;
class QWidget;
struct ModalRunner;
struct TreeNode;

// The browsers' side of the window: opening links ("Open with", "Set browser", "Run
// favorites", Enter and double click), the browser sections of the tree (their check
// boxes, "Refresh", the store menus of the installed and portable nodes from their "..."
// buttons and the tree's context menu), each browser's entries in "Import" and "Export
// HTML", and "Search in folder...", the portable browsers dialog.
class BrowserCommands : public QObject
{
    Q_OBJECT
public:
    // The window's menus that get one entry per browser and side.
    struct Menus
    {
        QMenu* Import = nullptr;
        QMenu* ExportHtml = nullptr;
        QMenu* OpenWith = nullptr;
        QMenu* SetBrowser = nullptr;
    };

    // `browsers` must outlive the commands. `setBrowserBar` is the edit panel's row of
    // set-browser buttons, `treeDelegate` draws the tree's rows and their "..." buttons;
    // `window` parents the dialogs and carries the prompts.
    BrowserCommands(BookmarkCollection& collection, BrowserSet& browsers, const ViewSelection& selection,
                    BookmarkList& list, CommandActions& commands, ModalRunner& modal,
                    ImportExportCommands& importExport, const Menus& menus, QToolBar* setBrowserBar,
                    CategoryTreeDelegate* treeDelegate, QWidget* window);
    // The tree's rows lose their "..." buttons: the browsers may go after the commands.
    ~BrowserCommands() override;

    // Opens the selected bookmarks of `view` (the tree's or the list's), each with its own
    // browser, else the default browser, and counts the visits.
    void OpenSelected(ViewSelection::View view);
    // Whether `node` is the installed or portable node of a browser, which "Refresh" reads
    // again and whose row has a store menu.
    bool IsStoreNode(const TreeNode* node) const;
    // Fills `menu` with the store menu of a browser's installed or portable node; false,
    // with `menu` empty, for any other node.
    bool FillStoreMenu(TreeNode* node, QMenu* menu);
    // The store menu of the tree's focused node, for the tree's context menu.
    QMenu* StoreMenu() const { return fStoreMenu; }
    // "Search in folder...": the portable browsers dialog, made for this one use and run
    // through the modal runner; the listed folder is shown again afterwards, since a picked
    // store was read anew.
    void SearchPortableBrowsers();
    // The enabled and checked state of the browser commands, for the selection of now.
    void UpdateActions();
    // "Open with" is offered for an editable node of the tree or a bookmark of the list,
    // "Refresh" for a browser section's store node in the tree; by where the keyboard is.
    void UpdateFocusActions(bool treeFocused, bool listFocused);

Q_SIGNALS:
    // The listed folder may show other bookmarks now: the window lists it again.
    void listedFolderChanged();
    // `node`'s record changed: the list items that mirror it follow.
    void nodeChanged(TreeNode* node);
    // No browser to open a link with: the options dialog, where the browser paths are set.
    void optionsRequested();
    // A command changed what the commands may act on: the window brings them up to date now.
    void actionsChanged();

private:
    void AddBrowserActions(const BrowserObject* browser, const Menus& menus, QToolBar* setBrowserBar);
    QAction* AddBrowserAction(const BrowserObject* browser, bool portable, QMenu* menu, BrowserCommand kind);
    void WireStoreMenus();
    // Opens the link of `node`'s record with browser `browserId` (0 or less: the default
    // browser) and counts the visit.
    void OpenLink(TreeNode* node, qint16 browserId, bool portable);
    // Opens the link of `node`'s record with its own browser, else the default browser.
    void OpenWithOwnBrowser(TreeNode* node);
    void OpenWith(const QAction* action);
    void SetBrowser(const QAction* action);
    void RunFavorites();
    // A browser's entry in "Import": its installed or portable store into a folder named
    // like the entry; offered while that store is there.
    void ImportStore(const QAction* action);
    void ExportStore(const QAction* action);
    void UpdateImportActions();
    // A section node's check box switches its store on or off and reads it again.
    void FollowCheckBox(TreeNode* node);
    void RefreshStore(TreeNode* node);
    void FillInstalledMenu(QMenu* menu, BrowserObject* browser);
    void FillPortableMenu(QMenu* menu, BrowserObject* browser);
    // Ends a portable store's menu with "Search in folder...".
    void AddPortableSearchItem(QMenu* menu);
    // Reads the store of `browser`'s side, checks and selects its node and lists it.
    void ShowStore(BrowserObject* browser, bool portable);
    BrowserObject* BrowserOfStoreNode(const TreeNode* node) const;

    BookmarkCollection& fCollection;
    CategoryTree& fTree;
    BrowserSet& fBrowsers;
    const ViewSelection& fSelection;
    BookmarkList& fList;
    CommandActions& fCommands;
    ModalRunner& fModal;
    ImportExportCommands& fImportExport;
    QPointer<CategoryTreeDelegate> fTreeDelegate;
    QWidget* fWindow;
    QMenu* fStoreMenu = nullptr;
    QMenu* fOpenWithMenu;
    QList<QAction*> fExportActions;
    QList<QAction*> fImportActions;
    QList<QAction*> fOpenWithActions;
    QList<QAction*> fSetBrowserActions;
};
