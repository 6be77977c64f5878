#include "ui/Main/MainWindow.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "search/TagCategories.h"
#include "search/TagFileName.h"
#include "settings/LanguageFile.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/TagCategoryTree.h"
#include "ui/Main/TagListWidget.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace
{

const QString kIco = QStringLiteral(".ico");

// A tag picture's name: a single tag word that is a bare file name.
bool IsTagImageName(const QString& name)
{
    return IsTagFileName(name) && !name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char(','));
}

QString TagImageFile(const QString& name)
{
    return TagFolder + name + kIco;
}

// Writes the picture of tag `name` through a file beside it, so that a failure keeps the
// old picture.
bool WriteTagImage(const QString& name, const std::function<bool(const QString& part)>& write)
{
    const QString target = TagImageFile(name);
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    bool written = write(part);
    if (written) {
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

QAction* AddButton(QToolBar* toolbar, QAction* action)
{
    toolbar->addAction(action);
    return action;
}

// Enter in a search box runs its action.
void RunOnEnter(QLineEdit* edit, QAction* action)
{
    QObject::connect(edit, &QLineEdit::returnPressed, action, &QAction::trigger);
}

} // namespace

void MainWindow::WireTagCommands()
{
    CreateTagPages();
    tagListRefresh.OnRebuild = [this]() { ShowAllTags(); };
    // Recounts and tag edits rebuild the list only while somebody can see it.
    const auto requestWhenVisible = [this]() {
        if (dpTags->isVisibleTo(this))
            tagListRefresh.Request();
    };
    OnTotalLinksCounted = requestWhenVisible;
    oPinvault->Store()->OnTagsChanged = requestWhenVisible;
    connect(this, &QObject::destroyed, []() { OnTotalLinksCounted = nullptr; });

    const auto wire = [this](Command id, auto handler) {
        connect(action(id), &QAction::triggered, this, handler);
    };
    wire(Command::FindTag, [this]() { aFindTagExecute(); });
    wire(Command::FindDomain, [this]() { aFindDomainExecute(); });
    wire(Command::FindSelectedTag, [this]() { btFindSelectedTagClick(); });
    wire(Command::FindSelectedDomain, [this]() { btFindSelectedDomainClick(); });
    wire(Command::AllTags, [this]() { aAllTagsExecute(); });
    wire(Command::AllDomains, [this]() { btAllDomainsClick(); });
    // The search bars' buttons do what the Search menu's items of the same names do.
    wire(Command::FindSelectedTagButton, [this]() { btFindSelectedTagClick(); });
    wire(Command::FindSelectedDomainButton, [this]() { btFindSelectedDomainClick(); });
    wire(Command::AllDomainsButton, [this]() { btAllDomainsClick(); });
    wire(Command::TagManager, [this]() { aTagManagerExecute(); });
    wire(Command::TagCategories, [this]() { dpTagsCategory->show(); });
    RunOnEnter(edTagSearch, action(Command::FindTag));
    RunOnEnter(edDomainSearch, action(Command::FindDomain));
    connect(edTagSearch, &QLineEdit::textChanged, this, [this]() { UpdateTagActions(); });
    connect(edDomainSearch, &QLineEdit::textChanged, this, [this]() { UpdateTagActions(); });
    connect(dpTags, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            tagListRefresh.Request();
    });
    connect(this, &MainWindow::closed, this, [this]() { SaveTagsCategories(); });
    LoadTagsCategories();
}

