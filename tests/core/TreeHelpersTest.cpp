/*
 * Builds small category trees in memory and checks the helpers that answer questions about them:
 * ancestry, top-most selection, link counts, duplicates and the popularity scale. Nodes are made
 * by AddNodeToVT from fresh records, with a null parent for the top level. The popularity part
 * works on the globals maxvisitcount and partvisitcount, which the test sets before and clears
 * after.
 */
#include "common/Globals.h"
#include "model/TreeHelpers.h"

#include <gtest/gtest.h>

namespace {

BookmarkRecord* record(const QString& name, bool folder, const QString& link = {}, int hits = 0)
{
    auto* r = new BookmarkRecord;
    r->SetName(name);
    r->SetFolder(folder);
    r->SetLink(link);
    r->SetHits(hits);
    return r;
}

} // namespace

TEST(TreeHelpers, AncestryAndTopMostSelection)
{
    CategoryTree tree;
    TreeNode* a = AddNodeToVT(&tree, nullptr, record("a", true));
    TreeNode* a1 = AddNodeToVT(&tree, a, record("a1", true));
    TreeNode* a11 = AddNodeToVT(&tree, a1, record("a11", true));
    TreeNode* bm = AddNodeToVT(&tree, a1, record("bm", false, "http://x/"));
    TreeNode* b = AddNodeToVT(&tree, nullptr, record("b", true));
    EXPECT_FALSE(bm->Visible);
    EXPECT_TRUE(ParentOfNode(a, a11));
    // A node counts as its own ancestor here, whereas IsNodeParent below says no for the same
    // pair.
    EXPECT_TRUE(ParentOfNode(a11, a11));
    EXPECT_FALSE(ParentOfNode(b, a11));
    EXPECT_EQ(GetParentOfNode(&tree, a11), a);
    EXPECT_TRUE(IsNodeParent(&tree, a11, a));
    EXPECT_FALSE(IsNodeParent(&tree, a11, a11));
    EXPECT_TRUE(HasFolderAsChild(a1));
    EXPECT_FALSE(HasFolderAsChild(a11));
    // A folder and what lies inside it are one top-most node; order is kept.
    EXPECT_EQ(TopMostNodes(&tree, {a, a11, bm, b, a1}), QList<TreeNode*>({a, b}));
    // A node selected twice comes back once. Neither of the two contains the other, so both stay.
    EXPECT_EQ(TopMostNodes(&tree, {a11, bm, a11}), QList<TreeNode*>({a11, bm}));
}

TEST(TreeHelpers, CountsDuplicatesAndPopularity)
{
    CategoryTree tree;
    TreeNode* root = AddNodeToVT(&tree, nullptr, record("root", true));
    TreeNode* f = AddNodeToVT(&tree, root, record("Work", true));
    AddNodeToVT(&tree, f, record("One", false, "http://One.example/", 7));
    AddNodeToVT(&tree, f, record("two", false, "http://two.example/", 40));
    AddNodeToVT(&tree, root, record("top", false, "http://top.example/", 3));
    // With true only the bookmarks directly in the folder count, here "top"; with false the two in
    // Work are added. A null folder gives 0.
    EXPECT_EQ(UrlNumber(root, true), 1);
    EXPECT_EQ(UrlNumber(root, false), 3);
    EXPECT_EQ(UrlNumber(nullptr, false), 0);
    QList<int> counted;
    // The total is delivered by signal, so the connection has to exist before TotalLinks runs.
    QObject::connect(&tree, &CategoryTree::linksCounted, [&counted](int total) { counted << total; });
    TotalLinks(&tree, root);
    EXPECT_EQ(counted, QList<int>{3});

    // The search covers the folder f, so the link of "top", which lies beside f, is not found.
    // Links and names both match without regard to case. "work" is looked up as a link here and
    // finds nothing, and an empty text matches no bookmark.
    const struct
    {
        QString text;
        bool byName;
        bool found;
        QString match;
    } cases[] = {{"http://one.example/", false, true, "One"}, {"ONE", true, true, "One"},
                 {"work", false, false, {}},                  {"", true, false, {}},
                 {"http://top.example/", false, false, {}}};
    for (const auto& c : cases) {
        const TreeNode* match = DuplicateNode(c.text, f, c.byName);
        EXPECT_EQ(match != nullptr, c.found) << c.text.toStdString();
        if (match)
            EXPECT_EQ(NodeRecord(match)->Name(), c.match);
    }

    // The highest hit count in the tree, 40, lifts the maximum from 10, and the step becomes a
    // hundredth of it, 0.4.
    maxvisitcount = 10;
    partvisitcount = 0.1;
    UpdatePopularity(&tree, root);
    EXPECT_EQ(maxvisitcount, 40);
    EXPECT_DOUBLE_EQ(partvisitcount, 0.4);
    maxvisitcount = 100;
    UpdatePopularity(&tree, root); // never lowered here
    EXPECT_EQ(maxvisitcount, 100);
    // These globals outlive the test, so they go back to zero for whatever runs next in the same
    // process.
    maxvisitcount = 0;
    partvisitcount = 0;
}
