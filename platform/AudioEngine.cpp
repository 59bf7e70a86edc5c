#include "platform/AudioEngine.h"

#include <SDL.h>
#include <xmp.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <tuple>

#include "platform/AlsaMessages.h"
#include "platform/ConnectionEnvironment.h"
#include "platform/CrashHandler.h"
#include "platform/SdlEventWatch.h"

namespace {

constexpr int kMaxVoicesPerSample = 256;
// Row callbacks that keep jumping could otherwise hold the mixer forever.
constexpr int kMaxJumpsPerTick = 8;

// The stereo separation of the musics, in percent. Four-channel modules put two voices hard
// left and two hard right; at full separation a tune whose loud voices share a side sits in
// one ear. This keeps a sense of space with both sides within a few decibels.
constexpr int kMusicStereoMix = 15;
// How often the device thread looks whether its device is still playing.
constexpr std::chrono::milliseconds kWatchInterval{100};
// One callback's worth of output: on most drivers also the whole buffer, and so a click's latency.
constexpr int kCallbackFrames = 1024;
// PulseAudio keeps no more than it is asked for, and SDL asks for one callback: any delay of the
// device's thread or the server's longer than that is a dropout. There the server is asked for
// kPulseLatencyMs instead (PulseAudio's own variable, which a player's setting overrides), and
// callbacks of half the size keep it topped up, so a click is still heard within about 50 ms.
constexpr int kPulseCallbackFrames = 512;
constexpr int kPulseLatencyMs = 60;
// A device that has not called back for this long, while SDL still has it playing, is stuck.
constexpr std::chrono::milliseconds kStallLimit{3000};
// The most the exit waits for the fade to be played out, should the device stop taking sound.
constexpr std::chrono::milliseconds kFadeWaitLimit{400};
// A removal SDL gives no device for: SDL 3 under its layer for SDL 2 names only the devices
// opened, and so not the system's device beneath one opened as the default. SDL 3 leaves the
// default's sound going into that lost device, heard nowhere, until its audio starts anew.
constexpr uint32_t kUnnamedDevice = UINT32_MAX;

// Threads that open or close a device for SDL, the ones closing a device that stopped calling
// back and the ones opening one for an engine that may have ended. SDL's audio is neither shut
// down nor started anew meanwhile: either would close their devices under them, and wait.
std::atomic<int> g_busy{0};

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double ClampVolume(int volume) { return std::clamp(volume, 0, 100); }

// Four lanes of the mix: plain vectors, so the conversion is a handful of SIMD instructions
// wherever the compiler targets, and no libm call per sample.
using MixLanes = float __attribute__((vector_size(16)));
using SampleLanes = int32_t __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(MixLanes) / sizeof(float);

// Clamps and scales each lane and rounds it half away from zero, exactly as lround does: for
// |v| <= 32767 the truncation fits, the whole part converts back unchanged, and the fraction
// left is a multiple of v's last place below 1, so it is representable; comparing it with one
// half is then the rounding rule itself. A true comparison is -1 in a lane. The mix is never
// NaN, so the selects clamp as std::clamp does.
SampleLanes ToSampleLanes(MixLanes mixed) {
  const MixLanes low = MixLanes{} - 1.0f;
  const MixLanes high = MixLanes{} + 1.0f;
  mixed = mixed < low ? low : mixed;
  mixed = mixed > high ? high : mixed;
  MixLanes v = mixed * 32767.0f;
  SampleLanes whole = __builtin_convertvector(v, SampleLanes);
  MixLanes fraction = v - __builtin_convertvector(whole, MixLanes);
  return whole - (fraction >= 0.5f) + (fraction <= -0.5f);
}

// Converts n <= kLanes values; the caller's full groups pass a constant n, which compiles to
// plain vector loads and stores.
inline void ConvertLanes(const float* mix, int16_t* out, size_t n) {
  MixLanes lanes{};
  std::memcpy(&lanes, mix, n * sizeof(float));
  SampleLanes samples = ToSampleLanes(lanes);
  for (size_t k = 0; k < n; ++k) out[k] = int16_t(samples[k]);
}

void ToSamples(const float* mix, int16_t* out, size_t count) {
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) ConvertLanes(mix + i, out + i, kLanes);
  if (i < count) ConvertLanes(mix + i, out + i, count - i);
}

