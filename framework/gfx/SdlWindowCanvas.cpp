#include "framework/gfx/SdlWindowCanvas.h"

#include <new>

#include "platform/SdlEventWatch.h"

namespace {

PixelFormatMasks MasksOf(Uint32 format) {
    PixelFormatMasks masks;
    int bits = 0;
    SDL_PixelFormatEnumToMasks(format, &bits, &masks.redMask, &masks.greenMask, &masks.blueMask, &masks.alphaMask);
    // A format with a padding byte counts its bits without it; the converters count bytes.
    masks.bitsPerPixel = 8 * SDL_BYTESPERPIXEL(format);
    return masks;
}

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.left, r.top, r.Width(), r.Height()}; }

}  // namespace

std::unique_ptr<SdlWindowCanvas> SdlWindowCanvas::Create(SDL_Window* window, Kind kind) {
    if (!window) return nullptr;
    // SDL asked for a window surface decides once per video start whether it is its driver's own
    // or a texture on a renderer of SDL's; the driver's own keeps the 3D drivers out of the
    // process and sends X11 only the rectangles named. A driver with none (Wayland) then has no
    // surface at all: its buffers, or a texture of our own, stand in for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (kind == Kind::Any) {
        if (std::unique_ptr<WaylandShmSurface> wayland = WaylandShmSurface::Create(window)) {
            // A renderer left on the window would draw over what the buffers show.
            if (SDL_Renderer* previous = SDL_GetRenderer(window)) SDL_DestroyRenderer(previous);
            return std::unique_ptr<SdlWindowCanvas>(new SdlWindowCanvas(window, nullptr, std::move(wayland)));
        }
        if (SDL_GetWindowSurface(window)) {
            return std::unique_ptr<SdlWindowCanvas>(new SdlWindowCanvas(window, nullptr, nullptr));
        }
    }
    if (SDL_Renderer* previous = SDL_GetRenderer(window)) SDL_DestroyRenderer(previous);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return nullptr;
    return std::unique_ptr<SdlWindowCanvas>(new SdlWindowCanvas(window, renderer, nullptr));
}

SdlWindowCanvas::SdlWindowCanvas(SDL_Window* window, SDL_Renderer* renderer,
                                 std::unique_ptr<WaylandShmSurface> wayland)
    : window_(window), renderer_(renderer), wayland_(std::move(wayland)) {
    SdlEventWatch::Add(&SdlWindowCanvas::WatchEvents, this);
}

SdlWindowCanvas::~SdlWindowCanvas() {
    SdlEventWatch::Remove(&SdlWindowCanvas::WatchEvents, this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

int SdlWindowCanvas::WatchEvents(void* self, SDL_Event* event) {
    auto* canvas = static_cast<SdlWindowCanvas*>(self);
    const bool resized = event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(canvas->window_) &&
                         (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                          event->window.event == SDL_WINDOWEVENT_RESIZED);
    if (resized || event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        canvas->stale_ = true;
    }
    return 0;
}

bool SdlWindowCanvas::MakePicture(int32_t width, int32_t height, Uint32 format) {
    pictureFormat_ = MasksOf(format);
    pitch_ = (width * SDL_BYTESPERPIXEL(format) + 3) & ~3;
    try {
        picture_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        picture_.clear();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool SdlWindowCanvas::MakeTexture(int32_t width, int32_t height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    picture_.clear();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.num_texture_formats == 0) return false;
    // The renderer's first format without alpha, as the window shows no alpha.
    Uint32 format = info.texture_formats[0];
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 f = info.texture_formats[i];
        if (!SDL_ISPIXELFORMAT_FOURCC(f) && !SDL_ISPIXELFORMAT_ALPHA(f)) {
            format = f;
            break;
        }
    }
    if (SDL_ISPIXELFORMAT_FOURCC(format)) return false;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    if (!MakePicture(width, height, format)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        return false;
    }
    return true;
}

bool SdlWindowCanvas::GetPixels(Pixels& pixels) {
    if (!renderer_ && !wayland_) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || !surface->pixels) return false;
        pixels.fresh = stale_ || surface != surface_ || surface->pixels != surfacePixels_ || surface->w != width_ ||
                       surface->h != height_;
        surface_ = surface;
        surfacePixels_ = surface->pixels;
        width_ = surface->w;
        height_ = surface->h;
        stale_ = false;
        pixels.data = static_cast<uint8_t*>(surface->pixels);
        pixels.pitch = surface->pitch;
        pixels.width = surface->w;
        pixels.height = surface->h;
        pixels.format = MasksOf(surface->format->format);
        return true;
    }
    int width = 0;
    int height = 0;
    if (wayland_) SDL_GetWindowSizeInPixels(window_, &width, &height);
    else if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    if (width <= 0 || height <= 0) return false;
    pixels.fresh = stale_ || picture_.empty() || width != width_ || height != height_;
    if (pixels.fresh) {
        // The buffers' format: bytes blue, green, red, then one unused.
        const bool made = wayland_ ? MakePicture(width, height, SDL_PIXELFORMAT_XRGB8888) : MakeTexture(width, height);
        if (!made) return false;
    }
    stale_ = false;
    pixels.data = picture_.data();
    pixels.pitch = pitch_;
    pixels.width = width_;
    pixels.height = height_;
    pixels.format = pictureFormat_;
    return true;
}

bool SdlWindowCanvas::Present() {
    if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlWindowCanvas::Show(const std::vector<Rect>& rects) {
    // Wayland's buffers may hold changes back for a buffer to come free, which any call sends.
    if (wayland_) return wayland_->Show(picture_.data(), pitch_, width_, height_, rects);
    if (rects.empty()) return true;
    if (!renderer_) {
        std::vector<SDL_Rect> sdl;
        sdl.reserve(rects.size());
        for (const Rect& r : rects) sdl.push_back(ToSdl(r));
        return SDL_UpdateWindowSurfaceRects(window_, sdl.data(), static_cast<int>(sdl.size())) == 0;
    }
    if (!texture_) return false;
    const int32_t bytes = pictureFormat_.bitsPerPixel / 8;
    for (const Rect& r : rects) {
        const SDL_Rect area = ToSdl(r);
        const uint8_t* from = picture_.data() + static_cast<int64_t>(r.top) * pitch_ + static_cast<int64_t>(r.left) * bytes;
        if (SDL_UpdateTexture(texture_, &area, from, pitch_) != 0) return false;
    }
    return Present();
}

bool SdlWindowCanvas::ShowAll() {
    if (wayland_) return wayland_->Show(picture_.data(), pitch_, width_, height_, {Rect{0, 0, width_, height_}});
    if (!renderer_) return SDL_UpdateWindowSurface(window_) == 0;
    return texture_ && SDL_UpdateTexture(texture_, nullptr, picture_.data(), pitch_) == 0 && Present();
}

bool SdlWindowCanvas::SetVSync(bool on) {
    // A window surface or a Wayland buffer is sent as it is drawn; only a renderer can wait for
    // the blank.
    return renderer_ ? SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0 : !on;
}
