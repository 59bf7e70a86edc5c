#include "framework/gfx/WaylandShmSurface.h"

#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <new>

#include "platform/SdlEventWatch.h"

namespace {

// How long a present waits for the compositor to give a buffer back once all are its own; past
// that, what changed waits for the next present rather than hold the game up.
constexpr auto kReleaseWait = std::chrono::milliseconds(50);

struct Globals {
    wl_compositor* compositor = nullptr;
    uint32_t compositorVersion = 0;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !globals->compositor) {
        // Version 4 damages in buffer pixels.
        globals->compositorVersion = version < 4 ? version : 4;
        globals->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, globals->compositorVersion));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 && !globals->subcompositor) {
        globals->subcompositor =
            static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !globals->shm) {
        globals->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

}  // namespace

struct WaylandShmSurface::Buffer {
    wl_buffer* buffer = nullptr;
    uint8_t* pixels = nullptr;  // null for a buffer never written (zeros: black)
    size_t bytes = 0;
    int32_t pitch = 0;
    bool busy = false;  // the compositor's until it gives it back

    ~Buffer() {
        if (buffer) wl_buffer_destroy(buffer);
        if (pixels) munmap(pixels, bytes);
    }

    static void OnRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

    // A buffer of XRGB8888 pixels, all zero, its pixels mapped here when `writable`.
    static std::unique_ptr<Buffer> Make(wl_shm* shm, int32_t width, int32_t height, bool writable) {
        static const wl_buffer_listener kListener{OnRelease};
        const int64_t bytes = 4 * static_cast<int64_t>(width) * height;
        if (width <= 0 || height <= 0 || bytes > INT32_MAX) return nullptr;
        const int fd = memfd_create("quillomar-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (fd < 0) return nullptr;
        std::unique_ptr<Buffer> made(new (std::nothrow) Buffer);
        bool ready = made && ftruncate(fd, bytes) == 0;
        // The compositor may rely on the size it was told.
        if (ready) fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
        if (ready && writable) {
            void* pixels = mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            ready = pixels != MAP_FAILED;
            if (ready) {
                made->pixels = static_cast<uint8_t*>(pixels);
                made->bytes = static_cast<size_t>(bytes);
            }
        }
        if (ready) {
            wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
            made->pitch = 4 * width;
            made->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, made->pitch, WL_SHM_FORMAT_XRGB8888);
            wl_shm_pool_destroy(pool);
            wl_buffer_add_listener(made->buffer, &kListener, made.get());
        }
        close(fd);
        return ready ? std::move(made) : nullptr;
    }
};

std::unique_ptr<WaylandShmSurface> WaylandShmSurface::Create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    // A full screen of a size of its own is the screen's size scaled from the window's, which
    // SDL's surface alone is told.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN) return nullptr;
    std::unique_ptr<WaylandShmSurface> made(new WaylandShmSurface(window, info.info.wl.display, info.info.wl.surface));
    return made->BindGlobals() ? std::move(made) : nullptr;
}

WaylandShmSurface::WaylandShmSurface(SDL_Window* window, wl_display* display, wl_surface* parent)
    : window_(window), display_(display), parent_(parent) {
    SdlEventWatch::Add(&WaylandShmSurface::WatchEvents, this);
}

WaylandShmSurface::~WaylandShmSurface() {
    SdlEventWatch::Remove(&WaylandShmSurface::WatchEvents, this);
    buffers_.clear();
    black_.reset();
    if (subsurface_) wl_subsurface_destroy(subsurface_);
    if (surface_) wl_surface_destroy(surface_);
    if (shm_) wl_shm_destroy(shm_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (queue_) {
        wl_display_flush(display_);
        wl_event_queue_destroy(queue_);
    }
}

int WaylandShmSurface::WatchEvents(void* self, SDL_Event* event) {
    auto* shown = static_cast<WaylandShmSurface*>(self);
    // SDL's surface loses its buffer as the window is hidden, and it is shown anew.
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN &&
        event->window.windowID == SDL_GetWindowID(shown->window_)) {
        shown->parentMapped_ = false;
    }
    return 0;
}

bool WaylandShmSurface::BindGlobals() {
    queue_ = wl_display_create_queue(display_);
    if (!queue_) return false;
    // Our objects' events go to a queue of our own, read as we need them: SDL's go on as before.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!wrapper) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    Globals globals;
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    const bool answered = wl_display_roundtrip_queue(display_, queue_) >= 0;
    wl_registry_destroy(registry);
    compositor_ = globals.compositor;
    compositorVersion_ = globals.compositorVersion;
    subcompositor_ = globals.subcompositor;
    shm_ = globals.shm;
    if (!answered || !compositor_ || !subcompositor_ || !shm_) return false;
    surface_ = wl_compositor_create_surface(compositor_);
    subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, surface_, parent_);
    // Each of our commits shows at once, whatever SDL's surface waits for.
    wl_subsurface_set_desync(subsurface_);
    // The pointer and the keyboard stay SDL's: SDL hears only of its own surface.
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface_, none);
    wl_region_destroy(none);
    return wl_display_flush(display_) >= 0 || errno == EAGAIN;
}