void MainWindow::CreateTagPages()
{
    elvAllTags = new TagListWidget(tsTags);
    elvAllTags->setObjectName(QStringLiteral("elvAllTags"));
    PageWith(tsTags->widget(1), nullptr, elvAllTags);

    auto* imageBar = new QToolBar(tsTags->widget(0));
    elvTagsImages = new TagListWidget(tsTags);
    elvTagsImages->setObjectName(QStringLiteral("elvTagsImages"));
    elvTagsImages->CarriesImage = true;
    elvTagsImages->setSortingEnabled(true);
    elvTagsImages->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(AddButton(imageBar, action(Command::AddImageTag)), &QAction::triggered, this,
            [this]() { btAddImageTagClick(); });
    connect(AddButton(imageBar, action(Command::DeleteImageTag)), &QAction::triggered, this,
            [this]() { btDeleteImageTagClick(); });
    connect(elvTagsImages, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { elvTagsImagesItemChanged(item); });
    PageWith(tsTags->widget(0), imageBar, elvTagsImages);
    // The domain list lends its domains' favicons to the tags named like them.
    elvTagsImages->ForeignDrop = [this](const QObject* source, bool drop) {
        if (source != elvDomains)
            return false;
        if (drop)
            for (const QModelIndex& index : elvDomains->selectionModel()->selectedRows())
                AddDomainImage(index.data().toString());
        return true;
    };

    for (TagListWidget* list : {elvAllTags, elvTagsImages})
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { FindByType(TagListWidget::ItemTag(item), tTag); });

    auto* categoryPage = new QWidget(dpTagsCategory);
    auto* categoryBar = new QToolBar(categoryPage);
    vtTagsCategory = new TagCategoryTree(categoryPage);
    vtTagsCategory->setObjectName(QStringLiteral("vtTagsCategory"));
    connect(AddButton(categoryBar, action(Command::AddTagCategory)), &QAction::triggered, this,
            [this]() { btAddTagCategoryClick(true); });
    connect(AddButton(categoryBar, action(Command::AddTag)), &QAction::triggered, this,
            [this]() { btAddTagCategoryClick(false); });
    QAction* remove = AddButton(categoryBar, action(Command::DeleteTagCategory));
    // Delete works in the tag-category tree only, never in the rest of the window.
    removeAction(remove);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vtTagsCategory->addAction(remove);
    connect(remove, &QAction::triggered, this, [this]() { btDeleteTagCategoryClick(); });
    connect(vtTagsCategory, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent() && !TagCategoryTree::IsCategory(item))
            FindByType(item->text(0).trimmed(), tTag);
    });
    QWidget* old = dpTagsCategory->widget();
    dpTagsCategory->setWidget(PageWith(categoryPage, categoryBar, vtTagsCategory));
    delete old;
}

void MainWindow::UpdateTagActions()
{
    if (!elvAllTags)
        return;
    action(Command::FindTag)->setEnabled(!edTagSearch->text().trimmed().isEmpty());
    action(Command::FindDomain)->setEnabled(!edDomainSearch->text().trimmed().isEmpty());
}

void MainWindow::ShowAllTags()
{
    elvAllTags->setUpdatesEnabled(false);
    elvAllTags->clear();
    fTagIcons.Refresh();
    if (oPinvault && oPinvault->RootNode())
        for (const QString& tag : Search()->TagList(oPinvault->RootNode()))
            elvAllTags->AddTag(tag, fTagIcons.Icon(tag));
    elvAllTags->setUpdatesEnabled(true);
}

