#pragma once

#include "search/TagListRefresh.h"
#include "ui/Main/TagIcons.h"

#include <QObject>

class BookmarkCollection;
class BookmarkSearch;
class CommandActions;
class QAbstractItemView;
class QDockWidget;
class QListWidgetItem;
class QTabWidget;
class TagCategoryTree;
class TagListWidget;

// The tag panels of the window: the all-tags list and the tag image manager (the two pages
// of the tags dock), and the tag-category tree in a dock of its own, kept in
// "TagsCategory.data" beside the program. Double-clicking a tag asks for its search.
class TagPanels : public QObject
{
    Q_OBJECT
public:
    // `pages` is the tags dock's tab widget: page 0 the image manager, page 1 all tags.
    // `domainList` is the result panel's domain list, which lends its domains' favicons.
    TagPanels(QDockWidget* tagsDock, QTabWidget* pages, QDockWidget* categoriesDock,
              const CommandActions& commands, const BookmarkCollection& collection, BookmarkSearch& search,
              const QAbstractItemView* domainList, QWidget* window);

    // "Tags": both lists rebuilt, the panel shown on its image manager.
    void ShowImageManager();
    // "All tags": the same on the all-tags page.
    void ShowAllTagsPage();
    // Re-lists the distinct tag words of the collection, with their pictures.
    void ShowAllTags();
    // Re-lists the pictures of the tag folder.
    void FindTagsImages();
    // Rebuilds the all-tags list once the current operation ends, while it can be seen.
    void RefreshWhenVisible();
    // Copies a chosen picture into the tag folder as <name>.ico.
    void AddImageTag();
    void DeleteImageTag();
    // Copies the favicon of `domain` into the tag folder as the picture of the tag named
    // like the domain; false (nothing changed) when there is none or the copy failed.
    bool AddDomainImage(const QString& domain);
    // Renames a tag picture; false (nothing changed) for a bad or taken name.
    bool RenameTagImage(const QString& from, const QString& to);
    // A new category (or tag) below the focused category of the tag-category tree.
    void AddTagCategory(bool category);
    void DeleteTagCategory();
    // "TagsCategory.data" beside the program.
    static QString TagsCategoryFile();
    bool LoadTagsCategories();
    bool SaveTagsCategories() const;

    TagListWidget* elvAllTags = nullptr;
    TagListWidget* elvTagsImages = nullptr;
    TagCategoryTree* vtTagsCategory = nullptr;
    // Gathers the rebuilds of the all-tags list: one per operation.
    TagListRefresh tagListRefresh;

Q_SIGNALS:
    // A tag was double-clicked in a list or in the tag-category tree.
    void tagSearchRequested(const QString& tag);

private:
    void TagImageRenamed(QListWidgetItem* item);

    QDockWidget* fTagsDock;
    QTabWidget* fPages;
    const BookmarkCollection& fCollection;
    BookmarkSearch& fSearch;
    QWidget* fWindow;
    TagIcons fTagIcons;
};
