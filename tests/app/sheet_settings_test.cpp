#include "app/sheet_settings.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::filesystem::path kData = "/data";

TEST(SheetSettings, AnimationModeAndTheValuesToRestoreFollowTheCheckBox) {
  struct Case {
    const char* what;
    int animationBefore, animationSavedBefore;
    int editedAnimation, editedSound, editedSoundSaved, editedSpeed;
    int animation, animationSaved, soundSaved, speedSaved;
  };
  const Case cases[] = {
      // Unticked: off, and the mode to restore stays; the sheet's remembered sound is kept.
      {"untick", 2, 1, 0, 0, 1, 17, 0, 1, 1, 8},
      // Ticked over plain animation: plain stays, and becomes the mode to restore.
      {"keep plain", 1, 2, 2, 1, 0, 5, 1, 1, 1, 5},
      // Ticked while off: smooth animation; speed and sound become the saved ones.
      {"tick", 0, 1, 2, 0, 1, 3, 2, 2, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppSettings settings = AppSettings::Defaults(kData);
    settings.Animation = c.animationBefore;
    settings.AnimationSaved = c.animationSavedBefore;
    AppSettings edited = settings;
    edited.Animation = c.editedAnimation;
    edited.SndEffects = c.editedSound;
    edited.SndEffectsSaved = c.editedSoundSaved;
    edited.SimSpeed = c.editedSpeed;
    TakeOverSheetSettings(settings, edited, kData);
    EXPECT_EQ(settings.Animation, c.animation);
    EXPECT_EQ(settings.AnimationSaved, c.animationSaved);
    EXPECT_EQ(settings.SndEffectsSaved, c.soundSaved);
    EXPECT_EQ(settings.SimSpeedSaved, c.speedSaved);
    EXPECT_EQ(settings.SimSpeed, c.editedSpeed);
  }
}

TEST(SheetSettings, TakesOverTheSheetsValuesOnlyAndReportsWhatNeedsDoing) {
  AppSettings settings = AppSettings::Defaults(kData);
  AppSettings edited = settings;
  edited.MsgBoxDisplay = 0;
  edited.BackgroundMask = 0xFFFFFFFF;
  edited.BackgroundFile = "/tiles/x.png";
  edited.ScrLogFile = "";
  edited.StatsLogFile = "/logs/s.txt";
  edited.Resolution = 2;
  edited.SndEffects = 0;
  edited.CustomColors[0] = 0x123456;
  // Values the sheet does not show are not its to change.
  edited.HelpCards = 0;
  edited.NewGameRetries = 3;
  const SettingsEffects effects = TakeOverSheetSettings(settings, edited, kData);
  EXPECT_TRUE(effects.soundSwitched);
  EXPECT_TRUE(effects.graphicSizeChanged);
  EXPECT_EQ(settings.MsgBoxDisplay, 0);
  EXPECT_EQ(settings.BackgroundMask, 0xFFFFFFFFu);
  EXPECT_EQ(settings.BackgroundFile, "/tiles/x.png");
  EXPECT_EQ(settings.ScrLogFile, DefaultScoreLogFile(kData));  // emptied: the default
  EXPECT_EQ(settings.StatsLogFile, "/logs/s.txt");
  EXPECT_EQ(settings.CustomColors[0], 0x123456u);
  EXPECT_EQ(settings.HelpCards, 1);
  EXPECT_EQ(settings.NewGameRetries, 35u);

  const SettingsEffects again = TakeOverSheetSettings(settings, settings, kData);
  EXPECT_FALSE(again.soundSwitched);
  EXPECT_FALSE(again.graphicSizeChanged);
}

}  // namespace
}  // namespace tw
