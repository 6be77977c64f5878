// Tree nodes as data for another running copy of the program: what travels, what stays
// behind, and what the copy becomes where it lands.
#include "TreePersistenceFixture.h"

#include "model/NodeTransfer.h"

#include <QDataStream>
#include <QMimeData>

using namespace TreeFixture;

namespace {

// The collection under test is Work with the folder Sub, which holds the bookmark Mail, and the
// bookmark Paper beside Sub. Mail and Sub carry the values that must not travel: login, password
// and the mark of an unlocked folder.
class NodeTransferTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        work = add(root(), "Work", true);
        TreeNode* sub = add(work, "Sub", true);
        TreeNode* mail = add(sub, "Mail", false, "https://mail.example/");
        NodeRecord(mail)->SetLogin("enciphered login");
        NodeRecord(mail)->SetPassword("enciphered password");
        NodeRecord(mail)->SetComment("kept");
        NodeRecord(sub)->SetFolderPass(true);
        NodeRecord(sub)->SetFolderPassStatus(true);
        add(work, "Paper", false, "https://paper.example/");
        // Bookmarks are hidden children of their folder. Hidden nodes show as "*" in the Shape()
        // lines of the tests, so these two calls also let the tests see whether visibility
        // travels.
        tree->SetVisible(Child(sub, "Mail"), false);
        tree->SetVisible(Child(work, "Paper"), false);
    }

    // Packs the nodes as a copy or drag would. The result is a finished payload, so changes made
    // to the tree afterwards do not show in it.
    std::unique_ptr<QMimeData> packed(const QList<TreeNode*>& nodes) const
    {
        auto data = std::make_unique<QMimeData>();
        NodeTransfer::Put(data.get(), *tree, nodes);
        return data;
    }

    // Points into the current tree, so a test that reopens a file looks it up again by name.
    TreeNode* work = nullptr;
};

} // namespace

TEST_F(NodeTransferTest, ASubtreeTravelsWholeWithoutLoginPasswordOrUnlockedMark)
{
    const auto data = packed({work});
    TreeNode* dest = add(root(), "Dest", true);

    const QList<TreeNode*> made =
        NodeTransfer::Insert(data.get(), tree.get(), dest, AttachMode::amAddChildLast);

    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Shape(*tree, dest), QStringList({"Work", "-Sub", "--Mail*", "-Paper*"}));
    const BookmarkRecord* mail = NodeRecord(Child(Child(made[0], "Sub"), "Mail"));
    EXPECT_EQ(mail->Link(), "https://mail.example/");
    EXPECT_EQ(mail->Comment(), "kept");
    EXPECT_EQ(mail->Login(), "");
    EXPECT_EQ(mail->Password(), "");
    // The folder keeps its password protection but not its unlocked state, so the copy arrives
    // locked.
    EXPECT_TRUE(NodeRecord(Child(made[0], "Sub"))->FolderPass());
    EXPECT_FALSE(NodeRecord(Child(made[0], "Sub"))->FolderPassStatus());
    // The originals keep what they had.
    const BookmarkRecord* original = NodeRecord(Child(Child(work, "Sub"), "Mail"));
    EXPECT_EQ(original->Login(), "enciphered login");
    EXPECT_EQ(original->Password(), "enciphered password");
    EXPECT_TRUE(NodeRecord(Child(work, "Sub"))->FolderPassStatus());
}

// A payload is taken whole or not at all. The node count before and after shows that no half-built
// subtree stays behind.
TEST_F(NodeTransferTest, APayloadOfAnotherVersionOrCutShortAddsNothing)
{
    const QByteArray good = packed({work})->data(NodeTransfer::MimeType());
    // Wraps the good stream under a version one higher, so its nodes would be readable if the
    // version were not checked.
    QByteArray otherVersion;
    {
        QDataStream s(&otherVersion, QIODevice::WriteOnly);
        s << quint32(0x50564E44) << quint32(NodeTransfer::Version + 1) << NodeTransfer::Stream(good);
    }
    // Makes sure that the good payload really holds a stream. With an empty one the first bad
    // payload would be refused for the wrong reason.
    ASSERT_FALSE(NodeTransfer::Stream(good).isEmpty());
    // In the second payload only the last 3 bytes are missing, so the damage shows late, after
    // most of the nodes could have been read.
    for (const QByteArray& bad : {otherVersion, good.left(good.size() - 3), QByteArray("junk")}) {
        QMimeData data;
        data.setData(NodeTransfer::MimeType(), bad);
        const int before = tree->TotalCount();
        EXPECT_TRUE(
            NodeTransfer::Insert(&data, tree.get(), root(), AttachMode::amAddChildLast).isEmpty());
        EXPECT_EQ(tree->TotalCount(), before);
    }
    QMimeData none;
    // Plain text with the name of a node is not an offer of nodes; the payload's own format has to
    // be there.
    none.setText("Work");
    EXPECT_FALSE(NodeTransfer::Offers(&none));
}