// Adds each tick value times gain to the mix, four lanes at a time; every lane takes the same
// two roundings as the one-value tail, so the sums are those of a plain loop.
void AddScaled(const int16_t* tick, float gain, float* mix, size_t count) {
  using TickLanes = int16_t __attribute__((vector_size(sizeof(int16_t) * kLanes)));
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    TickLanes source;
    MixLanes target;
    std::memcpy(&source, tick + i, sizeof source);
    std::memcpy(&target, mix + i, sizeof target);
    target += __builtin_convertvector(source, MixLanes) * gain;
    std::memcpy(mix + i, &target, sizeof target);
  }
  for (; i < count; ++i) mix[i] += tick[i] * gain;
}

}  // namespace

struct AudioEngine::Music {
  AudioHandle handle = 0;
  xmp_context context = nullptr;
  int orders = 0;
  bool loop = false;
  ChannelState state = ChannelState::Stopped;
  Volume volume;
  std::vector<int16_t> tick;  // the last rendered tick, stereo
  size_t tickFrame = 0;       // frames of it already mixed
  std::list<Sync> syncs;
  bool dispatching = false;
  uint32_t jumps = 0;  // position changes, so a row callback's jump can be noticed

  ~Music() {
    if (context != nullptr) {
      xmp_end_player(context);
      xmp_release_module(context);
      xmp_free_context(context);
    }
  }
  void DropTick() {
    tick.clear();
    tickFrame = 0;
  }
};

double AudioEngine::Volume::At(int64_t offset) const {
  if (slideFrames == 0) return level;
  int64_t t = elapsed + offset;
  if (t >= slideFrames) return to;
  return from + (to - from) * double(t) / double(slideFrames);
}

void AudioEngine::Volume::Advance(int64_t frames) {
  if (slideFrames == 0) return;
  elapsed += frames;
  level = At(0);
  if (elapsed >= slideFrames) slideFrames = 0;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() { Free(); }

bool AudioEngine::Init(int frequency) {
  std::lock_guard lock(mutex_);
  if (ready_) return true;
  if (frequency < XMP_MIN_SRATE || frequency > XMP_MAX_SRATE) return false;
  // The names and role the sound server's mixer shows for the stream.
  SDL_SetHint(SDL_HINT_APP_NAME, "Quillomar");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quillomar");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "Game");
  frequency_ = frequency;
  ready_ = true;
  {
    std::lock_guard signal(signal_->mutex);
    signal_->stopping = false;
  }
  openings_ = 0;
  attempts_ = 0;
  removed_ = 0;
  // SDL tells of a removal only as an event, and only while its events run: the watch sees it
  // whether or not the game's loop polls.
  watching_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (watching_) SdlEventWatch::Add(&AudioEngine::WatchRemoval, this);
  SayAlsaMessagesOnce();
  deviceThread_ = std::thread(&AudioEngine::RunDevice, this);
  return true;
}

// One try to open a device, made on a thread of its own: with its sound server stopped, SDL's
// open waits for as long as the server does. Should the engine end meanwhile, the try closes
// what it opened; the device never played, since SDL opens it paused.
struct AudioEngine::Opening {
  std::shared_ptr<DeviceSignal> signal;
  int frequency = 0;
  bool chooseDriver = false;
  std::unique_ptr<DeviceLink> link = std::make_unique<DeviceLink>();
  // Under the signal's mutex.
  bool finished = false;
  bool forsaken = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec have{};
  bool pulse = false;
};

int AudioEngine::WatchRemoval(void* user, SDL_Event* event) {
  if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0) {
    const uint32_t which = event->adevice.which;
    static_cast<AudioEngine*>(user)->removed_.store(which != 0 ? which : kUnnamedDevice);
  }
  return 1;
}

