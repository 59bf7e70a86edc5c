#include "framework/gfx/ShownFrame.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/gfx/FrameSize.h"

namespace {

constexpr int64_t kRowBytes = 4 * static_cast<int64_t>(kFrameWidth);

}  // namespace

bool ShownFrame::Keep(const uint8_t* frame, int32_t pitch) {
    if (!frame) return false;
    try {
        pixels_.resize(static_cast<size_t>(kRowBytes) * kFrameHeight);
    } catch (const std::bad_alloc&) {
        pixels_.clear();
        return false;
    }
    for (int32_t y = 0; y < kFrameHeight; ++y) {
        std::memcpy(pixels_.data() + y * kRowBytes, frame + static_cast<int64_t>(y) * pitch, kRowBytes);
    }
    return true;
}

void ShownFrame::TakeChanges(const uint8_t* frame, int32_t pitch, const Rect& area, std::vector<Rect>& changes) {
    changes.clear();
    const Rect a = Rect::Intersect(area, Rect{0, 0, kFrameWidth, kFrameHeight});
    if (a.IsEmpty() || !frame || pixels_.empty()) return;
    for (int32_t tileTop = a.top / kTile * kTile; tileTop < a.bottom; tileTop += kTile) {
        const int32_t top = std::max(tileTop, a.top);
        const int32_t bottom = std::min(tileTop + kTile, a.bottom);
        int32_t runLeft = -1;
        int32_t runRight = -1;
        auto endRun = [&] {
            if (runLeft < 0) return;
            // A run under one of the same columns that reached this tile row extends it.
            auto same = std::find_if(changes.begin(), changes.end(), [&](const Rect& r) {
                return r.left == runLeft && r.right == runRight && r.bottom == top;
            });
            if (same != changes.end()) same->bottom = bottom;
            else changes.push_back(Rect{runLeft, top, runRight, bottom});
            runLeft = -1;
        };
        for (int32_t tileLeft = a.left / kTile * kTile; tileLeft < a.right; tileLeft += kTile) {
            const int32_t left = std::max(tileLeft, a.left);
            const int32_t right = std::min(tileLeft + kTile, a.right);
            const size_t bytes = 4 * static_cast<size_t>(right - left);
            bool differs = false;
            for (int32_t y = top; y < bottom; ++y) {
                const uint8_t* now = frame + static_cast<int64_t>(y) * pitch + 4 * static_cast<int64_t>(left);
                uint8_t* kept = pixels_.data() + y * kRowBytes + 4 * static_cast<int64_t>(left);
                if (differs || std::memcmp(now, kept, bytes) != 0) {
                    differs = true;
                    std::memcpy(kept, now, bytes);
                }
            }
            if (!differs) {
                endRun();
                continue;
            }
            if (runLeft < 0) runLeft = left;
            runRight = right;
        }
        endRun();
    }
    if (changes.size() > kMostRects) {
        Rect all;
        for (const Rect& r : changes) all = Rect::Union(all, r);
        changes.assign(1, all);
    }
}
