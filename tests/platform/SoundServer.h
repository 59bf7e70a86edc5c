#pragma once
// A sound server of the test's own with one null sink named "quiet", in a runtime folder of its
// own that is its home too (WirePlumber keeps the default output and the streams' volumes there):
// PulseAudio, or PipeWire with its session manager, its PulseAudio front and the message bus the
// manager needs. A process reaches it once its XDG_RUNTIME_DIR is `Folder()`; `Pactl` asks it
// what a desktop's mixer would show. Every program it starts leads a process group of its own,
// killed with it, and also when the test's process dies first.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/ScratchFolder.h"

class SoundServer {
public:
  enum class Kind { PulseAudio, PipeWire };

  explicit SoundServer(Kind kind) : kind_(kind) {
    const auto replaced = [](const std::string& entry) {
      for (const char* name : {"XDG_RUNTIME_DIR=", "HOME=", "DBUS_SESSION_BUS_ADDRESS=", "PULSE_SERVER=",
                               "PULSE_COOKIE=", "PIPEWIRE_REMOTE=", "PIPEWIRE_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
                               "XDG_STATE_HOME=", "XDG_DATA_HOME="})
        if (entry.rfind(name, 0) == 0) return true;
      return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry)
      if (!replaced(*entry)) environment_.emplace_back(*entry);
    environment_.push_back("XDG_RUNTIME_DIR=" + folder_.Path());
    environment_.push_back("HOME=" + folder_.Path());
    environment_.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_ / "bus");
  }
  ~SoundServer() {
    EndRecording();
    Kill();
    End(bus_);
  }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  const std::string& Folder() const { return folder_.Path(); }

  // Starts the server, or starts it again after `Kill`; true once it answers with its sink as the
  // default, within a minute for each step.
  bool Start() {
    if (kind_ == Kind::PulseAudio) {
      programs_.push_back(Spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--log-target=stderr",
                                 "-L", "module-null-sink sink_name=quiet rate=44100", "-L",
                                 "module-native-protocol-unix", "-L", "module-cli-protocol-unix"}));
      return Within([&] { return Ask("info").output.find("Default Sink: quiet") != std::string::npos; });
    }
    // Each program finds the one before it only once that one listens.
    if (bus_ <= 0) bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + folder_ / "bus"});
    if (!Within([&] { return std::filesystem::exists(folder_ / "bus"); })) return false;
    programs_.push_back(Spawn({"pipewire"}));
    if (!Within([&] { return std::filesystem::exists(folder_ / "pipewire-0"); })) return false;
    for (const char* program : {"wireplumber", "pipewire-pulse"}) programs_.push_back(Spawn({program}));
    return Within([&] { return Ask("info").ok; }) &&
           Within([&] { return Ask("load-module module-null-sink sink_name=quiet rate=44100").ok; }) &&
           Within([&] {
             return Ask("set-default-sink quiet").ok &&
                    Ask("info").output.find("Default Sink: quiet") != std::string::npos;
           });
  }
  // Kills the server (and for PipeWire its helpers), as a crash or a kill -9 does.
  void Kill() {
    for (pid_t id : programs_) End(id);
    programs_.clear();
    // What a killed server leaves of its socket would let the next start go on before it listens.
    std::error_code ignored;
    for (const char* name : {"pipewire-0", "pipewire-0-manager"}) std::filesystem::remove(folder_ / name, ignored);
  }
  // Stops the server's process, as a debugger or a suspended session does, or lets it go on.
  void Hold(bool held) {
    if (!programs_.empty()) kill(programs_.front(), held ? SIGSTOP : SIGCONT);
  }
  // What `pactl` (or for PulseAudio's own command line, `pacmd`) says to the words given (split at
  // blanks); empty when it did not answer within a minute.
  std::string Pactl(const std::string& words) { return Ask(words).output; }
  std::string Pacmd(const std::string& words) { return Ask(words, "pacmd").output; }
  // What the server's programs wrote, for a test that fails.
  std::string Logs() const {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      if (entry.path().extension() != ".log") continue;
      std::ifstream file(entry.path());
      text += "--- " + entry.path().filename().string() + "\n";
      text.append(std::istreambuf_iterator<char>(file), {});
    }
    return text;
  }
  // Records what the sink plays into `file`, raw 16-bit stereo at 44.1 kHz, until `EndRecording`.
  void Record(const std::string& file) {
    recorder_ = Spawn({"parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=10", "-d",
                       "quiet.monitor", file},
                      folder_ / "parec.log");
  }
  void EndRecording() {
    End(recorder_);
    recorder_ = -1;
  }

private:
  struct Answer {
    bool ok = false;
    std::string output;
  };

  // Starts a program with the server's environment and its output going to `out` (a log of its
  // own by default), leading a process group of its own; it dies with the test's thread that
  // started it.
  pid_t Spawn(std::vector<std::string> words, std::string out = {}) {
    if (out.empty()) out = folder_ / (words.front() + ".log");
    words.insert(words.begin(), {"setpriv", "--pdeathsig", "KILL", "--"});
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment_) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t id = -1;
    if (posix_spawnp(&id, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) id = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return id;
  }
  // Runs pactl, or pacmd, for at most a minute.
  Answer Ask(const std::string& words, const char* program = "pactl") {
    std::vector<std::string> argv{program};
    std::istringstream split(words);
    for (std::string word; split >> word;) argv.push_back(word);
    const std::string out = folder_ / "answer.out";
    std::remove(out.c_str());
    const pid_t id = Spawn(argv, out);
    Answer answer;
    int status = 0;
    for (int waited = 0; id > 0 && waited < 60000; waited += 20) {
      if (waitpid(id, &status, WNOHANG) == id) {
        answer.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::ifstream file(out);
        answer.output.assign(std::istreambuf_iterator<char>(file), {});
        return answer;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    End(id);
    return answer;
  }
  // True once `done` holds, tried for a minute.
  static bool Within(const std::function<bool()>& done) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }
  // Kills a program with whatever it started, and reaps it.
  static void End(pid_t id) {
    if (id <= 0) return;
    kill(-id, SIGCONT);
    kill(-id, SIGKILL);
    waitpid(id, nullptr, 0);
  }

  Kind kind_;
  ScratchFolder folder_;
  std::vector<std::string> environment_;
  std::vector<pid_t> programs_;  // the server first
  pid_t bus_ = -1;               // PipeWire's message bus, which outlives restarts
  pid_t recorder_ = -1;
};
