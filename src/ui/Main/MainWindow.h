#pragma once

#include "search/TypeSearch.h"
#include "ui/Main/CategoryTreeView.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ModalRunner.h"
#include "ui/Main/ViewSelection.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <span>

class QAction;
class QActionGroup;
class QDialog;
class QDockWidget;
class QLineEdit;
class QMimeData;
class QStackedWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class BookmarkList;
class BrowserSet;
class TagPanels;
class BookmarkListDelegate;
class BookmarkThumbnailView;
class BookmarkRecord;
class PasswordCommands;
class SQLiteDatabase;
class BookmarkListModel;
class BookmarkCollection;
class BookmarkSearch;
class ClipboardCommands;
class FileCommands;
class ImportExportCommands;
class MainMenus;
class OptionsCommands;
class ResultPanel;
class SearchBar;
class StatusPanels;
class ProxySettings;
class WebPageInfo;
class CategoryTreeModel;
class CategoryTree;
class ToolbarLook;
class TrayIcon;
class WebInfoCommands;
struct TreeNode;
enum class AttachMode;
class QMimeData;

// The main window: the category tree and the bookmark list with their menus, toolbar,
// search bar, docks, status bar and tray icon, and the program's start and end.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfMain")
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The action of a command of the command table.
    QAction* action(Command id) const { return (*fCommands)[id]; }
    const CommandActions& Commands() const { return *fCommands; }
    // The menu bar's menus and the context menu of the tree and the list.
    MainMenus& Menus() const { return *fMenus; }
    QMenu* Menu(const QString& name) const;
    // The status bar's panels and its activity animation.
    StatusPanels& Status() const { return *fStatus; }
    // The icon in the system tray, which shows and hides the window.
    TrayIcon& Tray() const { return *fTray; }

    // How dialogs and popup menus run; tests replace it to answer them.
    ModalRunner& Modal() { return fModal; }
    // The view the user worked in last and its selection, which the commands act on.
    ViewSelection& Selection() const { return *fSelection; }

    // The open collection: its tree, file, store and password state.
    BookmarkCollection& Collection() const { return *fCollection; }
    // "Proxy.ini" and "WebPageInfo.ini" of the program folder.
    ProxySettings& Proxy() const { return *fProxy; }
    WebPageInfo& WebPageSettings() const { return *fWebPageInfo; }
    // New, Open, Save As and Optimize database.
    FileCommands& Files() const { return *fFiles; }
    // The imports into the collection and the HTML exports out of it.
    ImportExportCommands& ImportExport() const { return *fImportExport; }

    // Data components and their views.
    CategoryTree* categoryTree;
    BookmarkList* bookmarkList;
    CategoryTreeView* categoryView;
    QTreeView* bookmarkView;
    CategoryTreeModel* fCategoryModel;
    BookmarkListModel* fBookmarkModel;

    // Regions.
    QToolBar* tbMain;
    QToolButton* tbGetInfo;
    QToolBar* tbSearchText;
    QToolBar* tbSearchTag;
    QToolBar* tbSearchDomain;
    QLineEdit* edTagSearch;
    QLineEdit* edDomainSearch;
    QSplitter* spCenter;
    QDockWidget* dpTags;
    QTabWidget* tsTags;
    QDockWidget* dpTagsCategory;
    QDockWidget* pnEdit;
    QDockWidget* pnAdditional;

    // "Set password...", "Protect folder" and the gate of protected folders.
    std::unique_ptr<PasswordCommands> fPassword;
    // The icon of an index of the toolbar's current picture list.
    QIcon ToolbarIcon(int index) const;

    // Handlers of the documented window events and commands.
    void FormActivate();
    // Returns whether the window may close.
    bool FormCloseQuery();
    void FormClose();
    void CheckIfThreadIsRun();
    void miExitClick();
    void SaveOptionsAndSettings();
    void LoadOptions();
    // False when "settings.ini" could not be written.
    bool SaveOptions();
    void LoadToolbarsLayout();
    bool SaveToolbarsLayout();
    void ApplyFontSize();
    // Width of the category pane in pixels.
    int CategoryWidth() const;
    void ApplyCategoryWidth();
    // Relabels the window in the current language; returns the names in the window's
    // translation list that no control of the window carries.
    QStringList TranslateWindow();
    // OPTIONS/MINIMIZE: the program starts in the tray.
    bool StartInTray() const { return fStartInTray; }

    // The window's current toolbar size code: 0 hidden, 1 small, 2 medium, 3 large.
    int ToolbarSize() const;

    // The special folders (Favorites, Reports, Dead links, Most visited, Search result,
    // Trash, Clipboard, Monitoring).
    bool ReservedNode(const TreeNode* node) const;
    // Whether `node` lies in the collection root's subtree (the root included).
    bool InCollection(const TreeNode* node) const;
    // Whether the keyboard is in the bookmark list, in either of its views.
    bool ListFocused() const;
    // Removes `nodes` (no one inside another) from the tree and their rows from the file,
    // for good; false, with nothing removed, when the file refused.
    bool DeleteNodesForGood(const QList<TreeNode*>& nodes);

    // Brings the enabled state of the actions up to date once control returns to the
    // event loop (after a click, a key, a change of focus or selection).
    void ScheduleUpdateActions();

    // Category tree (MainWindowTree.cpp).
    void WireTreeCommands();
    void UpdateTreeActions();
    // The selection driver: lists the tree's focused folder or view, makes the tree the
    // view the commands act on and refreshes the edit panel.
    void ShowFocusedFolder();
    void LoadCategoryBookmarks(TreeNode* node);
    // Selects, focuses and shows the list item of `node` and makes it the edited record.
    void SelectAddedNode(TreeNode* node);
    // The tree's Delete: the selected nodes go into the Trash or away for good.
    void vPVCategoryDeleteSelected();
    // "Delete": the Delete of the focused control, tree or list.
    void aDeleteExecute();
    // "Add new": a bookmark (tag 1) or a folder (tag 2) in the focused folder.
    void AddBookmarkOrFolder(int tag);
    void pmiExpandAllClick();
    void pmiCollapseAllClick();
    // Whether `node` may be dropped onto `target`.
    bool AcceptNodeOnDrag(bool editable, const TreeNode* node, const TreeNode* target) const;
    // Whether `data` may be dropped at `target` with `mode`, and the drop itself.
    bool vPVCategoryDragOver(const QMimeData* data, Qt::DropAction action, TreeNode* target,
                             AttachMode mode);
    bool vPVCategoryDragDrop(const QMimeData* data, Qt::DropAction action, TreeNode* target,
                             AttachMode mode);
    // Fills the list with a computed view (Favorites, Dead links, Most visited, Search
    // result) when the driver reaches one (MainWindowSearch.cpp).
    void FillComputedView(TreeNode* view);
    // Takes data dragged in from another program at a place of the collection; true when
    // something was added (MainWindowDrops.cpp).
    bool InsertDropData(const QMimeData* data, TreeNode* target, AttachMode mode);
    // Whether `node` is the installed or portable node of a browser, which "Refresh"
    // reads again (MainWindowBrowsers.cpp).
    bool IsBrowserListNode(const TreeNode* node) const;
    void RefreshBrowserNode(TreeNode* node);

    // Bookmark list (MainWindowList.cpp).
    void WireListCommands();
    void UpdateListActions();
    // Sorts the list by `column` in the direction the column has now.
    void SortBookmarks(int column);
    // The list's Delete: the selected items go into the Trash or away for good.
    void elBookmarksDeleteSelected();
    // Re-copies the tree record of `node` into every list item that mirrors it.
    void UpdateNodesOfSelectedCategory(TreeNode* node);
    void UpdateNodesOfSelectedCategory(const QList<TreeNode*>& nodes);
    // Copies `record` (the master of `node`) into every list item that mirrors `node`.
    void UpdateNodeData(const BookmarkRecord& record, TreeNode* node);
    // Header click: the per-folder direction memory decides, then the list is sorted and
    // its order stored.
    void elBookmarksColumnClick(int column);
    // Stores the list's order as the listed folder's order.
    void UpdateBookmarksPosition();
    // Whether the thumbnail view is chosen.
    bool ShowThumbnails() const;
    void ShowHideColumns(bool thumbnails);
    // The handler of the four zoom actions.
    void FontSize(QAction* sender);
    void ChangeFont(int size);
    // Repaints the list after a change of a display style.
    void RepaintVT();
    // Opens the selected bookmarks of `sender`; tests replace it so that no browser starts.
    std::function<void(QWidget*)> OpenBookmarkSender;
    // The report view and the thumbnail view of the list share the one model.
    QStackedWidget* bookmarkViews = nullptr;
    BookmarkThumbnailView* thumbnailView = nullptr;
    // A drop of the list's own selection in front of the item at `insertBefore`.
    void elBookmarksDragDrop(int insertBefore);

