#pragma once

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
class QMimeData;
class QStackedWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class BookmarkList;
class BookmarkListPanel;
class CategoryTreePane;
class CollectionWidget;
class EditCommands;
class BrowserCommands;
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
class SearchCommands;
class ProxySettings;
class WebPageInfo;
class CategoryTreeModel;
class CategoryTree;
class ToolbarLook;
class TrayIcon;
class WebInfoCommands;
class WindowSettings;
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
    ViewSelection& Selection() const;

    // The open collection: its tree, file, store and password state.
    BookmarkCollection& Collection() const { return *fCollection; }
    // "Proxy.ini" and "WebPageInfo.ini" of the program folder.
    ProxySettings& Proxy() const { return *fProxy; }
    WebPageInfo& WebPageSettings() const { return *fWebPageInfo; }
    // New, Open, Save As and Optimize database.
    FileCommands& Files() const { return *fFiles; }
    // The imports into the collection and the HTML exports out of it.
    ImportExportCommands& ImportExport() const { return *fImportExport; }

    // The data of the tree and of the list, and their components.
    CategoryTree* categoryTree;
    BookmarkList* bookmarkList;
    // The centre: the tree pane, the list and the edit panel's commands.
    CollectionWidget& Centre() const { return *fCentre; }
    CategoryTreePane& TreePane() const;
    BookmarkListPanel& ListPanel() const;
    EditCommands& Edit() const;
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
    // Relabels the window in the current language; returns the names in the window's
    // translation list that no control of the window carries.
    QStringList TranslateWindow();
    // OPTIONS/MINIMIZE: the program starts in the tray.
    bool StartInTray() const;

    // The window's current toolbar size code: 0 hidden, 1 small, 2 medium, 3 large.
    int ToolbarSize() const;

    // Brings the enabled state of the actions up to date once control returns to the
    // event loop (after a click, a key, a change of focus or selection).
    void ScheduleUpdateActions();

    // The selection driver: lists the tree's focused folder or view, makes the tree the
    // view the commands act on and refreshes the edit panel.
    void ShowFocusedFolder();
    // The report view and the thumbnail view of the list share the one model.
    QStackedWidget* bookmarkViews = nullptr;
    BookmarkThumbnailView* thumbnailView = nullptr;

private:
    // Tag words dropped on bookmarks of the list are appended to their tags.
    void AddDroppedTags(const QStringList& tags, const QList<TreeNode*>& nodes);

public:
    // The browser objects, made before the collection loads and gone after the commands
    // that use them.
    BrowserSet& Browsers() const { return *fBrowsers; }
    // Opening links with the browsers, the tree's browser sections, their stores and the
    // search for portable browsers.
    BrowserCommands& Browsing() const { return *fBrowsing; }

private:
    std::unique_ptr<BrowserSet> fBrowsers;
    BrowserCommands* fBrowsing = nullptr;

public:
    // "Options...": the options dialog on `page` (an OptionsDialog page).
    void actOptionsExecute(int page = 0);

    // The content of the edit panel dock.
    class EditPanel* editPanel = nullptr;

public:
    // The web-information and screenshot commands; made after the tree, gone before it.
    WebInfoCommands& WebInfo() const { return *fWebInfo; }

private:
    void WireWebInfoCommands();
    std::unique_ptr<WebInfoCommands> fWebInfo;

public:
    // The window's search: the text searches, the Search result folder and its hits.
    BookmarkSearch* Search() const { return fSearch.get(); }
    // The search bar: the text box, its history and the search as the user types.
    SearchBar& SearchBox() const { return *fSearchBar; }
    // The "Result" dock's content: failed lists, duplicates and domains.
    ResultPanel& Results() const { return *fResults; }
    // The tag and domain searches with their bars, "Go to bookmark position" and what the
    // search bar, the result panel and the tag panels ask for.
    SearchCommands& Searching() const { return *fSearching; }
    // The tag panels: the all-tags list, the tag image manager and the tag-category tree.
    TagPanels& Tags() const { return *fTags; }

private:
    std::unique_ptr<BookmarkSearch> fSearch;
    std::unique_ptr<BookmarkCollection> fCollection;
    std::unique_ptr<ProxySettings> fProxy;
    std::unique_ptr<WebPageInfo> fWebPageInfo;
    ResultPanel* fResults = nullptr;
    SearchBar* fSearchBar = nullptr;
    SearchCommands* fSearching = nullptr;
    TagPanels* fTags = nullptr;

public:
    // The clipboard commands and the Clipboard folder's capture and file.
    ClipboardCommands& Clipboard() const { return *fClipboard; }

private:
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
    void SessionEnding();

    std::unique_ptr<CommandActions> fCommands;
    ModalRunner fModal;
    CollectionWidget* fCentre = nullptr;
    ImportExportCommands* fImportExport = nullptr;
    FileCommands* fFiles = nullptr;
    MainMenus* fMenus = nullptr;
    StatusPanels* fStatus = nullptr;
    TrayIcon* fTray = nullptr;
    OptionsCommands* fOptions = nullptr;
    ToolbarLook* fToolbarLook = nullptr;
    std::unique_ptr<WindowSettings> fSettings;
    bool fExitRequested = false;
    bool fClosing = false;
    bool fActionsUpdatePending = false;
};