// The copy is packed from nodes that are marked as deleted. If that mark travelled, the copy would
// be back in the trash after the next load.
TEST_F(NodeTransferTest, ACopyOfATrashFolderLandsOutOfTheTrashAndStaysOutAfterAReload)
{
    const QString file = path("c.pvdb");
    ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), file));
    // As the program does after a save: the nodes of the file's rows, with their ids.
    reopen(file);
    work = Child(root(), "Work");
    ASSERT_TRUE(store()->MoveToTrash(tree.get(), work));
    // Moving Work marks the nodes below it too, so the mark has to be cleared on each copied node
    // and not only on the top one.
    ASSERT_TRUE(NodeRecord(Child(work, "Paper"))->Deleted());
    const auto data = packed({work});

    const QList<TreeNode*> made =
        NodeTransfer::Insert(data.get(), tree.get(), root(), AttachMode::amAddChildLast);

    ASSERT_EQ(made.size(), 1);
    // The walk covers the copy and what lies below it. The first node needs its own test, because
    // it is not its own parent. An id above 0 shows that the node has a row in the file.
    for (TreeNode* n = made[0]; n && (n == made[0] || tree->HasAsParent(n, made[0]));
         n = tree->GetNext(n)) {
        EXPECT_FALSE(NodeRecord(n)->Deleted()) << NodeRecord(n)->Name().toStdString();
        EXPECT_GT(NodeRecord(n)->IDIndex(), 0) << NodeRecord(n)->Name().toStdString();
    }
    EXPECT_TRUE(made[0]->Visible);
    EXPECT_FALSE(Child(made[0], "Paper")->Visible);
    // Nothing is saved explicitly after the insert, so the copy can only come back if inserting it
    // wrote it to the file. The original stays in the trash.
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Work", "-Sub", "--Mail*", "-Paper*"}));
    EXPECT_EQ(Shape(*tree, trash()), QStringList({"Work", "-Sub", "--Mail*", "-Paper*"}));
}

// The source is a section beside the collection root with browser id 2 and a bookmark that may not
// be edited. Both marks belong to the place and not to the bookmark, so the copy gets the
// collection's id 0 and can be edited.
TEST_F(NodeTransferTest, ACopyFromAReadOnlySectionBecomesEditableInTheCollection)
{
    TreeNode* section = add(tree->RootNode(), "Section", true);
    NodeRecord(section)->SetBrowserID(2);
    TreeNode* link = add(section, "Read only", false, "http://r.example/");
    NodeRecord(link)->SetBrowserID(2);
    NodeRecord(link)->SetEditable(false);
    const auto data = packed({link});

    const QList<TreeNode*> made =
        NodeTransfer::Insert(data.get(), tree.get(), work, AttachMode::amAddChildFirst);

    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(NodeRecord(made[0])->Editable());
    EXPECT_EQ(NodeRecord(made[0])->BrowserID(), 0);
}

// Another copy's collection may have kept the margins of a link; pasted here, the link is
// stored as an import stores it.
TEST_F(NodeTransferTest, ALinkLandsWithoutTheMarginsItTravelledWith)
{
    const QString file = path("c.pvdb");
    ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), file));
    reopen(file);
    work = Child(root(), "Work");
    TreeNode* paper = Child(work, "Paper");
    // Set directly on the record after the reload, so that the margins are there whatever loading
    // or importing does to links.
    NodeRecord(paper)->SetLink(" \n\t--x\f");
    const auto data = packed({paper});

    const QList<TreeNode*> made =
        NodeTransfer::Insert(data.get(), tree.get(), root(), AttachMode::amAddChildLast);

    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(NodeRecord(made[0])->Link(), "--x");
    // Trimming happens where the copy lands; packing leaves the source record alone.
    EXPECT_EQ(NodeRecord(paper)->Link(), " \n\t--x\f");
    reopen(file);
    // The copy is the Paper directly below the root, the original lies in Work. The reload shows
    // that the trimmed link is also what was stored.
    EXPECT_EQ(NodeRecord(Child(root(), "Paper"))->Link(), "--x");
}
