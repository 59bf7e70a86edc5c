#pragma once
// A window of the program's own that shows a finished picture and waits for its one button,
// drawn through SDL's window surface: it needs nothing but the display (X11, or Wayland natively),
// no helper program. Return, Enter, Escape, a click on the button and the window's close answer it.
#include <cstdint>

// In the picture's pixels, right and bottom exclusive.
struct PictureBoxButton {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Shows `pixels` (width x height, top-down rows of blue, green, red and an unused byte) in a
// window titled `title` (UTF-8) until it is answered: true then, false when no window could be
// shown. With `fullScreen` the window covers the screen, the picture centred on a dark ground.
bool ShowPictureBox(const uint8_t* pixels, int32_t width, int32_t height, const char* title,
                    const PictureBoxButton& button, bool fullScreen);