void AudioEngine::RunDevice() {
  // A fault on this thread is reported like one of the main thread.
  CrashHandler::PrepareThread();
  uint32_t device = 0;
  std::unique_ptr<DeviceLink> link;
  auto closeStalled = [&] {
    {
      std::lock_guard cut(link->mutex);
      link->engine = nullptr;
    }
    // Closing waits for the device's thread, which moves again only once its server answers or
    // goes away, if ever: the wait is a thread's of its own, which frees the link after it.
    DeviceLink* stale = link.release();
    g_busy.fetch_add(1);
    try {
      std::thread([device, stale] {
        CrashHandler::PrepareThread();
        SDL_CloseAudioDevice(device);
        delete stale;
        SDL_TLSCleanup();
        g_busy.fetch_sub(1);
      }).detach();
    } catch (const std::system_error&) {
      // No thread to wait on: the device stays open, its link with it, for the rest of the run.
    }
    device = 0;
  };
  std::unique_lock lock(signal_->mutex);
  while (!signal_->stopping) {
    lock.unlock();
    // Another device is looked for at once after one went, and only after a while when none opened.
    std::chrono::milliseconds wait = kWatchInterval;
    if (device == 0) {
      // A removal told from here on is of the device about to open (SDL may give it the id of one
      // closed before).
      removed_.store(0);
      std::tie(device, link) = OpenDevice();
      if (device == 0) wait = std::chrono::milliseconds(kRetryMs);
    } else if (removed_.load() == device || removed_.load() == kUnnamedDevice ||
               SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
      // Lost: unplugged, or its server went away or had no room for it for a moment, which SDL
      // may take as a removal while it goes on calling back into a device nobody hears; start over,
      // with the driver chosen anew, which has SDL take stock of the devices afresh.
      CloseDevice(device);
      device = 0;
      wait = {};
    } else if (SteadyMs() - link->lastCallMs.load() > kStallLimit.count()) {
      closeStalled();
      wait = {};
    }
    lock.lock();
    signal_->wake.wait_for(lock, wait, [this] { return signal_->stopping; });
  }
  lock.unlock();
  if (device != 0) {
    if (FadeOut())
      CloseDevice(device);
    else
      closeStalled();  // it took no sound for a while: the end must not wait for it
  }
  if (g_busy.load() == 0) SDL_AudioQuit();
  // SDL keeps this thread's error text in storage only its own threads free at their end.
  SDL_TLSCleanup();
}

std::pair<uint32_t, std::unique_ptr<AudioEngine::DeviceLink>> AudioEngine::OpenDevice() {
  attempts_.fetch_add(1);
  auto opening = std::make_shared<Opening>();
  opening->signal = signal_;
  opening->frequency = frequency_;
  // Choosing the driver anew each time finds a sound server that started since the last try;
  // not while SDL still closes or opens a device elsewhere.
  opening->chooseDriver = g_busy.fetch_add(1) == 0;
  try {
    std::thread([opening] { Open(opening); }).detach();
  } catch (const std::system_error&) {
    g_busy.fetch_sub(1);
    return {};
  }
  std::unique_lock lock(signal_->mutex);
  signal_->wake.wait(lock, [&] { return opening->finished || signal_->stopping; });
  if (!opening->finished) {
    opening->forsaken = true;
    return {};
  }
  if (opening->device == 0) return {};
  lock.unlock();
  std::unique_ptr<DeviceLink> link = std::move(opening->link);
  link->engine = this;
  link->lastCallMs.store(SteadyMs());
  // SDL's buffer and, under PulseAudio, the server's: the player's own setting, or ours.
  int serverMs = 0;
  if (opening->pulse) {
    const char* own = std::getenv("PULSE_LATENCY_MSEC");
    serverMs = own != nullptr ? std::clamp(std::atoi(own), 0, 1000) : kPulseLatencyMs;
  }
  drainFrames_ = int64_t(opening->have.samples) * 2 + int64_t(serverMs) * opening->have.freq / 1000;
  openings_.fetch_add(1);
  SDL_PauseAudioDevice(opening->device, 0);
  return {opening->device, std::move(link)};
}

