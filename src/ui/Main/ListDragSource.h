#pragma once

#include <QList>
#include <QSet>

class QMimeData;
struct TreeNode;

// What the category tree needs of the bookmark list when the list's items are dropped on
// a folder: whether a drag is the list's own, the nodes it carries, and taking the rows
// of moved nodes away.
class ListDragSource
{
public:
    virtual ~ListDragSource() = default;
    virtual bool IsOwnDrag(const QMimeData* data) const = 0;
    // The live nodes of the selected items: a copy whose node is gone drags nothing.
    virtual QList<TreeNode*> DraggedNodes() const = 0;
    virtual void RemoveRowsOf(const QSet<const TreeNode*>& nodes) = 0;
};
