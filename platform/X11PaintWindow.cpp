#include "platform/X11PaintWindow.h"

#include <X11/Xlib.h>

#include "platform/X11NativeWindow.h"

bool X11PaintWindowBlack(SDL_Window* window) {
  X11NativeWindow native;
  if (!X11NativeWindowOf(window, native)) return false;
  // The background stays black for what the game has not drawn yet.
  XSetWindowBackground(native.display, native.window, BlackPixel(native.display, DefaultScreen(native.display)));
  XClearWindow(native.display, native.window);
  XFlush(native.display);
  return true;
}
