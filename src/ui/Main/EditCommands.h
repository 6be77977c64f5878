#pragma once

#include "ui/Main/ViewSelection.h"

#include <QObject>

class BookmarkCollection;
class CategoryTree;
class CommandActions;
class EditPanel;
class QDockWidget;
class QLineEdit;
struct ModalRunner;
struct TreeNode;

// The edit panel's commands: showing the focused record of the view used last, saving
// its fields, colour, bold and favourite, and copying single fields to the clipboard.
// The panel lives in the window's dock `dock`; while the dock is hidden the panel
// follows no selection.
class EditCommands : public QObject
{
    Q_OBJECT
public:
    EditCommands(BookmarkCollection& collection, ViewSelection& selection, CommandActions& commands,
                 ModalRunner& modal, QDockWidget* dock);

    EditPanel* Panel() const { return fPanel; }
    bool IsShown() const;

    // Shows the focused record of `view`.
    void ShowRecordOf(ViewSelection::View view);
    // When the panel is visible: shows the record of the view used last and focuses the name.
    void Refresh();
    // "Edit...": shows or hides the panel.
    void Toggle();
    // Shows the panel, with the record of the view used last, when it is hidden.
    void Open();
    // The node the panel shows, or null when it shows none or the node is gone.
    TreeNode* EditedNode() const;
    // Shows the thumbnail of `link`; a file there that is no picture is deleted.
    void ShowThumbnailOf(const QString& link);
    // A thumbnail file was written: the panel shows it when it is its record's.
    void ThumbnailWritten(const QString& file);
    // A web-info run changed `node`: only the record the panel shows is shown anew, so
    // that a field being typed elsewhere stays.
    void NodeUpdated(TreeNode* node);
    void UpdateActions();

    // Puts `text` on the clipboard; an empty text leaves the clipboard as it is. A secret
    // is marked so that clipboard managers do not keep it.
    static void PutStringIntoClipBoard(const QString& text, bool secret = false);

Q_SIGNALS:
    // A record was written; the tree and the list show it anew.
    void nodeChanged(TreeNode* node);
    // The thumbnail or its "..." was clicked for the shown bookmark.
    void thumbnailEditorRequested();

private:
    void WireCommands();
    // Saves the edit and moves the focus on to the next enabled field.
    void SaveAndMoveOn(QLineEdit* edit);
    void SaveField(const QString& text, int property);
    void ShowSecret(QLineEdit* edit, const QString& stored, QString (*decipher)(const QString&));
    void ChooseColor();
    // Stores the negation of the Boolean attribute `property` (bpBold or bpFavorite) of
    // the focused node of the view used last.
    void ToggleAttribute(int property);
    void CopyField(int tag);
    void CopyPassword();

    BookmarkCollection& fCollection;
    CategoryTree& fTree;
    ViewSelection& fSelection;
    CommandActions& fCommands;
    ModalRunner& fModal;
    QDockWidget* fDock;
    EditPanel* fPanel;
    // The panel keeps the node it shows by id: what Enter saves into.
    quint64 fEditNodeId = 0;
};
