#pragma once
// What an X server shows of an SDL window, read back over a connection of the test's own. Once a
// present of the window's surface returns, SDL has waited for the server to take what it sent,
// so the picture read then is the one sent.
#include <SDL.h>

#include <cstdint>
#include <vector>

struct _XDisplay;

class XWindowPicture {
public:
    // Connects to the server named as in DISPLAY.
    explicit XWindowPicture(const char* display);
    ~XWindowPicture();
    XWindowPicture(const XWindowPicture&) = delete;
    XWindowPicture& operator=(const XWindowPicture&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // The top-left `width` x `height` pixels of `window` as 0x00RRGGBB, rows top-down. False when
    // the server does not show the window, or shows it in a format other than 8 bits a colour.
    bool Read(SDL_Window* window, int32_t width, int32_t height, std::vector<uint32_t>& pixels);

private:
    _XDisplay* display_ = nullptr;
};