void MainWindow::FindTagsImages()
{
    const QSignalBlocker quiet(elvTagsImages);
    elvTagsImages->clear();
    fTagIcons.Refresh();
    const QFileInfoList files =
        QDir(TagFolder).entryInfoList({QStringLiteral("*.ico")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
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

void MainWindow::FindByType(const QString& text, TypeSearch kind)
{
    Search()->FindSpecificText(text, kind);
    SelectSearchResultNode();
}

void MainWindow::aFindTagExecute()
{
    tbSearchTag->show();
    edTagSearch->setFocus();
    if (!edTagSearch->text().trimmed().isEmpty())
        FindByType(edTagSearch->text(), tTag);
}

void MainWindow::aFindDomainExecute()
{
    tbSearchDomain->show();
    edDomainSearch->setFocus();
    // FindSpecificText reduces the text to its domain.
    if (!edDomainSearch->text().trimmed().isEmpty())
        FindByType(edDomainSearch->text(), tDomain);
}

void MainWindow::btFindSelectedTagClick()
{
    const BookmarkRecord* record = NodeRecord(FocusedNodeOf(LastUsedTree));
    if (record && !record->Folder() && !record->Tag().trimmed().isEmpty())
        FindByType(record->Tag(), tTag);
    else
        SelectSearchResultNode();
}

void MainWindow::btFindSelectedDomainClick()
{
    const BookmarkRecord* record = NodeRecord(FocusedNodeOf(LastUsedTree));
    if (record && !record->Folder() && !record->Link().trimmed().isEmpty())
        FindByType(DomainAddress(record->Link()), tDomain);
}

void MainWindow::aTagManagerExecute()
{
    FindTagsImages();
    ShowAllTags();
    dpTags->show();
    tsTags->setCurrentIndex(0);
}

void MainWindow::aAllTagsExecute()
{
    aTagManagerExecute();
    tsTags->setCurrentIndex(1);
}

void MainWindow::btAllDomainsClick()
{
    if (oPinvault && oPinvault->RootNode())
        ShowDomains(Search()->DomainList(oPinvault->RootNode()));
}

void MainWindow::btAddImageTagClick()
{
    const QString source = Prompt()->GetOpenFileName(Localized(QStringLiteral("Add image")),
                                                      QStringLiteral("Images (*.ico *.png *.bmp *.jpg *.gif)"));
    if (source.isEmpty())
        return;
    const QString name = QFileInfo(source).completeBaseName().remove(QLatin1Char(' '));
    if (!IsTagImageName(name)) {
        Prompt()->ShowError(Localized(QStringLiteral("The picture could not be added")));
        return;
    }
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

void MainWindow::btDeleteImageTagClick()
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

bool MainWindow::AddDomainImage(const QString& domain)
{
    const QString name = domain.trimmed();
    const QString source = FaviconFolder + name + kIco;
    if (!IsTagImageName(name) || !QFileInfo(source).isFile() ||
        !WriteTagImage(name, [&source](const QString& part) { return QFile::copy(source, part); }))
        return false;
    FindTagsImages();
    return true;
}

bool MainWindow::RenameTagImage(const QString& from, const QString& to)
{
    if (!IsTagImageName(from) || !IsTagImageName(to) || from == to)
        return false;
    const QString target = TagImageFile(to);
    // QFile::rename never replaces: a taken name fails, and so does the case-only rename
    // onto the same file of a case-blind file system; the exists() check covers the rest.
    if (QFileInfo::exists(target) || !QFile::rename(TagImageFile(from), target))
        return false;
    fTagIcons.Refresh();
    return true;
}

void MainWindow::elvTagsImagesItemChanged(QListWidgetItem* item)
{
    const QString from = TagListWidget::ItemTag(item);
    const QString to = item->text().trimmed();
    if (from.isEmpty() || from == item->text())
        return;
    const QSignalBlocker quiet(elvTagsImages);
    if (!RenameTagImage(from, to)) {
        item->setText(from);
        return;
    }
    item->setText(to);
    item->setData(Qt::UserRole, to);
    tagListRefresh.Request();
}

void MainWindow::btAddTagCategoryClick(bool category)
{
    QTreeWidgetItem* focused = vtTagsCategory->currentItem();
    QTreeWidgetItem* parent = vtTagsCategory->RootItem();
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

void MainWindow::btDeleteTagCategoryClick()
{
    // The root is recreated at every load: it stays.
    const QList<QTreeWidgetItem*> selected = vtTagsCategory->selectedItems();
    QList<QTreeWidgetItem*> doomed;
    for (QTreeWidgetItem* item : selected) {
        bool insideDoomed = false;
        for (QTreeWidgetItem* up = item->parent(); up && !insideDoomed; up = up->parent())
            insideDoomed = selected.contains(up);
        if (item->parent() && !insideDoomed)
            doomed << item;
    }
    qDeleteAll(doomed);
}

QString MainWindow::TagsCategoryFile()
{
    return ProgramDirectory + QStringLiteral("TagsCategory.data");
}

bool MainWindow::LoadTagsCategories()
{
    TagCategories categories(Localized(QStringLiteral("Categories")));
    const bool read = categories.Load(TagsCategoryFile());
    vtTagsCategory->Assign(categories);
    return read;
}

bool MainWindow::SaveTagsCategories() const
{
    TagCategories categories(Localized(QStringLiteral("Categories")));
    vtTagsCategory->AssignTo(categories);
    return categories.Save(TagsCategoryFile());
}

bool MainWindow::TagDropOnList(const QMimeData* data, int targetRow, bool ctrl)
{
    const QStringList tags = TagListWidget::TagsOf(data);
    if (tags.isEmpty() || !oPinvault)
        return false;
    if (targetRow < 0)
        return true;
    if (!bookmarkList->Node(targetRow))
        return false;
    QList<TreeNode*> targets;
    if (ctrl)
        for (int index : bookmarkList->SelectedIndexes())
            targets << bookmarkList->Node(index);
    else
        targets << bookmarkList->Node(targetRow);
    const QString added = QLatin1Char(' ') + tags.join(QLatin1Char(' '));
    TreeNode* focused = bookmarkList->Node(bookmarkList->FocusedIndex());
    {
        TagListBatch batch(tagListRefresh);
        for (TreeNode* node : targets) {
            const BookmarkRecord* record = NodeRecord(node);
            if (!record || !record->Editable())
                continue;
            if (oPinvault->Store()->EditStringOfBookmark(record->Tag() + added, categoryTree,
                                                         BookProperties::bpTag, node))
                UpdateNodeInViews(node);
        }
    }
    if (targets.contains(focused))
        UpdateDataFromEditWindow();
    return true;
}
