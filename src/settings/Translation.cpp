#include "settings/Translation.h"

#include "settings/DialogTranslations.h"
#include "settings/LanguageFile.h"
#include "settings/MainWindowTranslations.h"

#include <QAbstractItemModel>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace {

constexpr const char* kCaptionProperties[] = {"text", "title", "windowTitle"};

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
    auto* model = qobject_cast<QAbstractItemModel*>(target);
    if (!model)
        return false;
    if (entry.Target == TextTarget::Column)
        return model->setHeaderData(entry.Index, Qt::Horizontal, text);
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
    return Localized(QString::fromUtf8(Key)) + QString::fromUtf8(Suffix);
}

QStringList ApplyTranslations(QObject* form, std::span<const Translation> list, const TranslationHook& hook)
{
    QStringList failed;
    if (!form)
        return failed;
    for (const Translation& entry : list) {
        const QString name = QString::fromUtf8(entry.Object);
        QObject* target = name.isEmpty() ? form : form->findChild<QObject*>(name);
        const QString text = entry.Text();
        const bool done = target && ((hook && hook(target, entry, text)) || apply(target, entry, text));
        if (!done && !failed.contains(name))
            failed << name;
    }
    return failed;
}

std::span<const FormTranslations> AllFormTranslations()
{
    static const FormTranslations forms[] = {
        {"TfMain", MainWindowTranslations()},
        {"TfOptions", OptionsTranslations()},
        {"TfStatisticInfo", StatisticInfoTranslations()},
        {"TfEditThumbnail", EditThumbnailTranslations()},
        {"TfFindPortableBrowser", FindPortableBrowserTranslations()},
        {"TformPassword", PasswordTranslations()},
        {"TfAbout", AboutTranslations()},
    };
    return forms;
}

std::span<const Translation> formTranslations(const QString& formClass)
{
    for (const FormTranslations& form : AllFormTranslations())
        if (formClass == QLatin1String(form.FormClass))
            return form.Items;
    return {};
}

QStringList ChangeLanguage(QObject* form, const TranslationHook& hook, const QString& formClass)
{
    if (!form)
        return {};
    QString cls = formClass;
    if (cls.isEmpty()) {
        // Windows name their translation list by the "FormName" class info, which keeps
        // the form's name of the language files whatever the C++ class is called.
        const QMetaObject* meta = form->metaObject();
        const int info = meta->indexOfClassInfo("FormName");
        if (info < 0)
            return {};
        cls = QString::fromLatin1(meta->classInfo(info).value());
    }
    return ApplyTranslations(form, formTranslations(cls), hook);
}

std::span<const ProducedText> ProducedTexts()
{
    return kProduced;
}
