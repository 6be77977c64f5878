// The main window and drops from other programs on the category tree: the nodes another
// running copy of the program drags, links dragged from browsers, and files.
#include "ui/Main/MainWindow.h"

#include "browsers/DropIntake.h"
#include "model/NodeTransfer.h"
#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"

#include <QMimeData>

bool MainWindow::InsertDropData(const QMimeData* data, TreeNode* target, AttachMode mode)
{
    if (NodeTransfer::Offers(data))
        return !NodeTransfer::Insert(data, categoryTree, target, mode).isEmpty();
    CategoryStore* store = fCollection->Store();
    return DropIntake::AddUnicodeText(data, categoryTree, store, target, mode) ||
           DropIntake::AddFile(data, categoryTree, store, target, mode);
}
