/*
 * Plays event sounds, a title sample and a test sound through SDL_mixer. Acquire and Release count
 * users: the first Acquire opens the audio device, and the last Release starts a timer whose
 * expiry runs Shutdown, which frees every sample and closes the device. An Acquire in between
 * stops that timer. Event samples load once in LoadSamples. Each channel records the priority and
 * event of what it last played, so high-priority sounds can take a busy channel.
 */
#include "ui/sound_bank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "app/settings_store.h"

namespace tw {
namespace {

constexpr std::string_view kResourcePrefix = "res://tximgs32.dll/";
constexpr std::string_view kTitleUrl = "res://tximgs32.dll/title.ogg";
constexpr std::string_view kTestUrl = "res://tximgs32.dll/cookienew.ogg";
constexpr int kHighPriority = 10;

// An empty URL means the event has no default sound: SoundFile maps it to an empty path and
// LoadChunk to null, so PlayEvent stays silent for it.
constexpr std::string_view kDefaultUrls[kSoundEvents] = {
    "res://tximgs32.dll/cookiehit.ogg",   // CookieHit
    "res://tximgs32.dll/minehit.ogg",     // MineHit
    "res://tximgs32.dll/wallhit.ogg",     // WallHit
    "res://tximgs32.dll/missilehit.ogg",  // MissileHit
    "",                                   // MissileMiss
    "res://tximgs32.dll/fire.ogg",        // Fire
    "res://tximgs32.dll/botcollide.ogg",  // BotCollide
    "res://tximgs32.dll/cookienew.ogg",   // CookieNew
    "res://tximgs32.dll/minenew.ogg",     // MineNew
    "",                                   // Scan
    "",                                   // RobotDead
    "",                                   // CMKill
};

// The settings value of each event's sound, in the order of SoundEvent.
constexpr std::string_view kUrlSettings[kSoundEvents] = {
    "SndCookieHit",  "SndMineHit", "SndWallHit",   "SndMissileHit", "SndMissileMiss", "SndFire",
    "SndBotCollide", "SndCookieNew", "SndMineNew", "SndScan",       "SndRobotDead",   "SndCMKill",
};

// Mix_LoadWAV returns null on failure, so a missing or undecodable file ends as a null sample,
// just like an empty path.
Mix_Chunk* LoadChunk(const std::filesystem::path& file) {
  if (file.empty()) return nullptr;
  return Mix_LoadWAV(file.c_str());
}

}  // namespace

// Without a store every event gets its built-in default; with one, each stored value named in
// kUrlSettings falls back to that default.
SoundUrls ReadSoundUrls(SettingsStore* store) {
  SoundUrls urls;
  for (int i = 0; i < kSoundEvents; ++i)
    urls[i] = store ? store->ReadString(kUrlSettings[i], kDefaultUrls[i]) : std::string(kDefaultUrls[i]);
  return urls;
}

std::string_view DefaultSoundUrl(SoundEvent event) { return kDefaultUrls[static_cast<int>(event)]; }

int SoundPriority(SoundEvent event) {
  return event == SoundEvent::CookieHit || event == SoundEvent::MineHit ? kHighPriority : 0;
}

// URLs with the resource prefix become files in a folder of that name under resourceFolder; for
// example, kTitleUrl maps to resourceFolder/tximgs32.dll/title.ogg. Any other non-empty text is
// used as a path as it stands.
std::filesystem::path SoundFile(std::string_view url, const std::filesystem::path& resourceFolder) {
  if (url.empty()) return {};
  if (url.substr(0, kResourcePrefix.size()) == kResourcePrefix)
    return resourceFolder / "tximgs32.dll" / std::string(url.substr(kResourcePrefix.size()));
  return std::filesystem::path(std::string(url));
}

SoundBank::SoundBank(std::filesystem::path resourceFolder, QObject* parent)
    : QObject(parent), resources_(std::move(resourceFolder)), urls_(ReadSoundUrls(nullptr)) {
  channelEvent_.fill(-1);
  shutdownTimer_.setSingleShot(true);
  titleTimer_.setSingleShot(true);
  connect(&shutdownTimer_, &QTimer::timeout, this, [this] { Shutdown(); });
  // The next title play loads the sample again.
  connect(&titleTimer_, &QTimer::timeout, this, [this] {
    if (titleChannel_ >= 0 && initialised_) Mix_HaltChannel(titleChannel_);
    if (title_) Mix_FreeChunk(title_);
    title_ = nullptr;
    titleChannel_ = -1;
  });
}

SoundBank::~SoundBank() { Shutdown(); }

bool SoundBank::Acquire() {
  shutdownTimer_.stop();
  if (!initialised_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    // Opens 44100 Hz stereo with a 1024-sample buffer. On failure, what was started is undone and
    // users_ is not counted, so a later Acquire starts again from scratch.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kSoundChannels);
    Mix_MasterVolume(MIX_MAX_VOLUME);
    initialised_ = true;
  }
  ++users_;
  return true;
}

void SoundBank::Release() {
  // Extra Release calls with no user are ignored. The engine stays up kEngineShutdownMs after the
  // last user leaves, so a quick new Acquire keeps the loaded samples.
  if (users_ > 0 && --users_ == 0) shutdownTimer_.start(kEngineShutdownMs);
}

void SoundBank::LoadSamples() {
  if (samplesLoaded_ || !initialised_) return;
  SetVolume(volume_);
  for (int i = 0; i < kSoundEvents; ++i)
    samples_[i] = LoadChunk(SoundFile(urls_[i], resources_));
  samplesLoaded_ = true;
}

void SoundBank::SetVolume(int volume) {
  // 0–255 maps onto the mixer's 0–MIX_MAX_VOLUME, and out-of-range input becomes 127. Example: 255
  // gives MIX_MAX_VOLUME, and 127 gives 127*128/255 = 63.
  volume_ = volume >= 0 && volume <= 255 ? volume : 127;
  if (initialised_) Mix_MasterVolume(volume_ * MIX_MAX_VOLUME / 255);
}

void SoundBank::Play(SoundEvent event) { PlayEvent(event); }

int SoundBank::FreeOrStolenChannel(int priority) {
  for (int c = 0; c < kSoundChannels; ++c)
    if (!Mix_Playing(c)) return c;
  // Low-priority sounds never take a busy channel. Otherwise the lowest-numbered channel whose
  // recorded priority is strictly below the caller's is halted and reused, so equal priorities
  // never cut each other off.
  if (priority == 0) return -1;
  // Every channel busy: take one from a sound of lower priority.
  for (int c = 0; c < kSoundChannels; ++c)
    if (channelPriority_[c] < priority) {
      Mix_HaltChannel(c);
      return c;
    }
  return -1;
}

bool SoundBank::PlayEvent(SoundEvent event) {
  const int index = static_cast<int>(event);
  if (!initialised_ || !enabled_ || !samples_[index]) return false;
  const int priority = SoundPriority(event);
  if (priority == 0 && Mix_Playing(-1) >= kSoundChannels) return false;
  const int channel = FreeOrStolenChannel(priority);
  if (channel < 0 || Mix_PlayChannel(channel, samples_[index], 0) < 0) return false;
  channelPriority_[channel] = priority;
  channelEvent_[channel] = index;
  return true;
}

bool SoundBank::PlayTitle() {
  // A title still playing on its channel is not restarted; comparing the chunk catches a channel
  // that now plays something else.
  if (titleChannel_ >= 0 && Mix_Playing(titleChannel_) && Mix_GetChunk(titleChannel_) == title_) return false;
  if (!initialised_ || !enabled_) return false;
  if (!title_) title_ = LoadChunk(SoundFile(kTitleUrl, resources_));
  if (!title_) return false;
  titleTimer_.stop();
  titleChannel_ = FreeOrStolenChannel(kHighPriority);
  if (titleChannel_ < 0 || Mix_PlayChannel(titleChannel_, title_, 0) < 0) {
    titleChannel_ = -1;
    return false;
  }
  channelPriority_[titleChannel_] = kHighPriority;
  channelEvent_[titleChannel_] = -1;
  // Restarted on each play, so the title sample is halted and freed that long after the latest
  // start.
  titleTimer_.start(kTitleCleanupMs);
  return true;
}

bool SoundBank::PlayTestSound(int volume) {
  // The test sound holds the engine as one user until EndTestSound, so it plays even when nothing
  // else has acquired sound.
  if (!testHeld_) {
    if (!Acquire()) return false;
    testHeld_ = true;
  }
  if (!test_) test_ = LoadChunk(SoundFile(kTestUrl, resources_));
  SetVolume(volume);
  // Channel -1 lets the mixer pick any free channel, outside the priority bookkeeping.
  return test_ && Mix_PlayChannel(-1, test_, 0) >= 0;
}

void SoundBank::EndTestSound(int volume) {
  if (test_) {
    if (initialised_)
      for (int c = 0; c < kSoundChannels; ++c)
        if (Mix_GetChunk(c) == test_) Mix_HaltChannel(c);
    Mix_FreeChunk(test_);
    test_ = nullptr;
  }
  SetVolume(volume);
  if (testHeld_) Release();
  testHeld_ = false;
}

void SoundBank::Shutdown() {
  shutdownTimer_.stop();
  titleTimer_.stop();
  if (!initialised_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk*& chunk : samples_) {
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  if (title_) Mix_FreeChunk(title_);
  title_ = nullptr;
  if (test_) Mix_FreeChunk(test_);
  test_ = nullptr;
  titleChannel_ = -1;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  initialised_ = samplesLoaded_ = false;
  channelEvent_.fill(-1);
}

}  // namespace tw
