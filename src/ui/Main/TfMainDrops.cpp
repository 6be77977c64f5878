// The main window and drops from other programs on the category tree: the nodes another
// running copy of the program drags, links dragged from browsers, and files.
#include "ui/Main/TfMain.h"

#include "browsers/DropIntake.h"
#include "model/NodeTransfer.h"
#include "model/VirtualTree.h"

#include <QMimeData>

void TfMain::WireDrops()
{
    // The tree's drop handler brackets the drop in one transaction, then runs the
    // selection driver and recounts.
    InsertDropData = [this](const QMimeData* data, TVirtualNode* target, TVTNodeAttachMode mode,
                            Qt::DropAction) {
        if (TNodeTransfer::Offers(data))
            return !TNodeTransfer::Insert(data, vPVCategory, target, mode).isEmpty();
        return TDropIntake::AddUnicodeText(data, vPVCategory, target, mode) ||
               TDropIntake::AddFile(data, vPVCategory, target, mode);
    };
}
