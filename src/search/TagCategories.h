#pragma once

#include <QString>

#include <memory>
#include <vector>

// The user's tree of tag categories: categories hold categories and tags. The root is the
// tree's own (it is never written); its name is the caller's caption.
class TagCategories
{
public:
    struct TNode
    {
        QString Name;
        bool Category = false;
        TNode* Parent = nullptr;
        std::vector<std::unique_ptr<TNode>> Children;

        TNode* Add(const QString& name, bool category);
    };

    explicit TagCategories(const QString& rootName = QString());

    TNode& Root() { return *fRoot; }
    const TNode& Root() const { return *fRoot; }
    void Clear();

    // Reads "TagsCategory.data" into the tree, which is cleared first. A missing file gives
    // the root alone; what was read before a damaged part stays. A "-" never leaves the root.
    // False when the file exists but cannot be read.
    bool Load(const QString& fileName);
    // Replaces the file (through a temporary file and a rename) with the root's children,
    // depth first: UTF-8 with a byte-order mark, CR LF lines. False when that failed.
    bool Save(const QString& fileName) const;
    // The file's text and its reading, for the two above.
    QByteArray Export() const;
    void Import(const QString& text);

    // The tags below `node`, through its sub-categories, in tree order, each after a blank.
    static QString TagsBelow(const TNode& node);

private:
    std::unique_ptr<TNode> fRoot;
};