void AudioEngine::Open(const std::shared_ptr<Opening>& opening) {
  CrashHandler::PrepareThread();
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec have{};
  bool pulse = false;
  if (!opening->chooseDriver || SDL_AudioInit(nullptr) == 0) {
    SDL_AudioSpec want{};
    want.freq = opening->frequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    const char* driver = SDL_GetCurrentAudioDriver();
    pulse = driver != nullptr && std::strcmp(driver, "pulseaudio") == 0;
    want.samples = pulse ? kPulseCallbackFrames : kCallbackFrames;
    want.userdata = opening->link.get();
    want.callback = [](void* user, Uint8* stream, int length) {
      // The device's thread runs the game's code (the row callbacks): an overflow there is reported too.
      CrashHandler::PrepareThread();
      auto& link = *static_cast<DeviceLink*>(user);
      link.lastCallMs.store(SteadyMs());
      std::lock_guard lock(link.mutex);
      if (link.engine != nullptr)
        link.engine->Render(reinterpret_cast<int16_t*>(stream), length / 4);
      else
        std::memset(stream, 0, size_t(length));
    };
    // The stream's settings that SDL does not pass on: a deeper buffer under PulseAudio, and the
    // role (PipeWire's has it from SDL), the icon and, through ALSA's plugin for PulseAudio, the
    // name by which the desktop's mixer shows the stream. The server's client library reads them
    // from the environment while the device opens, and only then: the programs the game starts
    // never inherit them.
    static const std::string latency = "PULSE_LATENCY_MSEC=" + std::to_string(kPulseLatencyMs);
    const char* const settings[] = {latency.c_str(), "PULSE_PROP_media.role=game",
                                    "PULSE_PROP_application.icon_name=quillomar",
                                    "PULSE_PROP_OVERRIDE_application.name=Quillomar",
                                    "PIPEWIRE_PROPS={ application.icon_name = quillomar }"};
    ConnectionEnvironment::Run(settings, [&] { device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); });
    if (device == 0 && opening->chooseDriver) SDL_AudioQuit();
  }
  bool forsaken = false;
  {
    std::lock_guard lock(opening->signal->mutex);
    opening->device = device;
    opening->have = have;
    opening->pulse = pulse;
    opening->finished = true;
    forsaken = opening->forsaken;
  }
  opening->signal->wake.notify_all();
  if (forsaken && device != 0) SDL_CloseAudioDevice(device);
  SDL_TLSCleanup();
  g_busy.fetch_sub(1);
}

bool AudioEngine::FadeOut() {
  std::unique_lock lock(mutex_);
  fading_ = true;
  fadeRendered_ = 0;
  fadeLength_ = std::max<int64_t>(1, int64_t(kFadeOutMs) * frequency_ / 1000);
  // The fade is heard once the device has also taken the silence that pushes it out of its
  // buffers; closing sooner would cut it off where it stands.
  return faded_.wait_for(lock, kFadeWaitLimit, [this] { return fadeRendered_ >= fadeLength_ + drainFrames_; });
}

void AudioEngine::CloseDevice(uint32_t device) {
  // Closing waits for the device's callback, which may be waiting for the lock: close outside it.
  SDL_CloseAudioDevice(device);
  std::lock_guard lock(mutex_);
  fading_ = false;
}

bool AudioEngine::InitWithoutDevice(int frequency) {
  std::lock_guard lock(mutex_);
  if (ready_) return true;
  if (frequency < XMP_MIN_SRATE || frequency > XMP_MAX_SRATE) return false;
  frequency_ = frequency;
  ready_ = true;
  return true;
}

void AudioEngine::Free() {
  {
    std::lock_guard lock(mutex_);
    // From inside a row callback the mixer still walks the objects; closing is refused there.
    if (!ready_ || rendering_) return;
  }
  if (deviceThread_.joinable()) {
    {
      std::lock_guard lock(signal_->mutex);
      signal_->stopping = true;
    }
    signal_->wake.notify_all();
    deviceThread_.join();
  }
  if (watching_) {
    // Waits for a watch running on another thread: none runs once this returns.
    SdlEventWatch::Remove(&AudioEngine::WatchRemoval, this);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    watching_ = false;
  }
  std::lock_guard lock(mutex_);
  ready_ = false;
  fading_ = false;  // a stalled device's fade never ended
  Release();
}

bool AudioEngine::IsReady() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

void AudioEngine::Release() {
  channels_.clear();
  busy_.clear();
  samples_.clear();
  musics_.clear();
  retired_.clear();
  mix_.clear();
  mix_.shrink_to_fit();
}

