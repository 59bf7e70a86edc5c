#include "platform/WaylandDisplay.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// Far above what a compositor takes on a loaded machine; one that never answers would hold SDL's
// own start for ever.
constexpr auto kAnswerWait = std::chrono::seconds(5);

struct Globals {
  bool seat = false;
  bool listed = false;
};

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) static_cast<Globals*>(data)->seat = true;
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

// The compositor answers a sync after every global it announced before it.
void OnSynced(void* data, wl_callback*, uint32_t) { static_cast<Globals*>(data)->listed = true; }

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};
const wl_callback_listener kSyncListener{OnSynced};

// Reads and handles the compositor's events until the globals are listed, the wait runs out or the
// connection fails.
void AwaitGlobals(wl_display* display, const Globals& globals) {
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  while (!globals.listed) {
    if (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) return;
      continue;
    }
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{wl_display_get_fd(display), POLLIN, 0};
    const int got = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (got <= 0) {
      wl_display_cancel_read(display);
      if (got < 0 && errno == EINTR) continue;
      return;
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) return;
  }
}

}  // namespace

WaylandCompositor ProbeWaylandCompositor() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return WaylandCompositor::kAbsent;
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_callback* sync = wl_display_sync(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_callback_add_listener(sync, &kSyncListener, &globals);
  AwaitGlobals(display, globals);
  wl_callback_destroy(sync);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return globals.listed && globals.seat ? WaylandCompositor::kUsable : WaylandCompositor::kUnusable;
}

bool WaylandConnectionLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  return wl_display_get_error(info.info.wl.display) != 0;
}

const char* WaylandDisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && name[0] != '\0' ? name : "wayland-0";
}

Uint32 WaylandWindowFlags() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "wayland") == 0 ? SDL_WINDOW_OPENGL : 0;
}
