/*
 * Lays the parsed command line over settings in a fixed order: a preset chosen by t or i rewrites
 * a block of settings, the table-driven options then overwrite single fields, the text and
 * remaining numeric options follow, and QuitAfterMatch and the range repairs are enforced last on
 * the combined result. Each single-field option is a table row that names the option index, the
 * settings field through a pointer to member, and how the typed number becomes the stored value,
 * so adding such an option means adding a row.
 */
#include "app/command_line_overlay.h"

namespace tw {

// Writes only the fields listed; the log file names and any other settings keep the values they
// had.
void ApplyTournamentPreset(AppSettings& s) {
  s.SimSpeed = 17;
  s.Animation = 0;
  s.Resolution = 1;
  s.ShowBorders = 0;
  s.EnergyBar = 0;
  s.SelectionBox = 0;
  s.SndEffects = 0;
  s.SndVolume = 127;
  s.LoadMode = 0;
  s.LowPriority = 1;
  s.ErrorMode = 1;
  s.AlwaysKill = 0;
  s.MsgBoxDisplay = 0;
  s.PauseGame = 0;
  s.PauseMatch = 0;
  s.SavePromt = 0;
  s.HoverScroll = 0;
  s.AbortScore = 0;
  s.CompleteScore = 0;
  s.ScrLogMatchComplete = 1;
  s.ScrLogMatchAborted = 0;
  s.ScrLogAppend = 1;
  s.HelpCards = 0;
  s.QuitAfterMatch = 1;
  s.StatsLogMatch = 1;
  s.StatsLogGames = 0;
  s.StatsLogAppend = 1;
}

void ApplyInteractivePreset(AppSettings& s) {
  s.SimSpeed = 8;
  s.Animation = 2;
  s.Resolution = 1;
  s.ShowBorders = 0;
  s.EnergyBar = 1;
  s.SelectionBox = 1;
  s.SndEffects = 1;
  s.SndVolume = 127;
  s.ErrorMode = 0;
  s.LoadMode = 0;
  s.LowPriority = 0;
  s.AlwaysKill = 0;
  s.MsgBoxDisplay = 1;
  s.PauseGame = 0;
  s.PauseMatch = 1;
  s.SavePromt = 1;
  s.HoverScroll = 0;
  s.AbortScore = 0;
  s.CompleteScore = 1;
  s.ScrLogMatchComplete = 0;
  s.ScrLogMatchAborted = 0;
  s.ScrLogAppend = 1;
  s.HelpCards = 0;
  s.QuitAfterMatch = 0;
  s.StatsLogMatch = 0;
  s.StatsLogGames = 0;
  s.StatsLogAppend = 0;
}

namespace {

// Both bounds are inclusive: Outside(17, 0, 17) is false and Outside(18, 0, 17) is true.
bool Outside(int v, int lo, int hi) { return v < lo || v > hi; }

// The options that set one setting each, in the order they are applied.
struct Overlay {
  int option;
  // Apply writes through s.*field, so one row layout serves any int field of AppSettings.
  int AppSettings::*field;
  // Value stores the number as typed, Inverted stores 1 - v (1 becomes 0 and 0 becomes 1), and
  // AnimationMode maps any non-zero number to 2 and zero to 0.
  enum { Value, Inverted, AnimationMode } how;
};
constexpr Overlay kOverlays[] = {
    {opt::s, &AppSettings::SimSpeed, Overlay::Value},
    {opt::a, &AppSettings::Animation, Overlay::AnimationMode},
    {opt::gs, &AppSettings::Resolution, Overlay::Value},
    {opt::b, &AppSettings::ShowBorders, Overlay::Value},
    {opt::eb, &AppSettings::EnergyBar, Overlay::Value},
    {opt::sb, &AppSettings::SelectionBox, Overlay::Value},
    {opt::snd, &AppSettings::SndEffects, Overlay::Value},
    {opt::v, &AppSettings::SndVolume, Overlay::Value},
    {opt::sl, &AppSettings::LoadMode, Overlay::Value},
    {opt::lp, &AppSettings::LowPriority, Overlay::Value},
    {opt::er, &AppSettings::ErrorMode, Overlay::Inverted},  // "show errors" is the opposite of hiding details
    {opt::ak, &AppSettings::AlwaysKill, Overlay::Value},
    {opt::mb, &AppSettings::MsgBoxDisplay, Overlay::Value},
    {opt::pg, &AppSettings::PauseGame, Overlay::Value},
    {opt::pm, &AppSettings::PauseMatch, Overlay::Value},
    {opt::sr, &AppSettings::SavePromt, Overlay::Value},
    {opt::hs, &AppSettings::HoverScroll, Overlay::Value},
    {opt::sa, &AppSettings::AbortScore, Overlay::Value},
    {opt::sc, &AppSettings::CompleteScore, Overlay::Value},
    {opt::lc, &AppSettings::ScrLogMatchComplete, Overlay::Value},
    {opt::la, &AppSettings::ScrLogMatchAborted, Overlay::Value},
    {opt::lo, &AppSettings::ScrLogAppend, Overlay::Inverted},  // the option says "overwrite"
};
constexpr Overlay kLateOverlays[] = {
    {opt::slg, &AppSettings::StatsLogGames, Overlay::Value},
    {opt::slm, &AppSettings::StatsLogMatch, Overlay::Value},
    {opt::slo, &AppSettings::StatsLogAppend, Overlay::Inverted},
};

void Apply(const CommandLine& line, const Overlay& o, AppSettings& s) {
  // An option not given leaves its field untouched, so IntValue's -1 for an absent option never
  // reaches a setting; values come from atoi, so a non-numeric value stores 0.
  if (!line.IsGiven(o.option)) return;
  int v = line.IntValue(o.option);
  switch (o.how) {
    case Overlay::Value: s.*o.field = v; break;
    case Overlay::Inverted: s.*o.field = 1 - v; break;
    case Overlay::AnimationMode: s.*o.field = v != 0 ? 2 : 0; break;
  }
}

}  // namespace

void ApplyCommandLine(const CommandLine& line, AppSettings& s) {
  // Because i is applied after t, giving both leaves every field they share at the interactive
  // value; explicit options come next, so they override either preset.
  if (line.IsGiven(opt::t)) ApplyTournamentPreset(s);
  if (line.IsGiven(opt::i)) ApplyInteractivePreset(s);
  for (const Overlay& o : kOverlays) Apply(line, o, s);
  if (line.IsGiven(opt::lf)) s.ScrLogFile = line.TextValue(opt::lf);
  for (const Overlay& o : kLateOverlays) Apply(line, o, s);
  if (line.IsGiven(opt::slf)) s.StatsLogFile = line.TextValue(opt::slf);
  if (line.IsGiven(opt::hc)) s.HelpCards = line.IntValue(opt::hc);
  // /e overrides the QuitAfterMatch of a preset, and its final value decides the block below.
  if (line.IsGiven(opt::e)) s.QuitAfterMatch = line.IntValue(opt::e);

  // Runs after all options, so "/t /sc 1" still ends with CompleteScore 0, because the tournament
  // preset sets QuitAfterMatch to 1.
  if (s.QuitAfterMatch) {
    s.AbortScore = 0;
    s.CompleteScore = 0;
  }
  // The repairs run last, so they catch a bad stored value as well as a bad option: "/v 300" first
  // sets SndVolume to 300, which lies outside 0..255 and becomes 127.
  if (Outside(s.Animation, 0, 2)) s.Animation = 2;
  if (Outside(s.Resolution, 0, 2)) s.Resolution = 1;
  if (Outside(s.SimSpeed, 0, 17)) s.SimSpeed = 8;
  if (Outside(s.SndVolume, 0, 255)) s.SndVolume = 127;
}

}  // namespace tw