AudioHandle AudioEngine::NextHandle() {
  if (++lastHandle_ == 0) ++lastHandle_;
  return lastHandle_;
}

AudioHandle AudioEngine::SampleLoad(const void* data, size_t size, int maxVoices, uint32_t flags) {
  std::lock_guard lock(mutex_);
  if (!ready_) return 0;
  auto sample = std::make_unique<Sample>();
  if (ParseWav(data, size, sample->sound) != WavStatus::Ok) return 0;
  sample->loop = (flags & kLoop) != 0;
  sample->steal = (flags & kStealQuietest) != 0;
  sample->voices.resize(size_t(std::clamp(maxVoices, 1, kMaxVoicesPerSample)));
  AudioHandle handle = NextHandle();
  samples_[handle] = std::move(sample);
  return handle;
}

AudioHandle AudioEngine::SampleGetChannel(AudioHandle sampleHandle) {
  std::lock_guard lock(mutex_);
  auto found = samples_.find(sampleHandle);
  if (found == samples_.end()) return 0;
  Sample& sample = *found->second;
  auto free = std::find_if(sample.voices.begin(), sample.voices.end(),
                           [](const Voice& v) { return v.state == ChannelState::Stopped; });
  if (free == sample.voices.end()) {
    if (!sample.steal) return 0;
    free = std::min_element(sample.voices.begin(), sample.voices.end(),
                            [](const Voice& a, const Voice& b) { return a.volume.At(0) < b.volume.At(0); });
  }
  if (free->handle != 0) channels_.erase(free->handle);
  *free = Voice{};
  free->handle = NextHandle();
  free->volume.level = sample.defaultVolume;
  channels_[free->handle] = {sampleHandle, size_t(free - sample.voices.begin())};
  return free->handle;
}

void AudioEngine::SampleStop(AudioHandle sampleHandle) {
  std::lock_guard lock(mutex_);
  auto found = samples_.find(sampleHandle);
  if (found == samples_.end()) return;
  for (Voice& voice : found->second->voices) {
    voice.state = ChannelState::Stopped;
    voice.position = 0.0;
  }
}

void AudioEngine::SampleFree(AudioHandle sampleHandle) {
  std::lock_guard lock(mutex_);
  auto found = samples_.find(sampleHandle);
  if (found == samples_.end()) return;
  for (const Voice& voice : found->second->voices)
    if (voice.handle != 0) channels_.erase(voice.handle);
  std::erase_if(busy_, [sampleHandle](const auto& entry) { return entry.first == sampleHandle; });
  samples_.erase(found);
}

bool AudioEngine::StartMusic(Music& music) {
  music.DropTick();
  ++music.jumps;
  xmp_end_player(music.context);
  if (xmp_start_player(music.context, frequency_, 0) != 0) return false;
  xmp_set_player(music.context, XMP_PLAYER_MIX, kMusicStereoMix);
  return true;
}

AudioHandle AudioEngine::MusicLoad(const void* data, size_t size, uint32_t flags) {
  std::lock_guard lock(mutex_);
  if (!ready_ || data == nullptr || size == 0 || size > size_t(LONG_MAX)) return 0;
  auto music = std::make_unique<Music>();
  music->context = xmp_create_context();
  if (music->context == nullptr) return 0;
  // The loader takes a non-const pointer in older releases; it does not write through it.
  if (xmp_load_module_from_memory(music->context, const_cast<void*>(data), long(size)) != 0) {
    xmp_free_context(music->context);
    music->context = nullptr;
    return 0;
  }
  if (!StartMusic(*music)) return 0;
  xmp_module_info info;
  xmp_get_module_info(music->context, &info);
  music->orders = info.mod != nullptr ? info.mod->len : 0;
  music->loop = (flags & kLoop) != 0;
  music->handle = NextHandle();
  AudioHandle handle = music->handle;
  musics_[handle] = std::move(music);
  return handle;
}

void AudioEngine::MusicFree(AudioHandle musicHandle) {
  std::lock_guard lock(mutex_);
  auto found = musics_.find(musicHandle);
  if (found == musics_.end()) return;
  found->second->state = ChannelState::Stopped;
  if (rendering_) retired_.push_back(std::move(found->second));
  musics_.erase(found);
}

