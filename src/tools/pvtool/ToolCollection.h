#pragma once

#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"

#include <QString>

// A collection object on `tree`, for commands that write a collection file the way the
// window does.
class ToolCollection
{
public:
    explicit ToolCollection(CategoryTree* tree) : Collection(tree) {}
    ToolCollection(const ToolCollection&) = delete;
    ToolCollection& operator=(const ToolCollection&) = delete;

    // Opens the collection file, or makes it when `create`; false when that failed. A
    // protected file takes the password of the password file, if one is given;
    // `protectedFile` tells whether it was asked for.
    bool Open(const QString& fileName, bool create, const QString& passwordFile, bool& protectedFile);

    BookmarkCollection Collection;
};
