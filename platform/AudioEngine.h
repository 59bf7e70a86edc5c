#pragma once
// The game's audio output on SDL2: WAV samples mixed on per-sample voices and tracker music
// rendered by libxmp one tick at a time, so row callbacks and position jumps land on the exact
// row. Every call takes one recursive lock, which the mixer also holds while it renders; row
// callbacks therefore run inside the lock and may call back into the engine.
//
// The device is opened, watched and closed on a thread of the engine's own, so a device that is
// slow to open, lost (removed, or its sound server gone) or found late never holds up a frame:
// without a device the engine keeps everything and tries to open one every kRetryMs; once one is
// open again the music plays on. A device SDL reports removed counts as lost even while SDL has
// it playing: it may go on calling back while nothing it takes is heard; so does a removal SDL
// names no device for, which may be of the device beneath the one opened. At the end the output
// fades out before the device closes. A device whose server stopped answering holds up neither
// the engine nor its end: SDL opens and closes it on threads of their own.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/AudioService.h"
#include "platform/WavParser.h"

union SDL_Event;

class AudioEngine : public AudioService {
 public:
  // Between attempts to open a device while there is none.
  static constexpr int kRetryMs = 2000;
  // The fade to silence before the device closes, short enough not to delay the exit.
  static constexpr int kFadeOutMs = 25;

  AudioEngine();
  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Starts the engine and the search for a device: true for any usable frequency, also while
  // no device can be opened yet.
  bool Init(int frequency) override;
  // Runs the engine with no device: audio is produced only by `Render`. For tests and tools.
  bool InitWithoutDevice(int frequency);
  void Free() override;
  bool IsReady() const;
  // How many times a device was opened since Init: a lost device that came back counts twice.
  int DeviceOpenings() const { return openings_.load(); }
  // How many times opening a device was tried since Init, opened or not.
  int DeviceAttempts() const { return attempts_.load(); }

  AudioHandle SampleLoad(const void* data, size_t size, int maxVoices, uint32_t flags) override;
  AudioHandle SampleGetChannel(AudioHandle sample) override;
  void SampleStop(AudioHandle sample) override;
  void SampleFree(AudioHandle sample) override;
  AudioHandle MusicLoad(const void* data, size_t size, uint32_t flags) override;
  void MusicFree(AudioHandle music) override;
  void ChannelSetVolume(AudioHandle handle, int volume) override;
  void ChannelSlideVolume(AudioHandle handle, int volume, int milliseconds) override;
  void ChannelPlay(AudioHandle handle, bool restart) override;
  void ChannelPause(AudioHandle handle) override;
  void ChannelStop(AudioHandle handle) override;
  ChannelState ChannelIsActive(AudioHandle handle) override;
  void ChannelSetPosition(AudioHandle music, int order) override;
  AudioHandle ChannelSetSync(AudioHandle music, AudioSyncProc proc) override;
  void ChannelRemoveSync(AudioHandle music, AudioHandle sync) override;

  // The current volume (0..100, fractional during a slide); -1 for an unknown handle.
  double ChannelVolume(AudioHandle handle);
  // Mixes `frames` stereo frames of 16-bit output into `out`, advancing every channel and slide.
  // The device's callback calls it; without a device, callers drive it themselves.
  void Render(int16_t* out, int frames);

 private:
  struct Volume {
    double level = 100.0;
    double from = 0.0;
    double to = 0.0;
    int64_t slideFrames = 0;  // 0: no slide
    int64_t elapsed = 0;

    double At(int64_t offset) const;
    void Advance(int64_t frames);
  };
  struct Voice {
    AudioHandle handle = 0;
    ChannelState state = ChannelState::Stopped;
    double position = 0.0;  // in source frames
    Volume volume;
  };
  struct Sample {
    WavSound sound;
    bool loop = false;
    bool steal = false;
    double defaultVolume = 100.0;
    std::vector<Voice> voices;
  };
  struct Sync {
    AudioHandle handle;
    AudioSyncProc proc;
    bool removed = false;
  };
  struct Music;

