#pragma once
// An X server of the test's own on a free display number, which goes with the test however the
// test ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "ChildProcess.h"

class PrivateXServer {
public:
  // `screen` as Xvfb takes it: width x height x depth.
  explicit PrivateXServer(const char* screen = "1280x800x24") {
    int ends[2];
    if (pipe(ends) != 0) return;
    // Made before the fork: the child runs nothing but the server.
    const std::string told = std::to_string(ends[1]);
    server_.emplace();
    if (server_->InChild()) {
      close(ends[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", told.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0", screen,
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    // The server writes its display's number once it takes clients.
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (number.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd readable{ends[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
      char bytes[16];
      const ssize_t got = read(ends[0], bytes, sizeof bytes);
      if (got <= 0) break;
      number.append(bytes, static_cast<size_t>(got));
    }
    close(ends[0]);
    if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
  }
  // Asked to end first, so that it takes its socket and lock file with it.
  ~PrivateXServer() {
    if (!server_ || server_->Pid() <= 0) return;
    kill(server_->Pid(), SIGTERM);
    server_->Wait(std::chrono::seconds(10));
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // The value of DISPLAY that names it; empty when it told none within a minute.
  const std::string& Display() const { return display_; }

private:
  std::optional<ChildProcess> server_;
  std::string display_;
};