private:
    // The view's current item changed: the edit panel follows it.
    void elBookmarksItemClick();
    // Whether the listed items are a folder's own, whose order may change.
    bool ListMayReorder() const;
    // Shows the component's selection and focus in the views.
    void ShowListSelection();
    BookmarkListDelegate* ListDelegate() const;
    bool fListSyncing = false;

public:

    // Browsers (MainWindowBrowsers.cpp).
    // The default browser and the four browsers with their tree sections, in this order;
    // one that fails to start is left out.
    void CreateBrowserObjects();
    // The browser objects, from CreateBrowserObjects to FreeBrowserObjects.
    BrowserSet& Browsers() const { return *fBrowsers; }
    void WireBrowserCommands();
    void UpdateBrowserActions();
    // Opens the link of `node`'s record with browser `BrowserIndex` (0 or less: the default
    // browser) and counts the visit.
    void RunBookmark(TreeNode* node, qint16 BrowserIndex, bool BrowserPortable);
    // Opens the link of `node`'s record with its own browser, else the default browser.
    void RunSelectedLinks(TreeNode* node);
    void OpenWithBrowserExecute(const QAction* action);
    void SetBrowserExecute(const QAction* action);
    void aRunFavoriteExecute();
    // Fills `menu` with the popup menu of a browser section's installed or portable node;
    // false, with `menu` empty, for any other node.
    bool BrowserNodeMenu(TreeNode* node, QMenu* menu);
    // A browser's entry in "Import": its installed or portable store into a folder named
    // like the entry; offered while that store is there.
    void ImportBrowsersBookmarksExecute(const QAction* action);
    void ImportBrowsersBookmarksUpdate();

