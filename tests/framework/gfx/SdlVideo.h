#pragma once

#include <SDL.h>

#include <cstdlib>

// A window at the top left, hidden and 800x600 unless asked otherwise, on an SDL video driver for
// the duration of a test.
class SdlVideo {
public:
    explicit SdlVideo(const char* driver, int width = 800, int height = 600, Uint32 flags = SDL_WINDOW_HIDDEN) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("test", 0, 0, width, height, flags);
    }
    ~SdlVideo() {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SDL_Window* Window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
};
