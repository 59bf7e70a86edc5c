#pragma once
// A process the test forks, leading a process group of its own so that whatever it starts in turn
// (a crash's box, a shell's commands) goes with it. However the test ends, passed or failed, the
// guard's end kills what is left of the group and reaps the child; and should the test's process
// be killed outright, the child is killed with it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

class ChildProcess {
public:
  // Forks: Pid() is 0 in the child, whose guard does nothing.
  ChildProcess() : pid_(fork()) {
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setpgid(0, 0);
    } else if (pid_ > 0) {
      // Here too, so that the group is the child's before the test signals it.
      setpgid(pid_, pid_);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) Wait(std::chrono::milliseconds(0));
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool InChild() const { return pid_ == 0; }

  // Whether the child has ended; it is not reaped, so its group can still be signalled.
  bool Ended() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
  }

  // Waits for the child to end, for `bound` at the most; then kills the rest of its group (all of
  // it when the child has not ended, which then ends by SIGKILL) and answers how the child ended.
  int Wait(std::chrono::milliseconds bound) {
    if (reaped_) return status_;
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!Ended() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
    return status_;
  }

private:
  const pid_t pid_;
  bool reaped_ = false;
  int status_ = -1;
};
