// The software path's present at four full-screen sizes, by how much of the frame changed: the
// main menu's two swaying figures, a tenth of the frame, and all of it (the veil between screens,
// fades). Ours keeps the window's picture and scales only the parts that changed; the peer is SDL's own
// renderer stretching a streaming texture of the frame over the whole window at every present,
// as the game did before. Both run on SDL's dummy video driver, so what a display server spends
// on showing the picture is in neither. Rounds are interleaved and times are medians
// (bench/MedianRuns.h); the @row lines give the processor time of a present (all threads), and
// for whole frames the wall-clock time too, against the 25 ms of a frame.
// Run with SDL_VIDEODRIVER=wayland under a compositor (bench/under_sway.sh), it times the native
// present instead, in windows of those sizes: ours through shared-memory buffers damaged where
// the picture changed, against the streaming texture of the window's size on SDL's renderer
// (OpenGL, on the processor where there is no graphics card) that it replaced. The compositor's
// own work is in neither.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianRuns.h"
#include "framework/gfx/SdlFrameBackend.h"

namespace {

struct Size {
    int width;
    int height;
};

constexpr Size kSizes[] = {{1280, 800}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

struct Change {
    const char* name;
    std::vector<Rect> parts;
};

const Change kChanges[] = {
    {"two figures", {{149, 326, 189, 386}, {628, 326, 668, 386}}},
    {"a tenth", {{273, 205, 526, 395}}},
    {"whole", {{0, 0, 800, 600}}},
};

// The frame, and a step that changes every pixel of the parts (and gives their union).
class Frame {
public:
    Frame() : pixels_(800 * 600 * 4) {
        for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    }
    Rect Step(const Change& change) {
        Rect changed;
        for (const Rect& r : change.parts) {
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) pixels_[(static_cast<size_t>(y) * 800 + x) * 4] ^= 0x21;
            }
            changed = Rect::Union(changed, r);
        }
        return changed;
    }
    const uint8_t* Data() const { return pixels_.data(); }

private:
    std::vector<uint8_t> pixels_;
};

class Window {
public:
    // Shown natively: a tiling compositor floats a window of a fixed size, which keeps its size.
    Window(Size size, bool shown) {
        window_ = SDL_CreateWindow("bench", 0, 0, size.width, size.height, shown ? 0 : SDL_WINDOW_HIDDEN);
    }
    ~Window() {
        if (window_) SDL_DestroyWindow(window_);
    }
    SDL_Window* Get() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
};

bool Native() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "wayland") == 0;
}

// Natively, each present is followed by what the game's loop does next: SDL reads the
// compositor's events, among them its word that a buffer is free again.
void Ours(benchmark::State& state, Size size, const Change& change, SdlWindowCanvas::Kind kind) {
    const bool native = Native();
    Window window(size, native);
    auto backend = window.Get() ? SdlFrameBackend::Create(window.Get(), kind) : nullptr;
    if (!backend) {
        state.SkipWithError("no window surface");
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window.Get(), &width, &height);
    if (width != size.width || height != size.height) {
        state.SkipWithError("the window has another size");
        return;
    }
    Frame frame;
    const Rect dest{0, 0, size.width, size.height};
    backend->PresentFrame(frame.Data(), 800 * 4, dest, {Rect{0, 0, 800, 600}}, false);
    for (auto _ : state) {
        frame.Step(change);
        if (!backend->PresentFrame(frame.Data(), 800 * 4, dest, change.parts, false)) {
            state.SkipWithError("present failed");
        }
        if (native) SDL_PumpEvents();
    }
}

// The present the game made before: the changed part uploaded into an 800x600 streaming
// texture, then the whole texture stretched, filtered, over the whole window.
void SdlStretch(benchmark::State& state, Size size, const Change& change) {
    Window window(size, false);
    SDL_Renderer* renderer = window.Get() ? SDL_CreateRenderer(window.Get(), -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
    if (!texture) {
        state.SkipWithError("no renderer");
        if (renderer) SDL_DestroyRenderer(renderer);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Frame frame;
    for (auto _ : state) {
        const Rect changed = frame.Step(change);
        const SDL_Rect area{changed.left, changed.top, changed.Width(), changed.Height()};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, &area, &pixels, &pitch) == 0) {
            for (int y = 0; y < area.h; ++y) {
                std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch,
                            frame.Data() + ((static_cast<size_t>(area.y) + y) * 800 + area.x) * 4,
                            static_cast<size_t>(area.w) * 4);
            }
            SDL_UnlockTexture(texture);
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
}

std::string Name(const char* who, Size size, const Change& change) {
    return std::string(who) + "/" + std::to_string(size.width) + "x" + std::to_string(size.height) + "/" + change.name;
}

// The rows of one measure: ours and one peer, by size and change.
void PrintRows(bench::MedianReporter& reporter, const char* what, const char* peer, const char* peerName) {
    for (const Size& size : kSizes) {
        const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height);
        for (const Change& change : kChanges) {
            const std::string ours = Name("ours", size, change) + "/process_time/real_time";
            const std::string other = Name(peer, size, change) + "/process_time/real_time";
            bench::PrintRow(std::string(what) + " " + screen + ", " + change.name + ", processor", "ms",
                            reporter.Median(ours), {{peerName, reporter.Median(other)}});
        }
        const std::string ours = Name("ours", size, kChanges[2]) + "/process_time/real_time";
        const std::string other = Name(peer, size, kChanges[2]) + "/process_time/real_time";
        bench::PrintRow(std::string(what) + " " + screen + ", whole, wall clock", "ms", reporter.RealMedian(ours),
                        {{peerName, reporter.RealMedian(other)}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool native = Native();
    if (!native) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    if (native && std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0) return 1;
    for (const Size& size : kSizes) {
        for (const Change& change : kChanges) {
            benchmark::RegisterBenchmark(Name("ours", size, change).c_str(), Ours, size, change,
                                         SdlWindowCanvas::Kind::Any)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
            if (native) {
                benchmark::RegisterBenchmark(Name("texture", size, change).c_str(), Ours, size, change,
                                             SdlWindowCanvas::Kind::Texture)
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime();
            } else {
                benchmark::RegisterBenchmark(Name("sdl", size, change).c_str(), SdlStretch, size, change)
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime();
            }
        }
    }
    bench::MedianReporter reporter;
    // Natively the first presents make the buffers and the compositor's answers set the pace:
    // a longer run keeps those out of the median.
    bench::RunInterleaved(argc, argv, reporter, native ? "1" : "0.1");
    if (native) PrintRows(reporter, "native present", "texture", "wayland-texture");
    else PrintRows(reporter, "software present", "sdl", "sdl-stretch");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
