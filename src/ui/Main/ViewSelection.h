#pragma once

#include "ui/Main/NodeSelection.h"

#include <QObject>

class BookmarkList;
class CategoryTree;

// Which of the two views, the category tree or the bookmark list, the user worked in
// last, and its selection. The edit panel and the attribute, clipboard, browser and
// web-info commands act on the focused record of that view.
class ViewSelection : public QObject, public NodeSelection
{
    Q_OBJECT
public:
    enum class View
    {
        None,
        Tree,
        List
    };

    ViewSelection(CategoryTree& tree, BookmarkList& list, QObject* parent = nullptr);

    View LastUsed() const { return fLastUsed; }
    bool TreeUsed() const { return fLastUsed == View::Tree; }
    bool ListUsed() const { return fLastUsed == View::List; }
    // A click or a key in `view` made it the one the commands act on.
    void Use(View view) { fLastUsed = view; }

    // The focused node of `view`, or null: with the list, the live node behind its
    // focused item, whose copy in the list may be older.
    TreeNode* FocusedNodeOf(View view) const;
    TreeNode* FocusedNode() const { return FocusedNodeOf(fLastUsed); }

    // The selected nodes of the list for View::List, else of the tree; with the list, the
    // live nodes behind its selected items.
    QList<TreeNode*> SelectedNodesOf(View view) const;
    QList<TreeNode*> SelectedNodes() const override { return SelectedNodesOf(fLastUsed); }
    int SelectedCount() const override;

private:
    CategoryTree& fTree;
    BookmarkList& fList;
    View fLastUsed = View::None;
};
