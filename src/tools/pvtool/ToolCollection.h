#pragma once

#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"

#include <QString>

// Makes `tree`'s collection the program's one while it lives, for commands that write a
// collection file through the program's own collection object.
class ToolCollection
{
public:
    explicit ToolCollection(CategoryTree* tree) : Collection(tree), fPrevious(oPinvault)
    {
        oPinvault = &Collection;
    }
    ~ToolCollection() { oPinvault = fPrevious; }
    ToolCollection(const ToolCollection&) = delete;
    ToolCollection& operator=(const ToolCollection&) = delete;

    // Opens the collection file, or makes it when `create`; false when that failed. A
    // protected file takes the password of the password file, if one is given;
    // `protectedFile` tells whether it was asked for.
    bool Open(const QString& fileName, bool create, const QString& passwordFile, bool& protectedFile);

    BookmarkCollection Collection;

private:
    BookmarkCollection* fPrevious;
};
