// The main window and drops from other programs on the category tree: the nodes another
// running copy of the program drags, links dragged from browsers, and files.
#include "ui/Main/MainWindow.h"

#include "browsers/DropIntake.h"
#include "model/NodeTransfer.h"
#include "model/CategoryTree.h"

#include <QMimeData>

void MainWindow::WireDrops()
{
    // The tree's drop handler brackets the drop in one transaction, then runs the
    // selection driver and recounts.
    InsertDropData = [this](const QMimeData* data, TreeNode* target, AttachMode mode,
                            Qt::DropAction) {
        if (NodeTransfer::Offers(data))
            return !NodeTransfer::Insert(data, categoryTree, target, mode).isEmpty();
        return DropIntake::AddUnicodeText(data, categoryTree, target, mode) ||
               DropIntake::AddFile(data, categoryTree, target, mode);
    };
}
