#include "platform/DisplayLoss.h"

#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/EndingAlarm.h"

namespace {

// Neither has a destructor: a loss can come while exit's destructors run.
pid_t g_owner = 0;

std::function<void()>& Keeper() {
  static auto* keeper = new std::function<void()>;
  return *keeper;
}

void EndNow(int) { _exit(DisplayLoss::kStatus); }

}  // namespace

void DisplayLoss::SetKeeper(std::function<void()> keeper) {
  Keeper() = std::move(keeper);
  g_owner = getpid();
}

void DisplayLoss::End(const char* display) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  // Whatever the keeper does, the process ends soon.
  ArmEndingAlarm(EndNow, 2);
  std::fprintf(stderr, "%s: the connection to the display %s was lost; the program ends\n",
               program_invocation_short_name, display);
  std::fflush(stderr);
  if (getpid() == g_owner && Keeper()) Keeper()();
  _exit(kStatus);
}
