#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/gfx/Rect.h"

// The bookkeeping of a few buffers that take turns showing one picture, each sent whole to a
// display that keeps what it last showed and takes from a new buffer only its damage: what each
// buffer lacks of the picture as it changes, and what each buffer shown damages. A buffer shown
// damages what changed since the buffer before it was shown, however many changes waited.
class BufferDamage {
public:
    // More rectangles than this are kept as the one that holds them all.
    static constexpr size_t kMostRects = 64;

    // A picture of that size with no buffers yet, none of it shown.
    void Reset(int32_t width, int32_t height);
    // One more buffer, which lacks the whole picture; its number, counted from 0.
    size_t AddBuffer();

    // The picture changed in `rects` (clipped to it).
    void Change(const std::vector<Rect>& rects);
    // Whether the next buffer shown has anything to damage.
    bool HasDamage() const { return !undamaged_.empty(); }
    // What `buffer` lacks of the picture now.
    const std::vector<Rect>& Lacks(size_t buffer) const { return lacks_[buffer]; }
    // `buffer`, given what it lacked, is shown: what it damages.
    std::vector<Rect> Show(size_t buffer);

private:
    Rect whole_;
    std::vector<std::vector<Rect>> lacks_;
    std::vector<Rect> undamaged_;
};
