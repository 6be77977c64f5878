// Folders nested as deep as a file can make them: every walk over the tree keeps a stack
// of its own, so none of them runs out of the call stack.
#include "TreePersistenceFixture.h"

#include <memory>

using namespace TreeFixture;

namespace {

constexpr int Depth = 200000;

TreeNode* chainEnd(TreeNode* top, int& length)
{
    length = 1;
    for (; top->FirstChild(); top = top->FirstChild())
        ++length;
    return top;
}

} // namespace

TEST(DeepTree, TwoHundredThousandNestedFoldersAreCopiedFoundAndFreed)
{
    auto tree = std::make_unique<CategoryTree>();
    TreeNode* top = tree->AddChild(nullptr, NewRecord("f", true));
    TreeNode* deepest = top;
    for (int i = 1; i < Depth; ++i)
        deepest = tree->AddChild(deepest, NewRecord("f", true));

    // Through the node stream, written and read.
    TreeNode* copy = tree->CopyTo(top, nullptr, AttachMode::amAddChildLast);
    ASSERT_NE(copy, nullptr);
    int length = 0;
    TreeNode* copyEnd = chainEnd(copy, length);
    EXPECT_EQ(length, Depth);
    const QString deepPath = PathNode(tree.get(), deepest);
    EXPECT_EQ(PathNode(tree.get(), copyEnd), deepPath);
    EXPECT_EQ(SetPathNode(tree.get(), deepPath, false, false), deepest); // the first in tree order

    tree->DeleteNode(top);
    EXPECT_EQ(tree->TotalCount(), Depth);
    EXPECT_EQ(SetPathNode(tree.get(), deepPath, false, false), copyEnd);
    tree.reset(); // the tree frees the copy as it closes
}
