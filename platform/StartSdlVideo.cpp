#include "platform/StartSdlVideo.h"

#include <SDL.h>
#include <errno.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/VideoDriverOrder.h"
#include "platform/WaylandDisplay.h"

namespace {

// Drivers that draw where no one sees: SDL's own pick ends there when it finds no display, and a
// game running unseen would look to the player like one that never started.
bool ShowsNothing(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

bool StartSdlVideo() {
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string failures;
  bool waylandUnusable = false;
  bool started = false;
  for (const std::string& driver : VideoDriverOrder(requested != nullptr ? requested : "")) {
    if (driver == "wayland") waylandUnusable = ProbeWaylandCompositor() == WaylandCompositor::kUnusable;
    // SDL's own pick would come to that compositor too.
    if (waylandUnusable && (driver == "wayland" || driver.empty())) {
      if (driver == "wayland") {
        failures += "\n  wayland: the compositor ";
        failures += WaylandDisplayName();
        failures += " offers no seat, or did not answer";
      }
      continue;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (started && driver.empty() && ShowsNothing(SDL_GetCurrentVideoDriver())) {
      failures += "\n  any other: none shows a window (SDL found only its ";
      failures += SDL_GetCurrentVideoDriver();
      failures += " driver)";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      started = false;
      continue;
    }
    if (started) break;
    failures += "\n  ";
    failures += driver.empty() ? "any other" : driver;
    failures += ": ";
    failures += SDL_GetError();
  }
  // The next start reads the variable afresh.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) std::fprintf(stderr, "%s: no video driver started:%s\n", program_invocation_short_name, failures.c_str());
  return started;
}
