#include "platform/AudioEngine.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "platform/LinkOpener.h"
#include "tests/platform/EnvironmentGuard.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/SoundServer.h"
#include "tests/platform/TestSounds.h"

using namespace test_sounds;

namespace {

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.InitWithoutDevice(44100)); }

  std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2, 12345);
    engine.Render(out.data(), frames);
    return out;
  }

  AudioHandle LoadConstant(int frames, int16_t value, int voices, uint32_t flags) {
    auto wav = ConstantWav(frames, value);
    return engine.SampleLoad(wav.data(), wav.size(), voices, flags);
  }

  AudioHandle LoadMusic(int orders, uint32_t flags) {
    module = MakeTrackerModule(orders);
    return engine.MusicLoad(module.data(), module.size(), flags);
  }

  // Records every row the music reaches.
  AudioHandle Observe(AudioHandle music) {
    return engine.ChannelSetSync(music, [this](AudioHandle, AudioHandle, int order, int row) {
      rows.emplace_back(order, row);
    });
  }

  AudioEngine engine;
  std::vector<uint8_t> module;
  std::vector<std::pair<int, int>> rows;
};

using Row = std::pair<int, int>;

// Waits for something the device thread does in its own time; false if it never comes.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 600; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// Standard error, taken into a file while this lives.
class StderrTaken {
public:
  explicit StderrTaken(const std::string& path) : path_(path), kept_(dup(STDERR_FILENO)) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    taken_ = kept_ >= 0 && file >= 0 && dup2(file, STDERR_FILENO) == STDERR_FILENO;
    if (file >= 0) close(file);
  }
  ~StderrTaken() {
    if (kept_ < 0) return;
    dup2(kept_, STDERR_FILENO);
    close(kept_);
  }
  StderrTaken(const StderrTaken&) = delete;
  StderrTaken& operator=(const StderrTaken&) = delete;

  bool Taken() const { return taken_; }
  // What was written so far.
  std::string Text() const {
    std::ifstream file(path_);
    return {std::istreambuf_iterator<char>(file), {}};
  }

private:
  std::string path_;
  int kept_;
  bool taken_ = false;
};

