/*
 * Copies the settings sheet's edited values into the live AppSettings in one step and reports
 * which changes need follow-up work. A table of pointers to int members drives the plain copies,
 * so a new plain sheet value only needs adding to kSheetInts. Texts, colours and log paths are
 * copied one by one, and the animation mode and its saved companions are set last, from values the
 * loop has already copied.
 */
#include "app/sheet_settings.h"

namespace tw {
namespace {

// The plain values of the sheet's pages, copied as they are.
constexpr int AppSettings::*kSheetInts[] = {
    &AppSettings::SimSpeed,          &AppSettings::LowPriority,         &AppSettings::PauseMatch,
    &AppSettings::PauseGame,         &AppSettings::LoadMode,            &AppSettings::EnergyBar,
    &AppSettings::SelectionBox,      &AppSettings::ShowBorders,         &AppSettings::Resolution,
    &AppSettings::SndEffects,        &AppSettings::SndVolume,           &AppSettings::BackgroundEnabled,
    &AppSettings::BackgroundPosition, &AppSettings::CompleteScore,      &AppSettings::AbortScore,
    &AppSettings::MsgBoxDisplay,     &AppSettings::ErrorMode,           &AppSettings::AlwaysKill,
    &AppSettings::SavePromt,         &AppSettings::HoverScroll,         &AppSettings::QuitAfterMatch,
    &AppSettings::ScrLogMatchComplete, &AppSettings::ScrLogMatchAborted, &AppSettings::ScrLogAppend,
    &AppSettings::StatsLogGames,     &AppSettings::StatsLogMatch,       &AppSettings::StatsLogAppend,
};

}  // namespace

SettingsEffects TakeOverSheetSettings(AppSettings& settings, const AppSettings& edited,
                                      const std::filesystem::path& dataFolder) {
  SettingsEffects effects;
  // Compares on/off only: a change of SndEffects from 1 to 2 does not count as switched.
  effects.soundSwitched = (settings.SndEffects != 0) != (edited.SndEffects != 0);
  effects.graphicSizeChanged = settings.Resolution != edited.Resolution;

  const int animationBefore = settings.Animation;
  for (int AppSettings::*field : kSheetInts) settings.*field = edited.*field;
  settings.BackgroundColor = edited.BackgroundColor;
  settings.BackgroundMask = edited.BackgroundMask;
  settings.BackgroundFile = edited.BackgroundFile;
  settings.CustomColors = edited.CustomColors;
  settings.ScrLogFile = edited.ScrLogFile.empty() ? DefaultScoreLogFile(dataFolder) : edited.ScrLogFile;
  settings.StatsLogFile = edited.StatsLogFile.empty() ? DefaultStatsLogFile(dataFolder) : edited.StatsLogFile;

  if (edited.Animation != 0) {
    // Confirming the sheet does not change a plain animation into a smooth one.
    settings.Animation = animationBefore != 0 ? animationBefore : 2;
    // A mode of 1 stays 1 and a mode of 0 becomes 2. These copies come after the loop, so they
    // hold the sheet's new speed and sound state.
    settings.AnimationSaved = settings.Animation;
    settings.SimSpeedSaved = settings.SimSpeed;
    settings.SndEffectsSaved = settings.SndEffects;
  } else {
    settings.Animation = 0;
    settings.SndEffectsSaved = edited.SndEffectsSaved;
  }
  return effects;
}

}  // namespace tw