AudioEngine::Voice* AudioEngine::FindVoice(AudioHandle channel, AudioHandle* sampleHandle) {
  auto found = channels_.find(channel);
  if (found == channels_.end()) return nullptr;
  auto sample = samples_.find(found->second.first);
  if (sample == samples_.end()) return nullptr;
  Voice& voice = sample->second->voices[found->second.second];
  if (voice.handle != channel) return nullptr;
  if (sampleHandle != nullptr) *sampleHandle = sample->first;
  return &voice;
}

AudioEngine::Volume* AudioEngine::FindVolume(AudioHandle handle, AudioHandle* sampleHandle) {
  if (sampleHandle != nullptr) *sampleHandle = 0;
  if (Voice* voice = FindVoice(handle, sampleHandle)) return &voice->volume;
  auto music = musics_.find(handle);
  return music != musics_.end() ? &music->second->volume : nullptr;
}

void AudioEngine::MarkBusy(AudioHandle sampleHandle) {
  auto at = std::lower_bound(busy_.begin(), busy_.end(), sampleHandle,
                             [](const auto& entry, AudioHandle h) { return entry.first < h; });
  if (at != busy_.end() && at->first == sampleHandle) return;
  auto sample = samples_.find(sampleHandle);
  if (sample != samples_.end()) busy_.insert(at, {sampleHandle, sample->second.get()});
}

void AudioEngine::ChannelSetVolume(AudioHandle handle, int volume) {
  std::lock_guard lock(mutex_);
  auto sample = samples_.find(handle);
  if (sample != samples_.end()) {
    sample->second->defaultVolume = ClampVolume(volume);
  } else if (Volume* v = FindVolume(handle)) {
    v->level = ClampVolume(volume);
    v->slideFrames = 0;
  }
}

void AudioEngine::ChannelSlideVolume(AudioHandle handle, int volume, int milliseconds) {
  std::lock_guard lock(mutex_);
  auto sample = samples_.find(handle);
  if (sample != samples_.end()) {
    sample->second->defaultVolume = ClampVolume(volume);  // nothing sounds on the sample itself
    return;
  }
  AudioHandle owner = 0;
  Volume* v = FindVolume(handle, &owner);
  if (v == nullptr) return;
  v->level = v->At(0);
  v->from = v->level;
  v->to = ClampVolume(volume);
  v->elapsed = 0;
  v->slideFrames = milliseconds > 0 ? (int64_t(milliseconds) * frequency_ + 500) / 1000 : 0;
  if (v->slideFrames == 0) v->level = v->to;
  if (owner != 0 && v->slideFrames != 0) MarkBusy(owner);
}

void AudioEngine::ChannelPlay(AudioHandle handle, bool restart) {
  std::lock_guard lock(mutex_);
  AudioHandle owner = 0;
  if (Voice* voice = FindVoice(handle, &owner)) {
    if (restart) voice->position = 0.0;
    voice->state = ChannelState::Playing;
    MarkBusy(owner);
    return;
  }
  auto music = musics_.find(handle);
  if (music == musics_.end()) return;
  if (restart && !StartMusic(*music->second)) return;
  music->second->state = ChannelState::Playing;
}

void AudioEngine::ChannelPause(AudioHandle handle) {
  std::lock_guard lock(mutex_);
  ChannelState* state = nullptr;
  if (Voice* voice = FindVoice(handle)) {
    state = &voice->state;
  } else if (auto music = musics_.find(handle); music != musics_.end()) {
    state = &music->second->state;
  }
  if (state != nullptr && *state == ChannelState::Playing) *state = ChannelState::Paused;
}

void AudioEngine::ChannelStop(AudioHandle handle) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = FindVoice(handle)) {
    voice->state = ChannelState::Stopped;
    voice->position = 0.0;
  } else if (auto music = musics_.find(handle); music != musics_.end()) {
    music->second->state = ChannelState::Stopped;
  }
}

ChannelState AudioEngine::ChannelIsActive(AudioHandle handle) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = FindVoice(handle)) return voice->state;
  auto music = musics_.find(handle);
  return music != musics_.end() ? music->second->state : ChannelState::Stopped;
}

