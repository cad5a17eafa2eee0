#pragma once
// The values single windows and dialogs keep in the settings store: read when
// they open, written when they close or are confirmed. A position of -1 means
// "centred". The score, places, energy and team windows keep their geometry
// under their own name + "_IDX", "_IDY", "_IDWidth", ... with defaults of
// their own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings_store.h"

namespace tw {

struct WindowValue {
  std::string_view name;
  std::int32_t fallback;
};

inline constexpr WindowValue kWindowValues[] = {
    {"SettingsLastTab", 0},
    {"DumpSys", 1},
    {"DumpUser", 1},
    {"DumpStored", 1},
    {"DumpPrint", 1},
    {"DumpErrors", 1},
    {"DumpStats", 1},
    {"DumpDelimited", 0},
    {"DumpMode", 0},
    {"MsgBoxPauseGame", 0},
    {"ErrorPauseGame", 1},
    {"InfoConfirm", 1},
    {"ErrorX", -1},
    {"ErrorY", -1},
    {"ErrorWidth", 395},
    {"ErrorHeight", 408},
    {"InspectorX", -1},
    {"InspectorY", -1},
    {"InspectorWidth", 392},
    {"InspectorHeight", 393},
    {"InspectorTab", 0},
    {"OverviewX", -1},
    {"OverviewY", -1},
    {"OverviewWidth", 186},
    {"OverviewHeight", 242},
};

// The default of one of the values above; nothing for another name.
std::optional<std::int32_t> WindowValueDefault(std::string_view name);

// Reads one of the values above (signed) with its default; DumpMode other than
// 0 or 1 reads as 0. Any other name reads with `fallback`.
std::int32_t ReadWindowValue(SettingsStore& store, std::string_view name, std::int32_t fallback = 0);
void WriteWindowValue(SettingsStore& store, std::string_view name, std::int32_t value);

// The dump file's default: data folder + dump.txt.
std::string DefaultDumpFile(const std::filesystem::path& dataFolder);

}  // namespace tw
