/*
 * Runs the tag side of the main window: a dock with two pages, tag pictures on page 0 and all tags
 * on page 1, and a second dock with the category tree. The constructor builds the views and
 * connects the commands to the methods below. Tag pictures are files in TagFolder; a method that
 * changes one touches the file first and then refreshes the shared fTagIcons cache. Categories
 * live in the tree between LoadTagsCategories and SaveTagsCategories. A double click on a tag in
 * one of the views emits tagSearchRequested.
 */
#include "ui/Main/TagPanels.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "search/BookmarkSearch.h"
#include "search/TagCategories.h"
#include "search/TagFileName.h"
#include "settings/LanguageFile.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/TagCategoryTree.h"
#include "ui/Main/TagListWidget.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kIco = QStringLiteral(".ico");

// A tag picture's name: a single tag word that is a bare file name.
bool IsTagImageName(const QString& name)
{
    // TagIcons::FirstWord splits tags at these two characters, so a picture named "red fox" could
    // not be found by a tag's first word.
    return IsTagFileName(name) && !name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char(','));
}

QString TagImageFile(const QString& name)
{
    // Joined without a separator, so TagFolder has to end with one.
    return TagFolder + name + kIco;
}

// Writes the picture of tag `name` through a file beside it, so that a failure keeps the
// old picture.
bool WriteTagImage(const QString& name, const std::function<bool(const QString& part)>& write)
{
    const QString target = TagImageFile(name);
    const QString part = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a part file left by an earlier run would make the copy
    // fail. The name ends in ".ico.part", which the "*.ico" listings pass over.
    QFile::remove(part);
    bool written = write(part);
    if (written) {
        // QFile::rename does not replace a file either, so the old picture has to go first, and it
        // goes only once the new one is reported as written.
        QFile::remove(target);
        written = QFile::rename(part, target);
    }
    QFile::remove(part);
    return written;
}

QWidget* PageWith(QWidget* page, QToolBar* toolbar, QWidget* view)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (toolbar)
        layout->addWidget(toolbar);
    layout->addWidget(view);
    return page;
}

} // namespace

// The tab widget must already hold its two pages, without layouts, since PageWith gives them
// theirs. The categories are loaded last, when the tree exists to receive them.
TagPanels::TagPanels(QDockWidget* tagsDock, QTabWidget* pages, QDockWidget* categoriesDock,
                     const CommandActions& commands, const BookmarkCollection& collection, BookmarkSearch& search,
                     const QAbstractItemView* domainList, QWidget* window)
    : QObject(window), fTagsDock(tagsDock), fPages(pages), fCollection(collection), fSearch(search),
      fWindow(window)
{
    elvAllTags = new TagListWidget(pages);
    elvAllTags->setObjectName(QStringLiteral("elvAllTags"));
    PageWith(pages->widget(1), nullptr, elvAllTags);

    auto* imageBar = new QToolBar(pages->widget(0));
    elvTagsImages = new TagListWidget(pages);
    elvTagsImages->setObjectName(QStringLiteral("elvTagsImages"));
    elvTagsImages->CarriesImage = true;
    elvTagsImages->setSortingEnabled(true);
    elvTagsImages->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    imageBar->addAction(commands[Command::AddImageTag]);
    imageBar->addAction(commands[Command::DeleteImageTag]);
    connect(commands[Command::AddImageTag], &QAction::triggered, this, &TagPanels::AddImageTag);
    connect(commands[Command::DeleteImageTag], &QAction::triggered, this, &TagPanels::DeleteImageTag);
    connect(elvTagsImages, &QListWidget::itemChanged, this, &TagPanels::TagImageRenamed);
    PageWith(pages->widget(0), imageBar, elvTagsImages);
    // The domain list lends its domains' favicons to the tags named like them.
    elvTagsImages->ForeignDrop = [this, domainList](const QObject* source, bool drop) {
        // This is asked repeatedly while the drag moves, so pictures are copied only when drop is
        // true. A domain without a favicon is passed over silently, since the result of
        // AddDomainImage is not used.
        if (source != domainList)
            return false;
        if (drop)
            for (const QModelIndex& index : domainList->selectionModel()->selectedRows())
                AddDomainImage(index.data().toString());
        return true;
    };
    for (TagListWidget* list : {elvAllTags, elvTagsImages})
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { Q_EMIT tagSearchRequested(TagListWidget::ItemTag(item)); });

    auto* categoryPage = new QWidget(categoriesDock);
    auto* categoryBar = new QToolBar(categoryPage);
    vtTagsCategory = new TagCategoryTree(categoryPage);
    vtTagsCategory->setObjectName(QStringLiteral("vtTagsCategory"));
    categoryBar->addAction(commands[Command::AddTagCategory]);
    categoryBar->addAction(commands[Command::AddTag]);
    QAction* remove = commands[Command::DeleteTagCategory];
    categoryBar->addAction(remove);
    connect(commands[Command::AddTagCategory], &QAction::triggered, this, [this]() { AddTagCategory(true); });
    connect(commands[Command::AddTag], &QAction::triggered, this, [this]() { AddTagCategory(false); });
    // Delete works in the tag-category tree only, never in the rest of the window.
    window->removeAction(remove);
    remove->setShortcut(QKeySequence::Delete);
    // This context covers the widgets the action is added to and their children. The window
    // contains everything, so had it kept the action, Delete would fire here while the focus is in
    // some other view.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vtTagsCategory->addAction(remove);
    connect(remove, &QAction::triggered, this, &TagPanels::DeleteTagCategory);
    connect(vtTagsCategory, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent() && !TagCategoryTree::IsCategory(item))
            Q_EMIT tagSearchRequested(item->text(0).trimmed());
    });
    // QDockWidget::setWidget does not delete the widget it replaces, so the old one is remembered
    // and deleted once the new page is in place; deleting null does nothing.
    QWidget* old = categoriesDock->widget();
    categoriesDock->setWidget(PageWith(categoryPage, categoryBar, vtTagsCategory));
    delete old;

    tagListRefresh.OnRebuild = [this]() { ShowAllTags(); };
    // Catches up on what RefreshWhenVisible left out while the dock was hidden.
    connect(tagsDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            tagListRefresh.Request();
    });
    connect(commands[Command::TagManager], &QAction::triggered, this, &TagPanels::ShowImageManager);
    connect(commands[Command::AllTags], &QAction::triggered, this, &TagPanels::ShowAllTagsPage);
    connect(commands[Command::TagCategories], &QAction::triggered, this, [categoriesDock]() { categoriesDock->show(); });
    LoadTagsCategories();
}

