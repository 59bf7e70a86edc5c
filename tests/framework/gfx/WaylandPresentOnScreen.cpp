// wayland_present_on_screen <expected.ppm>: on SDL's Wayland video, opens a window and waits for
// the size the compositor gives it, read as "<width> <height>" from standard input. Then shows a
// frame whose every pixel differs in it, through the software path's present on buffers of its own
// (never a renderer), scaled into the largest 4:3 part of the window, and changes parts of it
// present by present, some presents quickly after others, some with nothing changed. Then writes
// the picture one whole present makes at the window's size to the file, says "shown" on standard
// output and waits for its standard input to end, the window still shown: the caller reads the
// screen and compares. Exits 1, with the reason on standard error, when it cannot.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/gfx/FrameStretch.h"
#include "framework/gfx/SdlFrameBackend.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

class NoisyFrame {
public:
    NoisyFrame() : pixels_(kWidth * kHeight * 4) { Paint(Rect{0, 0, kWidth, kHeight}); }
    void Paint(const Rect& r) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) {
                const uint32_t pixel = Next() >> 8;
                std::memcpy(&pixels_[(static_cast<size_t>(y) * kWidth + x) * 4], &pixel, 4);
            }
        }
    }
    // A rectangle of 1 to 120 pixels a side, often against the frame's edges.
    Rect Somewhere() {
        const uint32_t r = Next() >> 4;
        const int32_t w = 1 + static_cast<int32_t>(r % 120);
        const int32_t h = 1 + static_cast<int32_t>((r >> 7) % 120);
        int32_t x = static_cast<int32_t>((r >> 14) % kWidth);
        int32_t y = static_cast<int32_t>((r >> 5) % kHeight);
        if (r & 1) x = (r & 2) ? 0 : kWidth - w;
        if (r & 4) y = (r & 8) ? 0 : kHeight - h;
        return Rect::Intersect(Rect{x, y, x + w, y + h}, Rect{0, 0, kWidth, kHeight});
    }
    uint32_t Next() { return seed_ = seed_ * 1103515245u + 12345u; }
    const uint8_t* Data() const { return pixels_.data(); }

private:
    std::vector<uint8_t> pixels_;
    uint32_t seed_ = 7;
};

int Fail(const char* why) {
    std::fprintf(stderr, "wayland_present_on_screen: %s: %s\n", why, SDL_GetError());
    return 1;
}

void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

// The largest centred 4:3 part of the window, as the display device places the picture.
Rect PictureIn(int32_t width, int32_t height) {
    int32_t w = height * 4 / 3;
    int32_t h = height;
    if (w > width) {
        w = width;
        h = width * 3 / 4;
    }
    const int32_t left = (width - w) / 2;
    const int32_t top = (height - h) / 2;
    return Rect{left, top, left + w, top + h};
}

bool WriteExpected(const char* path, const NoisyFrame& frame, int32_t width, int32_t height, const Rect& dest) {
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 4, 0);
    FrameStretch stretch;
    FrameStretch::Rows rows;
    if (!stretch.SetSize(dest.Width(), dest.Height())) return false;
    PictureTarget target;
    target.pixels = picture.data();
    target.x = dest.left;
    target.y = dest.top;
    target.pitch = width * 4;
    stretch.Scale(frame.Data(), kWidth * 4, Rect{0, 0, dest.Width(), dest.Height()}, target, rows);
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    bool written = true;
    for (int32_t y = 0; y < height && written; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* pixel = &picture[(static_cast<size_t>(y) * width + x) * 4];
            row[static_cast<size_t>(x) * 3] = pixel[2];
            row[static_cast<size_t>(x) * 3 + 1] = pixel[1];
            row[static_cast<size_t>(x) * 3 + 2] = pixel[0];
        }
        written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wayland_present_on_screen <expected.ppm>\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0) return Fail("not on SDL's Wayland video");
    SDL_Window* window = SDL_CreateWindow("present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return Fail("no window");
    auto backend = SdlFrameBackend::Create(window);
    if (!backend) return Fail("no present");
    if (SDL_GetRenderer(window)) return Fail("the present took a renderer");
    NoisyFrame frame;
    // The compositor lays the window out once a picture maps it.
    const Rect all{0, 0, kWidth, kHeight};
    if (!backend->PresentFrame(frame.Data(), kWidth * 4, all, {all}, false)) return Fail("no present");
    int width = 0, height = 0;
    if (std::scanf("%d %d", &width, &height) != 2) return Fail("no size on standard input");
    int w = 0, h = 0;
    // Far above what a loaded machine takes.
    for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 60000 && (w != width || h != height);
         SDL_Delay(10)) {
        Pump();
        SDL_GetWindowSizeInPixels(window, &w, &h);
    }
    if (w != width || h != height) return Fail("the window did not get its size");
    const Rect dest = PictureIn(width, height);
    if (!backend->PresentFrame(frame.Data(), kWidth * 4, dest, {all}, false)) return Fail("no present");
    for (int round = 0; round < 240; ++round) {
        // Every seventh present has nothing changed.
        std::vector<Rect> changed;
        for (uint32_t i = 0; round % 7 != 6 && i <= frame.Next() % 3; ++i) {
            changed.push_back(frame.Somewhere());
            frame.Paint(changed.back());
        }
        if (!backend->PresentFrame(frame.Data(), kWidth * 4, dest, changed, false)) return Fail("a present failed");
        Pump();
        // Now and then one present comes right after the other; else as the game's frames do.
        if (round % 5 != 0) SDL_Delay(frame.Next() % 30);
    }
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w != width || h != height) return Fail("the window's size changed");
    if (!WriteExpected(argv[1], frame, width, height, dest)) return Fail("cannot write the picture");
    std::printf("shown\n");
    std::fflush(stdout);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char byte = 0;
    while (poll(&input, 1, 50) == 0 || read(STDIN_FILENO, &byte, 1) > 0) Pump();
    backend.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
