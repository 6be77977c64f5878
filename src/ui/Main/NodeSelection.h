#pragma once

#include <QList>

struct TreeNode;

// What the window's commands act on: the selection of the view, category tree or bookmark
// list, that the user worked in last. Components that run commands over the selection ask
// the window through this, never by reaching into its views.
class NodeSelection
{
public:
    virtual ~NodeSelection() = default;
    // The selected nodes, in the order of the view.
    virtual QList<TreeNode*> SelectedNodes() const = 0;
    virtual int SelectedCount() const = 0;
};
