#pragma once

#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"

#include <QString>

#include <memory>

// A new collection saved to `fileName`, the program's collection while it lives: what an
// import benchmark imports into, one per round.
class TFreshCollection
{
public:
    explicit TFreshCollection(const QString& fileName)
        : fTree(std::make_unique<TVirtualTree>()), fCollection(std::make_unique<TPinvault>(fTree.get()))
    {
        oPinvault = fCollection.get();
        fCollection->Store()->SaveCollectionAs(fTree.get(), fileName);
    }
    ~TFreshCollection()
    {
        oPinvault = nullptr;
        fCollection.reset();
        fTree.reset();
    }
    TFreshCollection(const TFreshCollection&) = delete;
    TFreshCollection& operator=(const TFreshCollection&) = delete;

    TVirtualTree* Tree() const { return fTree.get(); }
    TPinvault& Collection() const { return *fCollection; }

private:
    std::unique_ptr<TVirtualTree> fTree;
    std::unique_ptr<TPinvault> fCollection;
};
