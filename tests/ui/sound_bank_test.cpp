/*
 * Drives SoundBank against the committed resources folder. Acquire opens the audio engine,
 * LoadSamples reads the samples, and PlayEvent or PlayTitle report whether a sound actually
 * started. The tests cover which events have default samples, how settings URLs override them, and
 * how channel priority decides who plays when every channel is busy. They also cover silence when
 * no audio driver opens, and the path and volume helpers. When the build defines a sound
 * generator, a last test checks that it reproduces the committed samples byte for byte.
 */
#include "ui/sound_bank.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../app/temp_folder.h"

namespace tw {
namespace {

// The source tree's resources folder, so every test plays the committed samples rather than
// installed ones.
const std::filesystem::path kResources = std::filesystem::path(TARNWICK_SOURCE_DIR) / "resources";

// Every event whose default sound is one of the shipped samples plays it; the
// others are silent until a setting names a sound.
TEST(SoundBank, EachEventPlaysItsOwnSampleAndTheSilentOnesNothing) {
  SoundBank bank(kResources);
  ASSERT_TRUE(bank.Acquire());
  bank.LoadSamples();
  struct Case {
    SoundEvent event;
    bool sounds;
  };
  const Case cases[] = {
      {SoundEvent::CookieHit, true},  {SoundEvent::MineHit, true},     {SoundEvent::WallHit, true},
      {SoundEvent::MissileHit, true}, {SoundEvent::MissileMiss, false}, {SoundEvent::Fire, true},
      {SoundEvent::BotCollide, true}, {SoundEvent::CookieNew, true},   {SoundEvent::MineNew, true},
      {SoundEvent::Scan, false},      {SoundEvent::RobotDead, false},  {SoundEvent::CMKill, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    EXPECT_EQ(bank.PlayEvent(c.event), c.sounds);
    if (c.sounds) {
      bool found = false;
      // An event counts as playing only if one of the kSoundChannels channels reports its integer
      // value; the loop ORs across all of them.
      for (int ch = 0; ch < kSoundChannels; ++ch) found = found || bank.ChannelEvent(ch) == static_cast<int>(c.event);
      EXPECT_TRUE(found);
    }
    bank.Release();
    ASSERT_TRUE(bank.Acquire());  // within the shut-down delay: the engine stays open
    // A Release followed at once by Acquire must keep the samples loaded, so the next case needs
    // no reload.
    EXPECT_TRUE(bank.SamplesLoaded());
  }
  // Sound switched off: nothing plays, yet the engine stays open.
  bank.SetEnabled(false);
  EXPECT_FALSE(bank.PlayEvent(SoundEvent::Fire));
  EXPECT_FALSE(bank.PlayTitle());
  EXPECT_TRUE(bank.Initialised());
  bank.SetEnabled(true);
  EXPECT_TRUE(bank.PlayTitle());
  EXPECT_FALSE(bank.PlayTitle());  // still playing
}

TEST(SoundBank, TheSettingsNameEachEventsSound) {
  SoundBank bank(kResources);
  // With no settings object the default URLs come back, indexed by each event's integer value.
  SoundUrls urls = ReadSoundUrls(nullptr);
  EXPECT_EQ(urls[static_cast<int>(SoundEvent::Fire)], "res://tximgs32.dll/fire.ogg");
  // A sound named for scans makes every scan audible; an empty one silences shots.
  urls[static_cast<int>(SoundEvent::Scan)] = (kResources / "tximgs32.dll" / "cookienew.ogg").string();
  urls[static_cast<int>(SoundEvent::Fire)] = "";
  // A name whose file does not exist also leaves the event silent, while MineHit, left at its
  // default, still plays.
  urls[static_cast<int>(SoundEvent::WallHit)] = "res://tximgs32.dll/no-such-sound.ogg";
  bank.SetUrls(urls);
  ASSERT_TRUE(bank.Acquire());
  bank.LoadSamples();
  EXPECT_TRUE(bank.PlayEvent(SoundEvent::Scan));
  EXPECT_FALSE(bank.PlayEvent(SoundEvent::Fire));
  EXPECT_FALSE(bank.PlayEvent(SoundEvent::WallHit));
  EXPECT_TRUE(bank.PlayEvent(SoundEvent::MineHit));
}

TEST(SoundBank, WithEightSoundsPlayingAShotIsSilentButAMineHitStillPlays) {
  SoundBank bank(kResources);
  ASSERT_TRUE(bank.Acquire());
  bank.LoadSamples();
  // Fills every channel with wall hits, each of which must find a free channel.
  for (int i = 0; i < kSoundChannels; ++i) ASSERT_TRUE(bank.PlayEvent(SoundEvent::WallHit)) << i;
  // With no free channel, a shot does not displace a playing sound.
  EXPECT_FALSE(bank.PlayEvent(SoundEvent::Fire));
  // Cookie and mine hits take a channel from an ordinary sound...
  EXPECT_TRUE(bank.PlayEvent(SoundEvent::CookieHit));
  // Starts at 1 because the cookie hit already took one channel, so each remaining wall hit is
  // replaced by a mine hit and every channel ends up holding a priority sound.
  for (int i = 1; i < kSoundChannels; ++i) ASSERT_TRUE(bank.PlayEvent(SoundEvent::MineHit)) << i;
  // ...but never from one of their own priority.
  EXPECT_FALSE(bank.PlayEvent(SoundEvent::MineHit));
  EXPECT_FALSE(bank.PlayEvent(SoundEvent::WallHit));
}

TEST(SoundBank, NoAudioDeviceMeansSilenceNotAnError) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  // Overwrites any driver choice with a name no backend has, so the engine cannot open.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SoundBank bank(kResources);
  // Acquire reports failure; every later call must then give silence, and the void Play must
  // simply return.
  EXPECT_FALSE(bank.Acquire());
  bank.LoadSamples();
  EXPECT_FALSE(bank.Initialised());
  EXPECT_FALSE(bank.PlayEvent(SoundEvent::MineHit));
  EXPECT_FALSE(bank.PlayTitle());
  bank.Play(SoundEvent::Fire);
  // Restores the variable exactly, unsetting it if it was absent, so later tests keep their
  // driver.
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundBank, ResourceUrlsMapIntoTheResourceFolderAndVolumesOutsideTheRangeCountAs127) {
  EXPECT_EQ(SoundFile("res://tximgs32.dll/fire.ogg", "/r"), std::filesystem::path("/r/tximgs32.dll/fire.ogg"));
  EXPECT_EQ(SoundFile("/home/me/boom.wav", "/r"), std::filesystem::path("/home/me/boom.wav"));
  EXPECT_TRUE(SoundFile("", "/r").empty());
  EXPECT_EQ(SoundPriority(SoundEvent::CookieHit), 10);
  EXPECT_EQ(SoundPriority(SoundEvent::Fire), 0);
  SoundBank bank(kResources);
  // Pairs of set and read-back volume: 0, 90 and 255 are kept, while 300 and -1 lie outside 0..255
  // and read back as 127.
  const std::pair<int, int> volumes[] = {{0, 0}, {255, 255}, {300, 127}, {-1, 127}, {90, 90}};
  for (auto [set, read] : volumes) {
    bank.SetVolume(set);
    EXPECT_EQ(bank.Volume(), read) << set;
  }
}

#ifdef TARNWICK_SOUND_GENERATOR
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file in binary into one string, so the comparison sees every byte.
  return {std::istreambuf_iterator<char>(in), {}};
}

// The committed sounds are what the generator writes, byte for byte.
TEST(SoundGenerator, WritesTheCommittedSounds) {
  testing::TempFolder temp;
  const std::string command = std::string(TARNWICK_SOUND_GENERATOR) + " " + (temp / "out").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp / "out")) {
    ++files;
    const auto committed = kResources / "tximgs32.dll" / entry.path().filename();
    EXPECT_TRUE(std::filesystem::exists(committed)) << committed;
    EXPECT_TRUE(Contents(entry.path()) == Contents(committed)) << entry.path().filename();
  }
  // Exactly nine files, so an extra sample fails as well as a missing or different one.
  EXPECT_EQ(files, 9);
}
#endif

}  // namespace
}  // namespace tw