double AudioEngine::ChannelVolume(AudioHandle handle) {
  std::lock_guard lock(mutex_);
  auto sample = samples_.find(handle);
  if (sample != samples_.end()) return sample->second->defaultVolume;
  Volume* v = FindVolume(handle);
  return v != nullptr ? v->At(0) : -1.0;
}

void AudioEngine::ChannelSetPosition(AudioHandle musicHandle, int order) {
  std::lock_guard lock(mutex_);
  auto found = musics_.find(musicHandle);
  if (found == musics_.end()) return;
  Music& music = *found->second;
  if (order < 0 || order >= music.orders) return;
  xmp_frame_info info;
  xmp_get_frame_info(music.context, &info);
  // Asking for the order already playing leaves the player where it is; the row reset covers it.
  if (info.pos != order) xmp_set_position(music.context, order);
  xmp_set_row(music.context, 0);
  music.DropTick();
  ++music.jumps;
}

AudioHandle AudioEngine::ChannelSetSync(AudioHandle musicHandle, AudioSyncProc proc) {
  std::lock_guard lock(mutex_);
  auto found = musics_.find(musicHandle);
  if (found == musics_.end() || !proc) return 0;
  AudioHandle handle = NextHandle();
  found->second->syncs.push_back(Sync{handle, std::move(proc)});
  return handle;
}

void AudioEngine::ChannelRemoveSync(AudioHandle musicHandle, AudioHandle sync) {
  std::lock_guard lock(mutex_);
  auto found = musics_.find(musicHandle);
  if (found == musics_.end()) return;
  Music& music = *found->second;
  auto it = std::find_if(music.syncs.begin(), music.syncs.end(),
                         [sync](const Sync& s) { return s.handle == sync; });
  if (it == music.syncs.end()) return;
  // While the syncs are being called the list is walked; the entry goes once the walk ends.
  if (music.dispatching)
    it->removed = true;
  else
    music.syncs.erase(it);
}

void AudioEngine::FireSyncs(Music& music, int order, int row) {
  music.dispatching = true;
  size_t count = music.syncs.size();  // syncs added by a callback wait for the next row
  uint32_t jumps = music.jumps;
  auto it = music.syncs.begin();
  // Once a callback has moved the music, the row is never heard: the rest are not told of it.
  for (size_t i = 0; i < count && it != music.syncs.end() && music.jumps == jumps; ++i, ++it)
    if (!it->removed) it->proc(it->handle, music.handle, order, row);
  music.dispatching = false;
  music.syncs.remove_if([](const Sync& s) { return s.removed; });
}

bool AudioEngine::RenderTick(Music& music) {
  xmp_frame_info info;
  for (int attempt = 0;; ++attempt) {
    if (xmp_play_frame(music.context) != 0) {
      music.state = ChannelState::Stopped;
      return false;
    }
    xmp_get_frame_info(music.context, &info);
    if (info.loop_count > 0 && !music.loop) {
      // Played to its end: stop, and start from the top when played again.
      StartMusic(music);
      music.state = ChannelState::Stopped;
      return false;
    }
    if (info.frame == 0 && !music.syncs.empty()) {
      uint32_t jumps = music.jumps;
      FireSyncs(music, info.pos, info.row);
      if (music.state != ChannelState::Playing) return false;
      // A jump discards this tick, so the new row is the next thing heard.
      if (music.jumps != jumps && attempt < kMaxJumpsPerTick) continue;
    }
    break;
  }
  size_t frames = info.buffer_size > 0 ? size_t(info.buffer_size) / 4 : 0;
  const int16_t* buffer = static_cast<const int16_t*>(info.buffer);
  music.tick.assign(buffer, buffer + frames * 2);
  music.tickFrame = 0;
  return frames > 0;
}

void AudioEngine::MixMusic(Music& music, float* mix, int frames) {
  int done = 0;
  while (done < frames && music.state == ChannelState::Playing) {
    if (music.tickFrame * 2 >= music.tick.size() && !RenderTick(music)) break;
    size_t left = music.tick.size() / 2 - music.tickFrame;
    int n = int(std::min<size_t>(left, size_t(frames - done)));
    const int16_t* source = music.tick.data() + music.tickFrame * 2;
    float* target = mix + 2 * done;
    // Only a row callback, between ticks, changes the volume: a steady one holds for the run.
    if (music.volume.slideFrames == 0) {
      AddScaled(source, float(music.volume.level / 100.0 / 32768.0), target, size_t(n) * 2);
    } else {
      for (int i = 0; i < n; ++i) {
        float gain = float(music.volume.At(done + i) / 100.0 / 32768.0);
        target[2 * i] += source[2 * i] * gain;
        target[2 * i + 1] += source[2 * i + 1] * gain;
      }
    }
    music.tickFrame += size_t(n);
    done += n;
  }
}

