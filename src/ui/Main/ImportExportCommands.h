#pragma once

#include <QObject>

class BookmarkCollection;
class CommandActions;
class PasswordCommands;
class QWidget;
enum class StoreFormat;
struct TreeNode;

// The commands that bring bookmark files and browser stores into the collection and write
// HTML bookmark files out of it: "HTML - Bookmarks...", the store imports that ask for a
// file or a folder, "Pinvault..." and "Export selected...". Each import goes into a folder
// below the collection root in one transaction; folders still locked by their password
// stay out of every export.
class ImportExportCommands : public QObject
{
    Q_OBJECT
public:
    // `treeView` is the category tree's view: "Export selected..." works on the tree's
    // selection while that view has the keyboard.
    ImportExportCommands(BookmarkCollection& collection, const CommandActions& commands,
                         PasswordCommands& password, const QWidget* treeView, QObject* parent = nullptr);

    // One store (a file, or a folder of Internet shortcuts) into the folder `folderName`
    // below the collection root; what went wrong or was skipped is shown.
    void ImportStore(const QString& path, StoreFormat format, const QString& folderName);
    // A browser section (its installed or portable node) into a file, as that node alone.
    void ExportNode(TreeNode* node);
    // Offers "Export selected..." while the tree has the keyboard and a selection.
    void UpdateActions();

Q_SIGNALS:
    // An import ended: the collection may hold new folders and bookmarks.
    void imported();

private:
    void importHtmlFile();
    void importFirefoxStore();
    void importChromeStore();
    void importOperaStore();
    void importFavoritesFolder();
    void exportCollection();
    void exportSelected();

    BookmarkCollection& fCollection;
    const CommandActions& fCommands;
    PasswordCommands& fPassword;
    const QWidget* fTreeView;
};
