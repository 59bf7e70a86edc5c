#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/gfx/BufferDamage.h"
#include "framework/gfx/Rect.h"

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

// A window's picture on SDL's Wayland video, shown through shared-memory buffers of the window's
// size that take turns, each sent with only what changed damaged. The buffers go to a surface of
// our own laid over SDL's (a subsurface that takes no input): SDL's surface keeps what SDL does
// with it (its EGL window, its frame callbacks, which damage it whole at every frame, libdecor's
// frame), and is given a black buffer of the window's size only as the window gets a size, which
// maps the window and keeps the pointer on SDL's surface. Both buffers are at scale 1, as SDL's
// would be: at another output scale the compositor scales the picture, as it scales SDL's.
class WaylandShmSurface {
public:
    // Null when the window is not on SDL's Wayland video, or the compositor lacks what is needed.
    static std::unique_ptr<WaylandShmSurface> Create(SDL_Window* window);
    ~WaylandShmSurface();
    WaylandShmSurface(const WaylandShmSurface&) = delete;
    WaylandShmSurface& operator=(const WaylandShmSurface&) = delete;

    // Sends `rects` of the picture (XRGB8888, `width` x `height` at `pitch`), whose other pixels
    // are as last sent. False when the compositor is gone or no buffer can be made. While the
    // window is hidden, or every buffer is still the compositor's, what is sent waits for the next
    // call.
    bool Show(const uint8_t* picture, int32_t pitch, int32_t width, int32_t height, const std::vector<Rect>& rects);

    // Buffers made at most: two take turns, a third covers a compositor slow to give one back.
    static constexpr size_t kMostBuffers = 3;

private:
    struct Buffer;
    WaylandShmSurface(SDL_Window* window, wl_display* display, wl_surface* parent);
    static int WatchEvents(void* self, SDL_Event* event);
    bool BindGlobals();
    // Handles the compositor's events of ours that have come; false when the connection failed.
    bool Dispatch();
    // Reads the compositor's events until a buffer is given back or a short wait runs out.
    bool AwaitRelease();
    // The number of a buffer that is not the compositor's, made when none is; none when all are
    // still after a short wait, or a buffer cannot be made.
    std::optional<size_t> FreeBuffer();
    void Resize(int32_t width, int32_t height);
    bool MapParent();
    void Damage(const std::vector<Rect>& rects);

    SDL_Window* window_;
    wl_display* display_;
    wl_surface* parent_;  // SDL's
    wl_event_queue* queue_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    uint32_t compositorVersion_ = 0;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_surface* surface_ = nullptr;
    wl_subsurface* subsurface_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<std::unique_ptr<Buffer>> buffers_;  // numbered as in damage_
    BufferDamage damage_;
    std::unique_ptr<Buffer> black_;  // SDL's surface's
    bool parentMapped_ = false;      // SDL's surface holds our black buffer of the window's size
};
