#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/gfx/FrameConversion.h"
#include "framework/gfx/Rect.h"
#include "framework/gfx/WaylandShmSurface.h"

// The picture a window shows, kept at the window's size in the pixel format of what shows it:
// SDL's window surface where the video driver has one of its own (X11's shared memory); on SDL's
// Wayland video, which has none, pixels we keep, sent through shared-memory buffers of our own
// (WaylandShmSurface); else a streaming texture of the window's size on a renderer of our own,
// whose pixels we keep (SDL's window surface would be such a texture on a renderer that no one
// may replace). Only the rectangles asked for are sent to the display.
class SdlWindowCanvas {
public:
    // Any: the window surface or the Wayland buffers, else the texture. Texture: the texture even
    // where the driver has a surface or Wayland buffers.
    enum class Kind { Any, Texture };

    // Null when the window can have neither.
    static std::unique_ptr<SdlWindowCanvas> Create(SDL_Window* window, Kind kind);
    ~SdlWindowCanvas();
    SdlWindowCanvas(const SdlWindowCanvas&) = delete;
    SdlWindowCanvas& operator=(const SdlWindowCanvas&) = delete;

    struct Pixels {
        uint8_t* data = nullptr;
        int32_t pitch = 0;
        int32_t width = 0;
        int32_t height = 0;
        PixelFormatMasks format;
        bool fresh = false;  // made anew since the last call: it holds nothing of the picture
    };
    // The picture at the window's size as it is now (made anew when the size changed). False
    // when there is none.
    bool GetPixels(Pixels& pixels);
    // Sends `rects` of the picture to the display, or all of it.
    bool Show(const std::vector<Rect>& rects);
    bool ShowAll();
    bool SetVSync(bool on);

private:
    SdlWindowCanvas(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<WaylandShmSurface> wayland);
    static int WatchEvents(void* self, SDL_Event* event);
    bool MakePicture(int32_t width, int32_t height, Uint32 format);
    bool MakeTexture(int32_t width, int32_t height);
    bool Present();

    SDL_Window* window_;
    SDL_Renderer* renderer_;                      // null on the window surface and on Wayland's buffers
    std::unique_ptr<WaylandShmSurface> wayland_;  // null but on Wayland's buffers
    bool stale_ = true;       // the window's size changed or the renderer lost its textures
    // The window surface last handed out.
    SDL_Surface* surface_ = nullptr;
    void* surfacePixels_ = nullptr;
    // The texture, and the picture it or Wayland's buffers show.
    SDL_Texture* texture_ = nullptr;
    PixelFormatMasks pictureFormat_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;
    std::vector<uint8_t> picture_;
};
