#include "framework/gfx/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SdlVideo.h"
#include "framework/core/MemoryResources.h"
#include "framework/core/ResourceModules.h"
#include "framework/gfx/RenderSelfTest.h"
#include "framework/gfx/SdlFrameBackend.h"

namespace {

// SDL's software renderer blends correctly but drifts by a texel when a quad is cut at the
// target's edge, so the self-test keeps the accelerated path off on it.
TEST(SdlRenderBackend, SoftwareRendererFailsOnlyTheShiftAndCropSceneAndAResetLosesIt) {
    MemoryResources strings;
    strings.AddString(81, "Shift and crop not supported");
    const ResourceModule* previous = ExeModule();
    SetExeModule(&strings);
    SdlVideo video("dummy");
    ASSERT_NE(video.Window(), nullptr) << SDL_GetError();
    auto backend = SdlRenderBackend::Create(video.Window(), SdlRenderBackend::Kind::QuadsInSoftware, false);
    ASSERT_NE(backend, nullptr) << SDL_GetError();
    EXPECT_TRUE(backend->GetCaps().accelerated);
    EXPECT_TRUE(backend->GetCaps().formats.argb8888);

    DisplaySettings settings;
    RenderSelfTest test(*backend, settings);
    RenderSelfTest::Environment env{"v.1.0.0.0", 32, 800, 600};
    EXPECT_FALSE(test.Test3D(env));
    EXPECT_EQ(settings.initError, "Shift and crop not supported");
    EXPECT_EQ(settings.initWarning, "");
    SetExeModule(previous);

    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    EXPECT_TRUE(backend->IsLost());
    EXPECT_EQ(backend->CreateTexture(8, 8, RenderBackend::TextureFormat::Argb8888, false), nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// The 800x600 frame, every pixel its own colour, so that any pixel read from the wrong place or
// mixed with the wrong weight shows.
class NoisyFrame {
public:
    NoisyFrame() : pixels_(800 * 600 * 4) { Paint(Rect{0, 0, 800, 600}); }
    void Paint(const Rect& r) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) {
                seed_ = seed_ * 1103515245u + 12345u;
                const uint32_t pixel = seed_ >> 8;
                std::memcpy(&pixels_[(static_cast<size_t>(y) * 800 + x) * 4], &pixel, 4);
            }
        }
    }
    // A rectangle of 1 to 120 pixels a side, often against the frame's edges.
    Rect Somewhere() {
        seed_ = seed_ * 1103515245u + 12345u;
        const uint32_t r = seed_ >> 4;
        const int32_t w = 1 + static_cast<int32_t>(r % 120);
        const int32_t h = 1 + static_cast<int32_t>((r >> 7) % 120);
        int32_t x = static_cast<int32_t>((r >> 14) % 800);
        int32_t y = static_cast<int32_t>((r >> 5) % 600);
        if (r & 1) x = (r & 2) ? 0 : 800 - w;
        if (r & 4) y = (r & 8) ? 0 : 600 - h;
        return Rect::Intersect(Rect{x, y, x + w, y + h}, Rect{0, 0, 800, 600});
    }
    const uint8_t* Data() const { return pixels_.data(); }

private:
    std::vector<uint8_t> pixels_;
    uint32_t seed_ = 7;
};

// What the window's surface holds, without the padding byte.
std::vector<uint32_t> Screen(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<uint32_t> pixels;
    if (!surface) return pixels;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
            pixels.push_back(pixel & 0xFFFFFF);
        }
    }
    return pixels;
}

void Garble(SDL_Window* window, uint8_t byte) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) std::memset(surface->pixels, byte, static_cast<size_t>(surface->pitch) * surface->h);
}

std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "at %d,%d: %06X, whole %06X", static_cast<int>(i % width),
                          static_cast<int>(i / width), a[i], b[i]);
            return text;
        }
    }
    return "";
}

