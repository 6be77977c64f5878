/*
 * Pairs a category tree with a collection built on a raw pointer to it, and saves them to the file
 * before the constructor returns.
 */
#pragma once

#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"

#include <QString>

#include <memory>

// A new collection saved to `fileName`: what an import benchmark imports into, one per
// round.
class FreshCollection
{
public:
    explicit FreshCollection(const QString& fileName)
        : fTree(std::make_unique<CategoryTree>()), fCollection(std::make_unique<BookmarkCollection>(fTree.get()))
    {
        fCollection->Store()->SaveCollectionAs(fTree.get(), fileName);
    }
    ~FreshCollection()
    {
        // The collection was given the tree's pointer, so it must go while the tree still exists.
        fCollection.reset();
        fTree.reset();
    }
    FreshCollection(const FreshCollection&) = delete;
    FreshCollection& operator=(const FreshCollection&) = delete;

    CategoryTree* Tree() const { return fTree.get(); }
    BookmarkCollection& Collection() const { return *fCollection; }

private:
    // Declared before fCollection: members are built in this order, and the collection's
    // constructor takes fTree.get().
    std::unique_ptr<CategoryTree> fTree;
    std::unique_ptr<BookmarkCollection> fCollection;
};
