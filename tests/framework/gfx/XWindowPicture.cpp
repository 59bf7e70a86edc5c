#include "tests/framework/gfx/XWindowPicture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

XWindowPicture::XWindowPicture(const char* display) : display_(XOpenDisplay(display)) {}

XWindowPicture::~XWindowPicture() {
    if (display_) XCloseDisplay(display_);
}

bool XWindowPicture::Read(SDL_Window* window, int32_t width, int32_t height, std::vector<uint32_t>& pixels) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!display_ || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // The server answers a read of a window it does not show with an error, which ends the program.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, info.info.x11.window, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    XImage* image = XGetImage(display_, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    const bool readable = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                          image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    if (readable) {
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
            for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return readable;
}