// A window's picture mended by presents of what changed must be the picture a whole present
// draws, pixel for pixel: no seam where a mended part meets the old, black around the picture,
// after the window changed its size or the picture its place too. Both kinds of picture: the
// window surface and the texture of its own.
TEST(SdlFrameBackend, PartialPresentsShowWhatAWholePresentShows) {
    struct Step {
        int32_t width, height;
        Rect dest;
        int rounds;  // of changes; none: a present with nothing changed
    };
    const std::vector<std::vector<Step>> runs = {
        {{1366, 768, {0, 0, 1366, 768}, 24}},
        {{1920, 1080, {240, 0, 1680, 1080}, 12},
         {1280, 720, {160, 0, 1120, 720}, 4},
         {1280, 720, {0, 0, 1280, 720}, 0},
         {1280, 720, {0, 0, 1280, 720}, 2}},
        {{800, 600, {0, 0, 800, 600}, 8}, {640, 480, {0, 0, 640, 480}, 8}},
    };
    SdlVideo video("dummy");
    ASSERT_NE(video.Window(), nullptr) << SDL_GetError();
    SDL_Window* reference = SDL_CreateWindow("reference", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(reference, nullptr) << SDL_GetError();
    for (const auto kind : {SdlWindowCanvas::Kind::Any, SdlWindowCanvas::Kind::Texture}) {
        for (const auto& run : runs) {
            SDL_SetWindowSize(video.Window(), run[0].width, run[0].height);
            Garble(video.Window(), 0x11);
            auto mended = SdlFrameBackend::Create(video.Window(), kind);
            ASSERT_NE(mended, nullptr) << SDL_GetError();
            NoisyFrame frame;
            const Rect all{0, 0, 800, 600};
            ASSERT_TRUE(mended->PresentFrame(frame.Data(), 800 * 4, run[0].dest, {all}, false));
            for (const Step& step : run) {
                const std::string where = std::to_string(step.width) + "x" + std::to_string(step.height) +
                                          (kind == SdlWindowCanvas::Kind::Texture ? " texture" : " surface");
                int w = 0, h = 0;
                SDL_GetWindowSize(video.Window(), &w, &h);
                if (&step != &run[0]) {
                    // At the same size, the window was another size for a moment: its surface is new.
                    if (w == step.width && h == step.height) SDL_SetWindowSize(video.Window(), w + 1, h);
                    SDL_SetWindowSize(video.Window(), step.width, step.height);
                    Garble(video.Window(), 0x33);
                }
                for (int round = 0; round < step.rounds; ++round) {
                    std::vector<Rect> changed;
                    for (int i = 0; i <= round % 3; ++i) {
                        const Rect r = frame.Somewhere();
                        frame.Paint(r);
                        changed.push_back(r);
                    }
                    // Now and then more is said to have changed than did.
                    if (round % 4 == 3) {
                        const Rect& r = changed.back();
                        changed.back() = Rect::Intersect(all, Rect{r.left - 40, r.top - 40, r.right + 40, r.bottom + 40});
                    }
                    ASSERT_TRUE(mended->PresentFrame(frame.Data(), 800 * 4, step.dest, changed, round % 5 == 4)) << where;
                }
                if (step.rounds == 0) {
                    ASSERT_TRUE(mended->PresentFrame(frame.Data(), 800 * 4, step.dest, {}, false)) << where;
                }

                SDL_SetWindowSize(reference, step.width, step.height);
                Garble(reference, 0x22);
                auto whole = SdlFrameBackend::Create(reference);
                ASSERT_NE(whole, nullptr) << SDL_GetError();
                ASSERT_TRUE(whole->PresentFrame(frame.Data(), 800 * 4, step.dest, {}, false));
                const std::string difference = FirstDifference(Screen(video.Window()), Screen(reference), step.width);
                EXPECT_EQ(difference, "") << where;
            }
        }
    }
    SDL_DestroyWindow(reference);
}

// A present with nothing changed sends nothing, even where the window lost what it showed, until
// the window says it was uncovered: then the whole picture is sent again. The texture's renderer
// draws into the window's surface, so what was sent is what that surface holds.
TEST(SdlFrameBackend, NothingChangedSendsNothingAndAnUncoveredWindowGetsAll) {
    SdlVideo video("dummy");
    ASSERT_NE(video.Window(), nullptr) << SDL_GetError();
    SDL_SetWindowSize(video.Window(), 1024, 600);
    auto backend = SdlFrameBackend::Create(video.Window(), SdlWindowCanvas::Kind::Texture);
    ASSERT_NE(backend, nullptr) << SDL_GetError();
    NoisyFrame frame;
    const Rect dest{0, 0, 1024, 600};
    ASSERT_TRUE(backend->PresentFrame(frame.Data(), 800 * 4, dest, {Rect{0, 0, 800, 600}}, false));
    const std::vector<uint32_t> shown = Screen(video.Window());
    Garble(video.Window(), 0x44);
    const std::vector<uint32_t> lost = Screen(video.Window());
    ASSERT_TRUE(backend->PresentFrame(frame.Data(), 800 * 4, dest, {}, false));
    EXPECT_TRUE(Screen(video.Window()) == lost) << "sent with nothing changed";
    ASSERT_TRUE(backend->PresentFrame(frame.Data(), 800 * 4, dest, {}, true));
    EXPECT_EQ(FirstDifference(Screen(video.Window()), shown, 1024), "");
}

}  // namespace
