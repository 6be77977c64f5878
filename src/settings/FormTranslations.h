#pragma once

#include "settings/Translation.h"

#include <QString>
#include <QStringList>

#include <span>

class QObject;

// The translation list of one form, by the form's class name.
struct FormTranslations
{
    const char* FormClass;
    std::span<const Translation> Items;
};

// The seven known forms by their form names: TfMain, TfOptions, TfStatisticInfo,
// TfEditThumbnail, TfFindPortableBrowser, TformPassword, TfAbout.
std::span<const FormTranslations> AllFormTranslations();
// The list of the form named `formClass`; empty for any other form.
std::span<const Translation> formTranslations(const QString& formClass);

// Translates `form` when its form name (the "FormName" class info of its class, or
// `formClass` when given) is one of the known forms; any other form is left as it is.
// Returns what ApplyTranslations returns.
QStringList ChangeLanguage(QObject* form, const TranslationHook& hook = {}, const QString& formClass = {});
