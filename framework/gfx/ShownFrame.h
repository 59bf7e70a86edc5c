#pragma once

#include <cstdint>
#include <vector>

#include "framework/gfx/Rect.h"

// A copy of the 800x600 frame as it was last shown. It tells where a new frame differs from
// it, in tiles, so a present mends only what really changed: a redraw limited to the union of
// two far-apart sprites repaints the whole span between them with the same pixels.
class ShownFrame {
public:
    static constexpr int32_t kTile = 16;
    // More changed rectangles than this are sent as the one that holds them all.
    static constexpr size_t kMostRects = 64;

    // Takes the whole frame (32-bit top-down at `pitch`). False when there is no memory for it.
    bool Keep(const uint8_t* frame, int32_t pitch);
    bool IsKept() const { return !pixels_.empty(); }
    void Forget() { pixels_.clear(); }

    // Compares `area` of `frame` with the copy, takes the new pixels in and lists, in frame
    // pixels, the tiles of `area` that differed, joined into rectangles.
    void TakeChanges(const uint8_t* frame, int32_t pitch, const Rect& area, std::vector<Rect>& changes);

private:
    std::vector<uint8_t> pixels_;
};
