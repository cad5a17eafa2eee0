/*
 * Runs the two Tools sheets modally. The settings sheet is built from the stored colour map and
 * the current settings. Its page is stored whatever the outcome, and only a confirmed sheet's
 * values reach TakeOverSheetSettings.
 */
#include "ui/settings_commands.h"

#include "app/colour_map_settings.h"
#include "app/settings_store.h"
#include "ui/message_box.h"
#include "ui/settings_sheet.h"
#include "ui/style_manager_sheet.h"

namespace tw {

std::optional<SettingsEffects> RunSettingsSheet(QWidget* parent, AppSettings& settings, SettingsStore& store,
                                                SoundBank* sound, const std::filesystem::path& dataFolder) {
  NamedColourMap colours;
  ReadColourMap(store, colours);
  // The callback passes each newly picked colour to StoreCustomColour at once, while the sheet is
  // still open, whether or not the sheet is later confirmed.
  SettingsSheet sheet(settings, static_cast<int>(store.ReadDword(kSettingsLastTab, 0)),
                      {.colours = colours,
                       .sound = sound,
                       .tilesFolder = dataFolder / "tiles",
                       .customColourAdded = [&](std::uint32_t colour) { StoreCustomColour(store, colours, colour); }},
                      parent);
  // The match stands still while the sheet is open.
  ModalScope modal;
  const bool confirmed = sheet.exec() == QDialog::Accepted;
  store.WriteDword(kSettingsLastTab, static_cast<std::uint32_t>(sheet.Page()));
  if (!confirmed) return std::nullopt;
  return TakeOverSheetSettings(settings, sheet.Values(), dataFolder);
}

void RunStyleManager(QWidget* parent) {
  StyleManagerSheet sheet(StyleManager::DefaultFolder(), parent);
  ModalScope modal;
  sheet.exec();
}

}  // namespace tw