  AudioHandle NextHandle();
  bool StartMusic(Music& music);
  // Either sets `sample`, when given, to the handle of the voice's sample (0 for a music).
  Voice* FindVoice(AudioHandle channel, AudioHandle* sample = nullptr);
  Volume* FindVolume(AudioHandle handle, AudioHandle* sample = nullptr);
  void MarkBusy(AudioHandle sample);
  // Advances every voice's slide; false once none is playing or sliding.
  static bool AdvanceVoices(Sample& sample, int64_t frames);
  void MixVoice(Sample& sample, Voice& voice, float* mix, int frames);
  void MixMusic(Music& music, float* mix, int frames);
  bool RenderTick(Music& music);
  void FireSyncs(Music& music, int order, int row);
  void Release();
  // What a device's callback reaches the engine through. A device whose thread stopped calling
  // back (its server stopped, or killed outright, which can leave it waiting for good) is closed
  // on a thread of its own, since closing waits for the device's thread: its link is cut at once,
  // so the thread renders silence once it wakes and never touches the engine again.
  struct DeviceLink {
    std::mutex mutex;
    AudioEngine* engine = nullptr;
    std::atomic<int64_t> lastCallMs{0};
  };
  // What the device thread waits on, shared with the tries to open a device, which may outlive
  // the engine.
  struct DeviceSignal {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
  };
  struct Opening;

  // An event watch: notes the removal of an output device for the device thread. It runs on
  // whichever thread pushes the event, SDL's audio threads among them, so it takes no lock.
  static int WatchRemoval(void* user, SDL_Event* event);
  void RunDevice();
  // A device opened and playing through its link, or none; waits no longer than the engine runs.
  std::pair<uint32_t, std::unique_ptr<DeviceLink>> OpenDevice();
  static void Open(const std::shared_ptr<Opening>& opening);
  // Fades the output out while the device plays it; false if the device stopped taking sound.
  bool FadeOut();
  void CloseDevice(uint32_t device);
  void ApplyFade(float* mix, int frames);

  mutable std::recursive_mutex mutex_;
  bool ready_ = false;
  bool rendering_ = false;
  int frequency_ = 44100;
  // The device thread's state, under its own lock so the thread never waits for a render.
  std::shared_ptr<DeviceSignal> signal_ = std::make_shared<DeviceSignal>();
  std::thread deviceThread_;
  std::atomic<int> openings_{0};
  std::atomic<int> attempts_{0};
  bool watching_ = false;  // the events subsystem started and the removal watch added
  // The last output device reported removed, 0 for none (and UINT32_MAX for one not named).
  std::atomic<uint32_t> removed_{0};
  // The fade out, under `mutex_`: its length in output frames, and how many frames were
  // rendered since it began; the silence after it is rendered too until the device closes.
  bool fading_ = false;
  int64_t fadeLength_ = 0;
  int64_t fadeRendered_ = 0;
  int64_t drainFrames_ = 0;  // what the open device may hold beyond the frames being rendered
  std::condition_variable_any faded_;
  AudioHandle lastHandle_ = 0;
  std::map<AudioHandle, std::unique_ptr<Sample>> samples_;
  // The samples on which a voice may be playing or sliding, in handle order, the order the mix
  // adds them in. A sample joins when a voice starts either and leaves when a render finds it
  // quiet, so a loaded sample that sounds nothing costs the mixer nothing.
  std::vector<std::pair<AudioHandle, Sample*>> busy_;
  std::map<AudioHandle, std::pair<AudioHandle, size_t>> channels_;  // channel -> sample, voice
  std::map<AudioHandle, std::unique_ptr<Music>> musics_;
  // Musics freed by a row callback while they were being rendered; dropped after the render.
  std::vector<std::unique_ptr<Music>> retired_;
  std::vector<float> mix_;
};