private:
    void FreeBrowserObjects();
    void CreateBrowserActions(const class BrowserObject* browser);
    QAction* CreateBrowserAction(const BrowserObject* browser, bool portable, QMenu* menu, BrowserCommand kind);
    void vPVCategoryChecked(TreeNode* node);
    void FillInstalledMenu(QMenu* menu, BrowserObject* browser);
    void FillPortableMenu(QMenu* menu, BrowserObject* browser);
    void ShowBrowserStore(BrowserObject* browser, bool portable);
    QList<QAction*> fExportActions;
    QList<QAction*> fImportActions;
    QList<QAction*> fOpenWithActions;
    QList<QAction*> fSetBrowserActions;
    std::unique_ptr<BrowserSet> fBrowsers;

public:
    // Portable browsers (MainWindowPortable.cpp).
    void WirePortableCommands();
    // "Search in folder...": the portable browsers dialog, made for this one use and run
    // through ExecDialog; the listed folder is shown again afterwards, since a picked
    // store was read anew.
    void aSearchPortableBrowsersExecute();
    // Ends a portable store's menu with "Search in folder...".
    void AddPortableSearchItem(QMenu* menu);

public:
    // "Options...": the options dialog on `page` (an OptionsDialog page).
    void actOptionsExecute(int page = 0);