void AudioEngine::MixVoice(Sample& sample, Voice& voice, float* mix, int frames) {
  const WavSound& sound = sample.sound;
  const int64_t total = sound.Frames();
  const int channels = sound.channels;
  const double step = double(sound.sampleRate) / double(frequency_);
  // The same gain as the slide's at every frame, worked out once when there is no slide.
  const bool sliding = voice.volume.slideFrames != 0;
  const float steady = float(voice.volume.level / 100.0);
  for (int i = 0; i < frames; ++i) {
    if (voice.position >= double(total)) {
      if (!sample.loop) break;
      voice.position -= double(total) * double(int64_t(voice.position / double(total)));
    }
    int64_t index = int64_t(voice.position);
    int64_t next = index + 1 < total ? index + 1 : (sample.loop ? 0 : index);
    float frac = float(voice.position - double(index));
    const float* a = &sound.samples[size_t(index * channels)];
    const float* b = &sound.samples[size_t(next * channels)];
    float left = a[0] + (b[0] - a[0]) * frac;
    float right = channels == 2 ? a[1] + (b[1] - a[1]) * frac : left;
    float gain = sliding ? float(voice.volume.At(i) / 100.0) : steady;
    mix[2 * i] += left * gain;
    mix[2 * i + 1] += right * gain;
    voice.position += step;
  }
  if (!sample.loop && voice.position >= double(total)) {
    voice.state = ChannelState::Stopped;
    voice.position = 0.0;
  }
}

bool AudioEngine::AdvanceVoices(Sample& sample, int64_t frames) {
  bool busy = false;
  for (Voice& voice : sample.voices) {
    voice.volume.Advance(frames);
    busy |= voice.state == ChannelState::Playing || voice.volume.slideFrames != 0;
  }
  return busy;
}

void AudioEngine::ApplyFade(float* mix, int frames) {
  for (int i = 0; i < frames; ++i) {
    float gain = float(std::max<int64_t>(0, fadeLength_ - fadeRendered_ - i)) / float(fadeLength_);
    mix[2 * i] *= gain;
    mix[2 * i + 1] *= gain;
  }
  fadeRendered_ += frames;
  faded_.notify_all();
}

void AudioEngine::Render(int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::lock_guard lock(mutex_);
  if (!ready_) {
    std::memset(out, 0, size_t(frames) * 4);
    return;
  }
  rendering_ = true;
  mix_.assign(size_t(frames) * 2, 0.0f);
  for (auto& [handle, sample] : busy_)
    for (Voice& voice : sample->voices)
      if (voice.state == ChannelState::Playing) MixVoice(*sample, voice, mix_.data(), frames);
  // Row callbacks may load or free musics: walk by handle, not by iterator.
  for (AudioHandle handle = 0;;) {
    auto it = musics_.upper_bound(handle);
    if (it == musics_.end()) break;
    handle = it->first;
    // A silent music is not rendered at all: it waits where it is until it may be heard.
    const Music& music = *it->second;
    bool silent = music.volume.slideFrames == 0 && music.volume.level == 0.0;
    if (music.state == ChannelState::Playing && !silent) MixMusic(*it->second, mix_.data(), frames);
  }
  // Voices elsewhere neither play nor slide: advancing them would change nothing.
  size_t kept = 0;
  for (const auto& entry : busy_)
    if (AdvanceVoices(*entry.second, frames)) busy_[kept++] = entry;
  busy_.resize(kept);
  for (auto& [handle, music] : musics_) music->volume.Advance(frames);
  if (fading_) ApplyFade(mix_.data(), frames);
  ToSamples(mix_.data(), out, mix_.size());
  rendering_ = false;
  retired_.clear();
}
