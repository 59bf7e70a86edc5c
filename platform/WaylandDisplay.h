#pragma once
// The Wayland compositor under SDL's Wayland video, asked directly where SDL does not tell.
#include <SDL.h>

// What SDL's Wayland video would find. SDL 2.26 sets its pointer up on the seat without looking
// whether there is one: a compositor without (a headless one, with no input) crashes it as its
// video starts. One that never answers would hold its start for ever.
enum class WaylandCompositor {
  kAbsent,    // none to reach: SDL's Wayland video fails by itself
  kUsable,    // it answered, with a seat
  kUnusable,  // no answer within a few seconds, or no seat
};
WaylandCompositor ProbeWaylandCompositor();

// True for a window of SDL's Wayland video whose connection has failed: SDL tells of that only by
// a quit event, as it tells of a request to quit (a signal).
bool WaylandConnectionLost(SDL_Window* window);

// The compositor's name as its clients find it.
const char* WaylandDisplayName();