public:
    // Edit panel (MainWindowEdit.cpp).
    void WireEditCommands();
    void UpdateEditActions();
    // Shows the focused record of `view` in the edit panel.
    void ShowInEditPanel(ViewSelection::View view);
    // When the edit panel is visible: refresh it from the last used view and focus the name.
    void UpdateDataFromEditWindow();
    // "Edit...": shows or hides the edit panel.
    void aEditExecute();
    // The content of the edit panel dock (declared by this use: the window's header
    // needs none of the panel's).
    class EditPanel* editPanel = nullptr;
    // Asks for a colour, preset to `current`; nothing when cancelled. Tests answer it.
    std::function<std::optional<QColor>(const QColor& current)> ChooseColor;
    // Saves the edit and moves the focus on to the next enabled field.
    void PrepareControl(QLineEdit* edit);
    // Writes the text property `property` (a BookProperties value) into the node the
    // panel shows, when that node still exists.
    void SaveEditChange(const QString& text, int property);
    // Shows the thumbnail of `link`; a file there that is no picture is deleted.
    void LoadScreenshotFromFile(const QString& link, bool folder);
    void aColorExecute();
    void SetColorToNodes(ViewSelection::View view, const QColor& color);
    void aBoldExecute();
    void SetBoldToNodes(ViewSelection::View view);
    void aFavoriteExecute();
    void SetFavorite(ViewSelection::View view);
    // Copies the field of the focused record that the "Copy to clipboard" item `tag` names.
    void pmiCopyColumnTextClick(int tag);
    void aPassToClipboardButtonExecute();
    // Puts `text` on the clipboard; an empty text leaves the clipboard as it is. A secret
    // is marked so that clipboard managers do not keep it.
    static void PutStringIntoClipBoard(const QString& text, bool secret = false);

private:
    // The node the edit panel shows, or null when it shows none or the node is gone.
    TreeNode* EditedNode() const;
    // Repaints `node` in the tree and copies its record into the list items that mirror it.
    void UpdateNodeInViews(TreeNode* node);
    // Stores the negation of the Boolean attribute `property` (bpBold or bpFavorite) of
    // the focused node of `view`.
    void ToggleAttribute(ViewSelection::View view, int property);
    void ShowSecret(QLineEdit* edit, const QString& stored, QString (*decipher)(const QString&));
    // The edit panel keeps the node it shows by id: what Enter saves into.
    quint64 fEditNodeId = 0;

public:
    // The web-information and screenshot commands (MainWindowWebInfo.cpp); made after
    // the tree, gone before it.
    WebInfoCommands& WebInfo() const { return *fWebInfo; }

private:
    void WireWebInfoCommands();
    void WebInfoResultApplied(TreeNode* node);
    // A thumbnail file was written: the thumbnail view and the edit panel show it anew.
    void ThumbnailFileWritten(const QString& file);
    std::unique_ptr<WebInfoCommands> fWebInfo;

public:
    // Search and result views (MainWindowSearch.cpp).
    BookmarkSearch* Search() const { return fSearch.get(); }
    void WireSearchCommands();
    void UpdateSearchActions();
    // The search bar: the text box, its history and the search as the user types.
    SearchBar& SearchBox() const { return *fSearchBar; }
    // Selects the Search result folder and lists it through the selection driver.
    void SelectSearchResultNode();
    // Lists the parent folder of `node` and selects its item there.
    void GoToNode(TreeNode* node);
    void aGoToBookmarkPosExecute();
    // "Find selected": marks the list rows holding the focused item's name as a word, then
    // moves to the next such row on each press.
    void findSelectedText();
    // Mode 0 marks every matching row, 1 selects the next one, 2 the previous one.
    void FindAll(const QString& text, int mode);
    // The "Result" dock's content: failed lists, duplicates and domains.
    ResultPanel& Results() const { return *fResults; }
    QString SearchingText;
    // Find selected moves on from its last hit until the next click in a view.
    bool fRepeatFindSelected = false;
    int FoundNodesResult = 0;

