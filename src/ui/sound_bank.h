#pragma once
// The sound bank: the one audio engine of the process (SDL2_mixer) with the
// twelve event samples and the title sound. Sounds are fire-and-forget; an
// event whose sample is missing, a full mixer or no audio device at all means
// silence, never an error or a wait.
//
// Eight mixing channels. Cookie and mine hits have priority 10 and play even
// when all eight are busy, taking a channel from an ordinary (priority 0)
// sound; ordinary sounds are skipped when eight are playing. The master
// volume runs 0..255.

#include <QObject>
#include <QTimer>
#include <array>
#include <filesystem>
#include <string>

#include "arena/sound_events.h"

struct Mix_Chunk;

namespace tw {

class SettingsStore;

inline constexpr int kSoundChannels = 8;
inline constexpr int kSoundEvents = 12;
inline constexpr int kEngineShutdownMs = 45000;  // after the last user let go
inline constexpr int kTitleCleanupMs = 8000;

// The default URL of each event's sample, in the order of SoundEvent; empty
// for an event that is silent by default.
std::string_view DefaultSoundUrl(SoundEvent event);
// The priority of an event's sound: 10 for cookie and mine hits, else 0.
int SoundPriority(SoundEvent event);

using SoundUrls = std::array<std::string, 12>;

// Each event's URL from the settings store (SndCookieHit, SndMineHit, ...),
// the default where a value is missing; every default without a store.
SoundUrls ReadSoundUrls(SettingsStore* store);

// res://tximgs32.dll/NAME maps into the resource folder; anything else is a
// file path. Empty for an empty URL.
std::filesystem::path SoundFile(std::string_view url, const std::filesystem::path& resourceFolder);

class SoundBank final : public QObject, public SoundEvents {
 public:
  explicit SoundBank(std::filesystem::path resourceFolder, QObject* parent = nullptr);
  ~SoundBank() override;

  // Opens the engine when it is closed (44100 Hz, 8 channels) and counts a
  // user in. False when no audio device could be opened.
  bool Acquire();
  // Counts a user out; the last one closes the engine 45 s later, unless
  // someone acquires it again first.
  void Release();
  // The URLs the next loading of the samples takes (an empty one: silence).
  void SetUrls(SoundUrls urls) { urls_ = std::move(urls); }
  // Loads the event samples once per opening of the engine.
  void LoadSamples();
  void SetEnabled(bool on) { enabled_ = on; }  // SndEffects
  // 0..255; other values count as 127.
  void SetVolume(int volume);

  void Play(SoundEvent event) override;
  // Plays an event's sound; true when a channel was obtained.
  bool PlayEvent(SoundEvent event);
  // The title jingle, unless it still plays; true when a channel was obtained.
  bool PlayTitle();
  // The settings page's test sound ("cookienew.ogg" of the image module) at
  // `volume` (the master volume becomes it), whether sound effects are on or
  // not and on any free channel. The first call acquires the bank and loads
  // the sample; true when it plays.
  bool PlayTestSound(int volume);
  // The page closes: frees the test sample, sets the master volume back to
  // `volume` and releases the bank if the test sound acquired it.
  void EndTestSound(int volume);

  bool Initialised() const { return initialised_; }
  bool SamplesLoaded() const { return samplesLoaded_; }
  int Users() const { return users_; }
  int Volume() const { return volume_; }
  // The sample of the event that each channel last started, or -1.
  int ChannelEvent(int channel) const { return channelEvent_[channel]; }

 private:
  void Shutdown();
  int FreeOrStolenChannel(int priority);

  std::filesystem::path resources_;
  SoundUrls urls_;
  bool initialised_ = false;
  bool samplesLoaded_ = false;
  bool enabled_ = true;
  int users_ = 0;
  int volume_ = 127;
  std::array<Mix_Chunk*, kSoundEvents> samples_{};
  std::array<int, kSoundChannels> channelPriority_{};
  std::array<int, kSoundChannels> channelEvent_{};
  Mix_Chunk* title_ = nullptr;
  Mix_Chunk* test_ = nullptr;
  bool testHeld_ = false;
  int titleChannel_ = -1;
  QTimer shutdownTimer_;
  QTimer titleTimer_;
};

}  // namespace tw