int CountEntries(const char* folder) {
  return int(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// A named pipe that SDL's file driver plays into, as slowly as the test reads it: the driver
// writes each callback's output to it and waits in the write while it is full. The pipe holds
// one callback's worth, so the device's thread waits as soon as the reading stops.
class PipeDevice {
public:
  explicit PipeDevice(const std::string& path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // lets the device open it
    EXPECT_GE(reader_, 0);
    capacity_ = size_t(std::max(0, fcntl(reader_, F_SETPIPE_SZ, 4096)));
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    // Writes to a pipe without a reader fail rather than end the process.
    std::signal(SIGPIPE, SIG_IGN);
    reading_ = std::thread([this] {
      std::vector<char> buffer(65536);
      while (!done_) {
        pollfd ready{reader_, POLLIN, 0};
        if (!flowing_ || poll(&ready, 1, 10) != 1 || !(ready.revents & POLLIN)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        const ssize_t got = read(reader_, buffer.data(), buffer.size());
        if (got > 0) received_ += size_t(got);
      }
    });
  }
  ~PipeDevice() { Close(); }
  PipeDevice(const PipeDevice&) = delete;
  PipeDevice& operator=(const PipeDevice&) = delete;

  // Whether what the device writes is read.
  void Flow(bool flowing) { flowing_ = flowing; }
  size_t Received() const { return received_; }
  size_t Capacity() const { return capacity_; }
  // What the pipe holds unread.
  size_t Waiting() const {
    int count = 0;
    ioctl(reader_, FIONREAD, &count);
    return size_t(count);
  }
  // Stops reading for good: the device's writes fail from then on.
  void Close() {
    done_ = true;
    if (reading_.joinable()) reading_.join();
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
  }

private:
  int reader_ = -1;
  size_t capacity_ = 0;
  std::atomic<bool> flowing_{false}, done_{false};
  std::atomic<size_t> received_{0};
  std::thread reading_;
};

// An engine of this process and a sound server of the test's own, which SDL's audio reaches
// through the driver named.
struct ServedEngine {
  ServedEngine(SoundServer::Kind kind, const char* driver) : server(kind), started(server.Start()) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("XDG_RUNTIME_DIR", server.Folder().c_str(), 1);
    setenv("HOME", server.Folder().c_str(), 1);
    for (const char* name : {"PULSE_SERVER", "PULSE_COOKIE", "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR"}) unsetenv(name);
  }

  SoundServer server;
  const bool started;
  const EnvironmentGuard driver{"SDL_AUDIODRIVER"}, runtime{"XDG_RUNTIME_DIR"}, home{"HOME"},
      pulseServer{"PULSE_SERVER"}, cookie{"PULSE_COOKIE"}, remote{"PIPEWIRE_REMOTE"},
      remoteFolder{"PIPEWIRE_RUNTIME_DIR"};
  AudioEngine engine;
};

// The streams the server lists once the game's is among them; empty when it never is.
std::string StreamsOnceTheGamesIsListed(SoundServer& server) {
  std::string streams;
  const bool listed = Eventually([&] {
    streams = server.Pactl("list sink-inputs");
    return streams.find("application.name = \"Quillomar\"") != std::string::npos;
  });
  return listed ? streams : std::string();
}

std::vector<int16_t> ReadSamples(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Starts a loop at a constant level of 16384 on `engine`; its channel.
AudioHandle PlayLoop(AudioEngine& engine) {
  auto wav = ConstantWav(100, 16384);
  const AudioHandle channel = engine.SampleGetChannel(engine.SampleLoad(wav.data(), wav.size(), 1, AudioService::kLoop));
  engine.ChannelPlay(channel, true);
  return channel;
}

// Whether more than `samples` of the loop's level came to `file`.
bool Heard(const std::filesystem::path& file, long samples) {
  const std::vector<int16_t> heard = ReadSamples(file);
  return std::count_if(heard.begin(), heard.end(), [](int16_t v) { return v >= 16000; }) > samples;
}

}  // namespace

TEST_F(AudioEngineTest, MixesSamplesAtTheirVolumeAndStopsAtTheEnd) {
  AudioHandle sample = LoadConstant(100, 16384, 4, 0);
  ASSERT_NE(sample, 0u);
  AudioHandle channel = engine.SampleGetChannel(sample);
  ASSERT_NE(channel, 0u);
  engine.ChannelPlay(channel, true);
  auto out = Render(50);
  EXPECT_NEAR(out[0], 16384, 2);
  EXPECT_NEAR(out[99], 16384, 2);

  engine.ChannelSetVolume(channel, 50);
  out = Render(50);
  EXPECT_NEAR(out[0], 8192, 2);
  EXPECT_EQ(engine.ChannelIsActive(channel), ChannelState::Stopped);
  out = Render(10);
  EXPECT_EQ(out[0], 0);

  // Two channels of one sample add up; a paused one keeps its place.
  AudioHandle a = engine.SampleGetChannel(sample);
  engine.ChannelPlay(a, true);
  AudioHandle b = engine.SampleGetChannel(sample);
  engine.ChannelPlay(b, true);
  EXPECT_NEAR(Render(1)[0], 32767, 2);
  engine.ChannelPause(b);
  EXPECT_EQ(engine.ChannelIsActive(b), ChannelState::Paused);
  Render(99);
  EXPECT_EQ(engine.ChannelIsActive(a), ChannelState::Stopped);
  engine.ChannelPlay(b, false);
  out = Render(99);
  EXPECT_NEAR(out[2 * 98], 16384, 2);  // b had 99 frames left
  EXPECT_EQ(engine.ChannelIsActive(b), ChannelState::Stopped);
}

TEST_F(AudioEngineTest, ResamplesAndLoops) {
  // A 22050 Hz ramp plays at half speed: output frame 2k equals source frame k.
  std::vector<int64_t> ramp;
  for (int i = 0; i < 8; ++i) ramp.push_back(i * 1000);
  auto wav = MakeWav(1, 22050, 16, ramp);
  AudioHandle sample = engine.SampleLoad(wav.data(), wav.size(), 1, AudioService::kLoop);
  AudioHandle channel = engine.SampleGetChannel(sample);
  engine.ChannelPlay(channel, true);
  auto out = Render(40);
  EXPECT_NEAR(out[2 * 6], 3000, 2);
  EXPECT_NEAR(out[2 * 7], 3500, 2);  // halfway between source frames 3 and 4
  EXPECT_NEAR(out[2 * 16], 0, 2);    // the loop starts over after 8 source frames
  EXPECT_NEAR(out[2 * 18], 1000, 2);
  EXPECT_EQ(engine.ChannelIsActive(channel), ChannelState::Playing);
}

TEST_F(AudioEngineTest, VoiceLimitsRefuseOrStealTheQuietest) {
  AudioHandle plain = LoadConstant(1000, 100, 2, 0);
  AudioHandle x = engine.SampleGetChannel(plain);
  AudioHandle y = engine.SampleGetChannel(plain);
  EXPECT_EQ(engine.ChannelVolume(x), -1.0);  // an unplayed channel's voice was free again
  engine.ChannelPlay(y, true);
  AudioHandle z = engine.SampleGetChannel(plain);
  engine.ChannelPlay(z, true);
  EXPECT_EQ(engine.SampleGetChannel(plain), 0u);
  engine.SampleStop(plain);
  EXPECT_EQ(engine.ChannelIsActive(y), ChannelState::Stopped);
  EXPECT_NE(engine.SampleGetChannel(plain), 0u);

  AudioHandle stealing = LoadConstant(1000, 100, 3, AudioService::kStealQuietest);
  AudioHandle loud = engine.SampleGetChannel(stealing);
  engine.ChannelSetVolume(loud, 80);
  engine.ChannelPlay(loud, true);
  AudioHandle quiet = engine.SampleGetChannel(stealing);
  engine.ChannelSetVolume(quiet, 30);
  engine.ChannelPlay(quiet, true);
  AudioHandle paused = engine.SampleGetChannel(stealing);
  engine.ChannelSetVolume(paused, 60);
  engine.ChannelPlay(paused, true);
  engine.ChannelPause(paused);
  AudioHandle taker = engine.SampleGetChannel(stealing);
  ASSERT_NE(taker, 0u);
  EXPECT_EQ(engine.ChannelIsActive(quiet), ChannelState::Stopped);
  EXPECT_EQ(engine.ChannelVolume(quiet), -1.0);  // its handle is dead
  EXPECT_EQ(engine.ChannelIsActive(loud), ChannelState::Playing);
  EXPECT_EQ(engine.ChannelIsActive(paused), ChannelState::Paused);
  EXPECT_EQ(engine.ChannelVolume(taker), 100.0);  // the sample's volume, not the victim's

  // A looping sound with one voice: each new channel takes over the only voice.
  AudioHandle loop = LoadConstant(10, 100, 1, AudioService::kLoop | AudioService::kStealQuietest);
  AudioHandle first = engine.SampleGetChannel(loop);
  engine.ChannelPlay(first, true);
  AudioHandle second = engine.SampleGetChannel(loop);
  engine.ChannelPlay(second, true);
  EXPECT_EQ(engine.ChannelIsActive(first), ChannelState::Stopped);
  EXPECT_EQ(engine.ChannelIsActive(second), ChannelState::Playing);
}

TEST_F(AudioEngineTest, VolumeSlidesLinearlyOverRenderedTime) {
  AudioHandle sample = LoadConstant(10, 16384, 1, AudioService::kLoop);
  AudioHandle channel = engine.SampleGetChannel(sample);
  engine.ChannelSetVolume(channel, 0);
  engine.ChannelPlay(channel, true);
  engine.ChannelSlideVolume(channel, 100, 1100);  // 48510 frames
  Render(24255);
  EXPECT_NEAR(engine.ChannelVolume(channel), 50.0, 1e-9);
  auto out = Render(24254);
  EXPECT_LT(engine.ChannelVolume(channel), 100.0);
  EXPECT_NEAR(out[0], 8192, 2);
  EXPECT_NEAR(out[2 * 24253], 16384, 2);
  Render(1);
  EXPECT_EQ(engine.ChannelVolume(channel), 100.0);
  Render(1000);
  EXPECT_EQ(engine.ChannelVolume(channel), 100.0);

  // A new slide starts from where the volume is; setting the volume ends a slide.
  engine.ChannelSlideVolume(channel, 0, 100);
  Render(2205);
  EXPECT_NEAR(engine.ChannelVolume(channel), 50.0, 1e-9);
  engine.ChannelSetVolume(channel, 70);
  Render(5000);
  EXPECT_EQ(engine.ChannelVolume(channel), 70.0);
  engine.ChannelSlideVolume(channel, 20, 0);
  EXPECT_EQ(engine.ChannelVolume(channel), 20.0);
}

TEST_F(AudioEngineTest, MusicReportsEveryRowAndStartsAtTheGivenOrder) {
  AudioHandle music = LoadMusic(4, AudioService::kLoop);
  ASSERT_NE(music, 0u);
  Observe(music);
  engine.ChannelPlay(music, true);
  Render(kFramesPerRow * 2 + 1);
  EXPECT_EQ(rows, (std::vector<Row>{{0, 0}, {0, 1}, {0, 2}}));
  auto out = Render(100);
  bool sounding = false;
  for (int16_t v : out) sounding |= v != 0;
  EXPECT_TRUE(sounding);

  engine.ChannelSetVolume(music, 0);
  out = Render(100);
  for (int16_t v : out) EXPECT_EQ(v, 0);
  // Silent, it is not rendered: it holds its row, and plays on from there once it is heard.
  rows.clear();
  Render(kFramesPerRow * 3);
  EXPECT_TRUE(rows.empty());
  engine.ChannelSetVolume(music, 100);
  Render(kFramesPerRow);
  EXPECT_EQ(rows, (std::vector<Row>{{0, 3}}));

  rows.clear();
  engine.ChannelPlay(music, true);
  engine.ChannelSetPosition(music, 3);
  Render(kFramesPerRow + 1);
  EXPECT_EQ(rows, (std::vector<Row>{{3, 0}, {3, 1}}));

  // Asking for the order that is playing goes back to its row 0.
  rows.clear();
  engine.ChannelSetPosition(music, 3);
  Render(1);
  EXPECT_EQ(rows, (std::vector<Row>{{3, 0}}));
  engine.ChannelSetPosition(music, 4);  // past the last order: nothing
  engine.ChannelSetPosition(music, -1);
  Render(kFramesPerRow);
  EXPECT_EQ(rows.back(), (Row{3, 1}));
}

TEST_F(AudioEngineTest, SyncJumpsOnTheExactRowAndRemovesItself) {
  AudioHandle music = LoadMusic(4, AudioService::kLoop);
  Observe(music);
  engine.ChannelPlay(music, true);
  // Set up after row 0 has passed, as the game does: the jump waits for row 4.
  Render(kFramesPerRow);
  int fired = 0;
  AudioHandle jump = 0;
  jump = engine.ChannelSetSync(music, [&](AudioHandle sync, AudioHandle channel, int, int row) {
    if (row % 4 != 0) return;
    ++fired;
    EXPECT_EQ(sync, jump);
    engine.ChannelSetPosition(channel, 2);
    engine.ChannelRemoveSync(channel, sync);
  });
  rows.clear();
  // Ticks are rendered one by one: row 4 of order 0 is replaced by order 2, row 0, in place.
  std::vector<int16_t> out(size_t(kFramesPerTick) * 2);
  for (int tick = 0; tick < 3 * 6; ++tick) engine.Render(out.data(), kFramesPerTick);
  EXPECT_EQ(rows, (std::vector<Row>{{0, 1}, {0, 2}, {0, 3}}));
  engine.Render(out.data(), 1);
  // The observer, called first, still sees row 4 come; the tick heard is that of order 2.
  EXPECT_EQ(rows, (std::vector<Row>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {2, 0}}));
  EXPECT_EQ(fired, 1);
  Render(kFramesPerRow * 8);
  EXPECT_EQ(fired, 1);  // once only
  EXPECT_EQ(rows.back(), (Row{2, 8}));
}

TEST_F(AudioEngineTest, CallbacksMayAddRemoveAndFreeDuringTheWalk) {
  AudioHandle music = LoadMusic(2, AudioService::kLoop);
  int later = 0;
  AudioHandle second = 0;
  engine.ChannelSetSync(music, [&](AudioHandle, AudioHandle channel, int, int row) {
    if (row == 1) engine.ChannelRemoveSync(channel, second);
    if (row == 2) engine.ChannelSetSync(channel, [&](AudioHandle, AudioHandle, int, int) { ++later; });
    if (row == 3) engine.MusicFree(channel);
  });
  int secondCalls = 0;
  second = engine.ChannelSetSync(music, [&](AudioHandle, AudioHandle, int, int) { ++secondCalls; });
  engine.ChannelPlay(music, true);
  Render(kFramesPerRow * 5);
  EXPECT_EQ(secondCalls, 1);  // row 0 only: removed at row 1 before its turn
  EXPECT_EQ(later, 1);        // added at row 2, first called at row 3
  EXPECT_EQ(engine.ChannelIsActive(music), ChannelState::Stopped);
  EXPECT_EQ(engine.ChannelVolume(music), -1.0);
}

TEST_F(AudioEngineTest, MusicWithoutLoopStopsAtItsEnd) {
  AudioHandle once = LoadMusic(1, 0);
  AudioHandle looping = LoadMusic(1, AudioService::kLoop);
  engine.ChannelPlay(once, true);
  engine.ChannelPlay(looping, true);
  Render(kFramesPerRow * 65);
  EXPECT_EQ(engine.ChannelIsActive(once), ChannelState::Stopped);
  EXPECT_EQ(engine.ChannelIsActive(looping), ChannelState::Playing);
  Observe(once);
  engine.ChannelPlay(once, false);
  Render(1);
  EXPECT_EQ(rows, (std::vector<Row>{{0, 0}}));  // played again from the top
}

TEST_F(AudioEngineTest, DeadAndUnknownHandlesDoNothing) {
  AudioHandle sample = LoadConstant(10, 100, 1, 0);
  AudioHandle music = LoadMusic(1, 0);
  std::vector<uint8_t> junk(200, 7);
  EXPECT_EQ(engine.MusicLoad(junk.data(), junk.size(), 0), 0u);
  EXPECT_EQ(engine.MusicLoad(nullptr, 10, 0), 0u);
  EXPECT_EQ(engine.SampleLoad(junk.data(), junk.size(), 1, 0), 0u);

  auto everything = [&](AudioHandle h) {
    engine.SampleGetChannel(h);
    engine.SampleStop(h);
    engine.ChannelSetVolume(h, 10);
    engine.ChannelSlideVolume(h, 10, 10);
    engine.ChannelPlay(h, true);
    engine.ChannelPause(h);
    engine.ChannelStop(h);
    engine.ChannelSetPosition(h, 0);
    engine.ChannelRemoveSync(h, 1);
    EXPECT_EQ(engine.ChannelSetSync(h, [](AudioHandle, AudioHandle, int, int) {}), 0u);
    EXPECT_EQ(engine.ChannelIsActive(h), ChannelState::Stopped);
    engine.SampleFree(h);
    engine.MusicFree(h);
  };
  everything(0);
  everything(99999);
  EXPECT_EQ(engine.SampleGetChannel(music), 0u);
  engine.SampleFree(sample);
  engine.MusicFree(music);
  everything(sample);
  everything(music);

  // After shutdown, handles of the earlier run are inert and nothing loads.
  AudioHandle kept = LoadConstant(10, 100, 1, 0);
  engine.Free();
  EXPECT_FALSE(engine.IsReady());
  everything(kept);
  EXPECT_EQ(LoadConstant(10, 100, 1, 0), 0u);
  auto out = Render(4);
  for (int16_t v : out) EXPECT_EQ(v, 0);
  engine.Free();
}

TEST(AudioEngine, RunsMuteWithoutAnAudioDeviceAndRefusesABadRate) {
  const EnvironmentGuard driver("SDL_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioEngine engine;
  EXPECT_FALSE(engine.Init(1000));  // below any usable rate
  // No device: the engine runs, keeps what it is given and keeps looking for one.
  ASSERT_TRUE(engine.Init(44100));
  EXPECT_TRUE(engine.IsReady());
  auto wav = ConstantWav(10, 100);
  EXPECT_NE(engine.SampleLoad(wav.data(), wav.size(), 1, 0), 0u);
  engine.Free();
  EXPECT_EQ(engine.DeviceOpenings(), 0);

  // With no card it can use, alsa-lib says why on stderr: at the first try, not at each one after.
  ScratchFolder folder;
  const EnvironmentGuard alsaConfig("ALSA_CONFIG_PATH");
  std::ofstream(folder / "asound.conf").put('\n');
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
  StderrTaken said(folder / "stderr");
  ASSERT_TRUE(said.Taken());
  ASSERT_TRUE(engine.Init(44100));
  EXPECT_TRUE(Eventually([&] { return engine.DeviceAttempts() >= 2; }));
  const size_t first = said.Text().size();
  EXPECT_TRUE(Eventually([&] { return engine.DeviceAttempts() >= 3; }));
  const size_t after = said.Text().size();
  engine.Free();
  EXPECT_GT(first, 0u);
  EXPECT_EQ(after, first);
  EXPECT_EQ(engine.DeviceOpenings(), 0);
}

// A device that plays underruns whenever its thread is late on a busy machine, and alsa-lib says
// so at each as SDL's driver recovers from it: once is enough, for a device found at once too.
TEST(AudioEngine, LetsAlsaLibSayAnUnderrunOnce) {
  ScratchFolder folder;
  const EnvironmentGuard driver("SDL_AUDIODRIVER"), alsaConfig("ALSA_CONFIG_PATH");
  std::ofstream(folder / "asound.conf") << "pcm.quiet { type null }\n";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
  StderrTaken said(folder / "stderr");
  ASSERT_TRUE(said.Taken());
  AudioEngine engine;
  ASSERT_TRUE(engine.Init(44100));
  EXPECT_TRUE(Eventually([&] { return engine.DeviceOpenings() == 1; }));
  snd_pcm_t* pcm = nullptr;
  ASSERT_EQ(snd_pcm_open(&pcm, "quiet", SND_PCM_STREAM_PLAYBACK, 0), 0);
  ASSERT_EQ(snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, 44100, 1, 50000), 0);
  for (int underrun = 0; underrun < 3; ++underrun) EXPECT_EQ(snd_pcm_recover(pcm, -EPIPE, 0), 0);
  snd_pcm_close(pcm);
  engine.Free();
  const std::string text = said.Text();
  size_t told = 0;
  for (size_t at = text.find("underrun occurred"); at != std::string::npos; at = text.find("underrun occurred", at + 1))
    ++told;
  EXPECT_EQ(told, 1u) << text;
}

// SDL's file driver stands in for a sound server: it cannot open a file in a missing folder (no
// device at the start), and a write to /dev/full fails, which SDL takes as the device's loss.
TEST(AudioEngine, OpensADeviceFoundLateReopensALostOneAndFadesOutAtTheEnd) {
  ScratchFolder folder;
  const EnvironmentGuard driver("SDL_AUDIODRIVER"), output("SDL_DISKAUDIOFILE");
  std::filesystem::path dir = folder / "late";
  std::filesystem::path file = dir / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  AudioEngine engine;
  ASSERT_TRUE(engine.Init(44100));
  const AudioHandle channel = PlayLoop(engine);

  // The folder comes with its file at once, so the first device found writes to /dev/full.
  std::filesystem::path staging = folder / "staging";
  std::filesystem::create_directory(staging);
  std::filesystem::create_symlink("/dev/full", staging / "out.raw");
  std::filesystem::rename(staging, dir);
  EXPECT_TRUE(Eventually([&] { return engine.DeviceOpenings() >= 2; }));  // opened, lost, opened
  std::filesystem::remove(file);
  // The next device writes a plain file: the sound plays on.
  EXPECT_TRUE(Eventually([&] { return Heard(file, 4410); }));
  EXPECT_EQ(engine.ChannelIsActive(channel), ChannelState::Playing);
  engine.Free();

  // The sound stops by a fade, not a step from full level to silence.
  auto samples = ReadSamples(file);
  auto last = std::find_if(samples.rbegin(), samples.rend(), [](int16_t v) { return v != 0; });
  ASSERT_NE(last, samples.rend());
  EXPECT_LE(std::abs(*last), 100);
  EXPECT_GT(std::count_if(samples.begin(), samples.end(), [](int16_t v) { return v > 100 && v < 16000; }),
            2 * 1000);  // the fade's own steps, on both sides
}

// A device SDL reports removed may still call back, and be reported playing, while nothing it
// takes is heard: the removal alone has the engine open another. So has a removal that names no
// device: SDL 3 under its layer for SDL 2 tells so of the system's device beneath the one opened
// as the default, and goes on taking the sound into it.
TEST(AudioEngine, ReopensADeviceReportedRemovedThatStillPlays) {
  ScratchFolder folder;
  const EnvironmentGuard driver("SDL_AUDIODRIVER"), output("SDL_DISKAUDIOFILE");
  std::filesystem::path file = folder / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  AudioEngine engine;
  ASSERT_TRUE(engine.Init(44100));
  const AudioHandle channel = PlayLoop(engine);
  ASSERT_TRUE(Eventually([&] { return engine.DeviceOpenings() == 1; }));
  // The engine's device is the one SDL has playing; ids of devices not open read as stopped.
  SDL_AudioDeviceID device = 1;
  while (device < 64 && SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_PLAYING) ++device;
  ASSERT_LT(device, 64u);

  int openings = 1;
  for (SDL_AudioDeviceID named : {device, SDL_AudioDeviceID(0)}) {
    SCOPED_TRACE(named != 0 ? "the device named" : "no device named");
    SDL_Event removal{};
    removal.type = SDL_AUDIODEVICEREMOVED;
    removal.adevice.which = named;
    ASSERT_EQ(SDL_PushEvent(&removal), 1) << SDL_GetError();
    ++openings;
    EXPECT_TRUE(Eventually([&] { return engine.DeviceOpenings() == openings; }));
    // The new device starts its file afresh: the sound plays on through it.
    EXPECT_TRUE(Eventually([&] { return Heard(file, 4410); }));
    EXPECT_EQ(engine.ChannelIsActive(channel), ChannelState::Playing);
  }
  engine.Free();
}

// A pipe that nobody reads stands in for a server stopped or killed outright: once it is full,
// the device's thread waits in its write, and SDL still has the device playing. Once the pipe's
// reader goes, the waiting writes fail, as they do when the server comes back or is gone for good.
TEST(AudioEngine, ClosesADeviceThatStopsTakingSoundOnceItsThreadMovesAgain) {
  ScratchFolder folder;
  const EnvironmentGuard driver("SDL_AUDIODRIVER"), output("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  PipeDevice pipe(folder / "out.raw");
  const int threads = CountEntries("/proc/self/task"), files = CountEntries("/proc/self/fd");
  {
    AudioEngine engine;
    ASSERT_TRUE(engine.Init(44100));
    EXPECT_TRUE(Eventually([&] { return engine.DeviceOpenings() >= 2; }));
    engine.Free();  // the device open now is stuck too: the end must not wait for it
    EXPECT_FALSE(engine.IsReady());
  }
  pipe.Close();
  // Each stuck device is closed once its thread moves: nothing of them is left.
  EXPECT_TRUE(Eventually([&] { return CountEntries("/proc/self/task") <= threads && CountEntries("/proc/self/fd") < files; }));
}

// A device whose sound server stopped answering takes as long to open as the server stays
// stopped: here SDL's file driver waits to open a pipe that nobody reads yet. The engine ends at
// once all the same, and what SDL opened once the server answered is closed.
TEST(AudioEngine, EndsAtOnceWhileADeviceIsStillOpening) {
  ScratchFolder folder;
  const EnvironmentGuard driver("SDL_AUDIODRIVER"), output("SDL_DISKAUDIOFILE");
  const std::string pipe = folder / "out.raw";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
  std::signal(SIGPIPE, SIG_IGN);
  const int threads = CountEntries("/proc/self/task"), files = CountEntries("/proc/self/fd");
  auto engine = std::make_unique<AudioEngine>();
  ASSERT_TRUE(engine->Init(44100));
  ASSERT_TRUE(Eventually([&] { return engine->DeviceAttempts() == 1; }));
  std::atomic<bool> ended{false};
  std::thread ending([&] {
    engine.reset();
    ended = true;
  });
  const bool endedWhileOpening = Eventually([&] { return ended.load(); });
  // The server answers, and goes: the open ends, and the device's writes fail.
  close(open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
  ending.join();
  EXPECT_TRUE(endedWhileOpening);
  EXPECT_TRUE(Eventually([&] { return CountEntries("/proc/self/task") <= threads && CountEntries("/proc/self/fd") <= files; }));
}

// A device whose thread waits for a while, as it does on a busy machine, is kept: here for a
// second and a half, about half the time after which it would be taken for stuck.
TEST(AudioEngine, KeepsADeviceThatStallsForAWhile) {
  ScratchFolder folder;
  const EnvironmentGuard driver("SDL_AUDIODRIVER"), output("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  PipeDevice pipe(folder / "out.raw");
  pipe.Flow(true);
  AudioEngine engine;
  ASSERT_TRUE(engine.Init(44100));
  ASSERT_TRUE(Eventually([&] { return pipe.Received() >= 4 * pipe.Capacity(); }));
  pipe.Flow(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the stall, not a wait for a state
  EXPECT_EQ(pipe.Waiting(), pipe.Capacity());  // full: the device's thread waited all along
  const size_t before = pipe.Received();
  pipe.Flow(true);
  EXPECT_TRUE(Eventually([&] { return pipe.Received() >= before + 8 * pipe.Capacity(); }));
  EXPECT_EQ(engine.DeviceOpenings(), 1);
  engine.Free();
}

// What the sound server is to keep and show for the game's stream is the stream's alone: a program
// the game starts (the browser for a link, here a stand-in for the desktop's opener) sees none of it.
TEST(AudioEngine, KeepsTheStreamsSettingsFromTheProgramsTheGameStarts) {
  const char* const settings[] = {"PULSE_LATENCY_MSEC", "PULSE_PROP_media.role", "PULSE_PROP_application.icon_name",
                                  "PULSE_PROP_OVERRIDE_application.name", "PIPEWIRE_PROPS"};
  const EnvironmentGuard driver("SDL_AUDIODRIVER"), path("PATH"), latency(settings[0]), role(settings[1]),
      icon(settings[2]), name(settings[3]), pipewire(settings[4]);
  for (const char* name : settings) unsetenv(name);
  ScratchFolder folder;
  const std::string seen = folder / "seen";
  std::ofstream(folder / "xdg-open") << "#!/bin/sh\nenv > '" << seen << ".part' && mv '" << seen << ".part' '" << seen
                                     << "'\n";
  ASSERT_EQ(chmod((folder / "xdg-open").c_str(), 0700), 0);
  setenv("PATH", (folder.Path() + ":" + path.Value()).c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioEngine engine;
  ASSERT_TRUE(engine.Init(44100));
  EXPECT_TRUE(Eventually([&] { return engine.DeviceOpenings() == 1; }));
  ASSERT_TRUE(OpenLinkInBrowser("https://example.org/"));
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(seen); }));
  engine.Free();
  std::ifstream file(seen);
  const std::string environment{std::istreambuf_iterator<char>(file), {}};
  for (const char* name : settings) {
    EXPECT_EQ(std::getenv(name), nullptr) << name;
    EXPECT_EQ(environment.find(std::string(name) + "="), std::string::npos) << name;
  }
}

// SDL tells PulseAudio the game's name only: the role and the icon by which the desktop's mixer
// shows the stream, and the deeper buffer (of which the server asks a quarter from its sink), come
// from the engine.
TEST(AudioEngine, GivesPulseAudioTheStreamsRoleIconAndBuffer) {
  ServedEngine served(SoundServer::Kind::PulseAudio, "pulseaudio");
  ASSERT_TRUE(served.started) << served.server.Logs();
  ASSERT_TRUE(served.engine.Init(44100));
  const std::string streams = StreamsOnceTheGamesIsListed(served.server);
  ASSERT_FALSE(streams.empty());
  EXPECT_NE(streams.find("media.role = \"game\""), std::string::npos) << streams;
  EXPECT_NE(streams.find("application.icon_name = \"quillomar\""), std::string::npos) << streams;
  const std::string details = served.server.Pacmd("list-sink-inputs");
  const size_t requested = details.find("requested latency: ");
  ASSERT_NE(requested, std::string::npos) << details;
  EXPECT_GE(std::atof(details.c_str() + requested + 19), 10.0) << details;  // 2.9 ms for one callback
}

// The fade at the end is heard whole: the device closes only once the silence after it has pushed
// it through SDL's buffer and the server's, which a close would drop. The player has asked the
// server for a buffer of 150 ms, which would hold the whole fade.
TEST(AudioEngine, PlaysTheFadeOutThroughTheServersBufferBeforeItCloses) {
  ServedEngine served(SoundServer::Kind::PulseAudio, "pulseaudio");
  ASSERT_TRUE(served.started) << served.server.Logs();
  const EnvironmentGuard latency("PULSE_LATENCY_MSEC");
  setenv("PULSE_LATENCY_MSEC", "150", 1);
  const std::string played = served.server.Folder() + "/played.raw";
  served.server.Record(played);
  ASSERT_TRUE(served.engine.Init(44100));
  PlayLoop(served.engine);
  ASSERT_TRUE(Eventually([&] { return Heard(played, 44100); }));  // half a second
  served.engine.Free();
  // The recorder has everything once a tenth of a second of silence came after the last sound.
  std::vector<int16_t> samples;
  EXPECT_TRUE(Eventually([&] {
    samples = ReadSamples(played);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](int16_t v) { return v != 0; });
    return last - samples.rbegin() >= 2 * 4410;
  }));
  served.server.EndRecording();
  // A constant level, then the fade: 25 ms (1,102 frames) of steps between full level and
  // silence, of which about 1,070 lie between these bounds, on both sides.
  EXPECT_GT(std::count_if(samples.begin(), samples.end(), [](int16_t v) { return v > 100 && v < 16000; }), 2 * 1000);
}

// SDL's PipeWire driver never tells of a stream its server dropped: the engine takes the stream
// for stuck once it stops calling back, and closes it, threads and all, as it opens another.
TEST(AudioEngine, LeavesNothingOfAStreamBehindWhenPipeWireRestarts) {
  ServedEngine served(SoundServer::Kind::PipeWire, "pipewire");
  ASSERT_TRUE(served.started) << served.server.Logs();
  ASSERT_TRUE(served.engine.Init(44100));
  ASSERT_FALSE(StreamsOnceTheGamesIsListed(served.server).empty());
  const int threads = CountEntries("/proc/self/task"), files = CountEntries("/proc/self/fd");
  served.server.Kill();
  ASSERT_TRUE(served.server.Start());
  EXPECT_TRUE(Eventually([&] { return served.engine.DeviceOpenings() == 2; }));
  EXPECT_TRUE(Eventually([&] {
    return CountEntries("/proc/self/task") <= threads && CountEntries("/proc/self/fd") <= files;
  })) << CountEntries("/proc/self/task") << " threads, " << CountEntries("/proc/self/fd") << " files";
}

TEST(AudioEngine, RunsOnSdlsDummyDeviceAndShutsDownCleanly) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioEngine engine;
  ASSERT_TRUE(engine.Init(44100));
  EXPECT_TRUE(engine.Init(44100));  // already running
  auto module = MakeTrackerModule(2);
  AudioHandle music = engine.MusicLoad(module.data(), module.size(), AudioService::kLoop);
  engine.ChannelSetSync(music, [&](AudioHandle, AudioHandle channel, int, int) {
    engine.ChannelSetVolume(channel, 90);
  });
  engine.ChannelPlay(music, true);
  EXPECT_EQ(engine.ChannelIsActive(music), ChannelState::Playing);
  EXPECT_TRUE(Eventually([&] { return engine.DeviceOpenings() == 1; }));
  engine.Free();
  EXPECT_EQ(engine.ChannelIsActive(music), ChannelState::Stopped);
  unsetenv("SDL_AUDIODRIVER");
}
