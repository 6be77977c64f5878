#pragma once

#include "settings/Translation.h"

// The translation lists of the six dialogs.
std::span<const TTranslation> OptionsTranslations();             // TfOptions
std::span<const TTranslation> StatisticInfoTranslations();       // TfStatisticInfo
std::span<const TTranslation> EditThumbnailTranslations();       // TfEditThumbnail
std::span<const TTranslation> FindPortableBrowserTranslations(); // TfFindPortableBrowser
std::span<const TTranslation> PasswordTranslations();            // TformPassword
std::span<const TTranslation> AboutTranslations();               // TfAbout
