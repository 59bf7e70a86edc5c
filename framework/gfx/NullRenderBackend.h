#pragma once

#include <cstdint>
#include <vector>

#include "framework/gfx/FrameOnlyBackend.h"

// A drawing device without a display, which keeps a copy of the last frame shown. Runs the whole
// drawing path where there is no window system (the null window backend, tests).
class NullRenderBackend : public FrameOnlyBackend {
public:
    bool PresentFrame(const uint8_t* frame, int32_t pitch, const Rect& dest,
                      const std::vector<Rect>& changed, bool exposed) override;

    // The last frame shown, 800x600 pixels of blue, green, red, alpha, top-down; empty before.
    const std::vector<uint8_t>& LastFrame() const { return lastFrame_; }
    int32_t Presents() const { return presents_; }

private:
    std::vector<uint8_t> lastFrame_;
    int32_t presents_ = 0;
};
