#pragma once

#include "ui/Main/CommandActions.h"
#include "ui/Main/ModalRunner.h"

#include <QMainWindow>

#include <memory>

class BookmarkCollection;
class BookmarkList;
class BookmarkListPanel;
class BookmarkSearch;
class BrowserCommands;
class BrowserSet;
class CategoryTree;
class CategoryTreePane;
class ClipboardCommands;
class CollectionWidget;
class EditCommands;
class FileCommands;
class ImportExportCommands;
class MainMenus;
class OptionsCommands;
class PasswordCommands;
class ProxySettings;
class QDockWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class ResultPanel;
class SearchBar;
class SearchCommands;
class StatusPanels;
class TagPanels;
class ToolbarLook;
class TrayIcon;
class ViewSelection;
class WebInfoCommands;
class WebPageInfo;
class WindowSettings;
struct TreeNode;

// The main window: the frame around the collection's views. It makes the data objects and
// the components, lays out the menus, toolbars, docks and status bar, wires the
// components' signals, and keeps the start and the end of the program.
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
    MainMenus& Menus() const { return *fMenus; }
    QMenu* Menu(const QString& name) const;
    // How dialogs, popup menus and the colour chooser run; tests replace it to answer them.
    ModalRunner& Modal() { return fModal; }

    // The data: the open collection with its tree, and the items the list shows.
    BookmarkCollection& Collection() const { return *fCollection; }
    CategoryTree* categoryTree;
    BookmarkList* bookmarkList;
    // "Proxy.ini" and "WebPageInfo.ini" of the program folder.
    ProxySettings& Proxy() const { return *fProxy; }
    WebPageInfo& WebPageSettings() const { return *fWebPageInfo; }
    BrowserSet& Browsers() const { return *fBrowsers; }
    BookmarkSearch* Search() const { return fSearch.get(); }

    // The components.
    CollectionWidget& Centre() const { return *fCentre; }
    ViewSelection& Selection() const;
    CategoryTreePane& TreePane() const;
    BookmarkListPanel& ListPanel() const;
    EditCommands& Edit() const;
    FileCommands& Files() const { return *fFiles; }
    ImportExportCommands& ImportExport() const { return *fImportExport; }
    BrowserCommands& Browsing() const { return *fBrowsing; }
    WebInfoCommands& WebInfo() const { return *fWebInfo; }
    SearchBar& SearchBox() const { return *fSearchBar; }
    ResultPanel& Results() const { return *fResults; }
    SearchCommands& Searching() const { return *fSearching; }
    TagPanels& Tags() const { return *fTags; }
    ClipboardCommands& Clipboard() const { return *fClipboard; }
    StatusPanels& Status() const { return *fStatus; }
    TrayIcon& Tray() const { return *fTray; }

    // The toolbars and the docks.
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

    // The selection driver: lists the tree's focused folder or view (CollectionWidget).
    void ShowFocusedFolder();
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

Q_SIGNALS:
    // The window closed for good (not into the tray).
    void closed();
    // A new thumbnail picture of a link was written to `file` (a screenshot arrived or the
    // thumbnail editor saved its result); views showing it load it again.
    void thumbnailWritten(const QString& file);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void CreateActions();
    void CreateToolbars();
    void CreateCentre();
    void CreateDocks();
    void ConnectViews();
    void WireWebInfoCommands();
    void UpdateActions();
    // Returns whether the window may close.
    bool FormCloseQuery();
    // Waits for the web-information runs to end, with the "please wait" window.
    void CheckIfThreadIsRun();
    void miExitClick();
    void SaveOptionsAndSettings();
    // "Options...": the options dialog on `page` (an OptionsDialog page).
    void actOptionsExecute(int page = 0);
    // The icon of an index of the toolbar's current picture list.
    QIcon ToolbarIcon(int index) const;
    // Tag words dropped on bookmarks of the list are appended to their tags.
    void AddDroppedTags(const QStringList& tags, const QList<TreeNode*>& nodes);

    std::unique_ptr<CommandActions> fCommands;
    ModalRunner fModal;
    std::unique_ptr<BookmarkSearch> fSearch;
    std::unique_ptr<BookmarkCollection> fCollection;
    std::unique_ptr<ProxySettings> fProxy;
    std::unique_ptr<WebPageInfo> fWebPageInfo;
    std::unique_ptr<BrowserSet> fBrowsers;
    // "Set password...", "Protect folder" and the gate of protected folders.
    std::unique_ptr<PasswordCommands> fPassword;
    std::unique_ptr<WindowSettings> fSettings;
    std::unique_ptr<WebInfoCommands> fWebInfo;
    CollectionWidget* fCentre = nullptr;
    ImportExportCommands* fImportExport = nullptr;
    FileCommands* fFiles = nullptr;
    BrowserCommands* fBrowsing = nullptr;
    MainMenus* fMenus = nullptr;
    StatusPanels* fStatus = nullptr;
    TrayIcon* fTray = nullptr;
    OptionsCommands* fOptions = nullptr;
    ToolbarLook* fToolbarLook = nullptr;
    ResultPanel* fResults = nullptr;
    SearchBar* fSearchBar = nullptr;
    SearchCommands* fSearching = nullptr;
    TagPanels* fTags = nullptr;
    ClipboardCommands* fClipboard = nullptr;
    bool fExitRequested = false;
    bool fClosing = false;
    bool fActionsUpdatePending = false;
};
