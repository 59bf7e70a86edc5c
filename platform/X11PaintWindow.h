#pragma once
// Paints an SDL window of X11 black, as SDL leaves a new window unpainted: a compositor's X server
// (XWayland) shows a window, and its compositor lays it out or makes it full screen, only once it
// has something to show. False when the window belongs to another video driver.
#include <SDL.h>

bool X11PaintWindowBlack(SDL_Window* window);