// Visibility is judged relative to the window, so a dock that is open in a hidden window still
// counts as visible.
void TagPanels::RefreshWhenVisible()
{
    // Recounts and tag edits rebuild the list only while somebody can see it.
    if (fTagsDock->isVisibleTo(fWindow))
        tagListRefresh.Request();
}

// The icon cache is refreshed first because TagIcons looks at the folder no more than once a
// second and could miss a picture changed just before. Without a root node the list stays empty.
void TagPanels::ShowAllTags()
{
    elvAllTags->setUpdatesEnabled(false);
    elvAllTags->clear();
    fTagIcons.Refresh();
    if (TreeNode* root = fCollection.RootNode())
        for (const QString& tag : fSearch.TagList(root))
            elvAllTags->AddTag(tag, fTagIcons.Icon(tag));
    elvAllTags->setUpdatesEnabled(true);
}

void TagPanels::FindTagsImages()
{
    // Filling the list sends itemChanged, which would run TagImageRenamed for rows that nobody
    // renamed.
    const QSignalBlocker quiet(elvTagsImages);
    elvTagsImages->clear();
    fTagIcons.Refresh();
    const QFileInfoList files =
        QDir(TagFolder).entryInfoList({QStringLiteral("*.ico")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        // Only the last suffix goes: "a.b.ico" is the picture of the tag "a.b".
        const QString name = file.completeBaseName();
        if (!IsTagImageName(name))
            continue;
        // TagIcons deletes a file that is no picture; such a file gets no item.
        const QIcon icon = fTagIcons.Icon(name);
        if (icon.isNull())
            continue;
        QListWidgetItem* item = elvTagsImages->AddTag(name, icon);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

void TagPanels::ShowImageManager()
{
    FindTagsImages();
    ShowAllTags();
    fTagsDock->show();
    fPages->setCurrentIndex(0);
}

void TagPanels::ShowAllTagsPage()
{
    ShowImageManager();
    fPages->setCurrentIndex(1);
}

void TagPanels::AddImageTag()
{
    const QString source = Prompt()->GetOpenFileName(Localized(QStringLiteral("Add image")),
                                                      QStringLiteral("Images (*.ico *.png *.bmp *.jpg *.gif)"));
    if (source.isEmpty())
        return;
    // The tag is named after the file: "my cat.v2.png" gives "mycat.v2". Blanks are removed but
    // commas are not, so "a,b.png" ends in the error below.
    const QString name = QFileInfo(source).completeBaseName().remove(QLatin1Char(' '));
    if (!IsTagImageName(name)) {
        Prompt()->ShowError(Localized(QStringLiteral("The picture could not be added")));
        return;
    }
    // An icon file is copied as it is, keeping all the sizes it holds. Another picture is
    // converted, with "ICO" named because the ending ".part" says nothing of the format.
    const bool isIcon = QFileInfo(source).suffix().compare(QStringLiteral("ico"), Qt::CaseInsensitive) == 0;
    const bool written = WriteTagImage(name, [&source, isIcon](const QString& part) {
        if (isIcon)
            return QFile::copy(source, part);
        const QImage image(source);
        return !image.isNull() && image.save(part, "ICO");
    });
    if (!written) {
        Prompt()->ShowError(Localized(QStringLiteral("The picture could not be added")));
        return;
    }
    FindTagsImages();
    ShowAllTags();
}

void TagPanels::DeleteImageTag()
{
    QListWidgetItem* focused = elvTagsImages->currentItem();
    const QString name = TagListWidget::ItemTag(focused);
    if (!IsTagImageName(name) || !Question(QStringLiteral("Do you want to delete selected tag?")))
        return;
    if (!QFile::remove(TagImageFile(name)))
        return;
    delete focused;
    qDeleteAll(elvTagsImages->selectedItems());
    fTagIcons.Refresh();
    tagListRefresh.Request();
}

// Makes the favicon of the domain the picture of the tag with the same name, replacing one that is
// there. The name is tested before the disk is touched, so a text that is no single bare file name
// gives false at once.
bool TagPanels::AddDomainImage(const QString& domain)
{
    const QString name = domain.trimmed();
    const QString source = FaviconFolder + name + kIco;
    if (!IsTagImageName(name) || !QFileInfo(source).isFile() ||
        !WriteTagImage(name, [&source](const QString& part) { return QFile::copy(source, part); }))
        return false;
    FindTagsImages();
    return true;
}

bool TagPanels::RenameTagImage(const QString& from, const QString& to)
{
    if (!IsTagImageName(from) || !IsTagImageName(to) || from == to)
        return false;
    const QString target = TagImageFile(to);
    // QFile::rename never replaces: a taken name fails, and so does the case-only rename
    // onto the same file of a case-blind file system; the exists() check covers the rest.
    if (QFileInfo::exists(target) || !QFile::rename(TagImageFile(from), target))
        return false;
    // The cache still knows the file by its old name and may keep that listing for up to a second.
    fTagIcons.Refresh();
    return true;
}

// The item holds both names: Qt::UserRole the one on disk, the caption the one just typed. Typing
// "cat " over "cat" trims to the same name, so RenameTagImage refuses it and the caption goes back
// to "cat".
void TagPanels::TagImageRenamed(QListWidgetItem* item)
{
    const QString from = TagListWidget::ItemTag(item);
    const QString to = item->text().trimmed();
    if (from.isEmpty() || from == item->text())
        return;
    // Both setText and setData send itemChanged, which would call this method again.
    const QSignalBlocker quiet(elvTagsImages);
    if (!RenameTagImage(from, to)) {
        item->setText(from);
        return;
    }
    item->setText(to);
    item->setData(Qt::UserRole, to);
    tagListRefresh.Request();
}

void TagPanels::AddTagCategory(bool category)
{
    QTreeWidgetItem* focused = vtTagsCategory->currentItem();
    QTreeWidgetItem* parent = vtTagsCategory->RootItem();
    // A new entry goes into the focused category or beside a focused tag; with nothing focused it
    // goes under the root.
    if (focused)
        parent = TagCategoryTree::IsCategory(focused) ? focused : focused->parent();
    if (!parent)
        return;
    QTreeWidgetItem* item = vtTagsCategory->AddNode(
        parent, Localized(category ? QStringLiteral("New category") : QStringLiteral("New tag")), category);
    parent->setExpanded(true);
    vtTagsCategory->clearSelection();
    vtTagsCategory->setCurrentItem(item);
    vtTagsCategory->editItem(item);
}

void TagPanels::DeleteTagCategory()
{
    // The root is recreated at every load: it stays.
    const QList<QTreeWidgetItem*> selected = vtTagsCategory->selectedItems();
    QList<QTreeWidgetItem*> doomed;
    for (QTreeWidgetItem* item : selected) {
        // Deleting an item deletes everything below it, so one that lies under another selected
        // item must not be listed too, or it would be deleted twice. With "Wild" and its "fox"
        // selected, only "Wild" is listed.
        bool insideDoomed = false;
        for (QTreeWidgetItem* up = item->parent(); up && !insideDoomed; up = up->parent())
            insideDoomed = selected.contains(up);
        if (item->parent() && !insideDoomed)
            doomed << item;
    }
    qDeleteAll(doomed);
}

QString TagPanels::TagsCategoryFile()
{
    return ProgramDirectory + QStringLiteral("TagsCategory.data");
}

bool TagPanels::LoadTagsCategories()
{
    TagCategories categories(Localized(QStringLiteral("Categories")));
    const bool read = categories.Load(TagsCategoryFile());
    // Done even when the read failed, so the tree still gets its top item, which AddTagCategory
    // needs as a parent.
    vtTagsCategory->Assign(categories);
    return read;
}

bool TagPanels::SaveTagsCategories() const
{
    TagCategories categories(Localized(QStringLiteral("Categories")));
    // The tree is where edits are kept; this object is only a passing copy of it, built for the
    // file.
    vtTagsCategory->AssignTo(categories);
    return categories.Save(TagsCategoryFile());
}
