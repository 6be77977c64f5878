#pragma once

#include "model/VirtualTree.h"
#include "store/PVPB.h"

#include <QString>

// Makes `tree`'s collection the program's one while it lives, for commands that write a
// collection file through the program's own collection object.
class TToolCollection
{
public:
    explicit TToolCollection(TVirtualTree* tree) : Collection(tree), fPrevious(oPinvault)
    {
        oPinvault = &Collection;
    }
    ~TToolCollection() { oPinvault = fPrevious; }
    TToolCollection(const TToolCollection&) = delete;
    TToolCollection& operator=(const TToolCollection&) = delete;

    // Opens the collection file, or makes it when `create`; false when that failed. A
    // protected file takes the password of the password file, if one is given;
    // `protectedFile` tells whether it was asked for.
    bool Open(const QString& fileName, bool create, const QString& passwordFile, bool& protectedFile);

    TPinvault Collection;

private:
    TPinvault* fPrevious;
};
