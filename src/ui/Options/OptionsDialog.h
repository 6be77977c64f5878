#pragma once

#include <QDialog>

#include <functional>

class ProxySettings;
class WebPageInfo;
class BrowserSet;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Options": the program's settings on five pages chosen by a tree. There is no OK or
// Cancel: the language, the browser table, the browsers' backup switches, the folder of
// relative paths and autostart take effect when they are changed; everything else is
// written when the dialog closes (Esc or the window's close button).
class OptionsDialog : public QDialog
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfOptions")
public:
    // The pages, in the order of the tree.
    enum Page
    {
        pgGeneral,
        pgBackup,
        pgBrowsers,
        pgWebInfo,
        pgProxy
    };

    // `getAll` is the "Get all" action, whose shortcut the dialog edits; the browser table
    // and the backup switches show and change the browser objects of `browsers`, the proxy
    // and web-info pages `proxy` and `runs`.
    OptionsDialog(BrowserSet& browsers, ProxySettings& proxy, WebPageInfo& runs, QAction* getAll,
                  QWidget* parent = nullptr);

    void SelectPage(int page);
    int CurrentPage() const;
    // Empties the browser table and fills it anew from the browser objects.
    void UpdatePortableBrowsers();
    // Relabels the dialog in the current language.
    void Translate();

    // The language changed: every open form is relabelled (this one included). Without it
    // only this dialog is.
    std::function<void()> OnLanguageChanged;
    // The browser that opens links or a bookmark store changed: the main window repaints
    // its views and shows the new counts.
    std::function<void()> OnBrowsersChanged;
    // "Find portable browsers and bookmarks automatically": the search, run modally.
    std::function<void()> OnFindPortableBrowsers;

    // Page tree and pages.
    QTreeWidget* tvOption;
    QStackedWidget* pcOptions;
    // General
    QGroupBox* gbGeneral;
    QCheckBox* cbAutoStart;
    QCheckBox* cbMinimizeOnStart;
    QCheckBox* cbMinimizeToTrayWhenClose;
    QGroupBox* gbLanguage;
    QComboBox* cbLanguage;
    QGroupBox* gbRelativePath;
    QRadioButton* rbAbsolutePath;
    QRadioButton* rbRelativePath;
    QLabel* lb1Level;
    QListWidget* DirectoryListBox1;
    // Backup
    QGroupBox* gbBackup;
    QCheckBox* cbEnableBackup;
    QLabel* lbMaxBackupFiles;
    QComboBox* cbbMaxBackup;
    QCheckBox* cbFirefoxBackup;
    QCheckBox* cbOperaBackup;
    QCheckBox* cbChromeBackup;
    // Browsers
    QTreeWidget* vBrowser;
    QPushButton* btFindPortableBrowsers;
    // Web-info
    QGroupBox* gbGetAllCommands;
    QCheckBox* cbThumbnail;
    QCheckBox* cbTitle;
    QCheckBox* cbDescription;
    QCheckBox* cbKeywords;
    QCheckBox* cbFavicon;
    QCheckBox* cbCheck;
    QLabel* lbGetAllHotkey;
    QKeySequenceEdit* hkGetAll;
    QGroupBox* gbStatisticWindow;
    QCheckBox* cbStartInfoStatistic;
    QCheckBox* cbEndInfoStatistic;
    // Proxy
    QGroupBox* gbProxy;
    QCheckBox* cbUseProxy;
    QLabel* lbProxyHost;
    QLineEdit* edHost;
    QLabel* lbProxyPort;
    QLineEdit* edPort;
    QLabel* lbProxyUser;
    QLineEdit* edUser;
    QLabel* lbProxyPass;
    QLineEdit* edPass;
    QPushButton* btImportIEProxy;

    // The browser table's row of browser `id` (0: "System browser") on the chosen side,
    // or null.
    QTreeWidgetItem* BrowserRow(int id, bool portable) const;

    // The roles of a browser row's first cell: the browser id and the side.
    static constexpr int BrowserIdRole = Qt::UserRole;
    static constexpr int PortableRole = Qt::UserRole + 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    // Closing writes the settings of the pages that take effect on close.
    void done(int result) override;

private:
    QWidget* CreateGeneralPage();
    QWidget* CreateBackupPage();
    QWidget* CreateBrowsersPage();
    QWidget* CreateWebInfoPage();
    QWidget* CreateProxyPage();
    void FormShow();
    void FormClose();
    void cbAutoStartClick(bool checked);
    void cbLanguageChange(int index);
    void SetRelativePathMode();
    void DirectoryListBox1Change();
    void EnableBackupControls();
    void EnableProxyControls();
    void btImportIEProxyClick();
    void hkGetAllChange();
    void vBrowserChecked(QTreeWidgetItem* item);
    QTreeWidgetItem* AddBrowserRow(QTreeWidgetItem* group, int id, bool portable);
    void AddCellButton(QTreeWidgetItem* item, int column, const QString& name, const std::function<void()>& click);
    void ShowBrowserRow(QTreeWidgetItem* item);

    BrowserSet& fBrowsers;
    ProxySettings& fProxy;
    WebPageInfo& fRuns;
    QAction* fGetAll;
    bool fFilling = false;
};

