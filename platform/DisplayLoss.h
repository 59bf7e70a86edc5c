#pragma once
// The end of a program whose display went away (the X server, or the Wayland compositor): what a
// quit keeps is kept, one line is said, and the process ends at once with its own status. Its
// destructors and the window system's own end would wait on the dead connection for ever.
#include <sysexits.h>

#include <functional>

class DisplayLoss {
public:
  // The exit status of a process whose display was lost: a service it needs is gone.
  static constexpr int kStatus = EX_UNAVAILABLE;

  // What a quit keeps, run at the loss by the process that set it (never by a child forked from
  // it): it may make no window-system call, and the process ends two seconds later whatever it is
  // doing. Null keeps nothing.
  static void SetKeeper(std::function<void()> keeper);
  // Says that the connection to `display` was lost, runs the keeper and ends the process. A
  // second loss meanwhile (the keeper's, another thread's) waits for the first to end it.
  [[noreturn]] static void End(const char* display);
};
