#pragma once
// SDL event watches that come and go with the game's objects, all called from one watch of SDL's
// own, added while any is there. SDL 3's layer for SDL 2 (2.32) loses every watch added after
// one it removes from the middle of its list: a window's watch gone with its surface took the
// sound engine's with it, and a lost device went unseen. Like SDL's own, a watch is called on
// the thread that pushes the event, in the order the watches were added.
#include <SDL.h>

namespace SdlEventWatch {

void Add(SDL_EventFilter watch, void* user);
// Waits for a call of the watch running on another thread: none runs once this returns. Not
// from within a watch.
void Remove(SDL_EventFilter watch, void* user);

}  // namespace SdlEventWatch
