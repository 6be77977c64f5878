/*
 * Puts translated texts on the controls of a form, driven by a list of entries. ApplyTranslations
 * finds the control for each entry, offers it to the window's hook first and otherwise lets apply
 * choose between a property and an item model by the entry's target. Each step reports success as
 * a bool, and the names of entries that no step could handle are collected for the caller. The
 * table at the end lists texts that are looked up elsewhere, outside such lists.
 */
#include "settings/Translation.h"

#include "settings/LanguageFile.h"

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace {

// The order matters, because every QWidget has a windowTitle: a push button must be caught by
// "text" and a group box by "title" before that.
constexpr const char* kCaptionProperties[] = {"text", "title", "windowTitle"};

// Asked before setProperty, which would otherwise add an unknown name to the object as a dynamic
// property and return false.
bool hasProperty(const QObject* object, const char* name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

bool setCaption(QObject* target, const QString& text)
{
    for (const char* property : kCaptionProperties)
        if (hasProperty(target, property))
            return target->setProperty(property, text);
    return false;
}

bool setThroughModel(QObject* target, const Translation& entry, const QString& text)
{
    // The cast gives null for an object that is not a model, for instance a view, and the entry
    // then counts as not applied unless the hook has handled it.
    auto* model = qobject_cast<QAbstractItemModel*>(target);
    if (!model)
        return false;
    if (entry.Target == TextTarget::Column)
        return model->setHeaderData(entry.Index, Qt::Horizontal, text);
    // Only top-level rows can be reached, in their first column. A row that does not exist gives
    // an invalid index and so a failure.
    const QModelIndex node = model->index(entry.Index, 0);
    return node.isValid() && model->setData(node, text);
}

bool apply(QObject* target, const Translation& entry, const QString& text)
{
    switch (entry.Target) {
    case TextTarget::Caption:
        return setCaption(target, text);
    case TextTarget::Hint:
        return hasProperty(target, "toolTip") && target->setProperty("toolTip", text);
    case TextTarget::Column:
    case TextTarget::Node:
        return setThroughModel(target, entry, text);
    }
    // Reached only with a value outside the enumeration, since each enumerator returns in the
    // switch.
    return false;
}

// clang-format off
constexpr ProducedText kProduced[] = {
    {"Bookmarks", ""},
    {"Favorites", ""}, {"Monitoring", ""}, {"Clipboard", ""}, {"Reports", ""},
    {"Most visited", ""}, {"Dead links", ""}, {"Search result", ""}, {"Trash", ""},
    {"Do you want to save the changes", "?"},
    {"New password", ":"}, {"Confirm new password", ":"},
    {"Enter password", ""},
    {"Please wait", "..."},
    {"You want to set paths for portable browsers and bookmarks", "?"},
    {"Get webpage info", ""},
    {"New Bookmark", ""}, {"New Folder", ""},
    {"Delete selected bookmarks", "?"},
    {"This folder cannot be deleted", ""},
    {"Duplicates", ""}, {"Failed to get screenshots", ""}, {"Failed to get page titles", ""},
    {"Failed to get page keywords", ""}, {"Failed to get page description", ""},
    {"Failed to get favicons", ""}, {"Unsuccessful checked links", ""}, {"Domains", ""},
    {"Categories", ""},
    {"New tag", ""}, {"New category", ""},
    {"Please choose bookmarks to remove", ""},
    {"The picture could not be added", ""},
    {"Are you sure you want to delete", "?"},
    {"Installed", ""}, {"Portable", ""},
    {"Please choose directory", ""},
    {"Browser not found!", ""},
    {"The thumbnail could not be saved", ""},
};
// clang-format on

} // namespace

QString Translation::Text() const
{
    // Only the key is looked up; the suffix is added afterwards, so "New password" serves with and
    // without its colon.
    return Localized(QString::fromUtf8(Key)) + QString::fromUtf8(Suffix);
}

QStringList ApplyTranslations(QObject* form, std::span<const Translation> list, const TranslationHook& hook)
{
    QStringList failed;
    if (!form)
        return failed;
    for (const Translation& entry : list) {
        const QString name = QString::fromUtf8(entry.Object);
        // findChild searches the descendants but not the form itself, hence the separate case for
        // the empty name.
        QObject* target = name.isEmpty() ? form : form->findChild<QObject*>(name);
        const QString text = entry.Text();
        // A control that was not found reaches neither the hook nor apply. A hook that returns
        // false passes the entry on to apply.
        const bool done = target && ((hook && hook(target, entry, text)) || apply(target, entry, text));
        // A control with several failing entries is named once; a failure on the form itself shows
        // up as an empty name.
        if (!done && !failed.contains(name))
            failed << name;
    }
    return failed;
}

std::span<const ProducedText> ProducedTexts()
{
    // The span refers to a constant array with static lifetime, so callers may keep it.
    return kProduced;
}