bool WaylandShmSurface::Dispatch() {
    return wl_display_dispatch_queue_pending(display_, queue_) >= 0 && wl_display_get_error(display_) == 0;
}

bool WaylandShmSurface::AwaitRelease() {
    const auto deadline = std::chrono::steady_clock::now() + kReleaseWait;
    auto anyFree = [this] {
        for (const auto& buffer : buffers_) {
            if (!buffer->busy) return true;
        }
        return false;
    };
    while (!anyFree()) {
        if (wl_display_prepare_read_queue(display_, queue_) != 0) {
            if (!Dispatch()) return false;
            continue;
        }
        wl_display_flush(display_);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
        const int got = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (got <= 0) {
            wl_display_cancel_read(display_);
            if (got < 0 && errno == EINTR) continue;
            return got == 0;
        }
        if (wl_display_read_events(display_) < 0 || !Dispatch()) return false;
    }
    return true;
}

std::optional<size_t> WaylandShmSurface::FreeBuffer() {
    for (size_t i = 0; i < buffers_.size(); ++i) {
        if (!buffers_[i]->busy) return i;
    }
    if (buffers_.size() < kMostBuffers) {
        std::unique_ptr<Buffer> made = Buffer::Make(shm_, width_, height_, true);
        if (!made) return std::nullopt;
        buffers_.push_back(std::move(made));
        return damage_.AddBuffer();
    }
    if (!AwaitRelease()) return std::nullopt;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        if (!buffers_[i]->busy) return i;
    }
    return std::nullopt;
}

void WaylandShmSurface::Resize(int32_t width, int32_t height) {
    // The compositor keeps what it shows of a buffer destroyed while it holds it.
    buffers_.clear();
    width_ = width;
    height_ = height;
    parentMapped_ = false;
    damage_.Reset(width, height);
    wl_region* opaque = wl_compositor_create_region(compositor_);
    wl_region_add(opaque, 0, 0, width, height);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
}

void WaylandShmSurface::Damage(const std::vector<Rect>& rects) {
    for (const Rect& r : rects) {
        // At scale 1 the surface's pixels are the buffer's.
        if (compositorVersion_ >= 4) wl_surface_damage_buffer(surface_, r.left, r.top, r.Width(), r.Height());
        else wl_surface_damage(surface_, r.left, r.top, r.Width(), r.Height());
    }
}

bool WaylandShmSurface::MapParent() {
    std::unique_ptr<Buffer> black = Buffer::Make(shm_, width_, height_, false);
    if (!black) return false;
    // Our surface's new size and SDL's show together, as SDL's surface takes it.
    wl_subsurface_set_sync(subsurface_);
    wl_surface_commit(surface_);
    wl_surface_attach(parent_, black->buffer, 0, 0);
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(parent_)) >= 4) {
        wl_surface_damage_buffer(parent_, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        wl_surface_damage(parent_, 0, 0, INT32_MAX, INT32_MAX);
    }
    wl_surface_commit(parent_);
    wl_subsurface_set_desync(subsurface_);
    black_ = std::move(black);
    parentMapped_ = true;
    return true;
}

bool WaylandShmSurface::Show(const uint8_t* picture, int32_t pitch, int32_t width, int32_t height,
                             const std::vector<Rect>& rects) {
    if (!Dispatch() || !picture || width <= 0 || height <= 0 || pitch < 4 * width) return false;
    if (width != width_ || height != height_) Resize(width, height);
    damage_.Change(rects);
    if (!damage_.HasDamage() && parentMapped_) return true;
    // A hidden window's surface takes no buffer: it all waits for the window to be shown.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) return true;
    const std::optional<size_t> free = FreeBuffer();
    // With every buffer still the compositor's, what changed waits for the next present.
    if (!free) return buffers_.size() == kMostBuffers && Dispatch();
    Buffer& buffer = *buffers_[*free];
    for (const Rect& r : damage_.Lacks(*free)) {
        const size_t bytes = 4 * static_cast<size_t>(r.Width());
        for (int32_t y = r.top; y < r.bottom; ++y) {
            std::memcpy(buffer.pixels + static_cast<int64_t>(y) * buffer.pitch + 4 * static_cast<int64_t>(r.left),
                        picture + static_cast<int64_t>(y) * pitch + 4 * static_cast<int64_t>(r.left), bytes);
        }
    }
    const std::vector<Rect> damage = damage_.Show(*free);
    wl_surface_attach(surface_, buffer.buffer, 0, 0);
    if (parentMapped_) {
        Damage(damage);
        wl_surface_commit(surface_);
    } else {
        Damage({Rect{0, 0, width_, height_}});
        if (!MapParent()) return false;
    }
    buffer.busy = true;
    wl_display_flush(display_);
    return wl_display_get_error(display_) == 0;
}
