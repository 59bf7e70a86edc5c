#pragma once
// The size an SDL window really has on the X server, and a request for another. SDL takes a
// full-screen request as done and reports the screen's size at once, even when no window manager
// carries it out; and it records a size it asks for as the window's own when the window manager
// refuses it, as a tiling one does.
#include <SDL.h>

#include <cstdint>

// False when the window is not an X11 window.
bool X11WindowSize(SDL_Window* window, int32_t& width, int32_t& height);

// Asks the window manager for a size, leaving SDL's record of the window's size to follow what it
// makes of it. False when the window is not an X11 window.
bool X11AskWindowSize(SDL_Window* window, int32_t width, int32_t height);
