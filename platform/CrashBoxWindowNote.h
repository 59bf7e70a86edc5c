#pragma once
// A crash's box, drawn by a process of its own, takes the window out of its way: the crash handler
// is told the game window's X window. SDL makes a new X window for it when a renderer needs one of
// another kind: before it is first shown, or once it is (a renderer made after the switch to full
// screen, or acceleration switched on in a running game), when SDL shows the new one at once.
#include <SDL.h>

// Tells the crash handler the X window `window` has now; nothing for a window of another driver.
void NoteWindowForCrashBox(SDL_Window* window);

// Notes `window` now and again whenever SDL shows it, inside the call that shows it: the next
// event the game handles may come only after a crash.
void FollowWindowForCrashBox(SDL_Window* window);

// Stops following `window`, which the crash handler forgets.
void ForgetWindowForCrashBox(SDL_Window* window);
