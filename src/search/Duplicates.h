#pragma once

#include <QList>

struct TreeNode;

// Every bookmark of the duplicate groups but the first of each: deleting them keeps exactly
// one bookmark per link.
QList<TreeNode*> CheckCopies(const QList<QList<TreeNode*>>& groups);
