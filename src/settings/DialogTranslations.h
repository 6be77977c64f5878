#pragma once

#include "settings/Translation.h"

// The translation lists of the six dialogs.
std::span<const Translation> OptionsTranslations();             // OptionsDialog
std::span<const Translation> StatisticInfoTranslations();       // StatisticsWindow
std::span<const Translation> EditThumbnailTranslations();       // ThumbnailEditor
std::span<const Translation> FindPortableBrowserTranslations(); // PortableBrowserDialog
std::span<const Translation> PasswordTranslations();            // PasswordDialog
std::span<const Translation> AboutTranslations();               // TfAbout
