#pragma once
// The two commands of the Tools menu that edit what is stored: the settings
// sheet and the style manager sheet.

#include <filesystem>
#include <optional>

#include "app/sheet_settings.h"

class QWidget;

namespace tw {

class SettingsStore;
class SoundBank;

inline constexpr std::string_view kSettingsLastTab = "SettingsLastTab";

// Opens the settings sheet on the page last used (SettingsLastTab, written
// again however the sheet closes). Confirmed: the sheet's values are taken
// over into `settings` and what that changed is returned for the caller to
// act on; cancelled: nothing changes and nothing is returned.
std::optional<SettingsEffects> RunSettingsSheet(QWidget* parent, AppSettings& settings, SettingsStore& store,
                                                SoundBank* sound, const std::filesystem::path& dataFolder);

// Opens the style manager sheet on the styles folder; "&Save" saves the styles.
void RunStyleManager(QWidget* parent);

}  // namespace tw
