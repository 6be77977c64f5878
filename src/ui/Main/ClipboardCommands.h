#pragma once

#include <QObject>
#include <QString>

class BookmarkCollection;
class BookmarkList;
class ClipboardCapture;
class CommandActions;
class QWidget;
struct TreeNode;

// The window and the system clipboard: links copied anywhere captured into the Clipboard
// folder while its check box is on, the folder's links kept in "Clipboard.clipbrd" from one
// run to the next, and "Copy" and "Paste" of tree nodes (also between running copies of the
// program) and of text in edit boxes. What has the keyboard decides what the two commands
// work on: a text field, the category tree's view or one of the bookmark list's views.
class ClipboardCommands : public QObject
{
    Q_OBJECT
public:
    ClipboardCommands(BookmarkCollection& collection, BookmarkList& list, const CommandActions& commands,
                      const QWidget* treeView, QList<const QWidget*> listViews, QWidget* window);

    // Offers "Copy" for a text field or a focused node or item, "Paste" for a text field
    // or nodes on the clipboard while a folder of the collection is focused in the tree.
    void UpdateActions();
    // No link is captured any more: the window is closing.
    void StopCapture() { fCapturing = false; }

    // "Clipboard.clipbrd" in the program folder.
    static QString LinksFileName();
    // Reads the file below the Clipboard folder; a missing or damaged file leaves the folder
    // as it is, without a word: the links were only captured, never part of the collection.
    void LoadLinks();
    // Writes the Clipboard folder's links into the file; a failure shows "Clipboard links not
    // saved" and is otherwise ignored. False when it failed.
    bool SaveLinks();

Q_SIGNALS:
    // A copied link joined the Clipboard folder as `node`.
    void linkCaptured(TreeNode* node);
    // Nodes were pasted into the focused folder of the tree.
    void nodesPasted();

private:
    void captureChange();
    void copy();
    void paste();
    // The text field that has the keyboard, or null.
    QWidget* FocusedTextField() const;
    bool TreeHasKeyboard() const;
    bool ListHasKeyboard() const;
    bool MayPasteNodes() const;

    BookmarkCollection& fCollection;
    BookmarkList& fList;
    const CommandActions& fCommands;
    const QWidget* fTreeView;
    QList<const QWidget*> fListViews;
    QWidget* fWindow;
    ClipboardCapture* fCapture;
    bool fCapturing = true;
};
