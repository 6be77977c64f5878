#pragma once

#include <QList>

struct TVirtualNode;

// Every bookmark of the duplicate groups but the first of each: deleting them keeps exactly
// one bookmark per link.
QList<TVirtualNode*> CheckCopies(const QList<QList<TVirtualNode*>>& groups);
