#pragma once

#include "browsers/PortableSearch.h"

#include <QDialog>
#include <QTimer>

#include <atomic>

class BrowserSet;
class QButtonGroup;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QThread;
class QTreeView;

// "Portable browsers options": searches a folder of the drive for portable browsers and
// their bookmark stores, shows the candidates per browser and lets the user pick the
// portable executable and store of each. A pick changes the browser object at once.
// The search runs on a worker; the window answers meanwhile and can cancel it.
class PortableBrowserDialog : public QDialog
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfFindPortableBrowser")
public:
    // The picks go to the browser objects of `browsers`.
    explicit PortableBrowserDialog(BrowserSet& browsers, QWidget* parent = nullptr);
    // Cancels a running search and waits for its end.
    ~PortableBrowserDialog() override;

    // The folder selected in the folder tree, which "Find" searches; empty when none.
    QString SearchFolder() const;
    void SetSearchFolder(const QString& folder);
    // "Find": searches the selected folder; nothing when it does not exist or a search runs.
    void SelectFolder();
    bool Searching() const { return fWorker != nullptr; }
    // Runs the event loop until the running search has ended and its result is shown;
    // false when it did not end within `msecs`.
    bool WaitForSearch(int msecs = 30000);

    // A browser button: its candidates fill the two lists, none checked.
    void ButtonGroup1ButtonClicked(int id);
    // A row became the checked one: the browser takes its path.
    void vBrowserPathChecked(QListWidgetItem* item);
    void vBookmarkPathChecked(QListWidgetItem* item);
    // A double click checks the row.
    void vBrowserPathDblClick(QListWidgetItem* item);
    void vBookmarkPathDblClick(QListWidgetItem* item);

    // The browser whose candidates the lists show.
    int idIndex = 0;

    QTreeView* DirectoryOutline1;
    QPushButton* Button1;        // "Find"
    QPushButton* btChooseFolder; // picks the folder through the folder chooser
    QPushButton* btCancel;       // stops a running search
    QLabel* lbProgress;
    QGroupBox* gbChooseBrowser;
    QButtonGroup* ButtonGroup1;
    QGroupBox* gbBrowserPath;
    QListWidget* vBrowserPath;
    QGroupBox* gbBookmarkPath;
    QListWidget* vBookmarkPath;

Q_SIGNALS:
    // A search ended and, unless it was cancelled, the candidate lists hold its result.
    void searchFinished();

private:
    QWidget* CreateFolderSide();
    QWidget* CreateBrowserSide();
    void SearchEnded(const PortableSearchResult& found);
    void ShowProgress();
    void UpdateCaptions();
    // Makes `item` the one checked row of `list` and runs the check handler of the list.
    void CheckRow(QListWidget* list, QListWidgetItem* item);
    void ItemChanged(QListWidget* list, QListWidgetItem* item);
    void FillList(QListWidget* list, const QStringList& paths);

    BrowserSet& fBrowsers;
    QFileSystemModel* fFolders;
    QThread* fWorker = nullptr;
    std::atomic<bool> fCancel{false};
    std::atomic<int> fFoldersVisited{0};
    QTimer fProgressTimer;
    bool fChecking = false; // the dialog itself changes check states
};