private:
    bool FoundText_2(const BookmarkRecord& record, const QString& word) const;
    std::unique_ptr<BookmarkSearch> fSearch;
    std::unique_ptr<BookmarkCollection> fCollection;
    std::unique_ptr<ProxySettings> fProxy;
    std::unique_ptr<WebPageInfo> fWebPageInfo;
    ResultPanel* fResults = nullptr;
    SearchBar* fSearchBar = nullptr;

public:
    // The tag and domain searches and tag drops onto the list (MainWindowTags.cpp); the
    // tag panels are a component of their own.
    TagPanels& Tags() const { return *fTags; }
    void WireTagCommands();
    void UpdateTagActions();
    // Searches `text` as a tag or a domain and shows the Search result folder.
    void FindByType(const QString& text, TypeSearch kind);
    void aFindTagExecute();
    void aFindDomainExecute();
    void btFindSelectedTagClick();
    void btFindSelectedDomainClick();
    void btAllDomainsClick();
    // Tag drags onto the list: the tag words of a drag appended to the Tag of the row's
    // bookmark (with `ctrl`, of every selected bookmark of the list); with `targetRow` -1
    // only whether it is taken.
    bool TagDropOnList(const QMimeData* data, int targetRow, bool ctrl);

private:
    TagPanels* fTags = nullptr;

public:
    // Thumbnails and favicons on disk: the thumbnail editor and the clean-up (MainWindowThumbnails.cpp).
    void WireThumbnailCommands();
    // "..." and a click on the edit panel's picture: the thumbnail editor, modal, on the
    // focused bookmark of the list; nothing when the list was not used last or for a folder.
    void btEditScreenshotClick();
    // "Clear unused thumbnails and favicons".
    void miClearUnusedThbFavClick();
    // The cell size of the list's thumbnail view, which sizes the editor's result.
    QSize ThumbnailCellSize() const;

    // The clipboard commands and the Clipboard folder's capture and file.
    ClipboardCommands& Clipboard() const { return *fClipboard; }

private:
    // A copied link joined the Clipboard folder: a listed folder shows it, its title is fetched.
    void ShowCapturedLink(TreeNode* node);
    // Nodes were pasted: the searches, counts and the list follow.
    void ShowPastedNodes();
    ClipboardCommands* fClipboard = nullptr;

Q_SIGNALS:
    // The window closed for good (not into the tray).
    void closed();
    // A new thumbnail picture of a link was written to `file` (a screenshot arrived or the
    // thumbnail editor saved its result); views showing it load it again.
    void thumbnailWritten(const QString& file);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void CreateActions();
    void CreateToolbars();
    void CreateCentre();
    void CreateDocks();
    void ConnectViews();
    void SelectStoredCategory();
    void UpdateActions();
    void CheckGroup(std::span<const Command> ids, const QList<bool>& checked);
    void SessionEnding();

    std::unique_ptr<CommandActions> fCommands;
    ModalRunner fModal;
    ViewSelection* fSelection = nullptr;
    ImportExportCommands* fImportExport = nullptr;
    FileCommands* fFiles = nullptr;
    MainMenus* fMenus = nullptr;
    StatusPanels* fStatus = nullptr;
    TrayIcon* fTray = nullptr;
    OptionsCommands* fOptions = nullptr;
    ToolbarLook* fToolbarLook = nullptr;
    bool fExitRequested = false;
    bool fStartInTray = false;
    bool fShownOnce = false;
    int fCategoryWidth = 200;
    bool fClosing = false;
    bool fActionsUpdatePending = false;
};

