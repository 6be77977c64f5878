/*
 * Finds the translation list of a window by its form name and applies it. ChangeLanguage settles
 * the name, formTranslations looks it up in the fixed table, and ApplyTranslations does the work
 * with the caller's hook.
 */
#include "settings/FormTranslations.h"

#include "settings/DialogTranslations.h"
#include "settings/MainWindowTranslations.h"

#include <QMetaClassInfo>
#include <QMetaObject>
#include <QObject>

std::span<const FormTranslations> AllFormTranslations()
{
    // Built at the first call and kept, so the returned span stays valid.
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
    // The match is exact, letter case included.
    for (const FormTranslations& form : AllFormTranslations())
        if (formClass == QLatin1String(form.FormClass))
            return form.Items;
    // An empty list leaves ApplyTranslations no entries to apply.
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
        // The lookup also covers base classes, so a class derived from a named form uses that
        // form's list unless it declares its own name.
        const int info = meta->indexOfClassInfo("FormName");
        if (info < 0)
            return {};
        cls = QString::fromLatin1(meta->classInfo(info).value());
    }
    return ApplyTranslations(form, formTranslations(cls), hook);
}
