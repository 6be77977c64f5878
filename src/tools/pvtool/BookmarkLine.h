#pragma once

#include <QString>

struct TreeNode;

// One line of the search and duplicates commands: the path of the folder holding the
// bookmark (each caption from the top level down, then "\"), its name and its link,
// separated by tabs and escaped as the tree command escapes its fields.
QString BookmarkLine(const TreeNode* node);
