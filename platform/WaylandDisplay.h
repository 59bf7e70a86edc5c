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

// What a window of SDL's video asks for beside its own flags: under Wayland, OpenGL. SDL 2's
// Wayland video gives every window that flag itself; SDL 3 under its SDL 2 layer makes a window
// without it anew for its first renderer or window surface, and the new window forgets a full
// screen the compositor has not carried out yet, so one made full screen at its start would come
// up in a tile.
Uint32 WaylandWindowFlags();
